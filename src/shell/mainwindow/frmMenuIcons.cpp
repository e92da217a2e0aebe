/*
 * Makes the pictures of the icon bar behave as buttons and follows the pointer over them. A press
 * records the icon, moves raise or sink it as the pointer leaves or returns, and a release while
 * it is sunk runs iconClicked. That goes through menuClick for an icon tied to a menu entry and
 * runs its own code for the others. trackHover, called on moves and on each tick, keeps the
 * highlight and the tip up to date.
 */
#include "shell/mainwindow/frmMenu.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/OuvreSiteWeb.h"
#include "core/messages/AfficheMessage.h"
#include "core/system/Calculatrice.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/MainWindowCommon.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/menus/EntryPoints.h"

#include <QCursor>
#include <QLabel>
#include <QToolTip>

using mainwindow::restoreCursor;
using mainwindow::clockText;
using mainwindow::kTitle;

namespace {

const QString kPublisherSite = QStringLiteral("velmarot.fr");
const QString kDistributorSite = QStringLiteral("cso.fr");

} // namespace

void frmMenu::connectIcons()
{
    for (IconPicture* icon : PanIcones->Icone) {
        connect(icon, &IconPicture::pressed, this, [this](int i, Qt::MouseButton b, QPoint) { iconPressed(i, b); });
        connect(icon, &IconPicture::moved, this,
                [this](int i, Qt::MouseButtons b, QPoint at) { iconMoved(i, b, at); });
        connect(icon, &IconPicture::released, this,
                [this](int i, Qt::MouseButton b, QPoint) { iconReleased(i, b); });
    }
}

void frmMenu::AffichageIcone(bool suppression)
{
    try {
        // The positions are saved after the arrangement, so one that throws is not saved.
        PanIcones->affichageIcone(suppression, mainWindowHooks().distributorCode());
        PanIcones->savePositions();
    } catch (...) {
        // The icons keep their previous arrangement; nothing else depends on it.
    }
}

void frmMenu::iconClicked(int index)
{
    const menus::Icone& iconAt = menus::iconAt(index);
    // iconDown_ is still true here, so menuClick sees a mouse choice and keeps no return sequence.
    if (!iconAt.array.isEmpty()) {
        menuClick(iconAt.array, iconAt.entry);
        return;
    }
    // Drops the wait pointer set by iconReleased before a window or message of the icon's own
    // appears.
    restoreCursor();
    switch (index) {
    case menus::kIconSpelling:
        menus::callEntryPoint(QStringLiteral("frmDico.SelectionTexte"), {this, {}});
        break;
    case menus::kIconCalendar:
        frmCalendrier::PopupCalendrier(this);
        break;
    case menus::kIconCalculator:
        LanceCalculatrice();
        break;
    case menus::kIconBackground:
        menus::callEntryPoint(QStringLiteral("AppliqueCouleurFond"), {this, {4}});
        break;
    case menus::kIconWelcome:
    case menus::kIconCsoSite:
        if (!OuvreSiteWeb(index == menus::kIconWelcome ? kPublisherSite : kDistributorSite))
            AfficheMessage(QStringLiteral("i#Impossible d'accéder au navigateur Internet."), QStringLiteral("Internet"));
        // Tried even when the browser could not be opened.
        if (index == menus::kIconCsoSite)
            menus::callEntryPoint(QStringLiteral("TelechargeInfosCso"), {this, {}});
        break;
    case menus::kIconCsoImport:
        callWindow(QStringLiteral("frmInterGrossistes.ActiveGrossiste"), {QStringLiteral("CSO"), QString()});
        break;
    default:
        break;
    }
    restoreCursor();
}

void frmMenu::iconPressed(int index, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !PanIcones->Icone[size_t(index)]->isEnabled())
        return;
    // iconDown_ tells whether the icon is sunk now; downIconIndex_ keeps which one was pressed,
    // even while the pointer is off it.
    iconDown_ = true;
    downIconIndex_ = index;
    PanIcones->Icone[size_t(index)]->setState(IconPicture::Pressed);
}

void frmMenu::iconMoved(int index, Qt::MouseButtons boutons, QPoint at)
{
    trackHover();
    if (!(boutons & Qt::LeftButton) || downIconIndex_ < 0)
        return;
    IconPicture* icon = PanIcones->Icone[size_t(downIconIndex_)];
    // Moves are reported by the icon pressed, which keeps the mouse.
    Q_UNUSED(index);
    // On the very edge neither test holds and the state stays as it was. For a width of 32, x = 33
    // raises the icon, x = 32 changes nothing and x = 31 sinks it again.
    const bool dedans = at.x() > 0 && at.y() > 0 && at.x() < icon->width() && at.y() < icon->height();
    const bool dehors = at.x() < 0 || at.y() < 0 || at.x() > icon->width() || at.y() > icon->height();
    if (iconDown_ && dehors) {
        icon->setState(IconPicture::Normal);
        iconDown_ = false;
    } else if (!iconDown_ && dedans) {
        icon->setState(IconPicture::Pressed);
        iconDown_ = true;
    }
}

void frmMenu::iconReleased(int index, Qt::MouseButton bouton)
{
    // Letting go outside the icon finds iconDown_ false, which cancels the click.
    if (!iconDown_ || bouton != Qt::LeftButton) {
        downIconIndex_ = -1;
        return;
    }
    PanIcones->Icone[size_t(index)]->setState(IconPicture::Normal);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    downIconIndex_ = -1;
    iconClicked(index);
    restoreCursor();
    // Reset only after iconClicked, because menuClick and waitForWindow read it to learn that the
    // choice came from the mouse.
    iconDown_ = false;
    // Leaves no sequence behind that a later OuvreMenu would open after a mouse choice.
    toucheMenu_.clear();
}

void frmMenu::trackHover()
{
    try {
        if (!EstApplicationActive())
            return;
        QWidget* dessous = QApplication::widgetAt(QCursor::pos());
        // Staying over the same widget ends here, so the tip is not shown again at each tick.
        if (dessous == underMouse_)
            return;
        // The icon being pressed is left out here and below: its look belongs to iconPressed and
        // iconMoved.
        if (auto* ancien = qobject_cast<IconPicture*>(underMouse_.data()); ancien && ancien->isEnabled()
            && ancien->index() != downIconIndex_)
            ancien->setState(IconPicture::Normal);
        underMouse_ = dessous;
        if (auto* icon = qobject_cast<IconPicture*>(dessous); icon && icon->isEnabled()) {
            if (icon->index() != downIconIndex_)
                icon->setState(IconPicture::Hover);
            QString texte;
            if (!handleErrors(kTitle + QStringLiteral(" (IA)"), [&] { texte = menus::iconAt(icon->index()).tooltip; })) {
                stopRequested();
                return;
            }
            // Qt's own tip is the fallback when the entry point does not answer.
            if (!menus::callEntryPoint(QStringLiteral("InfoBull.Affiche"), {icon, {texte}}))
                QToolTip::showText(QCursor::pos(), texte, icon);
        }
    } catch (...) {
        // Runs on the clock's tick: a hover not followed costs only a highlight.
    }
}

void frmMenu::tic()
{
    trackHover();
    PanHeure->setText(clockText() + QLatin1Char(' '));
}
