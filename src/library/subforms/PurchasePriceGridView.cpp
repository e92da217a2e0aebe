/*
 * Draws the supplier grid and translates between cells and pixels. Every rectangle is worked out
 * from the font, and painting, hit tests and the size hint share the same rectangles, so a click
 * lands on what is drawn. The texts are read from the grid at each paint; the view holds only a
 * reference, so the grid must outlive it and whoever changes it must call update(). Mouse presses
 * are handed to `clic`.
 */
#include "library/subforms/PurchasePriceGridView.h"

#include "library/purchase/GrillePrixAchat.h"

#include <QMouseEvent>
#include <QPainter>

using namespace achats;

namespace {

const char* const kEntetes[kColonnes] = {"Code", "Nom", "Référence", "PA Public", "Remise", "PA Net"};
// Room of each column in characters, as its entry format gives it.
constexpr int kCaracteres[kColonnes] = {9, 22, 20, 12, 7, 12};
constexpr int kMarge = 4;

bool numerique(int col) { return col >= ColPublic; }

QString titreLigne(int ligne) { return QStringLiteral("Fournisseur &%1").arg(ligne); }

} // namespace

PurchasePriceGridView::PurchasePriceGridView(const GrillePrixAchat& grille, QWidget* parent) : QWidget(parent), grille_(grille)
{
    setObjectName(QStringLiteral("Surface"));
}

int PurchasePriceGridView::hauteurLigne() const { return fontMetrics().height() + 3 * kMarge; }

int PurchasePriceGridView::hauteurEntete() const { return fontMetrics().height() + 2 * kMarge; }

// Measured in bold because the default row's title is drawn so; the width then stays the same
// whichever row is the default.
int PurchasePriceGridView::largeurTitres() const
{
    QFont gras = font();
    gras.setBold(true);
    return QFontMetrics(gras).horizontalAdvance(QStringLiteral("Fournisseur 3")) + 4 * kMarge;
}

int PurchasePriceGridView::largeurColonne(int col) const
{
    const int texte = fontMetrics().horizontalAdvance(QString::fromUtf8(kEntetes[col]));
    return qMax(texte, fontMetrics().averageCharWidth() * kCaracteres[col]) + 2 * kMarge;
}

// Rows count from 1 and columns from 0: cell (1, 0) starts right after the titles and just under
// the headings, and row 3 lies two row heights lower.
QRect PurchasePriceGridView::cellule(int ligne, int col) const
{
    int x = largeurTitres();
    for (int c = 0; c < col; ++c)
        x += largeurColonne(c);
    return {x, hauteurEntete() + (ligne - 1) * hauteurLigne(), largeurColonne(col), hauteurLigne()};
}

QRect PurchasePriceGridView::titre(int ligne) const
{
    return {0, hauteurEntete() + (ligne - 1) * hauteurLigne(), largeurTitres(), hauteurLigne()};
}

QRect PurchasePriceGridView::zoneTitres() const { return {0, 0, largeurTitres(), height()}; }

// `ligne` and `col` are left untouched when no cell is hit.
bool PurchasePriceGridView::celluleEn(const QPoint& p, int& ligne, int& col) const
{
    for (int l = 1; l <= kLignes; ++l)
        for (int c = 0; c < kColonnes; ++c)
            if (cellule(l, c).contains(p)) {
                ligne = l;
                col = c;
                return true;
            }
    return false;
}

int PurchasePriceGridView::ligneTitreEn(const QPoint& p) const
{
    for (int l = 1; l <= kLignes; ++l)
        if (titre(l).contains(p))
            return l;
    return 0;
}

QSize PurchasePriceGridView::sizeHint() const
{
    const QRect dernier = cellule(kLignes, kColonnes - 1);
    // QRect::right() is left + width - 1, so a rectangle 100 wide starting at 0 ends at 99; the 1
    // gives the full size back.
    return {dernier.right() + 1, dernier.bottom() + 1};
}

void PurchasePriceGridView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().color(QPalette::WindowText));
    for (int col = 0; col < kColonnes; ++col) {
        const QRect c = cellule(1, col);
        p.drawText(QRect(c.left(), 0, c.width(), hauteurEntete()), Qt::AlignCenter, QString::fromUtf8(kEntetes[col]));
    }
    for (int ligne = 1; ligne <= kLignes; ++ligne) {
        QFont f = font();
        // A default of 0 matches no row, so no title is bold.
        f.setBold(ligne == grille_.defaut());
        p.setFont(f);
        p.drawText(titre(ligne).adjusted(kMarge, 0, -kMarge, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
                   titreLigne(ligne));
        // Back to the plain font, or the cells of the default row would be bold too.
        p.setFont(font());
        for (int col = 0; col < kColonnes; ++col) {
            const QRect c = cellule(ligne, col);
            p.fillRect(c, col == ColNom ? palette().window() : palette().base());
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size; the
            // adjustment keeps the frame inside the cell.
            p.drawRect(c.adjusted(0, 0, -1, -1));
            p.drawText(c.adjusted(kMarge, 0, -kMarge, 0),
                       Qt::AlignVCenter | (numerique(col) ? Qt::AlignRight : Qt::AlignLeft),
                       grille_.texte(ligne, col));
        }
    }
}

void PurchasePriceGridView::mousePressEvent(QMouseEvent* e)
{
    // Calling an empty std::function would throw.
    if (clic)
        clic(e);
}
