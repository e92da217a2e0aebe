/*
 * Selects the parties of a mailing and feeds their faxes to the send queue a few at a time. The
 * free functions turn criteria into a Tiers query, read its rows as parties, and count or cancel
 * the waiting ListeFax rows of one poste. FaxMailingRun is a state machine moved on by repeated
 * tick calls: request arms it, the due time starts it, Running prints while the queue has room,
 * Draining waits until the queue is empty, and clear returns it to Idle. The Mailing settings and
 * faxState().mailingRunning show its progress to other code.
 */
#include "fax/FaxMailing.h"

#include "core/format/SqlText.h"
#include "core/settings/Parametres.h"
#include "fax/FaxService.h"
#include "fax/FaxServices.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/criteria/CritereSql.h"
#include "schema/company/TiersView.h"

#include <QDir>
#include <QFile>

namespace fax {

namespace {

const QString kSection = QStringLiteral("Mailing");

QString quoted(const QString& text) { return sqlText(text, QLatin1Char('\'')); }

// Blank text, the field's own word in any case, or exactly "{Tout}" all mean no restriction.
bool isAll(const QString& text, const QString& all)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t.compare(all, Qt::CaseInsensitive) == 0 || t == QLatin1String("{Tout}");
}

// The condition of one field, empty when it selects all.
std::optional<QString> condition(const QString& text, const QString& all, const QString& column)
{
    if (isAll(text, all))
        return QString();
    printing::criteria::ColonneCritere c;
    c.table = QStringLiteral("Tiers");
    c.champ = column;
    return printing::criteria::ConstruitCritereSql(text.trimmed(), c);
}

QString ofPoste(const QString& poste) { return QStringLiteral("Concepteur=") + quoted(poste); }

} // namespace

JoinedCodes joinCodes(const QStringList& codes, int limit)
{
    JoinedCodes j;
    for (const QString& code : codes) {
        // The comma counts towards the limit. With limit 6, the codes "A1", "B22", "C3" give
        // "A1,B22" (6 characters), kept 2 and cut true, as the third would make 9. The first code
        // that does not fit ends the list, even if a later one is shorter.
        const QString next = j.text.isEmpty() ? code : j.text + QLatin1Char(',') + code;
        if (next.size() > limit) {
            j.cut = true;
            break;
        }
        j.text = next;
        ++j.kept;
    }
    return j;
}

std::optional<QString> mailingQuery(const MailingCriteria& criteria)
{
    const std::optional<QString> parts[] = {
        condition(criteria.familles, QStringLiteral("Toutes"), QStringLiteral("FamilleTiers")),
        condition(criteria.tiers, QStringLiteral("Tous"), QStringLiteral("Code")),
        condition(criteria.secteurs, QStringLiteral("Toutes"), QStringLiteral("Secteur")),
        criteria.filtre.trimmed(),
    };
    QString sql = QStringLiteral("Select distinctrow Tiers.* FROM  Tiers  ");
    bool first = true;
    for (const std::optional<QString>& part : parts) {
        // A part without a value gives up the whole query; it must not be mistaken for an empty
        // part, which merely restricts nothing.
        if (!part)
            return std::nullopt;
        if (part->isEmpty())
            continue;
        sql += first ? QStringLiteral("Where ") + *part : QStringLiteral(" AND (") + *part + QLatin1Char(')');
        first = false;
    }
    return sql;
}

QString onePartyQuery(const QString& query, const QString& code, const QString& famille)
{
    QString own = QStringLiteral("Tiers.Code=") + quoted(code);
    if (!famille.isEmpty())
        own += QStringLiteral(" AND Tiers.FamilleTiers=") + quoted(famille);
    // The test is case-sensitive and relies on the "Where " that mailingQuery writes; a query
    // spelled "WHERE" would be given a second clause.
    const bool filtered = query.contains(QStringLiteral("Where "));
    return query + (filtered ? QStringLiteral(" AND (") + own + QLatin1Char(')') : QStringLiteral("Where ") + own);
}

// An empty or unreadable date means today, and such a time means the present one: at 09:17,
// "12/04/2024" without a time gives 12/04/2024 09:17. As tick works this out anew on each call, a
// plan without a time falls due as soon as its day comes.
QDateTime plannedMoment(const QString& date, const QString& time, const QDateTime& now)
{
    QDate day = QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid())
        day = now.date();
    QTime at = QTime::fromString(time.trimmed(), QStringLiteral("hh:mm"));
    if (!at.isValid())
        at = QTime::fromString(time.trimmed(), QStringLiteral("hh:mm:ss"));
    if (!at.isValid())
        at = now.time();
    return QDateTime(day, at);
}

bool isDue(const QDateTime& planned, const QDateTime& now)
{
    // Seconds are dropped on both sides, so a plan for 14:30:45 is already due at 14:30:10.
    auto minute = [](const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); };
    return minute(now) >= minute(planned);
}

void prepareTiers(dao::Database& company)
{
    try {
        company.Execute(schema::company::tiersViewStatement());
    } catch (const runtime::RuntimeError& e) {
        // Only error 3010 is let pass and counts as success; any other number goes on to the
        // caller.
        if (e.number() != 3010)
            throw;
    }
}

