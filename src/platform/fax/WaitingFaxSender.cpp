/*
 * Sends the queued faxes that are due and files the outcome of each. sendDueFaxes reads the
 * machine's settings, walks through the rows of ListeFax not yet in progress, and marks each one
 * before sendOnce drives the modem, as often as the settings allow. recordOutcome then moves the
 * row to Journal or Erreur in one transaction. Only after that are the picture and the mailing
 * count touched, so these follow a recorded result.
 */
#include "platform/fax/WaitingFaxSender.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/fax/FaxErrors.h"
#include "platform/fax/FaxModem.h"
#include "platform/profile/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platformfax {

namespace {

const QString kSection = QStringLiteral("ZUVFAX");

// What one fax came to after its last attempt; recordOutcome stores speed, pages and seconds for a
// success only.
struct Outcome {
    int error = 0;
    int attempts = 0;
    int speed = 0;
    int pages = 0;
    int seconds = 0;
};

// One full attempt, from opening the port to closing it; gives 0 or the error that stopped it.
int sendOnce(FaxModem& modem, int port, bool headers, const QString& number, const QString& picture)
{
    // The modem sets FaxError on failure but does not clear it, so a code left by the former
    // attempt would fail this one.
    modem.FaxError = 0;
    modem.CommPort = port;
    modem.SetPortOpen(true);
    modem.FaxSpeed = 5;
    modem.SetAction(kOpenModem);
    // Read after both opening steps: with port 12, SetPortOpen writes 32021, then kOpenModem finds
    // the port shut and writes 32025, which is the code returned.
    int error = modem.FaxError;
    if (error == 0) {
        modem.PhoneNumber = number;
        modem.PageHeaders = headers;
        modem.PicFileName = picture;
        modem.FaxFileName = picture + QStringLiteral(".fax");
        // The order matters: a missing picture is found by kPrepareFile, and the break then keeps
        // kSend from dialling.
        for (int action : {kPrepareFile, kPrepareHeader, kSend}) {
            modem.SetAction(action);
            if ((error = modem.FaxError) != 0)
                break;
        }
        QFile::remove(modem.FaxFileName);
    }
    // Reached after a failure too, so the next attempt starts from a closed modem. The result is
    // already held in error.
    modem.SetAction(kCloseModem);
    modem.SetPortOpen(false);
    return error;
}

void copyFields(const dao::Recordset& from, dao::Recordset& to, const QStringList& names)
{
    for (const QString& n : names)
        to.Fields(n).SetValue(from.Fields(n).Value());
}

void lowerMailingCount(const QString& sharedIni)
{
    // A missing or non-numeric count reads as 0 and stays 0; "3" becomes "2".
    const int left = profile::readString(sharedIni, QStringLiteral("Mailing"), QStringLiteral("NbFax")).toInt();
    profile::writeString(sharedIni, QStringLiteral("Mailing"), QStringLiteral("NbFax"),
                         QString::number(qMax(0, left - 1)));
}

// Records one fax's end and removes it from the queue, in one transaction.
void recordOutcome(dao::Database& db, dao::Recordset& waiting, const Outcome& o, const QDateTime& now)
{
    const QStringList common{QStringLiteral("NumFax"), QStringLiteral("DateHeureCreat"), QStringLiteral("Concepteur"),
                             QStringLiteral("IdTiers"), QStringLiteral("NomTiers"), QStringLiteral("TitreFax")};
    // Covers the new rows and the removal from the queue, which are committed together.
    dao::Transaction transaction(db);
    if (o.error == 0) {
        auto journal = db.OpenRecordset(QStringLiteral("Journal"), dao::dbOpenTable);
        journal->AddNew();
        copyFields(waiting, *journal, common);
        journal->Fields(QStringLiteral("DateHeureEnv")).SetValue(now);
        journal->Fields(QStringLiteral("Debit")).SetValue(o.speed);
        journal->Fields(QStringLiteral("Page")).SetValue(o.pages);
        journal->Fields(QStringLiteral("Tentative")).SetValue(o.attempts);
        journal->Fields(QStringLiteral("Duree")).SetValue(o.seconds);
        journal->Fields(QStringLiteral("Resultat")).SetValue(errorText(0));
        journal->Update();
    } else {
        auto failed = db.OpenRecordset(QStringLiteral("Erreur"), dao::dbOpenTable);
        failed->AddNew();
        // The picture's name is kept for a failed fax only, as sendDueFaxes deletes the picture of
        // a sent one.
        copyFields(waiting, *failed, common + QStringList{QStringLiteral("FichierPCX")});
        failed->Fields(QStringLiteral("EnCours")).SetValue(QStringLiteral("N"));
        failed->Fields(QStringLiteral("DateHeureEnv")).SetValue(now);
        failed->Fields(QStringLiteral("Tentative")).SetValue(o.attempts);
        failed->Fields(QStringLiteral("Resultat")).SetValue(errorText(o.error));
        failed->Update();
    }
    // A mailing fax leaves its result whether it was sent or failed.
    if (waiting.Fields(QStringLiteral("Mailing")).Value().toBool()) {
        auto results = db.OpenRecordset(QStringLiteral("ResultatMailing"), dao::dbOpenTable);
        results->AddNew();
        results->Fields(QStringLiteral("IdTiers")).SetValue(waiting.Fields(QStringLiteral("IdTiers")).Value());
        results->Fields(QStringLiteral("Utilisateur"))
            .SetValue(waiting.Fields(QStringLiteral("Concepteur")).Value().toString().left(20));
        results->Fields(QStringLiteral("NomTiers")).SetValue(waiting.Fields(QStringLiteral("NomTiers")).Value());
        results->Fields(QStringLiteral("TitreFax")).SetValue(waiting.Fields(QStringLiteral("TitreFax")).Value());
        results->Fields(QStringLiteral("Resultat")).SetValue(errorText(o.error));
        results->Update();
    }
    // Comes last, because the rows above are filled from this record.
    waiting.Delete();
    transaction.Commit();
}

} // namespace

