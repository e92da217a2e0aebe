#include "security/rights/Works.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/messages/WorkHolders.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "security/rights/Rights.h"
#include "security/rights/WorkMessage.h"

namespace security {

namespace {

// A list opening on this workstation.
constexpr int kListWork = -2;

const QString kDeniedText = QStringLiteral("!#L'accès à cette option ne@vous est pas autorisé.");
const QString kInUseText = QStringLiteral("!#L'accès à cette option n'est pas@autorisé pour l'instant.");

// The workstation's own company-open entry never blocks its own work. Nor,
// for a work, do its own list openings (their entries stay while the lists
// are up), and a list of its own is not refused by its own exclusive work:
// the import runs from its own list.
class OwnEntriesIgnored {
public:
    explicit OwnEntriesIgnored(bool work = false, bool list = false)
        : options_(taskContext().options), saved_(options_)
    {
        options_.entryToIgnore = QStringLiteral("-1");
        options_.ignoreOwnLists = work;
        options_.ignoreOwnExclusive = list;
    }
    ~OwnEntriesIgnored() { options_ = saved_; }
    OwnEntriesIgnored(const OwnEntriesIgnored&) = delete;
    OwnEntriesIgnored& operator=(const OwnEntriesIgnored&) = delete;

private:
    taskentries::MatchOptions& options_;
    taskentries::MatchOptions saved_;
};

// The window of this workstation holding the work of `entree`, brought to
// the front so that the user sees it; its title, or empty when the work is
// another workstation's or no window of ours holds it.
QString showHoldingWindow(const QString& entree)
{
    QString company, key, letter, user;
    DecoupeEntreeTache(entree, company, key, letter, user);
    const QChar own = taskContext().active().letter;
    if (letter.isEmpty() || own.isNull() || letter.at(0) != own)
        return QString();
    QObject* window = workholders::holder(key);
    if (!window)
        return QString();
    windowhooks::bringForward(window);
    return window->property("windowTitle").toString();
}

QString documentKey(int droit, const QString& code)
{
    return QString::number(droit) + QLatin1Char('=') + code;
}

// The holder found, or empty once registered; a task file that could not be
// locked gives the entry itself (the user was told), so no work runs then.
QString registerEntry(const QString& key, const QString& conflicts, bool* lockFailed, bool work = false,
                      bool list = false)
{
    const OwnEntriesIgnored ignore(work, list);
    return InscritTache(key, conflicts, lockFailed);
}

// Empty when the document's entry is registered; otherwise who holds it.
QString holdDocument(const QString& key, const QString& conflicts)
{
    try {
        bool lockFailed = false;
        const QString holder = registerEntry(key, conflicts, &lockFailed);
        if (holder.isEmpty())
            return QString();
        if (lockFailed)
            return QStringLiteral("Le fichier des tâches n'est pas accessible.");
        return MessageTravailEnCours(holder, true);
    } catch (...) {
        GereErreur(QStringLiteral(" - Droits (ATP)"));
        return QStringLiteral("Le document n'a pas pu être réservé.");
    }
}

} // namespace

QString workKey(int droit)
{
    return (isExclusive(droit) ? QStringLiteral("X ") : QString()) + QString::number(droit);
}

bool VerifieDroitAcces(int droit, const QString& clesConflit)
{
    if (suspended())
        return true;
    try {
        if (!AccesAutorise(droit)) {
            AfficheMessage(DroitAccorde(droit) ? kInUseText : kDeniedText, QStringLiteral("Droit d'accès"));
            return false;
        }
    } catch (...) {
        GereErreur(QStringLiteral(" - Droits (IAM)"));
        return false;
    }
    // Qualified: QString brings the global forwarding AjouteTravail in by ADL.
    return security::AjouteTravail(droit, clesConflit);
}

bool AjouteTravail(int droit, const QString& clesConflit)
{
    if (suspended())
        return true;
    try {
        bool lockFailed = false;
        const QString holder = registerEntry(workKey(droit), clesConflit, &lockFailed, true, droit == kListWork);
        if (holder.isEmpty()) {
            workholders::taken(workKey(droit));
            return true;
        }
        if (!lockFailed) {
            QString text = MessageTravailEnCours(holder);
            if (const QString window = showHoldingWindow(holder); !window.isEmpty())
                text += QStringLiteral("@@Fenêtre en cours : ") + window;
            AfficheMessage(QStringLiteral("i#") + text, QStringLiteral("Accès refusé"));
        }
        return false;
    } catch (...) {
        GereErreur(QStringLiteral(" - Droits (AT)"));
        return false;
    }
}

void SupprimeTravaux(int droit, const QStringList& codes)
{
    if (suspended() || codes.isEmpty())
        return;
    try {
        QStringList keys;
        for (const QString& code : codes)
            keys << documentKey(droit, code);
        RetireTaches(keys);
    } catch (...) {
        GereErreur(QStringLiteral(" - Droits (VT)"));
    }
}

void TravailExclusifEnCours(int droit)
{
    if (suspended())
        return;
    try {
        workholders::given(workKey(droit));
        RetireTache(workKey(droit));
    } catch (...) {
        GereErreur(QStringLiteral(" - Droits (ET)"));
    }
}

QString ReserveDocument(int droit, const QString& code, const QList<int>& autresDroits)
{
    if (suspended())
        return QString();
    QString conflicts = QStringLiteral("*");
    for (int autre : autresDroits)
        if (autre != droit)
            conflicts += QLatin1Char('\t') + documentKey(autre, code);
    return holdDocument(documentKey(droit, code), conflicts);
}

QString shareDocument(int droit, const QString& code, int exclusif)
{
    // Without a task file there is no other workstation to share with.
    if (suspended() || taskContext().activeDirectory().isEmpty())
        return QString();
    return holdDocument(documentKey(droit, code), documentKey(exclusif, code));
}

void SupprimeTravail(int droit, const QString& code)
{
    SupprimeTravaux(droit, {code});
}

void setOpenEntriesIgnored(bool ignored)
{
    taskContext().options.ignoreMinusOne = ignored;
}

} // namespace security
