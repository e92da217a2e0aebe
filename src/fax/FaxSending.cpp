/*
 * Takes one fax row through its sending attempts to its outcome. sendNow finds the row, marks it
 * as under way and calls EmetFax until the fax is sent, cancelled or out of attempts; it then
 * journals and deletes the row, or records the failure in `Erreur`. Results are told apart by
 * their text, so the sent and cancelled texts must come from TexteErreurFax. The shared fax state
 * carries the row's id to the service and the cancel request back.
 */
#include "fax/FaxSending.h"

#include "company/files/DataDirectory.h"
#include "fax/EmetFax.h"
#include "fax/FaxService.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/fax/FaxModem.h"

#include <QDir>
#include <QFile>

namespace fax {

namespace {

// The result texts that end the attempts.
QString sentText() { return TexteErreurFax(0); }
QString cancelledText() { return TexteErreurFax(32004); }

QString tableOf(FaxSource source)
{
    return source == FaxSource::Waiting ? QStringLiteral("ListeFax") : QStringLiteral("Erreur");
}

// Index and Seek need a table-type recordset. It is returned standing on the row, which the caller
// then edits, copies and deletes through it; null means no such row.
std::unique_ptr<dao::Recordset> openRow(dao::Database& db, FaxSource source, long id)
{
    auto rs = db.OpenRecordset(tableOf(source), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("IdFax"));
    rs->Seek(QStringLiteral("="), {qlonglong(id)});
    if (rs->NoMatch())
        return nullptr;
    return rs;
}

QVariant value(const dao::Recordset& rs, const char* field) { return rs.Fields(QString::fromLatin1(field)).Value(); }

// Relies on both tables naming the fields alike. `to` must already be in AddNew or Edit, and the
// caller does the Update.
void copy(const dao::Recordset& from, dao::Recordset& to, std::initializer_list<const char*> fields)
{
    for (const char* f : fields)
        to.Fields(QString::fromLatin1(f)).SetValue(value(from, f));
}

// Speed and pages are read from the modem, so this has to run before it sends anything else. The
// page file is not copied, since sendNow deletes it after a success.
void writeJournal(dao::Database& db, const dao::Recordset& fax, const SendReport& r, const platformfax::FaxModem& modem,
                  int seconds, const QDateTime& now)
{
    auto journal = db.OpenRecordset(QStringLiteral("Journal"), dao::dbOpenTable);
    journal->AddNew();
    copy(fax, *journal, {"NumFax", "DateHeureCreat", "Concepteur", "NomTiers", "TitreFax", "IdTiers"});
    journal->Fields(QStringLiteral("DateHeureEnv")).SetValue(now);
    journal->Fields(QStringLiteral("Debit")).SetValue(lineSpeed(modem.SpeedIndex));
    journal->Fields(QStringLiteral("Page")).SetValue(modem.PagesSent);
    journal->Fields(QStringLiteral("Tentative")).SetValue(r.attempts);
    journal->Fields(QStringLiteral("Duree")).SetValue(seconds);
    journal->Fields(QStringLiteral("Resultat")).SetValue(r.result.left(50));
    journal->Update();
}

void writeFailure(dao::Database& db, dao::Recordset& fax, FaxSource source, const SendReport& r, const QDateTime& now)
{
    // A fax sent again from `Erreur` is updated in place, its attempt count replaced rather than
    // added to. One from the queue moves to `Erreur` with its page file name.
    if (source == FaxSource::Failed) {
        fax.Edit();
        fax.Fields(QStringLiteral("EnCours")).SetValue(QStringLiteral("N"));
        fax.Fields(QStringLiteral("DateHeureEnv")).SetValue(now);
        fax.Fields(QStringLiteral("Tentative")).SetValue(r.attempts);
        fax.Fields(QStringLiteral("Resultat")).SetValue(r.result.left(50));
        fax.Update();
        return;
    }
    auto failed = db.OpenRecordset(QStringLiteral("Erreur"), dao::dbOpenTable);
    failed->AddNew();
    copy(fax, *failed, {"NumFax", "DateHeureCreat", "Concepteur", "FichierPCX", "IdTiers", "NomTiers", "TitreFax"});
    failed->Fields(QStringLiteral("EnCours")).SetValue(QStringLiteral("N"));
    failed->Fields(QStringLiteral("DateHeureEnv")).SetValue(now);
    failed->Fields(QStringLiteral("Tentative")).SetValue(r.attempts);
    failed->Fields(QStringLiteral("Resultat")).SetValue(r.result.left(50));
    failed->Update();
    fax.Delete();
}

} // namespace

int lineSpeed(int speedIndex)
{
    static const int speeds[] = {2400, 4800, 7200, 9600, 12000, 14400};
    // Index 3 gives 9600; an index outside the table gives 0.
    return speedIndex >= 0 && speedIndex < 6 ? speeds[speedIndex] : 0;
}

SendReport sendNow(dao::Database& db, FaxSource source, long id, platformfax::FaxModem& modem, int attemptsSetting,
                   const std::function<QDateTime()>& now)
{
    SendReport report;
    auto fax = openRow(db, source, id);
    if (!fax)
        return report;
    FaxState& state = faxState();
    // DemandeMailing uses this id to take the mark off a row in `ListeFax` when it stops the
    // service.
    state.currentId = id;
    const QString number = value(*fax, "NumFax").toString();
    // Kept aside because the row is already deleted when the file is removed.
    const QString file = value(*fax, "FichierPCX").toString();
    QDateTime started;
    do {
        fax->Edit();
        fax->Fields(QStringLiteral("EnCours")).SetValue(QStringLiteral("O"));
        fax->Update();
        // Set again at each attempt, so the journal's duration covers the last one only.
        started = now();
        report.result = EmetFax(modem, number, file);
        ++report.attempts;
        // A cancel replaces whatever EmetFax returned, which ends the loop. The flag is lowered
        // here so that it does not cancel the next fax too.
        if (state.cancel) {
            report.result = cancelledText();
            state.cancel = false;
        }
    } while (report.result != cancelledText() && report.result != sentText() && report.attempts < attemptsSetting);
    report.sent = report.result == sentText();
    const QDateTime end = now();
    {
        // The row added and the row removed are committed together, so that the fax does not end
        // up in both tables or in neither.
        dao::Transaction transaction(db);
        if (report.sent) {
            writeJournal(db, *fax, report, modem, int(started.secsTo(end)), end);
            fax->Delete();
        } else {
            writeFailure(db, *fax, source, report, end);
        }
        transaction.Commit();
    }
    // Removed only after the commit, so pages are not lost while a row still names them. A failed
    // fax keeps its file for another sending.
    if (report.sent)
        QFile::remove(QDir(company::RepertoireDonnees()).filePath(file));
    state.currentId = 0;
    return report;
}

} // namespace fax
