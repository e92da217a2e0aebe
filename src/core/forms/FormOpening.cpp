#include "core/forms/FormOpening.h"

#include "core/errors/GereErreur.h"
#include "core/forms/FormTable.h"
#include "core/forms/KeysWhileOpening.h"
#include "core/forms/OpenerWindow.h"
#include "core/forms/ScreenFit.h"
#include "core/forms/WindowChildren.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WorkHolders.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTextEdit>

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

using namespace forms;

namespace {

const QString kNoFocusTag = QStringLiteral("NO FOCUS MENU AUTO");

struct PointerGuard {
    bool busy = false;
    void hourglass()
    {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        busy = true;
    }
    ~PointerGuard()
    {
        if (busy)
            QApplication::restoreOverrideCursor();
    }
};

void bringChainForward(QWidget* form)
{
    QWidget* current = form;
    for (FormEntry* e = entryOfParent(current); e && e->childAlive; e = entryOfParent(current)) {
        current->show();
        current = e->child;
    }
    current->show();
    current->raise();
    current->activateWindow();
}

// A window with no parent is a window of its own for the desktop: a click
// on the main window sends it behind, out of sight. As a window child of
// the main window it stays in front of it without being modal. Not a child
// of its opener: a disabled opener would disable it too.
const char* const kKeptInFront = "forms.keptInFront";

} // namespace

void forms::keepInFront(QWidget* form)
{
    QWidget* main = mainWindow();
    if (!main || form == main || !form->isWindow() || form->parentWidget())
        return;
    const bool modal = form->isModal();
    form->setParent(main, form->windowFlags() | Qt::Window);
    form->setProperty(kKeptInFront, true);
    if (modal)
        form->setWindowModality(Qt::ApplicationModal);
    declareTransient(form, main);
}

namespace {

bool isInside(const QWidget* form, const QWidget* opener)
{
    for (const QWidget* w = form->parentWidget(); w; w = w->parentWidget())
        if (w == opener)
            return true;
    return false;
}

// A window built as a Qt child of its opener would be disabled with it, its
// keys and its buttons dead. It moves to the main window (or to the desktop)
// and still goes with its opener.
void detachFromOpener(QWidget* form, QWidget* opener)
{
    if (!isInside(form, opener))
        return;
    const bool modal = form->isModal();
    QWidget* main = mainWindow();
    const bool underMain = main && main != opener && !isInside(main, opener);
    form->setParent(underMain ? main : nullptr, form->windowFlags() | Qt::Window);
    if (underMain)
        form->setProperty(kKeptInFront, true);
    if (modal)
        form->setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> owned(form);
    QObject::connect(opener, &QObject::destroyed, form, [owned] { delete owned.data(); });
}

// A modal show waits, as the platform's did, until the form is hidden.
void showModal(QWidget* form)
{
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    fitOnScreen(form);
    AttendFermetureFeuille(form);
}

// The forms already hooked: a form opened again must not gain one more
// connection each time.
QSet<const QObject*>& hookedForms()
{
    static QSet<const QObject*> hooked;
    return hooked;
}

void releaseOnDestroy(QWidget* form)
{
    if (hookedForms().contains(form))
        return;
    hookedForms().insert(form);
    QObject::connect(form, &QObject::destroyed, [form] {
        hookedForms().remove(form);
        // A form deleted without LibereFeuille must not keep its entry.
        if (FormEntry* e = entryOfChild(form)) {
            if (e->parentAlive) {
                e->parentAlive->setEnabled(true);
                setButtonsGrey(e->parentAlive, false);
            }
            if (e->disabledList) {
                e->disabledList->setEnabled(true);
                setButtonsGrey(e->disabledList, false);
            }
            clearEntry(*e);
        }
    });
}

} // namespace

void forms::releaseWindowChildren(QWidget* main)
{
    if (!main)
        return;
    for (QWidget* w : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->property(kKeptInFront).toBool()) {
            w->setProperty(kKeptInFront, QVariant());
            w->setParent(nullptr, w->windowFlags());
        }
}

