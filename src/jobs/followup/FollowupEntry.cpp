/*
 * Answers the record form's questions without writing anything: whether a treatment letter suits a
 * document given the follow-up's support list, how that list reads on screen, and what the
 * database holds for a document or for unreferenced supplies. The treatment check and the list
 * text work on strings alone. The two readers run one parameterised query each and keep no state
 * between calls.
 */
#include "jobs/followup/FollowupEntry.h"

#include "jobs/followup/SupportList.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace followup {

// A treatment conflicts in three cases: A on a document already held, M or S on one not held. A
// and M each offer the other letter in `switchTo`; S has nothing to switch to. Any other
// combination falls through to the empty, accepted answer.
TreatmentCheck checkTreatment(const QString& supports, const QString& code, const QString& treatment,
                              const QString& type)
{
    const bool estimate = type != QLatin1String("F");
    const bool held = holdsSupport(supports, code);
    const QString ask = QStringLiteral(" @Voulez vous passer en mode ");
    const QString buttons = QStringLiteral("&Confirmer;+-&Annuler");
    if (held && treatment == QLatin1String("A"))
        return {(estimate ? QStringLiteral("!#Ce devis est déjà intégré dans ce suivi !")
                          : QStringLiteral("!#Cette facture est déjà intégré dans ce suivi !"))
                    + ask + QStringLiteral("mise à jour?"),
                buttons, QStringLiteral("M")};
    if (!held && treatment == QLatin1String("M"))
        return {(estimate ? QStringLiteral("!#Ce devis n'est pas encore intégré dans ce suivi !")
                          : QStringLiteral("!#Cette facture n'est pas encore intégrée dans ce suivi !"))
                    + ask + QStringLiteral("ajout?"),
                buttons, QStringLiteral("A")};
    if (!held && treatment == QLatin1String("S"))
        return {(estimate ? QStringLiteral("!#Ce devis n'existe pas dans ce suivi !")
                          : QStringLiteral("!#Cette facture n'existe pas dans ce suivi !"))
                    + QStringLiteral(" @Il est donc impossible de la supprimer?"),
                QStringLiteral("&ok"), QString()};
    return {};
}

QString supportListText(const QString& supports)
{
    return supportCodes(supports).join(QStringLiteral(", "));
}

DocumentHeader readDocumentHeader(dao::Database& db, const QString& type, const QString& code)
{
    DocumentHeader header;
    // Only these two names reach the SQL text; the code goes in as a parameter. Any type but F
    // reads estimates.
    const QString table = type == QLatin1String("F") ? QStringLiteral("Facture") : QStringLiteral("Devis");
    dao::ReadRows(
        db,
        QStringLiteral("PARAMETERS [pCode] Text; SELECT CodeClient, Nom, Sujet FROM [%1] WHERE Code = [pCode]")
            .arg(table),
        [&](const dao::RowReader& row) {
            header.exists = true;
            header.client = row.Text(0).trimmed();
            header.nom = row.Text(1).trimmed();
            QString sujet = row.Text(2);
            // The pair goes first, so that CRLF leaves one space and not two.
            sujet.replace(QLatin1String("\r\n"), QLatin1String(" "));
            sujet.replace(QLatin1Char('\n'), QLatin1Char(' '));
            sujet.replace(QLatin1Char('\r'), QLatin1Char(' '));
            header.sujet = sujet;
        },
        {code});
    return header;
}

QVector<UnreferencedSupply> unreferencedSupplies(dao::Database& db, const QString& suivi)
{
    QVector<UnreferencedSupply> supplies;
    // Sorted on 30 characters, so labels alike that far come in no set order.
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text; SELECT CodeElem, Libelle FROM SuiviConsoLib"
                                 " WHERE CodeSuivi = [pSuivi] ORDER BY Left(Libelle,30)"),
                  [&](const dao::RowReader& row) { supplies.append({row.Text(0), row.Text(1)}); }, {suivi});
    return supplies;
}

} // namespace followup
