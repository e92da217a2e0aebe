/*
 * Holds the fixed description of each journal and hands it out by reference, so the shared dialog
 * can read its names and tables as data.
 */
#include "parties/journals/Journaux.h"

namespace journals {

// The definitions are built once, on the first call, and live until the program ends, so a caller
// may keep the reference.
const JournalDef& definition(Journal journal)
{
    static const JournalDef ventes{Journal::Ventes, QStringLiteral("frmJOVentes"),
                                   QStringLiteral("Journal des ventes"), 81, QStringLiteral("JOURNVEN"),
                                   QStringLiteral("Facture"), QStringLiteral("Client"), QStringLiteral("FACCLI"),
                                   QStringLiteral("CLIENT"), QStringLiteral("CodeClient")};
    static const JournalDef achats{Journal::Achats, QStringLiteral("frmJOAchats"),
                                   QStringLiteral("Journal des achats"), 80, QStringLiteral("JOURNACH"),
                                   QStringLiteral("FactureFour"), QStringLiteral("Fournisseur"), QString(),
                                   QStringLiteral("FOURNI"), QStringLiteral("CodeFou")};
    static const JournalDef devis{Journal::Devis, QStringLiteral("frmJODevis"), QStringLiteral("Journal des devis"),
                                  79, QStringLiteral("JOURNDEV"), QStringLiteral("Devis"), QStringLiteral("Client"),
                                  QStringLiteral("DEVIS"), QStringLiteral("CLIENT"), QStringLiteral("CodeClient")};
    switch (journal) {
    case Journal::Ventes: return ventes;
    case Journal::Achats: return achats;
    // Estimates leave the switch and take the final return, which also gives the function a result
    // on every path.
    case Journal::Devis: break;
    }
    return devis;
}

} // namespace journals
