#pragma once

#include <QString>
#include <QtGlobal>

// What a batch update of estimates is asked to do: the prices of article
// lines ("Tarifs") and the VAT of the estimate and its lines ("TVA").
namespace estimateupdate {

struct Options {
    bool tarifs = false;
    bool recalculPV = false;   // "Recalcul du P.V."
    bool sousTraitance = false; // "M.A.J. sous-traitance"
    bool tva = false;
    bool tauxDossier = false;  // the company's five rates into the estimate
    bool codesFiches = false;  // lines take the VAT code of their library record
    bool tauxUnique = false;   // every line takes `codeTva`
    quint8 codeTva = 0;
    bool comptes = false;      // sales accounts follow the VAT code

    bool tauxDossierSeul() const { return tva && tauxDossier && !tarifs && !codesFiches && !tauxUnique; }
    bool parcourtLignes() const { return tarifs || (tva && (codesFiches || tauxUnique)); }
};

// The estimates a run takes: one code, a selection, or all of them.
enum class Portee { UnDevis, Selection, Tous };

// The message refusing the options as they stand, empty when the run may go.
QString refusOptions(const Options& o);
// The confirmation question before the run.
QString texteConfirmation(const Options& o, Portee portee, const QString& code);
// The message of a run that updated no estimate.
QString texteAucunActualise(int total);

} // namespace estimateupdate
