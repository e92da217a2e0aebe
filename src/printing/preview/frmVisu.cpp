/*
 * Shows the recorded pages of a screen edition in a window while the engine is still writing them.
 * One static host receives the engine's calls, makes the window at a copy start and passes each
 * call on. The window tracks its pages, and showPage() redraws the current one from the spool
 * records after a page move or a zoom change. FinForm() stops a running edition and stores the
 * zoom, then unload() gives the spool back and has the window deleted. Printing or archiving again
 * needs the engine idle, so that action waits in the host until the edition has ended.
 */
#include "printing/preview/frmVisu.h"

#include "core/forms/FormTable.h"
#include "core/forms/OpenerWindow.h"
#include "core/forms/WindowChildren.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "platform/win/Beep.h"
#include "printing/engine/ListPrinting.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"
#include "printing/preview/PageImage.h"
#include "printing/preview/PagePicture.h"
#include "printing/preview/ZoomList.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

const QString kTitle = QStringLiteral("Impression");
const QString kYesNo = QStringLiteral("&Oui;+-&Non");
const QString kZoomKey = QStringLiteral("EditVisu");
constexpr int kYes = 1;
// Without a main window to fill.
constexpr QSize kDefaultSize(1000, 760);

struct ButtonText {
    const char* caption;
    const char* tip;
};

// Same order as the Button enum, since build() uses one index for both: entry 7, "Page", is
// PrintPage. The accents are UTF-8 bytes, hence fromUtf8() there.
constexpr ButtonText kButtons[12] = {
    {"|<", "Première page"},
    {"<", "Page précédente"},
    {">", "Page suivante"},
    {">|", "Dernière page"},
    {"-", "Réduire le taux de zoom"},
    {"+", "Augmenter le taux de zoom"},
    {"Quitter", "Quitter l'aperçu écran"},
    {"Page", "Imprimer la page courante"},
    {"Copier", "Copier dans le presse-papier"},
    {"Plein écran", "Plein écran"},
    {"Imprimer", "Imprimer le document"},
    {"Archiver", "Archiver l'édition"},
};

// Equal to three decimals: 0.7071 and 0.70713 both round to 707.
bool sameZoom(double a, double b) { return std::lround(a * 1000) == std::lround(b * 1000); }

} // namespace

frmVisu::frmVisu(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmVisu"));
    // unload() deletes the window with deleteLater(), so Qt must not delete it on close as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(kTitle);
    setFocusPolicy(Qt::StrongFocus);
    build();
    // Comes after build(), because it uses the labels and buttons made there.
    refreshButtons();
}

frmVisu::~frmVisu() = default;

void frmVisu::build()
{
    auto* bar = new QHBoxLayout;
    for (int i = 0; i < int(Bouton.size()); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Bouton"));
        b->setProperty("Index", i);
        b->setText(QString::fromUtf8(kButtons[i].caption));
        b->setToolTip(QString::fromUtf8(kButtons[i].tip));
        // Neither the buttons nor the scroll area take the focus, so the arrow and page keys reach
        // keyPressEvent().
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { Bouton_Click(i); });
        Bouton[i] = b;
    }
    for (int i = FirstPage; i <= LastPage; ++i)
        bar->addWidget(Bouton[i]);
    lblPage = new QLabel(QStringLiteral("1/1"), this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(lblPage);
    bar->addSpacing(12);
    bar->addWidget(Bouton[ZoomOut]);
    lblZoom = new QLabel(QStringLiteral("100%"), this);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    bar->addWidget(lblZoom);
    bar->addWidget(Bouton[ZoomIn]);
    bar->addWidget(Bouton[FullPage]);
    bar->addSpacing(12);
    bar->addWidget(Bouton[PrintPage]);
    bar->addWidget(Bouton[Copy]);
    bar->addStretch();
    bar->addWidget(Bouton[PrintDocument]);
    bar->addWidget(Bouton[ArchiveDocument]);
    bar->addWidget(Bouton[Quit]);

    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    PicVisu = new PagePicture;
    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setWidget(PicVisu);
    VScroll = scroll->verticalScrollBar();
    VScroll->setObjectName(QStringLiteral("VScroll"));
    HScroll = scroll->horizontalScrollBar();
    HScroll->setObjectName(QStringLiteral("HScroll"));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(bar);
    main->addWidget(scroll, 1);
}

