/*
 * Lets the user pick a keyword source and a headings file, then passes both trimmed paths to
 * printing::ConvertitRubriques. The four buttons share one handler, which hands the clicked index
 * and a list of actions to ctl::pressButton. Choosing a source also fills in the headings file,
 * while choosing a headings file leaves the source alone. Apart from this work, a scroll bar
 * drives a small colour pattern that is recomputed from the bar's value whenever it repaints.
 */
#include "printing/headingswindow/frmConvRubr.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Beep.h"
#include "printing/layouts/ConvertitRubriques.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The grid is 16 by 16 cells of 8 pixels, so 128 pixels a side. The same count is the upper end of
// the scroll range and enters the colour centres, so the three must change together.
constexpr int kCells = 16;
constexpr int kCellPixels = 8;

// Paints the pattern of the window's scroll bar.
class Motif : public QWidget {
public:
    Motif(QScrollBar* bar, QWidget* parent) : QWidget(parent), bar_(bar)
    {
        setFixedSize(kCells * kCellPixels, kCells * kCellPixels);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // `i` runs across and `j` down. Colours are read from the bar at paint time and not
        // stored, so a repaint is enough to follow a new value.
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j)
                p.fillRect(i * kCellPixels, j * kCellPixels, kCellPixels, kCellPixels,
                           frmConvRubr::couleurMotif(bar_->value(), i, j));
    }

private:
    // Not owned: the form is the parent of both the bar and this widget.
    QScrollBar* bar_;
};

// Sixteen times the distance between two cells, rounded. The cap at 255 keeps 255 minus the result
// a valid colour component: from (0, 0) to (3, 4) gives 80, and a distance of 16 cells, 256,
// becomes 255.
int distance16(int i, int j, int x, int y)
{
    return qMin(255, int(std::lround(16 * std::hypot(double(i - x), double(j - y)))));
}

} // namespace

frmConvRubr::frmConvRubr(QWidget* parent)
    : ToolWindow(QStringLiteral("frmConvRubr"), printing::kTitreConversionRubriques, parent)
{
    auto* fields = new QFormLayout;
    const char* const labels[] = {"Source :", "Dictionnaire :"};
    for (int i = 0; i < 2; ++i) {
        auto* s = new ctl::StdSais(this);
        s->setObjectName(QStringLiteral("Sais%1").arg(i));
        s->setEntryFormat(QStringLiteral("A255"));
        s->setMinimumWidth(360);
        Sais[size_t(i)] = s;
        auto* row = new QHBoxLayout;
        row->addWidget(s);
        auto* parcourir = new ctl::StdBout(QStringLiteral("..."), this);
        parcourir->setObjectName(QStringLiteral("Bouton%1").arg(i + 2));
        // The browse buttons take places 2 and 3, beside fields 0 and 1; places 0 and 1 are filled
        // after the loop.
        Bouton[size_t(i + 2)] = parcourir;
        row->addWidget(parcourir);
        fields->addRow(QString::fromUtf8(labels[i]), row);
    }
    Bouton[0] = new ctl::StdBout(QStringLiteral("&Annuler"), this);
    Bouton[1] = new ctl::StdBout(QStringLiteral("&Convertir"), this);
    for (int i = 0; i < 2; ++i)
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton%1").arg(i));
    // Needs all four places filled, since it connects through the pointers. The index is captured
    // by value because `i` is gone when a click arrives.
    for (int i = 0; i < 4; ++i)
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });

    VScroll = new QScrollBar(Qt::Vertical, this);
    // Both ends are included, which gives 17 positions and keeps kCells - v between 0 and 16 in
    // couleurMotif.
    VScroll->setRange(0, kCells);
    // The bar must exist first, as the pattern keeps the pointer it is given here.
    PicMotif = new Motif(VScroll, this);
    // The overload without arguments is chosen, so the new value is dropped here and read again
    // when painting.
    connect(VScroll, &QScrollBar::valueChanged, PicMotif, qOverload<>(&QWidget::update));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(buttons);
    auto* picture = new QHBoxLayout;
    picture->addStretch();
    picture->addWidget(PicMotif);
    picture->addWidget(VScroll);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(picture);
}

frmConvRubr* frmConvRubr::Ouvre(QWidget* parent, const QString& source, const QString& dictionnaire)
{
    auto* f = new frmConvRubr(parent);
    f->Sais[0]->SetText(source);
    f->Sais[1]->SetText(dictionnaire);
    return openedOver(parent, f, true, f->Bouton[1]);
}

// Each component is strongest at its own centre and fades with distance: red at (v, v), green at
// (8, 16 - v), blue at (16 - v, v). With v = 0, cell (0, 0) is pure red, the other two centres
// being 16 cells or more away. With v = 8 the three centres meet at (8, 8) and the whole pattern
// is grey, white in the middle.
QColor frmConvRubr::couleurMotif(int v, int i, int j)
{
    const int d1 = distance16(i, j, 8, kCells - v);
    const int d2 = distance16(i, j, v, v);
    const int d3 = distance16(i, j, kCells - v, v);
    return QColor(255 - d2, 255 - d1, 255 - d3);
}

void frmConvRubr::Bouton_Click(int index)
{
    guard(" (BC)", [&] {
        // The actions stand in the order of buttons 1 to 3; "&Annuler", button 0, has none in this
        // list.
        ctl::pressButton(this, index,
                         {[this] { convertit(); }, [this] { choisitSource(); }, [this] { choisitDictionnaire(); }});
    });
}

void frmConvRubr::convertit()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = printing::ConvertitRubriques(Sais[0]->Text().trimmed(), Sais[1]->Text().trimmed(),
                                                 [this](const QString& type) {
                                                     // Override cursors are stacked, so the wait cursor
                                                     // is taken off for the message and put back after
                                                     // it. This keeps one restore due when the conversion
                                                     // returns.
                                                     QApplication::restoreOverrideCursor();
                                                     win::Beep();
                                                     AfficheMessage(QStringLiteral("!#Pas de numéro de rubrique nul !"),
                                                                    type);
                                                     QApplication::setOverrideCursor(Qt::WaitCursor);
                                                 });
    QApplication::restoreOverrideCursor();
    if (!ok)
        win::Beep();
}

void frmConvRubr::choisitSource()
{
    OpenFileRequest request;
    request.initialFile = Sais[0]->Text().trimmed();
    request.filter = QStringLiteral("*.TXT|*.TXT|.DAT|*.DAT|Tous|*.*");
    request.title = windowTitle();
    const auto answer = modal::Seam<OpenFileRequest>::ask(request);
    if (!answer || answer->isEmpty())
        return;
    Sais[0]->SetText(*answer);
    // Replaces whatever the second field held: choosing "/data/Rub.TXT" proposes
    // "/data/ParamRub.Dat". A cancelled or empty answer has returned before this and leaves both
    // fields as they were.
    Sais[1]->SetText(QFileInfo(*answer).absolutePath() + QStringLiteral("/ParamRub.Dat"));
}

void frmConvRubr::choisitDictionnaire()
{
    OpenFileRequest request;
    request.initialFile = Sais[1]->Text().trimmed();
    request.filter = QStringLiteral("*.DAT|*.DAT|Tous|*.*");
    request.title = windowTitle();
    // The headings file is the result of the conversion, so it may be a file that does not exist
    // yet.
    request.newFileAllowed = true;
    const auto answer = modal::Seam<OpenFileRequest>::ask(request);
    if (answer && !answer->isEmpty())
        Sais[1]->SetText(*answer);
}
