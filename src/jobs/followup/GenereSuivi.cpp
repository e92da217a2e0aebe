/*
 * Creates or updates a follow-up record and plans one support document into it. The public
 * functions normalise the code and treatment letter, then build() does the work in a single locked
 * transaction: it finds or creates the header row, drops supports of another type, reads the
 * document, removes or regenerates its part, and saves the header last, since the support list and
 * supply counter are known only then. The recordset seekHeader() returns is kept for saveHeader()
 * to write through. Runtime errors are reported at the public functions and come back as a failed
 * result.
 */
#include "jobs/followup/GenereSuivi.h"

#include "core/errors/GereErreur.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "jobs/followup/CurrencyFactor.h"
#include "jobs/followup/FollowupPlan.h"
#include "jobs/followup/PlanWriter.h"
#include "jobs/followup/SupportList.h"
#include "jobs/followup/SupportRemoval.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <QDate>

namespace {

// What is read from the Suivi row, changed in memory during build() and written back at the end.
// `exists` decides between editing and adding.
struct Header {
    bool exists = false;
    QString typeSupport;
    QString supports;
    // Last number used for an "(n)" supply code; saved so that the next run numbers on from it.
    int counter = 0;
};

std::unique_ptr<dao::Recordset> seekHeader(dao::Database& db, const QString& code, Header& header)
{
    auto rs = openTableOnIndex(&db, QStringLiteral("Suivi"), QStringLiteral("Code"), QStringLiteral("="), {code});
    header.exists = !rs->NoMatch();
    if (header.exists) {
        header.typeSupport = rs->Fields(QStringLiteral("TypeSupport")).Value().toString().trimmed();
        header.supports = rs->Fields(QStringLiteral("Support")).Value().toString().trimmed();
        // trimmed() takes off the outer tabs of the stored list, so they are put back here. An
        // empty list stays empty rather than becoming two tabs.
        header.supports = header.supports.isEmpty() ? QString() : QLatin1Char('\t') + header.supports + QLatin1Char('\t');
        header.counter = rs->Fields(QStringLiteral("LibelleSuivi")).Value().toInt();
    }
    return rs;
}

void saveHeader(dao::Recordset& rs, const Header& header, const QString& code, const QString& client,
                const QString& libelle)
{
    // On an existing row the client and creation date are left as they are, and a blank `libelle`
    // keeps the stored label.
    if (header.exists) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs.Fields(QStringLiteral("Code")).SetValue(code);
        rs.Fields(QStringLiteral("CodeClient")).SetValue(client.trimmed().toUpper());
        rs.Fields(QStringLiteral("Libelle")).SetValue(libelle.trimmed());
        rs.Fields(QStringLiteral("DateCreation")).SetValue(QDate::currentDate());
    }
    // The label the record form shows is the one saved.
    if (header.exists && !libelle.trimmed().isEmpty())
        rs.Fields(QStringLiteral("Libelle")).SetValue(libelle.trimmed());
    rs.Fields(QStringLiteral("TypeSupport")).SetValue(header.typeSupport);
    rs.Fields(QStringLiteral("Support")).SetValue(header.supports);
    rs.Fields(QStringLiteral("LibelleSuivi")).SetValue(header.counter);
    rs.Fields(QStringLiteral("DateMaj")).SetValue(QDate::currentDate());
    // Inside the caller's locked transaction: a failure rolls everything back.
    rs.Update();
}

// Another kind of document replaces the former supports: their actuals go
// to the site as a whole before their tranches are deleted.
void dropEverySupport(dao::Database& db, const QString& code, const QString& supports)
{
    for (const QString& support : followup::supportCodes(supports))
        followup::removeSupport(db, code, support, true);
    // The deletes go by follow-up alone, so rows tied to no listed support go as well.
    for (const char* table : {"SuiviTranche", "SuiviConsoPrev"})
        db.Execute(QStringLiteral("PARAMETERS [pSuivi] Text; DELETE FROM [%1] WHERE CodeSuivi = [pSuivi]")
                       .arg(QLatin1String(table)),
                   0, {code});
    followup::purgeUnusedLabels(db, code);
}

int generate(dao::Database& db, const QString& code, QChar type, const QString& support, const QString& supports,
             const followup::SupportDocument& document, int counter)
{
    const DocumentSettings& s = documentSettings();
    followup::PlanRules rules;
    rules.typeSupport = type;
    rules.support = support;
    // `supports` must already hold `support`, since its rank sets the order numbers: rank 2 gives
    // a base of 2000 and tranches from 2001.
    rules.orderBase = 1000 * followup::supportRank(supports, support);
    rules.currencyFactor = followup::currencyFactor(document.dossierEuro);
    rules.unitPriceDecimals = s.DecPU;
    rules.amountDecimals = s.DecPTot;
    rules.companyInEuros = s.DossierEuro;
    followup::UnreferencedSupplies labels = followup::storedSupplies(db, code, counter);
    const followup::Plan plan = followup::planSupport(document.lines, rules, labels);
    followup::writePlan(db, code, support, plan, labels);
    return labels.counter();
}

enum class Creation { None, TypedCode, NextFreeCode };

// The new header under the next free code, in the caller's transaction.
QString takeNextCode(dao::Database& db, dao::Recordset& rs, const QString& type, const QString& client,
                     const QString& libelle)
{
    rs.AddNew();
    rs.Fields(QStringLiteral("TypeSupport")).SetValue(type);
    rs.Fields(QStringLiteral("CodeClient")).SetValue(client.trimmed().toUpper());
    rs.Fields(QStringLiteral("Libelle")).SetValue(libelle.trimmed());
    rs.Fields(QStringLiteral("DateCreation")).SetValue(QDate::currentDate());
    rs.Fields(QStringLiteral("DateMaj")).SetValue(QDate::currentDate());
    const QString code = saveUnderNextCode(&rs, QStringLiteral("Code"), 8, QString(), true, &db).toString();
    // Without a code the pending new row is cancelled, and the empty result makes build() stop.
    if (code.isEmpty())
        rs.CancelUpdate();
    return code;
}

