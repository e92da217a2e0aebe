#pragma once

#include <QList>
#include <QString>

class QListWidget;
class QWidget;

// The memo of a text field. Mode 1 edits `texte` in the memo window (true
// when a changed text was confirmed, which `texte` then holds); modes 2 and
// 5 only refresh the indicator (picture 9 empty, 10 filled); other modes do
// nothing and give true.
bool OuvreMemo(int mode, QWidget* parent, QWidget* indicateur, QString& texte, const QString& titre = QString(),
               bool lectureSeule = false);

// Asks the form to open the search list of the field (its `OuvreRecherche`);
// true when it was asked.
bool LanceRecherche(QWidget* feuille, QWidget* controle);

// Tab stops of a list box, in dialog units: the first, then the others.
void DefinitTabulationsListe(QListWidget* liste, int premier, const QList<int>& suivants = {});

// Hourglass pointer and a text in the status panel; MasqueAttente undoes both.
void AfficheAttente(const QString& texte = QStringLiteral("Veuillez patienter ..."));
void MasqueAttente();
