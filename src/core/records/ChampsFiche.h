#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
class QLabel;

// A bound control's tag holds the ordinal position of its field.
QVariant controlTag(const QWidget* controle);
void setControlTag(QWidget* controle, const QVariant& tag);

// The text or number an entry control holds, and giving it one.
QString controlValue(const QWidget* controle);
void setControlValue(QWidget* controle, const QString& valeur);

// Clears every entry control of the form but `sauf`: numeric edit fields
// get 0, other edit fields and text boxes the empty text, check boxes 0.
void VideChampsSaisie(QWidget* feuille, QWidget* sauf);
void VideTousChampsSaisie(QWidget* feuille);

// Moves values between the bound controls 0 to `dernier` and their fields;
// nothing when `dernier` is -1. A field that cannot be read or written is
// passed over.
void AfficheChampsFiche(dao::Recordset* rs, const QList<QWidget*>& controles, int dernier);
void EcritChampsFiche(dao::Recordset* rs, const QList<QWidget*>& controles, int dernier);

// Whether the table holds a field marked "Supplement"; true when its
// fields cannot be read, so that the caller's set-up reports why.
bool hasExtraFields(dao::Recordset* rs);

// Builds the extra-field controls from the fields marked "Supplement";
// `nombre` receives the last index used (-1 when none, or on failure).
void InitialiseRubriquesSup(dao::Recordset* rs, const QList<QLabel*>& libelles, const QList<QWidget*>& controles,
                            int& nombre);

// What an extra field's control becomes, from its field.
struct ExtraField {
    int typeChamp = 0;
    int widthTwips = 0;
    QString format;
};
// `largeurCaractere`: the text width of "0", in twips.
ExtraField describeExtraField(int typeDao, int taille, const QString& formatSaisie, int largeurCaractere,
                              const std::function<int(const QString&)>& largeurTexte);