// Returns whether a plan was generated, not whether anything was saved: a removal, or a record
// without a document, commits and still returns false. `committed` tells the two apart. `existing`
// must be given with TypedCode, and `code` is replaced with NextFreeCode.
bool build(dao::Database& db, QString& code, const QString& typeSupport, const QString& client,
           const QString& supportCode, const QString& libelle, QChar treatment, Creation creation = Creation::None,
           bool* existing = nullptr, bool* committed = nullptr)
{
    tables::LockedTransaction transaction(db);
    if (!transaction.started())
        return false;
    Header header;
    auto rs = seekHeader(db, code, header);
    // The write lock is held from here: what the table holds now is final.
    if (creation == Creation::TypedCode && header.exists) {
        *existing = true;
        return false;
    }
    const bool created = creation == Creation::NextFreeCode;
    if (created) {
        const QString taken = takeNextCode(db, *rs, typeSupport.trimmed().toUpper().left(1), client, libelle);
        if (taken.isEmpty())
            return false;
        code = taken;
        // Read again so that rs stands on the new row and header.exists is true: saveHeader() then
        // edits it instead of adding a second one.
        rs = seekHeader(db, code, header);
    }
    const QString type = typeSupport.trimmed().toUpper().left(1);
    // Tested before the document is looked for, so a change from D to F drops the former supports
    // even when the new code is empty or not found.
    if (header.exists && header.typeSupport != type) {
        dropEverySupport(db, code, header.supports);
        header.supports.clear();
    }
    header.typeSupport = type;
    const QChar kind = type.isEmpty() ? QChar() : type.at(0);
    const bool documents = kind == u'D' || kind == u'F';
    const QString support = supportCode.trimmed().toUpper();
    std::optional<followup::SupportDocument> document;
    // Not read for S, so a document that no longer exists can still be taken off. When it is not
    // found, R and the other treatments leave the supports as they are, and the header is saved
    // all the same.
    if (documents && !support.isEmpty() && treatment != u'S')
        document = followup::readSupportDocument(db, kind, support);

    bool generated = false;
    if (documents && !support.isEmpty()) {
        switch (treatment.unicode()) {
        case u'S':
            followup::removeSupport(db, code, support, true);
            header.supports = followup::withoutSupport(header.supports, support);
            break;
        case u'R':
            if (!document)
                break;
            for (const QString& former : followup::supportCodes(header.supports))
                followup::removeSupport(db, code, former, true);
            header.supports = followup::withSupport(QString(), support);
            break;
        default:
            // Adding a support already there would count it twice: it is
            // updated instead.
            if (document && followup::holdsSupport(header.supports, support))
                followup::removeSupport(db, code, support, false);
            break;
        }
        if (document) {
            header.supports = followup::withSupport(header.supports, support);
            header.counter = generate(db, code, kind, support, header.supports, *document, header.counter);
            generated = true;
        }
    }
    saveHeader(*rs, header, code, client, libelle);
    if (transaction.commit() != 0)
        return false;
    if (committed)
        *committed = true;
    // A record taken under the next free code was read back as existing, so `created` is needed to
    // tell that it is new.
    if (!header.exists || created)
        EcritDernierCode(QStringLiteral("Suivi"), code);
    return generated;
}

} // namespace

bool GenereSuivi(dao::Database& db, const QString& code, const QString& typeSupport, const QString& client,
                 const QString& support, const QString& libelle, const QString& traitement)
{
    const QString suivi = code.trimmed().toUpper();
    if (suivi.isEmpty())
        return false;
    const QString t = traitement.trimmed().toUpper();
    // The first letter decides and a blank means M, so an update is the default.
    const QChar treatment = t.isEmpty() ? QLatin1Char('M') : t.at(0);
    try {
        QString taken = suivi;
        return build(db, taken, typeSupport, client, support, libelle, treatment);
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("Suivi (IS)"), e);
        return false;
    }
}

bool GenereSuivi(const QString& code, const QString& typeSupport, const QString& client, const QString& support,
                 const QString& libelle, const QString& traitement)
{
    // The shared pointer keeps the database object alive for the length of the call.
    const std::shared_ptr<dao::Database> db = companyDatabase();
    if (!db)
        return false;
    return GenereSuivi(*db, code, typeSupport, client, support, libelle, traitement);
}

CreationSuivi CreeSuivi(dao::Database& db, const QString& code, bool codeLibre, const QString& typeSupport,
                        const QString& client, const QString& support, const QString& libelle,
                        const QString& traitement)
{
    CreationSuivi result;
    QString suivi = code.trimmed().toUpper();
    if (suivi.isEmpty() && !codeLibre)
        return result;
    const QString t = traitement.trimmed().toUpper();
    const QChar treatment = t.isEmpty() ? QLatin1Char('M') : t.at(0);
    bool saved = false;
    try {
        build(db, suivi, typeSupport, client, support, libelle, treatment,
              codeLibre ? Creation::NextFreeCode : Creation::TypedCode, &result.existant, &saved);
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("Suivi (IS)"), e);
        return result;
    }
    // Goes by the commit, not by build()'s result, which is false for a record created without a
    // document. The code stays empty if the typed one was taken or the save failed.
    if (saved)
        result.code = suivi;
    return result;
}
