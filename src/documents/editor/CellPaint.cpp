/*
 * Decides how one cell looks and hands the result back as a plain CellPaint, with no drawing and
 * no state kept between calls. paintCell sets a default and then lets later steps overwrite
 * earlier ones, so the order of its blocks is the order of precedence. The cell's text comes ready
 * from CellValues and goes through cellText, which applies the display format.
 */
#include "documents/editor/CellPaint.h"

#include "core/format/Arrondit.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/LineTypes.h"
#include "platform/runtime/Format.h"

namespace body {

namespace {

// Rounds the difference before testing its sign, so a shortfall under half a cent does not count:
// 10.004 against 10.006 gives -0.002, which rounds to 0.
bool negative(double a, double b) { return Arrondit(a - b, 2) < 0; }

bool shownRed(const LigneDocument& l, int numero)
{
    switch (numero) {
    case 10:
    case 11:
        return negative(l.Prix.Pv, l.Prix.Deb);
    case 12:
    case 13:
    case 15:
    case 16:
        return negative(l.Prix.PvNet, l.Prix.Deb);
    case 17:
        return negative(l.Prix.PvNet, l.Prix.Pr);
    default:
        return false;
    }
}

// Two decimals give "#,0.00;;#" and none gives "#,0;;#"; the third section is the one used for
// zero.
QString quantityPicture(int decimals)
{
    return decimals > 0 ? QStringLiteral("#,0.") + QString(decimals, QLatin1Char('0')) + QStringLiteral(";;#")
                        : QStringLiteral("#,0;;#");
}

} // namespace

QString cellText(const QVariant& value, const ColumnDescription& column, int quantityDecimals)
{
    if (!value.isValid() || value.isNull())
        return {};
    QString t;
    if (column.numero == 14)
        t = runtime::Format(value, quantityPicture(quantityDecimals));
    else if (!column.formatAffichage.isEmpty())
        t = runtime::Format(value, column.formatAffichage);
    else
        t = value.toString();
    return t.trimmed().isEmpty() ? QString() : t;
}

CellPaint paintCell(const LigneDocument& l, const CellValues& v, const ColumnDescription& col,
                    const PaintContext& ctx, bool firstDisplayed, int columnWidth, bool pageStart,
                    bool paginationConfirmed)
{
    // The context's settings pointer is null by default and is dereferenced here, so the caller
    // must set it first.
    const BodySettings& s = *ctx.settings;
    CellPaint p;
    const QChar t = l.Type;
    p.textColour = s.couleurLignes;
    // A page break set on the line itself wins over a computed page start.
    if (l.Drapeaux.SautPage) {
        p.pageRule = PageRule::Solid;
        p.ruleColour = s.couleurSautPage;
    } else if (pageStart) {
        p.pageRule = PageRule::Dotted;
        p.ruleColour = paginationConfirmed ? s.couleurSautPage : s.couleurComposantes;
    }
    if (t == kSection) {
        p.fill = CellFill::Section;
        // Half a column width per level below the first: width 101 at level 3 gives 50 * 2 = 100
        // pixels.
        if (firstDisplayed && l.NivTr > 1)
            p.fillIndent = (columnWidth / 2) * (l.NivTr - 1);
    } else if (t == kSubtotal) {
        p.subtotalRule = true;
    }
    // A sub-work's head and text also carry level 2, but they are left out here and treated as
    // first-level contents.
    const bool subComponent = l.NivOuv == 2 && t != kSubWork && t != kSubWorkText;
    if (isComponent(t, l.NivOuv)) {
        p.textColour = subComponent ? s.couleurSousComposantes : s.couleurComposantes;
        if (col.numero == kDesignationColumn)
            p.leftInset = subComponent ? kSubComponentIndent : kComponentIndent;
    }
    if (shownRed(l, col.numero))
        p.textColour = kRed;
    // Comes after the section fill, the component colours and the red, so a selected line hides
    // all three.
    if (Selectionne(l)) {
        p.fill = CellFill::Selection;
        p.textColour = s.couleurTexteSelection;
    }
    if (l.Drapeaux.NonEdit)
        p.style = TextStyle::NotPrinted;
    else if (l.Drapeaux.Variante)
        p.style = TextStyle::NotIncluded;
    p.alignRight = col.alignDroite;
    if (col.numero == 14) {
        const int dec = ctx.quantityDecimals;
        // Six pixels for each decimal short of four, plus three when there is no decimal point: 2
        // decimals give 12, 0 decimals give 27.
        p.rightInset = (4 - dec) * 6 + (dec == 0 ? 3 : 0);
    }
    const bool hidden = col.numero == kProgressColumn && !progressShown(l, ctx.cells);
    // A column number outside the value array leaves the text empty instead of reading past its
    // end.
    if (col.numero >= 1 && col.numero < int(v.size()) && !hidden)
        p.text = cellText(v[size_t(col.numero)], col, ctx.quantityDecimals);
    if (col.numero == kDesignationColumn && s.symboles) {
        p.lineBreakSymbol = l.Drapeaux.SautLigne;
        if (t == kWork || t == kSubWork)
            p.connector = Connector::Tree;
        else if ((t == kWorkText || t == kSubWorkText) && ctx.displayMode == 1)
            p.connector = Connector::TreeContinued;
        else if (subComponent)
            p.connector = Connector::VerticalRule;
    }
    return p;
}

} // namespace body