// ---------------------------------------------------------------- engine

QVariant frmVisu::FROMZUVIMPR(int msg, const QVariantList&)
{
    switch (msg) {
    case printing::kCallCopyStart:
        editionStarts();
        break;
    case printing::kCallPageEnd:
        pageWritten();
        break;
    case printing::kCallCopyEnd:
        pages_.allWritten();
        break;
    // A window still hidden at the end has no page on screen and closes itself; a visible one
    // stays open for reading. Both return before the refresh below.
    case printing::kCallEditionEnd:
        if (!isVisible())
            unload();
        return {};
    default:
        return {};
    }
    // A page written behind the one on screen changes the count and can open the way forward, so
    // the buttons follow each handled call, not just a redraw.
    refreshButtons();
    return {};
}

// The host reuses a window that is still alive, so what the former edition left, such as the zoom
// kept for the full-page button, is reset here. The description is copied because runAgain() and
// the closing steps need it after the engine has finished.
void frmVisu::editionStarts()
{
    printing::PrintEngine& engine = printing::printEngine();
    edition_ = engine.edition();
    fromList_ = printing::listPrinting();
    closing_ = false;
    beforeFullPage_.reset();
    pages_.start(engine.spoolPath());
    setWindowTitle(edition_.Titre.isEmpty() ? kTitle : edition_.Titre);
    // Fills the main window's client area. Without one, the default size goes to a hidden window
    // only, so a visible one keeps the size it has.
    const QRect area = forms::mainClientArea();
    if (!area.isEmpty())
        setGeometry(area);
    else if (!isVisible())
        resize(kDefaultSize);
}

void frmVisu::pageWritten()
{
    // False leaves the display as it is; the caller still refreshes the page count.
    if (!pages_.pageWritten())
        return;
    // The stored zoom must be set before showPage(), which adjusts it to the list and draws with
    // it. The window is shown first because showPage() measures the scroll area.
    zoom_ = printing::startingZoom(LitParametre(edition_.TypeEdition, kZoomKey));
    show();
    raise();
    showPage();
}

// Draws the current page in a fixed order: page size, window size, zoom list, zoom adjusted to
// that list, then picture, label and buttons. The list depends on both sizes, so it is made again
// for each drawing.
void frmVisu::showPage()
{
    printing::PrintEngine& engine = printing::printEngine();
    const std::optional<printing::SpoolHeader> header = pages_.header();
    const QSize units = printing::pageUnits(engine, header ? &*header : nullptr);
    // Applies a pending layout at once; otherwise the scroll area could still have its old size
    // when measured below.
    if (layout())
        layout()->activate();
    printing::ZoomFit fit;
    fit.page = QSizeF(units);
    // The viewport size as if there were no scroll bars, so the fitting factors do not change with
    // the bars of the page shown before.
    fit.window = QSizeF(scroll->maximumViewportSize());
    fit.listType = engine.editionType().screen;
    zooms_ = printing::zoomList(fit);
    zoom_ = printing::keptInList(zooms_, zoom_);
    PicVisu->setImage(printing::drawRecordedPage(engine, pages_.records(), units, zoom_));
    // The frame was drawn on the former picture and would mark another area on this one.
    PicVisu->clearFrame();
    lblZoom->setText(printing::zoomLabel(zoom_));
    refreshButtons();
}

