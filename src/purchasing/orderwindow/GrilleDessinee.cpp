/*
 * Paints a title line and rows of text, and keeps the first visible row in step with an attached
 * scroll bar. The texts are not stored: painting asks the `texte` and `grise` callbacks for the
 * rows on screen and a press is reported through `clic`, so the owner calls setNombreLignes() when
 * its data changes. Painting, presses and cellule() share the geometry of gauche() and the height
 * methods, which is what makes an editor placed with cellule() fall on the painted cell. The free
 * functions at the end interpret that editor's keys.
 */
#include "purchasing/orderwindow/GrilleDessinee.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kMarge = 4;
constexpr int kGris = 0x808080;  // information rows (8421504)

} // namespace

GrilleDessinee::GrilleDessinee(QVector<Colonne> colonnes, QWidget* parent)
    : QWidget(parent), colonnes_(std::move(colonnes))
{
    setObjectName(QStringLiteral("Grille"));
    // A press on the grid does not take the focus away from the field being edited.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GrilleDessinee::setScrollBar(QScrollBar* barre)
{
    barre_ = barre;
    // majBarre() blocks the bar's signals while it sets them, so its own updates do not come back
    // through here.
    connect(barre_, &QScrollBar::valueChanged, this, [this](int v) {
        if (v != premiere_)
            setPremiereLigne(v);
    });
    majBarre();
}

int GrilleDessinee::hauteurLigne() const { return fontMetrics().height() + 2 * kMarge; }

int GrilleDessinee::hauteurTitres() const { return fontMetrics().height() + 2 * kMarge; }

// A row cut off at the bottom is not counted: a height of 205 with titles and rows of 25 gives 180
// / 25 = 7. The minimum of 1 keeps the page step and the scrolling sums usable in a very low
// window.
int GrilleDessinee::lignesVisibles() const { return qMax(1, (height() - hauteurTitres()) / hauteurLigne()); }

// Left edge of a column in pixels. The shares need not add up to 100: with 14, 34 and 52 over 500
// pixels, column 1 starts at 70 and column 2 at 240. Passing the number of columns gives the full
// width, so gauche(col + 1) also works as the right edge of the last one.
int GrilleDessinee::gauche(int col) const
{
    int parts = 0;
    int avant = 0;
    for (int c = 0; c < colonnes_.size(); ++c) {
        if (c < col)
            avant += colonnes_[c].part;
        parts += colonnes_[c].part;
    }
    return parts == 0 ? 0 : width() * avant / parts;
}

QRect GrilleDessinee::cellule(int ligne, int col) const
{
    const int rang = ligne - premiere_;
    if (rang < 0 || rang >= lignesVisibles() || col < 0 || col >= colonnes_.size())
        return {};
    const int x = gauche(col);
    // The width is the difference between two rounded edges, so neighbouring cells meet without a
    // gap.
    return {x, hauteurTitres() + rang * hauteurLigne(), gauche(col + 1) - x, hauteurLigne()};
}

void GrilleDessinee::setNombreLignes(int n)
{
    nombre_ = n;
    majBarre();
    update();
}

void GrilleDessinee::setPremiereLigne(int ligne)
{
    // There is no upper limit here; majBarre() stretches the bar's range when the first row lies
    // beyond it.
    premiere_ = qMax(0, ligne);
    majBarre();
    update();
}

void GrilleDessinee::montreLigne(int ligne)
{
    if (ligne < premiere_)
        setPremiereLigne(ligne);
    else if (ligne >= premiere_ + lignesVisibles())
        setPremiereLigne(ligne - lignesVisibles() + 1);
}

void GrilleDessinee::majBarre()
{
    if (!barre_)
        return;
    const QSignalBlocker bloque(barre_);
    // The range lets one empty row show after the data: 20 rows with 8 visible give a maximum of
    // 13, which displays rows 13 to 20. A maximum below `premiere_` would make the bar clamp its
    // value and disagree with the grid.
    barre_->setRange(0, qMax(premiere_, nombre_ + 1 - lignesVisibles()));
    barre_->setPageStep(lignesVisibles());
    barre_->setValue(premiere_);
}

QSize GrilleDessinee::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 110, hauteurTitres() + 12 * hauteurLigne()};
}

void GrilleDessinee::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QColor encre = palette().color(QPalette::Text);
    for (int col = 0; col < colonnes_.size(); ++col) {
        const QRect t(gauche(col), 0, gauche(col + 1) - gauche(col), hauteurTitres());
        p.fillRect(t, palette().button());
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawRect(t.adjusted(0, 0, -1, -1));
        p.drawText(t.adjusted(kMarge, 0, -kMarge, 0), Qt::AlignCenter, colonnes_[col].titre);
    }
    // Goes through the rows on screen, so `texte` is also asked for rows past the data and must
    // cope with them, while `grise` is not.
    for (int rang = 0; rang < lignesVisibles(); ++rang) {
        const int ligne = premiere_ + rang;
        const bool gris = grise && ligne < nombre_ && grise(ligne);
        for (int col = 0; col < colonnes_.size(); ++col) {
            const QRect c = cellule(ligne, col);
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(c.adjusted(0, 0, -1, -1));
            if (!texte)
                continue;
            p.setPen(gris ? QColor(QRgb(kGris)) : encre);
            p.drawText(c.adjusted(kMarge, 0, -kMarge, 0),
                       Qt::AlignVCenter | (colonnes_[col].aDroite ? Qt::AlignRight : Qt::AlignLeft),
                       texte(ligne, col));
        }
    }
}

void GrilleDessinee::mousePressEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    if (!clic || pt.y() < hauteurTitres())
        return;
    // The row may lie past the data; the receiver of `clic` has to check it.
    const int ligne = premiere_ + (pt.y() - hauteurTitres()) / hauteurLigne();
    for (int col = 0; col < colonnes_.size(); ++col)
        if (pt.x() < gauche(col + 1)) {
            clic(ligne, col);
            return;
        }
}

void GrilleDessinee::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    majBarre();
}

void GrilleDessinee::wheelEvent(QWheelEvent* e)
{
    setPremiereLigne(premiere_ + (e->angleDelta().y() < 0 ? 3 : -3));
}

SortieCellule sortieCellule(const QKeyEvent* e, const QLineEdit* cellule)
{
    // Keys of the numeric pad, its Enter included, carry this modifier, which must not count as a
    // key held down.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool auBord = !cellule->hasSelectedText();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return mods == Qt::NoModifier ? SortieCellule::Suivante : SortieCellule::Aucune;
    case Qt::Key_Right:
        return mods == Qt::NoModifier && auBord && cellule->cursorPosition() == cellule->text().size()
                   ? SortieCellule::Suivante
                   : SortieCellule::Aucune;
    // Back tab normally arrives with Shift set, so its modifiers are not tested.
    case Qt::Key_Backtab:
        return SortieCellule::Precedente;
    case Qt::Key_Left:
        return mods == Qt::NoModifier && auBord && cellule->cursorPosition() == 0 ? SortieCellule::Precedente
                                                                                 : SortieCellule::Aucune;
    default:
        return SortieCellule::Aucune;
    }
}

// The type test is what makes the cast valid. The event still belongs to Qt and is not to be kept.
QKeyEvent* toucheCellule(const QObject* watched, QEvent* e, const QLineEdit* cellule)
{
    if (watched != cellule || e->type() != QEvent::KeyPress)
        return nullptr;
    return static_cast<QKeyEvent*>(e);
}