bool OuvreFeuille(QWidget* parent, QWidget* form, QWidget* refocusControl, int mode, bool visibleListsOnly)
{
    if (!form)
        return false;
    PointerGuard pointer;
    try {
        const int arrows = GestFleches(-1);
        hideTooltip();
        if (!(mode & kModeModal))
            pointer.hourglass();

        if (entryOfParent(form)) {
            if (parent == mainWindow()) {
                bringChainForward(form);
                return true;
            }
            AfficheMessage(QStringLiteral("!#La fenêtre ") + form->windowTitle()
                               + QStringLiteral(" est déjà en cours d'utilisation"),
                           QStringLiteral("Accès refusé"));
            return false;
        }

        // A form opened while a modal one is up must be modal too.
        const bool modal = (mode & kModeModal) || (QApplication::activeModalWidget() && !form->isModal()
                                                   && QApplication::activeModalWidget() != form);
        FormEntry* entry = nullptr;
        if (parent != mainWindow() || !parent) {
            if (form->isVisible()) {
                if (mode & kModeKeepVisible)
                    return true;
                // Shown again below, as if loaded fresh. A form that stays
                // up without a modal loop is left shown: hiding it only
                // made it flicker, and cost more than loading a record.
                if (modal || form->isModal())
                    form->hide();
            }
            entry = entryOfChild(form);
            if (!entry)
                entry = firstFreeEntry();
            if (!entry) {
                QApplication::beep();
                messages::PlainBoxRequest box;
                box.text = QStringLiteral("Nombre maximum de fenêtres atteint...");
                modal::Seam<messages::PlainBoxRequest>::ask(box);
                return false;
            }
            entry->child = form;
            entry->childAlive = form;
            if (parent != form) {
                entry->parent = parent;
                entry->parentAlive = parent;
            }
            if (QWidget* list = findParentList(parent, form, visibleListsOnly); list && list->isEnabled()) {
                setButtonsGrey(list, true);
                list->setEnabled(false);
                entry->disabledList = list;
            }
            setButtonsGrey(parent, true);
            entry->arrowState = arrows;
            releaseOnDestroy(form);
        }

        keepInFront(form);
        QWidget* opener = parent && parent->window() != form ? parent->window() : mainWindow();
        // Owned by the window it came from, as the platform's windows were:
        // the window manager keeps it in front of that window, which it
        // disables meanwhile, and of the main window below.
        declareTransient(form, opener);
        placeOnOpener(form, opener);
        if (entry)
            entry->refocus = nullptr;
        // Set before the rights hear of the form: a modal one only counts.
        if (modal && !form->isVisible())
            form->setWindowModality(Qt::ApplicationModal);
        if (!form->isVisible()) {
            notifyOpenList(true, form);
            workholders::windowOpened(form);
        }
        noteLoaded(form);
        if (!modal && entry && entry->parentAlive) {
            detachFromOpener(form, entry->parentAlive);
            entry->parentAlive->setEnabled(false);
            entry->refocus = refocusControl;
        }
        if (modal) {
            if (entry)
                entry->refocus = refocusControl;
            showModal(form);
        } else {
            holdKeysUntilActive(form);
            form->show();
            fitOnScreen(form);
            form->raise();
            form->activateWindow();
        }
        return true;
    } catch (...) {
        GereErreur(QStringLiteral("PopUp"));
        return false;
    }
}

void LibereFeuille(QWidget* form)
{
    if (!form)
        return;
    notifyOpenList(false, form);
    for (FormEntry& e : formTable())
        if (!e.isFree() && e.parent == form && e.childAlive)
            e.childAlive->close();

    FormEntry* entry = entryOfChild(form);
    if (!entry) {
        if (AucuneAutreFenetre(form))
            openDefaultWork();
        return;
    }
    FormEntry kept = *entry;
    clearEntry(*entry);
    if (!kept.parentAlive)
        return;
    kept.parentAlive->setEnabled(true);
    kept.parentAlive->raise();
    kept.parentAlive->activateWindow();
    if (kept.disabledList) {
        kept.disabledList->setEnabled(true);
        setButtonsGrey(kept.disabledList, false);
    }
    setButtonsGrey(kept.parentAlive, false);
    GestFleches(kept.arrowState);
    if (kept.refocus)
        DonneFocus(kept.refocus);
}