void frmVisu::refreshButtons()
{
    // page() can be -1 once the window is told to close; the label then shows 0.
    lblPage->setText(QString::number(std::max(pages_.page(), 0)) + QLatin1Char('/') + QString::number(pages_.count()));
    Bouton[FirstPage]->setEnabled(pages_.canGoBack());
    Bouton[PreviousPage]->setEnabled(pages_.canGoBack());
    Bouton[NextPage]->setEnabled(pages_.canGoForward());
    Bouton[LastPage]->setEnabled(pages_.canGoToLast());
    Bouton[ZoomOut]->setEnabled(printing::zoomBelow(zooms_, zoom_).has_value());
    Bouton[ZoomIn]->setEnabled(printing::zoomAbove(zooms_, zoom_).has_value());
    // runAgain() needs a form to call back or a list edition it can launch itself. With Essai set,
    // neither button is shown.
    const bool again = (edition_.Feuille || fromList_) && !edition_.Essai;
    Bouton[PrintDocument]->setVisible(again);
    Bouton[ArchiveDocument]->setVisible(again);
}

// ---------------------------------------------------------------- buttons

void frmVisu::Bouton_Click(int index)
{
    switch (index) {
    case FirstPage:
        move(pages_.first());
        break;
    case PreviousPage:
        move(pages_.previous());
        break;
    case NextPage:
        move(pages_.next());
        break;
    case LastPage:
        move(pages_.last());
        break;
    case ZoomOut:
        // The keys come here even when the button is disabled, so the end of the list must be
        // handled: no entry, no change.
        if (const std::optional<double> z = printing::zoomBelow(zooms_, zoom_))
            setZoom(*z);
        break;
    case ZoomIn:
        if (const std::optional<double> z = printing::zoomAbove(zooms_, zoom_))
            setZoom(*z);
        break;
    case Quit:
        FinForm();
        break;
    case PrintPage:
        printCurrentPage();
        break;
    case Copy:
        copyToClipboard();
        break;
    case FullPage:
        fullPage();
        break;
    case PrintDocument:
        runAgain(QLatin1Char(printing::kOutputPrinter));
        break;
    case ArchiveDocument:
        runAgain(QLatin1Char(printing::kOutputArchive));
        break;
    default:
        break;
    }
}

// The page has already changed, or not, while the argument was evaluated; this only redraws or
// beeps. The name hides QWidget::move() inside this class.
void frmVisu::move(bool moved)
{
    if (!moved) {
        win::Beep();
        return;
    }
    showPage();
}

void frmVisu::setZoom(double zoom)
{
    zoom_ = zoom;
    // Before the first page there is nothing to draw: the zoom is just kept for the next
    // showPage().
    if (pages_.page() >= 1)
        showPage();
    else
        refreshButtons();
}

// Switches between the smallest entry and the zoom used before. With 0.62, 0.8 and 1 in the list
// and a zoom of 1, the first press keeps 1 and goes to 0.62; the second finds 0.62 in use and
// returns to 1.
void frmVisu::fullPage()
{
    if (zooms_.isEmpty())
        return;
    const double whole = zooms_.first();
    if (sameZoom(zoom_, whole) && beforeFullPage_) {
        // The kept zoom is emptied as it is read, so the next press keeps a new one.
        setZoom(*std::exchange(beforeFullPage_, std::nullopt));
        return;
    }
    beforeFullPage_ = zoom_;
    setZoom(whole);
}

void frmVisu::printCurrentPage()
{
    if (!pages_.complete()) {
        AfficheMessage(QStringLiteral("!#Impression de la page impossible@tant que toutes les pages n'ont pas été générées."),
                       kTitle);
        return;
    }
    if (AfficheMessage(QStringLiteral("?#Confirmez l'impression de la page courante."), kTitle, kYesNo) != kYes)
        return;
    // Looked up by its output code; a null driver ends in the message instead of a print.
    printing::OutputDriver* printer = printing::engineServices().drivers.value(QLatin1Char(printing::kOutputPrinter));
    if (!printer) {
        AfficheMessage(QStringLiteral("!#L'imprimante n'a pu être initialisée..."), kTitle);
        return;
    }
    // Replays the records of the page on screen through the printer driver, without running the
    // edition again.
    printing::printRecordedPage(printing::printEngine(), pages_.records(), *printer);
    // The printer is closed again: the screen stays the output.
    if (printing::PageDevice* device = printer->pageDevice())
        device->release();
}