QList<Party> partiesOf(dao::Database& company, const QString& query)
{
    QList<Party> parties;
    auto rs = company.OpenRecordset(query, dao::dbOpenSnapshot);
    // The query may lack this column, so its position is looked up first; -1 leaves the family
    // empty, which onePartyQuery takes as no family condition.
    int famille = -1;
    for (int i = 0; i < rs->Fields().Count(); ++i)
        if (rs->Fields(i).Name().compare(QLatin1String("FamilleTiers"), Qt::CaseInsensitive) == 0)
            famille = i;
    for (; !rs->Eof(); rs->MoveNext())
        parties.append({rs->Fields(QStringLiteral("Code")).Value().toString(),
                        rs->Fields(QStringLiteral("Nom")).Value().toString(),
                        rs->Fields(QStringLiteral("Fax")).Value().toString(),
                        famille < 0 ? QString() : rs->Fields(famille).Value().toString()});
    return parties;
}

QList<MailingLayout> mailingLayouts(dao::Database& editions)
{
    QList<MailingLayout> layouts;
    auto rs = editions.OpenRecordset(
        QStringLiteral("Select NumParam, NomParam from Param where TypParam='MAILFAX' order by NumParam"),
        dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        layouts.append({rs->Fields(0).Value().toInt(), rs->Fields(1).Value().toString()});
    return layouts;
}

int waitingMailingFaxes(dao::Database& faxDb, const QString& poste)
{
    auto rs = faxDb.OpenRecordset(QStringLiteral("Select Count(*) AS N from ListeFax where Mailing=True and ")
                                  + ofPoste(poste));
    return rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
}

void cancelMailingFaxes(dao::Database& faxDb, const QString& poste, const QString& dataDirectory)
{
    const QString where = QStringLiteral(" from ListeFax where Mailing=True and ") + ofPoste(poste);
    QStringList files;
    {
        // The file names must be collected before the delete takes away the rows that hold them.
        auto rs = faxDb.OpenRecordset(QStringLiteral("Select FichierPCX") + where);
        for (; !rs->Eof(); rs->MoveNext())
            files << rs->Fields(0).Value().toString();
    }
    dao::Transaction transaction(faxDb);
    faxDb.Execute(QStringLiteral("Delete") + where);
    transaction.Commit();
    // Removed once the rows are gone: a file without its row is harmless,
    // a row without its file would fail at the server.
    for (const QString& file : files)
        if (!file.isEmpty())
            QFile::remove(QDir(dataDirectory).filePath(file));
}

FaxMailingRun::FaxMailingRun(Services services) : services_(std::move(services)) {}

void FaxMailingRun::request(const QString& date, const QString& time)
{
    date_ = date;
    time_ = time;
    faxState().mailingRunning = true;
    EcritParametre(kSection, QStringLiteral("Demande"), services_.poste);
    EcritParametre(kSection, QStringLiteral("NbFax"), QStringLiteral("0"));
    state_ = State::Requested;
}

bool FaxMailingRun::tick()
{
    // The waits of a tick let the message loop run: a second tick may come
    // in meanwhile.
    if (ticking_)
        return false;
    ticking_ = true;
    // Lowers the flag on every way out, an exception included; otherwise one failed tick would
    // block all later ones.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{ticking_};

    if (state_ == State::Requested) {
        // A lowered flag withdraws a request that has not started. The answer is false, since true
        // is kept for a run that has drained.
        if (!faxState().mailingRunning) {
            clear();
            return false;
        }
        if (!isDue(plannedMoment(date_, time_, services_.now()), services_.now()))
            return false;
        start();
    }
    // The states are tested in turn without else, so one call can pass through several: with no
    // parties and nothing waiting, a due request starts, drains and returns true in the same tick.
    if (state_ == State::Running && printWhileRoom()) {
        DesactiveSortieFax();
        state_ = State::Draining;
    }
    if (state_ == State::Draining && waiting() <= 0) {
        clear();
        return true;
    }
    return false;
}

void FaxMailingRun::start()
{
    ActiveSortieFax();
    if (dao::Database* db = services_.faxDatabase())
        db->Execute(QStringLiteral("Delete from ResultatMailing where Utilisateur=") + quoted(services_.poste));
    parties_ = services_.parties();
    next_ = 0;
    state_ = State::Running;
}

// True once every party is printed or the print job stopped; false while
// the queue is full.
bool FaxMailingRun::printWhileRoom()
{
    while (next_ < parties_.size()) {
        const int queued = waiting();
        EcritParametre(kSection, QStringLiteral("NbFax"), QString::number(queued));
        // The fax about to be printed is counted in: if the limit were 3, printing would go on at
        // 2 waiting and pause at 3. next_ stays put, so a later tick resumes with the same party.
        if (queued + 1 > kMaxWaiting)
            return false;
        // A refusal ends printing for all the parties left; the faxes already queued still drain.
        if (!services_.print(parties_.at(next_)))
            return true;
        ++next_;
    }
    return true;
}

int FaxMailingRun::waiting()
{
    dao::Database* db = services_.faxDatabase();
    return db ? waitingMailingFaxes(*db, services_.poste) : 0;
}

void FaxMailingRun::clear()
{
    // tick has already switched the output off when it comes here from Draining, hence the test.
    if (sortieFaxActive())
        DesactiveSortieFax();
    // Clearing a run that is idle with the flag down writes no setting.
    if (state_ != State::Idle || faxState().mailingRunning) {
        EcritParametre(kSection, QStringLiteral("Demande"), QString());
        faxState().mailingRunning = false;
    }
    state_ = State::Idle;
    parties_.clear();
}

} // namespace fax
