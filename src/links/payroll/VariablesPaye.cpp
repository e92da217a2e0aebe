/*
 * Holds the fixed table of payroll variables and finds a label from a code. The table is built in
 * memory at each call, with no database behind it, so it can be used before a payroll dossier is
 * open. LibelleVariablePaye() walks that same table, which keeps the list and the lookup in step.
 * VerifieRubriquePaye() and readCorrespondences() use the lookup to tell a variable from a rubric,
 * and take an empty label as "not a variable".
 */
#include "links/payroll/VariablesPaye.h"

// Returns a fresh list by value, so a caller may sort or filter its copy without touching anyone
// else's. Three rules hold for the entries and should survive an addition: the code is in
// capitals, since the lookup compares with a capitalised text; the code occurs once, since the
// lookup stops at the first match; and the label is not empty, since an empty label means that
// nothing was found.
QList<PayrollVariable> VariablesPaye()
{
    // Each group name is written once here and shared by its entries, so a changed spelling
    // reaches the whole group and cannot split it in two.
    const QString bulletin = QStringLiteral("Bulletin");
    const QString employee = QStringLiteral("Employé");
    const QString company = QStringLiteral("Profil société");
    const QString system = QStringLiteral("Système");
    // Entries are gathered by group, and inside a group they follow the text order of the codes,
    // not a numeric one: HSU100 comes before HSU25 because "1" sorts before "2". No code contains
    // a dot, so a text such as "SMIC.BASE" matches no entry here and is handled by the callers as
    // a rubric with an extension.
    return {
        {QStringLiteral("ANNEE"), QStringLiteral("Année du bulletin"), bulletin},
        {QStringLiteral("CODE"), QStringLiteral("Code de l'employé"), bulletin},
        {QStringLiteral("MOIS"), QStringLiteral("Mois du bulletin (1 à 12)"), bulletin},
        {QStringLiteral("NBJOUR"), QStringLiteral("Jours travaillés de mois"), bulletin},
        {QStringLiteral("ANCIEN"), QStringLiteral("Nombre de mois d'ancienneté"), employee},
        {QStringLiteral("BACOPA"), QStringLiteral("Base des congés payés"), employee},
        {QStringLiteral("CACQUI"), QStringLiteral("Congés acquis"), employee},
        {QStringLiteral("CPRIS"), QStringLiteral("Congés pris"), employee},
        {QStringLiteral("RACQUI"), QStringLiteral("Repos acquis"), employee},
        {QStringLiteral("RPRIS"), QStringLiteral("Repos pris"), employee},
        {QStringLiteral("SALBAS"), QStringLiteral("Salaire de base"), employee},
        {QStringLiteral("VAL1"), QStringLiteral("Valeur 1"), employee},
        {QStringLiteral("VAL2"), QStringLiteral("Valeur 2"), employee},
        {QStringLiteral("VAL3"), QStringLiteral("Valeur 3"), employee},
        {QStringLiteral("VAL4"), QStringLiteral("Valeur 4"), employee},
        {QStringLiteral("COEFIT"), QStringLiteral("Coefficient d'intempéries"), company},
        {QStringLiteral("PLAFTA"), QStringLiteral("Valeur du plafond A S.S."), company},
        {QStringLiteral("PLAFTB"), QStringLiteral("Valeur du plafond B S.S."), company},
        {QStringLiteral("PLAFTC"), QStringLiteral("Valeur du plafond C S.S."), company},
        {QStringLiteral("PLAFTD"), QStringLiteral("Valeur du plafond D S.S."), company},
        {QStringLiteral("SMIC"), QStringLiteral("Valeur du SMIC horaire"), company},
        {QStringLiteral("BASABT"), QStringLiteral("Base de calcul de l'abattement"), system},
        {QStringLiteral("BASEBC"), QStringLiteral("Base brute de cotisation (avant abattement)"), system},
        {QStringLiteral("BASENC"), QStringLiteral("Base nette de cotisation (après abattement)"), system},
        {QStringLiteral("HCOMPL"), QStringLiteral("Heures complémentaires"), system},
        {QStringLiteral("HEUAT"), QStringLiteral("Heures accident du travail"), system},
        {QStringLiteral("HEUCHO"), QStringLiteral("Heures chômage partiel"), system},
        {QStringLiteral("HEUDIV"), QStringLiteral("Heures diverses"), system},
        {QStringLiteral("HEUINT"), QStringLiteral("Heures d'intempéries"), system},
        {QStringLiteral("HEUMAT"), QStringLiteral("Heures maternité"), system},
        {QStringLiteral("HEUMEN"), QStringLiteral("Heures normales du mois"), system},
        {QStringLiteral("HEUMNP"), QStringLiteral("Heures maladie non professionnelle"), system},
        {QStringLiteral("HEUMP"), QStringLiteral("Heures maladie professionnelle"), system},
        {QStringLiteral("HEUNTR"), QStringLiteral("Heures non travaillées"), system},
        {QStringLiteral("HEUREF"), QStringLiteral("Heures de référence"), system},
        {QStringLiteral("HEUREL"), QStringLiteral("Heures réelles mensuelles"), system},
        {QStringLiteral("HEURTT"), QStringLiteral("Heures normales de R.T.T."), system},
        {QStringLiteral("HEUTAU"), QStringLiteral("Taux horaire"), system},
        {QStringLiteral("HSU100"), QStringLiteral("Heures supplémentaires 100%"), system},
        {QStringLiteral("HSU25"), QStringLiteral("Heures supplémentaires 25%"), system},
        {QStringLiteral("HSU50"), QStringLiteral("Heures supplémentaires 50%"), system},
        {QStringLiteral("HSU75"), QStringLiteral("Heures supplémentaires 75%"), system},
        {QStringLiteral("HSUCNT"), QStringLiteral("Heures de R.T.T. dans contingent"), system},
        {QStringLiteral("HSURTT"), QStringLiteral("Heures supplémentaires de R.T.T."), system},
        {QStringLiteral("NETIMP"), QStringLiteral("Total net imposable"), system},
        {QStringLiteral("NONIMP"), QStringLiteral("Total non imposable"), system},
        {QStringLiteral("SOMABT"), QStringLiteral("Somme des abattements"), system},
        {QStringLiteral("SOMAIC"), QStringLiteral("Somme Avantage Imp. soumis aux Cotisations"), system},
        {QStringLiteral("SOMAIN"), QStringLiteral("Somme Avantage Imp. non soumis aux Cotisations"), system},
        {QStringLiteral("SOMANC"), QStringLiteral("Somme Avantage non Imp. soumis aux Cotisations"), system},
        {QStringLiteral("SOMANN"), QStringLiteral("Somme Avantage non Imp. non soumis aux Cotisations"), system},
        {QStringLiteral("SOMCOP"), QStringLiteral("Somme des cotisations patronales"), system},
        {QStringLiteral("SOMCOS"), QStringLiteral("Somme des cotisations salariales"), system},
        {QStringLiteral("SOMGIC"), QStringLiteral("Somme Gains Imp. soumis aux Cotisations"), system},
        {QStringLiteral("SOMGIN"), QStringLiteral("Somme Gains Imp. non soumis aux Cotisations"), system},
        {QStringLiteral("SOMGNC"), QStringLiteral("Somme Gains non Imp. soumis aux Cotisations"), system},
        {QStringLiteral("SOMGNN"), QStringLiteral("Somme Gains non Imp. non soumis aux Cotisations"), system},
        {QStringLiteral("SOMRET"), QStringLiteral("Somme des retenues"), system},
    };
}

// The search is linear and rebuilds the table each time, which suits checking one code at a time;
// a loop over many codes would do better to keep one list from VariablesPaye().
QString LibelleVariablePaye(const QString& code)
{
    // Only the case is evened out: "smic" becomes "SMIC" and gives "Valeur du SMIC horaire", while
    // " SMIC" with a leading space finds nothing. Callers trim beforehand if they need to.
    const QString wanted = code.toUpper();
    // The temporary list lives until the loop ends, and the label is returned as a QString of its
    // own, so nothing refers to the list afterwards.
    for (const PayrollVariable& variable : VariablesPaye()) {
        if (variable.code == wanted)
            return variable.label;
    }
    // Reached for an empty code too, as no entry has one.
    return {};
}
