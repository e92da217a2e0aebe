/*
 * Refuses a change of customer or supplier when the financial link is active and
 * VerifieEcheancesPointees rejects the document's due dates; the user is told before false is
 * returned.
 */
#include "documents/engine/ChangementTiers.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/FinanceSchedules.h"

bool VerifieChangementTiers(dao::Database& db, const QString& genreDocument, const QString& code,
                            const QString& genreTiers, const QString& nouveauTiers)
{
    Q_UNUSED(nouveauTiers);
    if (!documentSettings().LienFinancierActif)
        return true;
    const bool client = genreTiers == QLatin1String("C");
    // The type code is the document's genre followed by the party's letter: genre "F" gives "FC"
    // for party "C" and "FF" for party "F".
    const QString typeDoc = genreDocument + (client ? QStringLiteral("C") : QStringLiteral("F"));
    QString raison;
    if (VerifieEcheancesPointees(db, typeDoc, code, raison))
        return true;
    const QString tiers = client ? QStringLiteral("client")
                          : genreTiers == QLatin1String("F") ? QStringLiteral("fournisseur")
                                                             : QStringLiteral("tiers");
    AfficheMessage(QStringLiteral("!#Un ou plusieurs règlements ont été saisis@dans le module financier.")
                   + QStringLiteral("@@Le changement de ") + tiers + QStringLiteral(" est impossible"));
    return false;
}