void frmVisu::copyToClipboard()
{
    // A drawn frame is copied first; without one, the part of the page visible in the scroll area;
    // with nothing visible, the whole picture. The rectangles are used directly as image pixels,
    // so the picture has to stay unscaled in its widget.
    const QRect frame = PicVisu->frame();
    QImage copy;
    if (!frame.isEmpty()) {
        copy = PicVisu->image().copy(frame);
    } else {
        const QRect visible = PicVisu->visibleRegion().boundingRect();
        copy = visible.isEmpty() ? PicVisu->image() : PicVisu->image().copy(visible);
    }
    QApplication::clipboard()->setImage(copy);
    // Without this, the next copy would take the same frame again instead of the visible part.
    PicVisu->clearFrame();
}

void frmVisu::runAgain(QChar output)
{
    const QString what = output == QLatin1Char(printing::kOutputPrinter) ? QStringLiteral("l'impression")
                                                                           : QStringLiteral("la sauvegarde");
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous ") + what
                           + QStringLiteral(" du document actuel ?@(Ceci nécessite de fermer l'aperçu écran.)"),
                       kTitle, kYesNo)
        != kYes)
        return;
    // Copied before FinForm(), which has this window deleted. The action below may run after that,
    // so it captures these values and never the window.
    printing::DescriptionEdition again = edition_;
    const bool fromList = fromList_;
    FinForm();
    // Runs at once if the engine is idle, otherwise after the edition's end. A list edition is
    // launched again with its output replaced; any other is asked of the form that printed it. The
    // lambda is mutable because it changes its own copy of the description.
    printing::afterEdition([again, fromList, output]() mutable {
        if (fromList) {
            again.Sortie = output;
            printing::LanceEdition(again);
        } else {
            printing::callForm(again.Feuille, printing::kCallPrintAgain, {QString(output)});
        }
        printing::ArreteImpression();
    });
}

// ---------------------------------------------------------------- keys