int sendDueFaxes(const FaxServerFiles& files, const QDateTime& now)
{
    const QString port = profile::readString(files.machineIni, kSection, QStringLiteral("PORT")).trimmed();
    const QString dbPath = QDir(files.dataDirectory).filePath(QStringLiteral("Fax.mdb"));
    // toInt gives 0 for an empty or non-numeric port, so such a machine stops here before the
    // database is opened.
    if (port.toInt() < 1 || !QFileInfo::exists(dbPath))
        return 0;
    // A missing setting reads as 0 and is raised to one attempt.
    const int tries = qMax(1, profile::readString(files.machineIni, kSection, QStringLiteral("TENTATIVE")).toInt());
    const bool headers = profile::readString(files.machineIni, kSection, QStringLiteral("ENTETE")) == QLatin1String("O");
    const QString allowed = profile::readString(files.machineIni, kSection, QStringLiteral("UTIL"));
    FaxModem modem(QFileInfo(files.machineIni).dir().filePath(QStringLiteral("FaxEnvoyes")));

    auto db = dao::OpenDatabase(dbPath);
    auto waiting = db->OpenRecordset(QStringLiteral("Select * from ListeFax where EnCours <> 'O' order by IdFax"),
                                     dao::dbOpenDynaset);
    int handled = 0;
    for (; !waiting->Eof(); waiting->MoveNext()) {
        const QString maker = waiting->Fields(QStringLiteral("Concepteur")).Value().toString();
        if (waiting->Fields(QStringLiteral("DateHeureEnv")).Value().toDateTime() > now)
            continue;
        // Names stand between slashes: "/PC1/PC2/" lets PC1 through, while "/PC12/" does not,
        // thanks to the slashes put around the name. An empty list lets every maker through.
        if (!allowed.isEmpty() && !allowed.contains(QLatin1Char('/') + maker + QLatin1Char('/'), Qt::CaseInsensitive))
            continue;
        // Marked before dialling, so that a queue opened meanwhile with the same query leaves this
        // fax out.
        waiting->Edit();
        waiting->Fields(QStringLiteral("EnCours")).SetValue(QStringLiteral("O"));
        waiting->Update();
        const QString picture =
            QDir(files.dataDirectory).filePath(waiting->Fields(QStringLiteral("FichierPCX")).Value().toString());
        Outcome o;
        const QDateTime start = QDateTime::currentDateTime();
        // Attempts follow each other without a pause. With three tries and a line that stays busy,
        // attempts ends at 3 and error at 32009.
        do {
            o.error = sendOnce(modem, port.toInt(), headers, waiting->Fields(QStringLiteral("NumFax")).Value().toString(),
                               picture);
            ++o.attempts;
        } while (o.error != 0 && o.attempts < tries);
        // After a failed attempt SpeedIndex may still hold an earlier fax's speed; it counts only
        // when error is 0.
        o.speed = modem.SpeedIndex;
        o.pages = modem.PagesSent;
        o.seconds = int(start.secsTo(QDateTime::currentDateTime()));
        // Read now, since recordOutcome deletes the row.
        const bool mailing = waiting->Fields(QStringLiteral("Mailing")).Value().toBool();
        recordOutcome(*db, *waiting, o, now);
        if (o.error == 0)
            QFile::remove(picture);
        if (mailing)
            lowerMailingCount(files.sharedIni);
        // Counts failed faxes as well as sent ones.
        ++handled;
    }
    waiting->Close();
    db->Close();
    return handled;
}

} // namespace platformfax
