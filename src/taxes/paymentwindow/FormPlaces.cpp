/*
 * Places forms, moves the focus and passes grid and list requests on for the payment-terms
 * windows. RestaurePositionFiche takes a saved or default rectangle, passes it through clamped and
 * only then fits the inner widgets, since their sizes come from the resized form. ActiveOnglet
 * guards itself with a flag shared by all its calls. The last three functions forward to a grid or
 * a list in a fixed order.
 */
#include "taxes/paymentwindow/FormPlaces.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormTable.h"
#include "core/positions/PositionFiche.h"
#include "lists/window/frmZUVListe.h"
#include "platform/win/Twips.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QRect>
#include <QTabWidget>
#include <QWidget>

namespace taxes {

namespace {

QRect clamped(QRect place, const QRect& area, const QSize& current)
{
    // A width or height that is not positive is replaced by the form's present one before the
    // edges are compared.
    if (place.width() <= 0)
        place.setWidth(current.width());
    if (place.height() <= 0)
        place.setHeight(current.height());
    if (!area.isValid())
        return place;
    if (place.left() < area.left())
        place.moveLeft(area.left());
    if (place.top() < area.top())
        place.moveTop(area.top());
    // left + width is used because QRect::right() is one less. In an area from 0 to 1000, a place
    // at 900 that is 300 wide moves to 700.
    if (place.left() + place.width() > area.left() + area.width())
        place.moveLeft(area.left() + area.width() - place.width());
    if (place.top() + place.height() > area.top() + area.height())
        place.moveTop(area.top() + area.height() - place.height());
    return place;
}

bool& switching()
{
    static bool flag = false;
    return flag;
}

} // namespace

void RestaurePositionFiche(QWidget* form, int hauteurDefaut, int largeurDefaut, QWidget* controleBas)
{
    if (!form)
        return;
    try {
        LitPositionFiche(form);
        QRect place;
        if (!positions::savedPlace(form, QString(), place))
            place = QRect(form->pos(), QSize(win::twipsToPixels(largeurDefaut), win::twipsToPixels(hauteurDefaut)));
        place = clamped(place, forms::mainClientArea(), form->size());
        form->move(place.topLeft());
        form->resize(place.size());
        if (auto* surface = form->findChild<QWidget*>(QStringLiteral("Picture1"))) {
            // Without a bottom control the top margin is repeated at the bottom.
            const int bottom = controleBas ? controleBas->height() : surface->y();
            surface->resize(form->width() - 2 * surface->x(), form->height() - surface->y() - bottom);
        }
        if (auto* info = form->findChild<QWidget*>(QStringLiteral("IFiche"))) {
            QWidget* container = info->parentWidget() ? info->parentWidget() : form;
            info->move(container->width() - info->width() - win::twipsToPixels(30), info->y());
        }
    } catch (...) {
        // A form that cannot be placed keeps the place it has.
    }
}

void ActiveOnglet(QWidget* control, int onglet)
{
    if (switching() || !control || !control->isVisible() || !control->isEnabled())
        return;
    try {
        if (onglet >= 0) {
            if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
                if (!tabs->isTabVisible(onglet) || !tabs->isTabEnabled(onglet))
                    return;
                // processEvents can run handlers that call ActiveOnglet again; while the flag is
                // up they return at once.
                switching() = true;
                QCoreApplication::processEvents();
                switching() = false;
                tabs->setCurrentIndex(onglet);
                return;
            }
            control->setFocus();
            return;
        }
        // An entry field keeps the value it had on entry.
        DonneFocus(control);
    } catch (...) {
        // Left up after an exception, the flag would make every later call return without effect.
        switching() = false;
    }
}

} // namespace taxes

namespace taxes {

void VideGrille(GridSettings& grille)
{
    grille.setInitialPlacement(true);
    grille.EffaceDonnee();
    grille.setInitialPlacement(false);
}

void StockeParametrageFiche(QWidget* form, GridSettings& grille)
{
    grille.StockerParametrage(false);
    EcritPositionFiche(form);
}

void RegenereListeRgl(lists::frmZUVListe* liste, const QString& champ, const QString& valeur)
{
    if (!liste)
        return;
    // The search comes after the rebuild, so it runs over the new rows.
    liste->RegénèreRcs();
    liste->ChercherPremier(champ, valeur);
}

} // namespace taxes