void frmVisu::keyPressEvent(QKeyEvent* e)
{
    const bool alt = e->modifiers() & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_Home:
        Bouton_Click(FirstPage);
        break;
    case Qt::Key_PageUp:
        Bouton_Click(PreviousPage);
        break;
    case Qt::Key_PageDown:
        Bouton_Click(NextPage);
        break;
    case Qt::Key_End:
        Bouton_Click(LastPage);
        break;
    case Qt::Key_Minus:
        Bouton_Click(ZoomOut);
        break;
    case Qt::Key_Plus:
        Bouton_Click(ZoomIn);
        break;
    case Qt::Key_Escape:
        Bouton_Click(Quit);
        break;
    // Alt+F4 quits; F4 alone is accepted and does nothing.
    case Qt::Key_F4:
        if (alt)
            Bouton_Click(Quit);
        break;
    // Up and Down turn the page at the ends of the bar; Left and Right stop there.
    case Qt::Key_Up:
        scrollBy(VScroll, -1, true);
        break;
    case Qt::Key_Down:
        scrollBy(VScroll, 1, true);
        break;
    case Qt::Key_Left:
        scrollBy(HScroll, -1, false);
        break;
    case Qt::Key_Right:
        scrollBy(HScroll, 1, false);
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

// Scrolls by single steps, or turns the page when the bar is already at that end. A page that fits
// the window has both ends at once, so each press turns it. With no page that way nothing happens,
// without the beep of the buttons.
void frmVisu::scrollBy(QScrollBar* bar, int steps, bool pageAtEnds)
{
    if (pageAtEnds && steps < 0 && bar->value() <= bar->minimum()) {
        // Going up lands at the bottom of the previous page. The bar is set after showPage(),
        // because the new picture can change its range.
        if (pages_.previous()) {
            showPage();
            bar->setValue(bar->maximum());
        }
        return;
    }
    if (pageAtEnds && steps > 0 && bar->value() >= bar->maximum()) {
        if (pages_.next()) {
            showPage();
            bar->setValue(bar->minimum());
        }
        return;
    }
    // setValue() keeps to the range: with a single step of 20, going up from 10 asks for -10 and
    // stops at a minimum of 0.
    bar->setValue(bar->value() + steps * bar->singleStep());
}

// ---------------------------------------------------------------- closing

void frmVisu::closeEvent(QCloseEvent* e)
{
    FinForm();
    e->accept();
}

void frmVisu::FinForm()
{
    // unload() sets the flag, so a close event or a second Quit neither stores the zoom nor
    // releases anything again.
    if (closing_)
        return;
    if (printing::printEngine().running())
        printing::ArreteImpression();
    // Kept per edition type for the next preview, to four significant digits: 0.70713 is stored as
    // "0.7071". An edition without a type has no place to store it.
    if (!edition_.TypeEdition.isEmpty())
        EcritParametre(edition_.TypeEdition, kZoomKey, QString::number(zoom_, 'g', 4));
    unload();
}

void frmVisu::unload()
{
    // Also reached directly at the edition's end, without FinForm(), hence its own guard and its
    // own stop of the engine.
    if (closing_)
        return;
    closing_ = true;
    printing::PrintEngine& engine = printing::printEngine();
    if (engine.running())
        printing::ArreteImpression();
    pages_.closed();
    engine.releaseSpool();
    // Asked again rather than taken as stopped: an engine still running keeps its layout pictures.
    if (!engine.running())
        engine.releaseLayoutPictures();
    if (!edition_.Essai)
        printing::LibereContexteImprimante();
    hide();
    // Deferred, because the call can come from a click or an engine call still being handled by
    // this window.
    deleteLater();
}

// ---------------------------------------------------------------- module

namespace printing {

namespace {

// The engine's screen output: makes the window when an edition starts and
// runs what the window left to do once the engine has finished.
class PreviewHost : public PrintCallback {
public:
    // Becomes null by itself when the window is deleted, so the next copy start makes a new one.
    QPointer<frmVisu> window;
    // Holds one action: a later one replaces it.
    std::function<void()> pending;

    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        // In front of the main window, as every window is, and of the window
        // that printed: owned by the main window alone, it went behind that
        // window as soon as the main window was clicked.
        if (msg == kCallCopyStart && !window) {
            // A modal window that printed (the print dialog) goes as the
            // preview comes: the preview is its owner's.
            QWidget* opener = forms::openerWindow();
            // Climbs from modal windows to the first owner that is not modal, eight steps at most,
            // so a loop of owners cannot hang it.
            for (int depth = 0; opener && opener->isModal() && depth < 8; ++depth)
                opener = forms::ownerWindow(opener);
            window = new frmVisu;
            forms::keepInFront(window);
            if (opener)
                forms::declareTransient(window, opener);
        }
        QVariant answer;
        if (window)
            answer = window->FROMZUVIMPR(msg, arg);
        // Comes after the window's own handling of the end, and also runs when no window is left.
        if (msg == kCallEditionEnd)
            runPending();
        return answer;
    }

    void runPending()
    {
        // Started from the event loop, once the engine's call has returned. The slot is emptied
        // first, so the action runs once and can leave a new one.
        if (pending)
            QTimer::singleShot(0, qApp, std::exchange(pending, nullptr));
    }
};

PreviewHost& host()
{
    // Lives until the program ends, so the pointer given to the engine by installPreview() stays
    // valid.
    static PreviewHost h;
    return h;
}

} // namespace

void installPreview() { engineServices().preview = &host(); }

frmVisu* previewWindow() { return host().window; }

void raisePreview()
{
    frmVisu* w = host().window;
    // After unload() the window is hidden but exists until the event loop deletes it, so a pointer
    // alone is not enough.
    if (w && w->isVisible())
        w->raise();
}

void afterEdition(std::function<void()> action)
{
    // With no edition running, no end call would come to start the action, so it runs now.
    if (!printEngine().running()) {
        action();
        return;
    }
    host().pending = std::move(action);
}

} // namespace printing
