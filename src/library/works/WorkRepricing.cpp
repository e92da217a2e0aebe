#include "library/works/WorkRepricing.h"

#include "company/files/DataDirectory.h"
#include "company/services/CompanyServices.h"
#include "core/errors/GereErreur.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "library/works/WorkProgress.h"
#include "library/works/WorkTables.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/LocksBlock.h"
#include "library/works/CalculeOuvrage.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"

namespace {

constexpr int kRightRecalculation = 38;
const QString kTitle = QStringLiteral("Recalcul des ouvrages");
const QString kRunning = QStringLiteral("Recalcul des ouvrages en cours ...");

// Hourglass and state text while the queue runs, taken back however it ends.
struct Busy {
    Busy()
    {
        windowhooks::busyPointer(true);
        AfficheEtat(kRunning);
    }
    ~Busy()
    {
        AfficheEtat(QString());
        windowhooks::busyPointer(false);
    }
};

QString text(dao::Recordset& rs, const char* field)
{
    return rs.Fields(QString::fromLatin1(field)).Value().toString();
}

bool isComponent(dao::Recordset& linesByComponent, const QString& code)
{
    return ChercheCle(&linesByComponent, QStringLiteral("="), {code});
}

void setSubWork(dao::Recordset& queue, bool subWork)
{
    queue.Edit();
    queue.Fields(QStringLiteral("SSOuvrage")).SetValue(subWork);
    EnregistreModif(&queue);
}

bool addEntry(dao::Recordset& queue, const QString& code, bool subWork)
{
    queue.AddNew();
    queue.Fields(QStringLiteral("Code")).SetValue(code);
    queue.Fields(QStringLiteral("SSOuvrage")).SetValue(subWork);
    return EnregistreModif(&queue) == 0;
}

// Every work using the component is queued as a holder (not a sub-work).
void queueHolders(dao::Recordset& queue, dao::Recordset& linesByComponent, const QString& code)
{
    for (; !linesByComponent.Eof(); linesByComponent.MoveNext()) {
        if (text(linesByComponent, "CodeCompo").compare(code, Qt::CaseInsensitive) != 0)
            break;
        const QString holder = text(linesByComponent, "CodeOuv");
        if (!ChercheCle(&queue, QStringLiteral("="), {holder}))
            addEntry(queue, holder, false);
        else if (queue.Fields(QStringLiteral("SSOuvrage")).Value().toBool())
            setSubWork(queue, false);
    }
}

// Marks each queued entry used as a component and queues the works that
// use it. False when the user stopped.
bool markHolders(dao::Recordset& queue, dao::Recordset& linesByComponent, works::Progress& progress, int& done)
{
    queue.SetIndex(QStringLiteral("Code"));
    queue.MoveFirst();
    while (!queue.Eof()) {
        const QString code = text(queue, "Code");
        const bool component = isComponent(linesByComponent, code);
        const bool flagChanges = queue.Fields(QStringLiteral("SSOuvrage")).Value().toBool() != component;
        // Most entries keep their flag and hold no work: the queue is neither
        // written nor moved for them, and reads on from where it stands.
        if (flagChanges || component) {
            const QByteArray here = queue.Bookmark();
            if (flagChanges)
                setSubWork(queue, component);
            if (component)
                queueHolders(queue, linesByComponent, code);
            queue.SetBookmark(here);
        }
        queue.MoveNext();
        if (!progress.step(++done))
            return false;
    }
    return true;
}

// Queued works from which reading every article once costs less than
// seeking the articles of their lines.
constexpr int kArticlesPerQueuedWork = 4;

// Works priced per transaction: few enough that other workstations wait
// little, enough that the file is not written back after every work.
constexpr int kBatch = 100;

// Prices each queued work, sub-works first, and takes it off the queue, a
// batch of works at a time: a work is never dequeued unpriced, and a write
// that fails leaves its whole batch queued.
bool priceQueue(dao::Recordset& queue, works::WorkTables& t, works::Progress& progress, int& done,
                int* counted = nullptr, const QString& stepText = QString())
{
    queue.SetIndex(QStringLiteral("Type"));
    queue.MoveFirst();
    while (!queue.Eof()) {
        tables::LockedTransaction transaction(*companyDatabase());
        if (!transaction.started())
            return false;
        int priced = 0;
        bool stopped = false;
        for (; !queue.Eof() && priced < kBatch && !stopped; queue.MoveFirst()) {
            const QString code = text(queue, "Code");
            if (works::priceWork(t, code) != 0 || SupprimeEnregistrement(&queue) != 0)
                return false;
            ++priced;
            stopped = !progress.step(++done, stepText);
        }
        if (transaction.commit() != 0)
            return false;
        if (counted)
            *counted += priced;
        if (stopped)
            return false;
    }
    return true;
}

std::unique_ptr<dao::Recordset> openQueue(const QString& index)
{
    return works::cloneOrOpen(nullptr, QStringLiteral("OuvrageRecalcul"), index);
}

std::unique_ptr<dao::Recordset> linesByComponent(const works::WorkTables& t)
{
    return works::cloneOrOpen(t.lines.get(), QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"));
}

QString report(int count)
{
    if (count == 0)
        return QStringLiteral("i#Aucun ouvrage recalculé.");
    if (count == 1)
        return QStringLiteral("i#Un ouvrage recalculé.");
    return QStringLiteral("i#") + QString::number(count) + QStringLiteral(" ouvrages recalculés.");
}

// The full recomputation once allowed and confirmed; the count of works priced.
int recomputeAll(bool silencieux)
{
    Busy busy;
    // The engine keeps its locks while the queue runs, rather than handing
    // them back (and writing the file back) after every read.
    LockBlockGuard block;
    companyDatabase()->Execute(QStringLiteral("DELETE FROM OuvrageRecalcul"));
    works::WorkTables t(nullptr, nullptr, nullptr);
    t.keepArticles();
    auto queue = openQueue(QStringLiteral("Type"));
    auto byComponent = linesByComponent(t);
    dao::Recordset& all = *t.works;
    const int n = static_cast<int>(all.RecordCount());
    auto progress = works::makeProgress();
    progress->start(kTitle, n - 1, QStringLiteral("Préparation du calcul en cours ..."));
    int done = 0;
    bool stopped = false;
    {
        tables::LockedTransaction transaction(*companyDatabase());
        if (!transaction.started())
            return 0;
        for (all.MoveFirst(); !all.Eof() && !stopped; all.MoveNext()) {
            const QString code = text(all, "Code");
            addEntry(*queue, code, isComponent(*byComponent, code));
            stopped = !progress->step(done++);
        }
        // Stopped while queueing: what is queued waits for the next run of the queue.
        if (transaction.commit() != 0)
            stopped = true;
    }
    int count = 0;
    done = 0;
    if (!stopped)
        priceQueue(*queue, t, *progress, done, &count, QStringLiteral("Recalcul en cours ..."));
    progress->finish();
    if (!silencieux)
        AfficheMessage(report(count), kTitle);
    return count;
}

} // namespace

bool AjouteSiAbsent(dao::Recordset* file, const QString& code)
{
    if (!file || code.isEmpty())
        return true;
    if (file->Index().compare(QLatin1String("Code"), Qt::CaseInsensitive) != 0)
        file->SetIndex(QStringLiteral("Code"));
    return ChercheCle(file, QStringLiteral("="), {code}) || addEntry(*file, code, false);
}

bool RetireDesOuvrages(dao::Recordset* composantes, dao::Recordset* file, const QString& code, bool& queued)
{
    queued = false;
    while (ChercheCle(composantes, QStringLiteral("="), {code})) {
        if (!AjouteSiAbsent(file, LitValeurChamp(composantes, QStringLiteral("CodeOuv")).toString()))
            return false;
        queued = true;
        if (SupprimeEnregistrement(composantes) != 0)
            return false;
    }
    return true;
}

bool MarqueOuvragesARecalculer(const QString& code, dao::Recordset* ouvrages, dao::Recordset* composantes,
                               dao::Recordset* file, bool parentsSeuls)
{
    try {
        auto queue = works::cloneOrOpen(file, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code"));
        auto known = parentsSeuls ? nullptr
                                  : works::cloneOrOpen(ouvrages, QStringLiteral("ElementOuv"), QStringLiteral("Code"));
        auto lines = works::cloneOrOpen(composantes, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"));
        return MarqueOuvragesARecalculerSur(code, parentsSeuls ? *lines : *known, *lines, *queue, parentsSeuls);
    } catch (const runtime::RuntimeError&) {
        // Nothing was queued: the next full recomputation prices them.
        return false;
    }
}

bool MarqueOuvragesARecalculerSur(const QString& code, dao::Recordset& ouvrages, dao::Recordset& composantes,
                                  dao::Recordset& file, bool parentsSeuls)
{
    const auto db = companyDatabase();
    if (!db)
        return false;
    bool queued = false;
    try {
        dao::Transaction transaction(*db);
        // A row not written leaves none of the others: the transaction
        // rolls back.
        if (!parentsSeuls && ChercheCle(&ouvrages, QStringLiteral("="), {code})) {
            if (!AjouteSiAbsent(&file, code))
                return false;
            queued = true;
        }
        if (ChercheCle(&composantes, QStringLiteral("="), {code})) {
            for (; !composantes.Eof() && text(composantes, "CodeCompo").compare(code, Qt::CaseInsensitive) == 0;
                 composantes.MoveNext()) {
                if (!AjouteSiAbsent(&file, text(composantes, "CodeOuv")))
                    return false;
                queued = true;
            }
        }
        transaction.Commit();
    } catch (const runtime::RuntimeError&) {
        // Nothing was queued: the next full recomputation prices them.
        return false;
    }
    return queued;
}

void RecalculeOuvrage()
{
    try {
        auto queue = openQueue(QStringLiteral("Code"));
        if (queue->RecordCount() == 0)
            return;
        Busy busy;
        const int n = static_cast<int>(queue->RecordCount());
        std::unique_ptr<works::Progress> progress =
            n > 1 ? works::makeProgress() : std::make_unique<works::SilentProgress>();
        progress->start(kTitle, 2 * (n - 1), QString());
        works::WorkTables t(nullptr, nullptr, nullptr);
        // Many works queued: their articles are read once rather than sought line by line.
        if (n >= t.articles->RecordCount() / kArticlesPerQueuedWork)
            t.keepArticles();
        auto byComponent = linesByComponent(t);
        // The engine keeps its locks while the queue runs, rather than handing
    // them back (and writing the file back) after every read.
    LockBlockGuard block;
        int done = 0;
        bool marked = false;
        {
            tables::LockedTransaction transaction(*companyDatabase());
            if (!transaction.started())
                return;
            marked = markHolders(*queue, *byComponent, *progress, done);
            if (transaction.commit() != 0)
                marked = false;
        }
        if (marked)
            priceQueue(*queue, t, *progress, done);
        progress->finish();
    } catch (const runtime::RuntimeError&) {
        // The works not priced yet stay queued for the next run.
        GereErreur(company::programTitle() + QStringLiteral(" (RO)"));
    }
}

void RecalculeOuvrageEnAttente(const QString& code, dao::Recordset* file)
{
    try {
        auto queue = works::cloneOrOpen(file, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code"));
        if (!ChercheCle(queue.get(), QStringLiteral("="), {code}))
            return;
        works::WorkTables t(nullptr, nullptr, nullptr);
        tables::LockedTransaction transaction(*companyDatabase());
        if (transaction.started() && works::priceWork(t, code) == 0 && SupprimeEnregistrement(queue.get()) == 0)
            transaction.commit();
    } catch (const runtime::RuntimeError&) {
        // The work stays queued for the next run.
        GereErreur(company::programTitle() + QStringLiteral(" (RO)"));
    }
}

void RecalculeTousOuvrages(bool silencieux)
{
    if (!VerifieDroitAcces(kRightRecalculation))
        return;
    try {
        auto all = works::cloneOrOpen(nullptr, QStringLiteral("ElementOuv"), QStringLiteral("Code"));
        if (all->RecordCount() == 0) {
            if (!silencieux)
                AfficheMessage(QStringLiteral("i#Aucun ouvrage à recalculer."), QStringLiteral("Information"));
        } else if (silencieux
                   || AfficheMessage(QStringLiteral("?#Le recalcul complet des ouvrages")
                                         + QStringLiteral("@peut s'avérer très long.")
                                         + QStringLiteral("@@Confirmez-vous le traitement ?"),
                                     kTitle, QStringLiteral("&Oui;+-&Non"), 30)
                          == 1) {
            all.reset();
            recomputeAll(silencieux);
        }
    } catch (const runtime::RuntimeError&) {
        // What is still queued is priced by the next run of the queue.
        GereErreur(company::programTitle() + QStringLiteral(" (ROC)"));
    }
    TravailExclusifEnCours(kRightRecalculation);
}
