#pragma once

#include <QString>

class QWidget;

// Shows an entry error on a field: an empty text takes the field's own error
// text, prefixed "!#"; the field keeps the focus; title "Erreur de saisie".
void AfficheErreurSaisie(QWidget* champ, QString& texte);
void AfficheErreurSaisie(QWidget* champ, const QString& texte = QString());

// Gives the focus to a control; an edit field of the control library is told
// first to keep its value on entry.
void DonneFocus(QWidget* controle);

// The text explaining why an edit field refuses its entry, from its format;
// empty for any other control.
QString ValideSaisie(QWidget* controle);
