#pragma once

#include <QString>
#include <QVariant>

class QObject;

namespace grid {

class Colonne;
class GridCanvas;

// The members of its host form that a grid calls. `nomScroll` is the grid's
// `NomScroll` (empty for a host with one grid). Each callback tied to a grid
// `Style` bit is called only under that bit; the defaults do nothing or let
// the grid go on, so a host overrides only what it uses. ParamCharge,
// SortieScroll, TriScroll and AvertirTriScroll are optional: an error they
// raise is ignored.
class GridHost {
public:
    virtual ~GridHost() = default;

    // True after filling the column for that identifier; false when the
    // identifier is not one of the host's columns.
    virtual bool DescriptionColonne(const QString& nomScroll, Colonne& colonne, const QString& identifiant);
    virtual void CelluleGotFocus(const QString& nomScroll);
    virtual bool CelluleLostFocus(const QString& nomScroll);
    virtual void LigneGotFocus(const QString& nomScroll);
    virtual bool LigneLostFocus(const QString& nomScroll);
    virtual void SetFormatLigne(const QString& nomScroll, int ligne);
    virtual void SetFormatCol(const QString& nomScroll, int ligne, Colonne& colonne);
    virtual void retourentete2(const QString& nomScroll);
    virtual void ForcerSortie(const QString& nomScroll);
    virtual bool SimpleClick(const QString& nomScroll, const QString& identifiant, int ligne);
    virtual void DessineRessource(const QString& nomScroll, GridCanvas& canvas, const QString& identifiant,
                                  const QVariant& valeur, int left, int top, int right, int bottom);
    virtual void ModificationColonnage(const QString& nomScroll);

    // The complement panel's field events: the event code and two values the
    // host may change (key code and shift state, or character code).
    virtual void EvenementDansComplement(const QString& nomScroll, int evt, int& valeur1, int& valeur2);
    // The label shown beside a complement field: the column's `Numero` under
    // Optimisation, else its identifier, and the field.
    virtual QString GetLibelle(const QString& nomScroll, const QVariant& colonne, QObject* saisie);
    // A list window's answer to a search asked from the complement.
    virtual void FromZUVListe(QObject* fListe, const QString& typeListe, int indexBouton);

    virtual void ParamCharge(const QString& nomScroll);
    virtual void SortieScroll(const QString& nomScroll);
    virtual void TriScroll(const QString& nomScroll, const QString& identifiant, const QString& champ, bool ascendant);
    virtual void AvertirTriScroll(const QString& nomScroll, const QString& identifiant);
};

} // namespace grid
