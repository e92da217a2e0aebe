/*
 * Gives purchase documents their common save steps: checking the required zones, choosing a code,
 * running the write with its follow-up, and finding the header and line rows. codePropose_ links
 * them: it is set when a free code is proposed, serves as the starting point for the code taken
 * during the write, and is cleared once the save succeeds. The header table and the message texts
 * come from the constructor.
 */
#include "purchasing/purchasedocuments/DocumentAchat.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/Tables.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace purchasing {

DocumentAchat::DocumentAchat(dao::Database& base, QString table, QString zone, QString titre)
    : base_(base), titre_(std::move(titre)), table_(std::move(table)), zone_(std::move(zone))
{
}

std::optional<EnregistrementAchat> DocumentAchat::ZoneManquante(const QString& code, const QString& fournisseur) const
{
    // Spaces alone count as empty. The code is checked first, so one call shows at most one
    // message.
    if (code.trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#La zone '%1' doit être renseignée !").arg(zone_), titre_);
        return EnregistrementAchat::CodeManquant;
    }
    if (fournisseur.trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#La zone 'Fournisseur' doit être renseignée !"), titre_);
        return EnregistrementAchat::FournisseurManquant;
    }
    return std::nullopt;
}

EnregistrementAchat DocumentAchat::EnregistreSous(const QString& code,
                                                  const std::function<EnregistrementAchat()>& ecrit)
{
    AfficheEtat(QStringLiteral("Enregistrement en cours ..."));
    // Copied now because codePropose_ may change or be cleared later; an existing document has no
    // proposal to report.
    const QString propose = existe ? QString() : codePropose_;
    const EnregistrementAchat resultat = ecrit();
    if (resultat == EnregistrementAchat::Enregistre) {
        // Must be tested before existe becomes true below. A document proposed as 12 but written
        // as 13 records 13 as the last code and reports both.
        if (!existe) {
            EcritDernierCode(table_, code);
            // Told once the transaction is over, never while it holds the lock.
            if (!propose.isEmpty())
                SignaleCodeAttribue(propose, code, QStringLiteral("Validation"));
        }
        // Reached only on success: after a failure the proposal and the modified flag remain for
        // another attempt.
        codePropose_.clear();
        existe = true;
        modifie = false;
        if (ouvragesARecalculer) {
            // Cleared before the call, so a save made during the recalculation would not start it
            // again.
            ouvragesARecalculer = false;
            RecalculeOuvrage();
        }
    }
    AfficheEtat(QString());
    return resultat;
}

QString DocumentAchat::CodeLibre()
{
    auto table = base_.OpenTable(table_, QStringLiteral("Code"));
    return ProchainCode(table.get(), QStringLiteral("Code"), 8, QString(), true, &base_).toString();
}

QString DocumentAchat::CodeLibreDepuisPropose()
{
    auto table = base_.OpenTable(table_, QStringLiteral("Code"));
    return firstFreeCodeFrom(table.get(), QStringLiteral("Code"), 8, codePropose_).toString();
}

QString DocumentAchat::ProposeCodeLibre(QString& codeEntete)
{
    codePropose_ = CodeLibre();
    codeEntete = codePropose_;
    return codePropose_;
}

void DocumentAchat::CodeNouveau(QString& codeEntete, const QString& code)
{
    if (code.isEmpty()) {
        ProposeCodeLibre(codeEntete);
    } else {
        codeEntete = code;
        // Typing exactly the proposed code keeps the proposal.
        if (code != codePropose_)
            codePropose_.clear();
    }
}

std::unique_ptr<dao::Recordset> DocumentAchat::EnteteStockee(const QString& code)
{
    auto rs = base_.OpenTable(table_, QStringLiteral("Code"), QStringLiteral("="), {code});
    // In DAO this means optimistic locking: the row is locked when it is updated, not from Edit
    // on.
    rs->SetLockEdits(false);
    return rs;
}

void setField(dao::Recordset& rs, const char* field, const QVariant& value)
{
    rs.Fields(QString::fromLatin1(field)).SetValue(value);
}

// Leaves the record open for editing; the caller fills in the other fields and updates it.
void EditeLigne(dao::Recordset& rs, const QString& code, int numLig)
{
    if (ChercheCle(&rs, QStringLiteral("="), {code, numLig})) {
        rs.Edit();
    } else {
        rs.AddNew();
        setField(rs, "Code", code);
        setField(rs, "NumLig", numLig);
    }
}

} // namespace purchasing
