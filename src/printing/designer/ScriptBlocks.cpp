/*
 * Reads block names out of a script and makes a layout's blocks follow them. Statements are cut
 * from the text, their operand isolated and split into names, and that list then decides which
 * blocks are dropped, kept or added. Names are compared trimmed and without case throughout. Item
 * rectangles share one vertical scale with the blocks, so when blocks are reconciled the items
 * must move with them, and stackBlocks derives the tops from the heights again.
 */
#include "printing/designer/ScriptBlocks.h"

#include "printing/designer/DesignerState.h"
#include "printing/language/ScriptText.h"

#include <QRegularExpression>

#include <algorithm>

namespace printing::designer {

namespace {

QString blockKey(const QString& name) { return name.trimmed().toUpper(); }

// The operand of a statement: a text literal's words, or the bare rest.
QString operand(const QString& rest)
{
    const QString t = rest.trimmed();
    if (t.startsWith(QLatin1Char('"'))) {
        // A literal that is never closed gives an empty operand, which makes scriptBlockNames
        // return none. Whatever follows the closing quote is ignored.
        const qsizetype close = t.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? QString() : t.mid(1, close - 1);
    }
    return t;
}

void addNames(QStringList& out, const QString& list)
{
    // For example "(Entete), Lignes...Pied, 2" gives Entete, Lignes and Pied: the parentheses are
    // stripped and the number is skipped.
    for (QString n : list.split(QRegularExpression(QStringLiteral(",|\\.\\.\\.")))) {
        n = n.trimmed();
        if (n.startsWith(QLatin1Char('(')) && n.endsWith(QLatin1Char(')')))
            n = n.mid(1, n.size() - 2).trimmed();
        bool isNumber = false;
        n.toInt(&isNumber);
        if (n.isEmpty() || isNumber)
            continue;
        bool seen = false;
        // The first spelling met is the one kept.
        for (const QString& o : std::as_const(out))
            seen = seen || blockKey(o) == blockKey(n);
        if (!seen)
            out << n;
    }
}

bool itemInBand(const LayoutItem& item, int top, int bottom)
{
    // The top counts as inside and the bottom as outside: for a band from 20 to 40, an edge at 20
    // or 39 is in and one at 40 is not. An item that covers the band with both edges beyond it
    // does not count.
    const auto inside = [&](int y) { return y >= top && y < bottom; };
    return inside(item.rect.top()) || inside(item.rect.bottom());
}

} // namespace

std::optional<QStringList> scriptBlockNames(const QString& script)
{
    // The keyword must stand alone or be followed by a space, so a longer word that begins with it
    // is no match. With nothing after it, group 3 is empty and the script is refused below.
    static const QRegularExpression statement(QStringLiteral("^(IMPRIMER|PAGEDEF)(\\s+(.*))?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    // Line ends as a text box gives them count as those of a file.
    QString text = script;
    // The pairs are replaced first; otherwise each "\r\n" would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    for (const language::Statement& s : language::cutStatements(language::prepareText(text))) {
        const auto m = statement.match(s.text);
        if (!m.hasMatch())
            continue;
        const QString list = operand(m.captured(3));
        if (list.trimmed().isEmpty())
            return std::nullopt;
        addNames(names, list);
    }
    return names;
}

QStringList blockNamesIn(const QString& list)
{
    QStringList names;
    addNames(names, list);
    return names;
}

QString blockShortCode(const QString& name)
{
    QString code;
    // "Lignes Pied 2" gives "LP2"; "pied" has neither capitals nor digits and gives "P" through
    // the fallback below.
    for (const QChar c : name)
        if ((c.isUpper() && c.isLetter()) || c.isDigit())
            code += c;
    if (code.isEmpty() && !name.trimmed().isEmpty())
        code = name.trimmed().left(1).toUpper();
    return code;
}

QStringList droppedBlocks(const Layout& layout, const QStringList& names)
{
    QStringList dropped;
    for (const LayoutBlock& b : layout.blocks) {
        bool kept = false;
        for (const QString& n : names)
            kept = kept || blockKey(n) == blockKey(b.name);
        if (!kept)
            dropped << b.name;
    }
    return dropped;
}

QString droppedBlocksQuestion(const QStringList& dropped)
{
    const QString head = dropped.size() == 1
        ? QStringLiteral("!#Attention, le bloc ") + dropped.first() + QStringLiteral(" va etre supprime !")
        : QStringLiteral("!#Attention, les blocs ") + dropped.join(QStringLiteral(", "))
            + QStringLiteral(" vont etre supprimes !");
    return head + QStringLiteral("@Confirmez les modifications du script.");
}

void stackBlocks(Layout& layout)
{
    // Heights of 30, 20 and 50 give tops of 0, 30 and 50.
    int top = 0;
    for (LayoutBlock& b : layout.blocks) {
        b.top = top;
        top += b.height;
    }
}

void setFreshBlocks(Layout& layout, const QStringList& names, int height)
{
    // Only the blocks are replaced; the layout's items stay as they are.
    layout.blocks.clear();
    for (const QString& n : names) {
        LayoutBlock b;
        b.name = n;
        b.shortTitle = blockShortCode(n);
        b.height = height;
        layout.blocks << b;
    }
    stackBlocks(layout);
}

void reconcileBlocks(Layout& layout, const QStringList& names)
{
    // The tops must be right before items are matched to bands, since the tests below compare item
    // positions with them.
    stackBlocks(layout);
    // Dropped blocks first, from the bottom so the bands above stay put.
    for (qsizetype i = layout.blocks.size() - 1; i >= 0; --i) {
        const LayoutBlock b = layout.blocks[i];
        bool kept = false;
        for (const QString& n : names)
            kept = kept || blockKey(n) == blockKey(b.name);
        if (kept)
            continue;
        // Either edge inside the band is enough, so an item that starts in the block above and
        // ends here goes too. With a dropped block at top 30, height 20 and bottom 50, an item at
        // 60 then moves to 40.
        layout.items.removeIf([&](const LayoutItem& item) { return itemInBand(item, b.top, b.bottom()); });
        for (LayoutItem& item : layout.items)
            if (item.rect.top() >= b.bottom())
                item.rect.translate(0, -b.height);
        layout.blocks.removeAt(i);
        stackBlocks(layout);
    }
    // Kept blocks come in the script's order with their items (an item
    // belongs to the block holding its top); a new block pushes down what
    // follows it.
    QList<LayoutBlock> ordered;
    // Shifts are collected here and applied after the loop. An item moved at once could land in
    // the old band of a block handled later and be moved twice. If A (height 30) and B (height 20)
    // become B, A, the items of B get -30 and those of A +20. Items in no band keep 0.
    QList<int> shift(layout.items.size(), 0);
    int top = 0;
    for (const QString& n : names) {
        const auto found = std::find_if(layout.blocks.cbegin(), layout.blocks.cend(),
                                        [&](const LayoutBlock& b) { return blockKey(b.name) == blockKey(n); });
        LayoutBlock b;
        if (found != layout.blocks.cend()) {
            b = *found;
            for (qsizetype i = 0; i < layout.items.size(); ++i) {
                const int y = layout.items[i].rect.top();
                if (y >= b.top && y < b.bottom())
                    shift[i] = top - b.top;
            }
        } else {
            b.name = n;
            // The added height enters `top` below, which increases the shift of the blocks that
            // come after.
            b.height = kInsertedBlockHeight;
        }
        top += b.height;
        ordered << b;
    }
    for (qsizetype i = 0; i < layout.items.size(); ++i)
        layout.items[i].rect.translate(0, shift[i]);
    // A short title already set is kept; only new blocks and those without one get a code.
    for (LayoutBlock& b : ordered)
        if (b.shortTitle.isEmpty())
            b.shortTitle = blockShortCode(b.name);
    layout.blocks = ordered;
    // The kept blocks were copied with their old tops, so these are recomputed for the new order.
    stackBlocks(layout);
}

} // namespace printing::designer
