#include "core/positions/PositionFiche.h"

#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "platform/dao/ReadSnapshot.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/win/Twips.h"

#include <QGuiApplication>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace {

const QString kTable = QStringLiteral("SysPositFiches");
const QString kIndex = QStringLiteral("PosteFiche");
constexpr int kStationLength = 2;
constexpr int kNameLength = 30;

QVariantList rowKey(const QWidget* form, const QString& name)
{
    const QString fiche = name.isEmpty() ? form->objectName() : name;
    return {currentStationNumber().left(kStationLength), fiche.left(kNameLength)};
}

// A form shown inside the main window moves as its sub-window.
QWidget* placedWindow(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

// Where the place must stay visible: the main window's inner area for a
// form shown inside it, else the screen the place falls on (the form's own
// screen when the place is on none, as after a screen was unplugged).
QRect visibleArea(QWidget* window, QPoint at)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
        if (sub->mdiArea())
            return sub->mdiArea()->viewport()->rect();
        return sub->parentWidget() ? sub->parentWidget()->rect() : QRect();
    }
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool isSizable(const QWidget* form)
{
    return form->minimumSize() != form->maximumSize();
}

int pixels(dao::Recordset* rs, const QString& field)
{
    return win::twipsToPixels(LitValeurChamp(rs, field).toInt());
}

// False when the form has no saved place.
bool readPlace(const QWidget* form, const QString& name, QRect& place)
{
    std::shared_ptr<dao::Database> db = companyDatabase();
    if (!db)
        return false;
    const dao::ReadSnapshot once(db.get());
    // Opened on the form's row, without first reading the table's first rows.
    std::unique_ptr<dao::Recordset> rs =
        openTableOnIndex(db.get(), kTable, kIndex, QStringLiteral("="), rowKey(form, name));
    if (!rs)
        return false;
    const bool found = !rs->NoMatch();
    if (found)
        place = QRect(pixels(rs.get(), QStringLiteral("Left")), pixels(rs.get(), QStringLiteral("Top")),
                      pixels(rs.get(), QStringLiteral("Width")), pixels(rs.get(), QStringLiteral("Height")));
    FermeRecordset(rs);
    return found;
}

// A place is the window's frame position with the size Qt resizes it to
// (inside the frame for a top-level form), so that it comes back the same
// whether or not the frame is known yet: before the first show it is not.
QRect currentPlace(const QWidget* window)
{
    return QRect(window->pos(), window->size());
}

// Saved sizes may come from a larger screen, and places from a screen no
// longer there: the whole window is brought inside the visible area.
void applyPlace(QWidget* form, const QRect& saved, bool resize)
{
    QWidget* window = placedWindow(form);
    const QSize frame = expectedFrame(window);
    const bool sized = resize && isSizable(form);
    QSize size = window->size();
    if (sized)
        size = QSize(saved.width() > 0 ? saved.width() : size.width(),
                     saved.height() > 0 ? saved.height() : size.height());
    int left = saved.left();
    int top = saved.top();
    const QRect area = visibleArea(window, saved.topLeft());
    if (!area.isEmpty()) {
        if (sized)
            size = size.boundedTo(area.size() - frame);
        const QSize outer = size + frame;
        left = qMax(area.left(), qMin(left, area.left() + area.width() - outer.width()));
        top = qMax(area.top(), qMin(top, area.top() + area.height() - outer.height()));
    }
    if (sized)
        window->resize(size);
    window->move(left, top);
}

} // namespace

// Without the frame a window clamped to the screen runs past it by its borders.
QSize expectedFrame(const QWidget* window)
{
    const QSize own = window->frameGeometry().size() - window->size();
    if (!own.isEmpty() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    const QWidget* main = forms::mainWindow();
    if (main && main != window && main->isVisible())
        return main->frameGeometry().size() - main->size();
    return own;
}

void PlaceFeuille(QWidget* feuille, const QRect& place, bool redimensionne)
{
    if (feuille)
        applyPlace(feuille, place, redimensionne);
}

void LitPositionFiche(QWidget* feuille, const QString& nom, bool redimensionne, bool gardeIcone)
{
    if (!feuille)
        return;
    QWidget* main = forms::mainWindow();
    if (!gardeIcone && main && main != feuille)
        feuille->setWindowIcon(main->windowIcon());
    QRect saved;
    bool found = false;
    try {
        found = readPlace(feuille, nom, saved);
    } catch (...) {
        // An unreadable place only costs the form its centring.
    }
    if (found)
        applyPlace(feuille, saved, redimensionne);
    else
        CentreFeuille(feuille, true);
}

void EcritPositionFiche(QWidget* feuille, const QString& nom)
{
    if (!feuille)
        return;
    QWidget* window = placedWindow(feuille);
    if (window->isMinimized() || feuille->isMinimized())
        return;
    std::shared_ptr<dao::Database> db = companyDatabase();
    if (!db)
        return;
    try {
        // Read from one snapshot; a write, when the place changed, lets it go.
        const dao::ReadSnapshot once(db.get());
        const QVariantList key = rowKey(feuille, nom);
        std::unique_ptr<dao::Recordset> rs = openTableOnIndex(db.get(), kTable, kIndex, QStringLiteral("="), key);
        if (!rs)
            return;
        rs->SetLockEdits(false);
        const QRect place = currentPlace(window);
        const int twips[4] = {win::pixelsToTwips(place.left()), win::pixelsToTwips(place.top()),
                              win::pixelsToTwips(place.width()), win::pixelsToTwips(place.height())};
        if (!rs->NoMatch()) {
            // A form closed where it was opened writes nothing: each
            // write is a commit that waits for the disk.
            const char* fields[4] = {"Left", "Top", "Width", "Height"};
            bool same = true;
            for (int i = 0; i < 4 && same; ++i) {
                const QVariant stored = rs->Fields(QLatin1String(fields[i])).Value();
                same = !stored.isNull() && stored.toInt() == twips[i];
            }
            if (same) {
                FermeRecordset(rs);
                return;
            }
            rs->Edit();
        } else {
            rs->AddNew();
        }
        rs->Fields(QStringLiteral("Poste")).SetValue(key[0]);
        rs->Fields(QStringLiteral("Fiche")).SetValue(key[1]);
        rs->Fields(QStringLiteral("Left")).SetValue(twips[0]);
        rs->Fields(QStringLiteral("Top")).SetValue(twips[1]);
        rs->Fields(QStringLiteral("Width")).SetValue(twips[2]);
        rs->Fields(QStringLiteral("Height")).SetValue(twips[3]);
        EnregistreModif(rs.get());
        FermeRecordset(rs);
    } catch (...) {
        // A place not saved must not stop the form from closing.
    }
}

namespace positions {

bool savedPlace(const QWidget* form, const QString& nom, QRect& place)
{
    try {
        return readPlace(form, nom, place);
    } catch (...) {
        // An unreadable table is no saved place.
        return false;
    }
}

void centreOnScreen(QWidget* form)
{
    if (!form)
        return;
    if (!form->isVisible() && !form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    CentreFeuille(form, true);
    applyPlace(form, currentPlace(placedWindow(form)), true);
}

} // namespace positions
