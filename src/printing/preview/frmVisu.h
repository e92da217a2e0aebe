#pragma once

#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/EditionCaller.h"
#include "printing/preview/PreviewPages.h"

#include <QList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class PagePicture;
class QLabel;
class QScrollArea;
class QScrollBar;
class QToolButton;

// The screen preview: shows the pages of an edition sent to the screen
// while the engine is still producing them, with zoom, page moves, the
// copy of a frame to the clipboard, the print of the current page, and the
// print or archive of the whole document.
class frmVisu : public QWidget, public printing::PrintCallback {
    Q_OBJECT
public:
    enum Button {
        FirstPage,
        PreviousPage,
        NextPage,
        LastPage,
        ZoomOut,
        ZoomIn,
        Quit,
        PrintPage,
        Copy,
        FullPage,
        PrintDocument,
        ArchiveDocument,
    };

    explicit frmVisu(QWidget* parent = nullptr);
    ~frmVisu() override;

    void Bouton_Click(int index);
    // The engine's calls: 1 an edition starts, 6 a page is written, 4 the
    // edition is complete, 5 the engine has finished.
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override;
    // 0 before the first page, -1 once told to close.
    int GetPageCourante() const { return pages_.page(); }
    // The edition shown, with the form that asked for it.
    const printing::DescriptionEdition& edition() const { return edition_; }
    void FinForm();

    double zoom() const { return zoom_; }
    const QList<double>& zoomList() const { return zooms_; }

    PagePicture* PicVisu = nullptr;
    QScrollArea* scroll = nullptr;
    QScrollBar* VScroll = nullptr;
    QScrollBar* HScroll = nullptr;
    QLabel* lblZoom = nullptr;
    QLabel* lblPage = nullptr;
    std::array<QToolButton*, 12> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void editionStarts();
    void pageWritten();
    void showPage();
    void refreshButtons();
    void setZoom(double zoom);
    void move(bool moved);
    void scrollBy(QScrollBar* bar, int steps, bool pageAtEnds);
    void printCurrentPage();
    void copyToClipboard();
    void fullPage();
    void runAgain(QChar output);
    void unload();

    printing::PreviewPages pages_;
    printing::DescriptionEdition edition_;
    QList<double> zooms_{1.0};
    double zoom_ = 1;
    std::optional<double> beforeFullPage_;
    bool fromList_ = false;
    bool closing_ = false;
};

namespace printing {

// Makes the preview the engine's screen output: a window is created when a
// screen edition starts.
void installPreview();
// The preview window, when one is loaded.
frmVisu* previewWindow();
// The main window's activation brings a shown preview back to the front.
void raisePreview();
// What the preview asked to run once the edition in progress has finished.
void afterEdition(std::function<void()> action);

} // namespace printing