bool EstFeuilleInscrite(QWidget* form)
{
    return form && entryOfChild(form);
}

bool AucuneAutreFenetre(QWidget* form)
{
    QWidget* main = mainWindow();
    if (main && main->isMinimized())
        return false;
    for (QWidget* w : loadedForms()) {
        if (w == form || w == main || !w->isVisible())
            continue;
        if (w->objectName() == QLatin1String("InfoBull") || w->property("Tag").toString() == kNoFocusTag)
            continue;
        return false;
    }
    return true;
}

bool FeuilleChargee(QWidget* form)
{
    return form != nullptr && loadedForms().contains(form);
}

void AttendFermetureFeuille(QWidget* form)
{
    QPointer<QWidget> alive(form);
    // A form already closed (a modal one is waited for as it opens) or whose
    // opening was refused is never seen visible here: waiting for it to show
    // held its caller for ever.
    if (alive && alive->isHidden() && alive->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return;
    constexpr int kFirstShowMs = 2000;
    const QDeadlineTimer firstShow(kFirstShowMs);
    bool seenVisible = false;
    while (alive) {
        if (alive->isVisible())
            seenVisible = true;
        else if (seenVisible || firstShow.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    }
}

void AttendFermetureFeuilleNom(const QString& name)
{
    for (QWidget* w : loadedForms())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            AttendFermetureFeuille(w);
            return;
        }
}

void CentreFeuille(QWidget* form, bool keepIcon)
{
    if (!form)
        return;
    QWidget* main = mainWindow();
    if (!keepIcon && main && main != form)
        form->setWindowIcon(main->windowIcon());
    QRect area;
    QWidget* moved = form;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        moved = sub;
        area = sub->mdiArea() ? sub->mdiArea()->viewport()->rect() : QRect();
    } else if (QScreen* screen = form->screen()) {
        area = screen->availableGeometry();
    }
    // Before its first show a window not sized by its code has Qt's default
    // size, not the one it will show at.
    const bool sized = moved->isVisible() || moved->testAttribute(Qt::WA_Resized);
    const QSize size = sized ? moved->frameGeometry().size() : moved->sizeHint().expandedTo(moved->minimumSize());
    const int left = qMax(0, (area.width() - size.width()) / 2);
    const int top = qMax(0, (area.height() - size.height()) / 2);
    moved->move(area.left() + left, area.top() + top);
}

void CentreControle(QWidget* control, QWidget* form)
{
    if (!control || !form)
        return;
    const QRect inner = form->contentsRect();
    control->move((inner.width() - control->width()) / 2, (inner.height() - control->height()) / 2);
}

void PositionneSousControle(QWidget* popup, QWidget* parent, QWidget* control)
{
    if (!popup || !control)
        return;
    Q_UNUSED(parent);
    const QPoint at = control->mapToGlobal(QPoint(control->width() + 2, -1));
    popup->move(at);
}

void ActiveControles(QWidget* form, QWidget* keyField, QWidget* referenceControl)
{
    if (!form || !keyField || !referenceControl)
        return;
    QString key;
    if (auto* edit = qobject_cast<QLineEdit*>(keyField))
        key = edit->text();
    const bool wanted = !key.isEmpty();
    if (referenceControl->isEnabled() == wanted)
        return;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w == keyField || w->window() != form->window())
            continue;
        const bool entry = qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w)
            || qobject_cast<QRadioButton*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<ctl::StdCoche*>(w);
        if (entry)
            w->setEnabled(wanted);
    }
}

bool EstApplicationActive()
{
    return QApplication::activeWindow() != nullptr;
}
