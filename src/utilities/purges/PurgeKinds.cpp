/*
 * Keeps, for each kind of record that can be purged, the names and the progress title the purge
 * works with.
 */
#include "utilities/purges/PurgeKinds.h"

namespace utilities {

// The kind's numeric value is the index, so the entries must follow the order of GenrePurge. A
// value past the end makes at() throw std::out_of_range. The table is built once, so the reference
// stays valid.
const DescriptionPurge& descriptionPurge(GenrePurge genre)
{
    static const std::array<DescriptionPurge, kGenresPurge> kinds{{
        {QStringLiteral("Devis"), QStringLiteral("Date"), QStringLiteral("DEVIS"),
         QStringLiteral("Purge des devis en cours ...")},
        {QStringLiteral("Facture"), QStringLiteral("Date"), QStringLiteral("FACCLI"),
         QStringLiteral("Purge des factures en cours ...")},
        {QStringLiteral("CmdFou"), QStringLiteral("DateCmd"), QStringLiteral("CMDFOU"),
         QStringLiteral("Purge des commandes fournisseur en cours ...")},
        {QStringLiteral("FactureFour"), QStringLiteral("Date"), QStringLiteral("FACFOU"),
         QStringLiteral("Purge des factures fournisseur en cours ...")},
        {QStringLiteral("Suivi"), QStringLiteral("DateMaj"), QStringLiteral("SUIVI"),
         QStringLiteral("Purge des suivis en cours ...")},
        {QStringLiteral("ElementMvtStock"), QStringLiteral("Date"), QString(),
         QStringLiteral("Purge des mouvements de stock en cours ...")},
    }};
    return kinds.at(static_cast<std::size_t>(genre));
}

} // namespace utilities
