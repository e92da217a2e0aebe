#include "documents/bodywindow/frmDFCorps.h"

#include "core/forms/FormTable.h"
#include "core/forms/MainWindowLook.h"
#include "core/settings/Parametres.h"
#include "documents/bodywindow/BodyIconBar.h"
#include "core/positions/PositionFiche.h"
#include "documents/bodywindow/BodyPlacement.h"
#include "documents/bodywindow/ElementLists.h"
#include "documents/editor/BodySettings.h"
#include "documents/header/frmDFEntete.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

using namespace body;

// The body is never maximised by the system: full screen is a placement of
// its own over the main window's client area.
void frmDFCorps::AppliquePleinEcran(bool toggled)
{
    const bool on = document_->settings().pleinEcran;
    const bool devis = document_->devis();
    PanIcone->setFullScreen(on);
    if (!on) {
        fullScreenPlaced_ = false;
        placing_ = true;
        applyBodyPlacement(this, devis, false);
        placing_ = false;
        return;
    }
    // Saved only from a normal placement: a second full-screen placement
    // would save the full-screen place over the user's own.
    if (toggled && !fullScreenPlaced_)
        saveBodyPosition(this, devis);
    const QRect client = forms::mainClientArea();
    if (client.isEmpty())
        return;
    const auto& look = forms::mainWindowLook();
    const int bottom = look.bottomPanelTop ? look.bottomPanelTop() : client.bottom() + 1;
    const QScreen* screen = forms::mainWindow()->screen();
    // Never off the screen: a main window away from the screen's edge would
    // push the body's columns and buttons out of sight.
    const QRect r = fullScreenRect(client, bottom, screen ? screen->geometry().width() : client.width(),
                                   screen ? screen->availableGeometry() : QRect());
    const QSize frame = expectedFrame(this);
    placing_ = true;
    if (isMinimized() || isMaximized())
        showNormal();
    QWidget::move(r.topLeft());
    resize(r.width() - frame.width(), r.height() - frame.height());
    placing_ = false;
    fullScreenSize_ = size();
    fullScreenPlaced_ = true;
}

void frmDFCorps::MajFenetrePrincipale(bool suivre)
{
    const auto& look = forms::mainWindowLook();
    if (suivre && document_->settings().pleinEcran) {
        if (look.fullScreen)
            look.fullScreen(windowTitle());
    } else if (look.normal) {
        look.normal();
    }
}

void frmDFCorps::BasculePleinEcran()
{
    const BodySettings& s = document_->settings();
    document_->setWindowOptions(!s.pleinEcran, s.barreIcones);
    AppliquePleinEcran(true);
    // Chosen in the body: it is the active window, even while its menu closes.
    MajFenetrePrincipale(true);
}

void frmDFCorps::BasculeBarreIcones()
{
    const BodySettings& s = document_->settings();
    document_->setWindowOptions(s.pleinEcran, !s.barreIcones);
    EcritParametre(stationSection(), settingsPrefix(document_->devis()) + QStringLiteral("Barre d'icônes"),
                   s.barreIcones ? QStringLiteral("1") : QStringLiteral("0"));
    PanIcone->setVisible(s.barreIcones);
}

// A resize that is not the body's own placement ends full screen.
void frmDFCorps::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (placing_ || !opened_ || !isVisible() || isMinimized() || !fullScreenPlaced_ || e->size() == fullScreenSize_)
        return;
    if (!document_->settings().pleinEcran)
        return;
    guard(" (FRZ)", [&] {
        document_->setWindowOptions(false, document_->settings().barreIcones);
        fullScreenPlaced_ = false;
        PanIcone->setFullScreen(false);
        MajFenetrePrincipale(false);
    });
}

void frmDFCorps::minimised(bool wasMinimised)
{
    if (isMinimized() && !wasMinimised) {
        hiddenWhileMinimised_.clear();
        ElementLists* lists = ElementLists::of(this);
        for (QWidget* w : {static_cast<QWidget*>(header_.data()), static_cast<QWidget*>(lists->articles()),
                           static_cast<QWidget*>(lists->ouvrages())})
            if (w && w->isVisible()) {
                hiddenWhileMinimised_.emplace_back(w);
                w->hide();
            }
    } else if (!isMinimized() && wasMinimised) {
        for (const QPointer<QWidget>& w : hiddenWhileMinimised_)
            if (w)
                w->show();
        hiddenWhileMinimised_.clear();
        if (isVisible())
            MajFenetrePrincipale(true);
    }
}
