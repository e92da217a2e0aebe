/*
 * Prints a document as lines of bytes with control sequences. startDocument opens the sink, the
 * first startPage converts the layout, and drawBlock builds a row of cells that is held back until
 * a block at another height, an empty space or the end of the page flushes it. Output goes through
 * write, which counts lines and decides when the page is ejected. abort can come at any point: it
 * sets stopped_ and drops the sink, after which the other methods send nothing more.
 */
#include "printing/textmode/TextPrinterOutput.h"

#include "company/files/DataDirectory.h"
#include "core/messages/AfficheMessage.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/ValueMarkers.h"
#include "printing/textmode/OemText.h"

#include <algorithm>

namespace printing {

namespace {

const QByteArray kLineEnd("\r\n");

// Index into the fonts and characters per inch: up to 8 points 0, from 12 points 2, between them
// 1, the normal font.
int fontOf(const LayoutItem& item)
{
    if (item.fontSize <= 8)
        return 0;
    return item.fontSize >= 12 ? 2 : 1;
}

bool symbolFont(const QString& face)
{
    return face.contains(QStringLiteral("Symbol"), Qt::CaseInsensitive)
           || face.contains(QStringLiteral("Wingdings"), Qt::CaseInsensitive);
}

// Words to lines of `width` characters; a word longer than a line is cut.
QStringList wrapped(const QString& text, int width, int lines)
{
    QStringList out;
    QString current;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Needs a width of at least 1, or this loop would not end. The line begun goes out first,
        // to keep the order: at width 5, "ab cdefghij" gives "ab", "cdefg" and "hij".
        while (word.size() > width) {
            if (!current.isEmpty())
                out << std::exchange(current, QString());
            out << word.left(width);
            word = word.mid(width);
        }
        if (current.isEmpty())
            current = word;
        else if (current.size() + 1 + word.size() <= width)
            current += QLatin1Char(' ') + word;
        else
            out << std::exchange(current, word);
    }
    // Empty text still gives one empty line, which place then pads over the item's width.
    if (!current.isEmpty() || out.isEmpty())
        out << current;
    return out.mid(0, lines);
}

// The result is exactly `width` characters long, which place relies on to fill the cells.
QString aligned(QString text, int width, int flags, bool colonAtEnd)
{
    // The colon goes to the right edge: "Total:" in 10 characters becomes "Total", four spaces and
    // the colon.
    if (colonAtEnd && text.endsWith(QLatin1Char(':')) && width > 1) {
        text.chop(1);
        return text.left(width - 1).leftJustified(width - 1) + QLatin1Char(':');
    }
    text = text.left(width);
    switch (flags & 3) {
    case kAlignRight:
        return text.rightJustified(width);
    case kAlignCentre: {
        // An odd space goes to the right: "ab" in 5 characters has one space before and two after.
        const int before = int(width - text.size()) / 2;
        return (QString(before, QLatin1Char(' ')) + text).leftJustified(width);
    }
    default:
        return text.leftJustified(width);
    }
}

} // namespace

TextPageSize textPage(const PageDevice& printer)
{
    return {printer.pageWidth(), printer.pageHeight(), printer.leftMargin(), printer.topMargin()};
}

TextPrinterOutput::TextPrinterOutput(Services services) : services_(std::move(services)) {}

bool TextPrinterOutput::startDocument(PrintEngine& engine)
{
    // The driver serves one document after another, so what the last one left, even a stop, is
    // cleared before the first write.
    stopped_ = false;
    layout_.reset();
    row_.clear();
    rowTop_ = -1;
    linesSinceEject_ = 0;
    printer_ = services_.printer ? services_.printer() : TextPrinter();
    sequences_ = readTextSequences(services_.sequencesFile ? services_.sequencesFile() : QString(), printer_.name);
    // Without sequences for this printer the document is refused, before a sink is asked for.
    if (!sequences_)
        return false;
    sink_ = services_.sink ? std::optional<RawSink>(services_.sink(printer_)) : std::nullopt;
    const QString job = company::programTitle() + QStringLiteral(" - ") + engine.edition().Titre + QStringLiteral(" ");
    if (!sink_ || !sink_->open || !sink_->open(job)) {
        sink_.reset();
        AfficheMessage(QStringLiteral("!#Initialisation de l'impression impossible@") + printer_.name, QStringLiteral("Erreur"));
        return false;
    }
    // Text starts in the normal font; place returns to it after each item in another font.
    return write(sequences_->start + sequences_->fonts[1], false);
}

bool TextPrinterOutput::startPage(PrintEngine& engine)
{
    if (!sink_ || !sequences_)
        return false;
    // Converted once, on the first page, and kept for the whole document.
    if (!layout_) {
        TextPageSize page = printer_.page;
        // Sizes the printer does not give are taken from the engine.
        if (page.width <= 0)
            page.width = engine.pageWidth();
        if (page.printableHeight <= 0)
            page.printableHeight = engine.pageHeight();
        TextLayout converted;
        if (!converted.convert(engine.layout(), *sequences_, page)) {
            AfficheMessage(QStringLiteral("!#Anomalie pendant la conversion en mode texte."), QStringLiteral("Erreur"));
            return false;
        }
        layout_ = converted;
    }
    // The blank lines of the top margin count towards the page length.
    for (int l = 0; l < layout_->marginLines(); ++l)
        write(QByteArray(), true);
    return true;
}

// Starts a line as spaces and puts in the frame characters of one layout line, moved by `offset`;
// those that fall outside the width are left out.
TextPrinterOutput::CellLine TextPrinterOutput::gridLine(int line, int offset, int width) const
{
    CellLine cells(width);
    for (auto it = layout_->grid().cells().constBegin(); it != layout_->grid().cells().constEnd(); ++it) {
        const int column = it.key().x() + offset;
        if (it.key().y() == line && column >= 0 && column < width)
            cells[column].text = QByteArray(1, frameCharacter(it.value(), sequences_->boxDrawing));
    }
    return cells;
}

void TextPrinterOutput::place(QList<CellLine>& lines, const LayoutItem& item, const TextPlace& at, int blockLine,
                              int offset, QString value) const
{
    value.remove(QLatin1Char('\n'));
    value.remove(QLatin1Char('\r'));
    value.replace(QLatin1Char('\t'), QString(12, QLatin1Char(' ')));
    int flags = item.displayFlags;
    int width = at.width;
    const int font = fontOf(item);
    // A condensed or large font holds more or fewer characters in the width.
    const double scale = sequences_->charsPerInch[font] / sequences_->charsPerInch[1];
    // At 15 characters an inch against 10 for the normal font, 20 cells hold 20 * 1.5 = 30
    // characters.
    int chars = std::max(1, int(width * scale));
    if (value.startsWith(correctionMarker()) && value.size() > correctionMarker().size()) {
        // The character after the marker carries a number as its code. The text is set to the
        // right in a width shortened by that many characters.
        const int digits = value.at(correctionMarker().size()).unicode();
        value = value.mid(correctionMarker().size() + 1);
        chars = std::max(1, chars - digits);
        flags = (flags & ~3) | kAlignRight;
    }
    const bool colonAtEnd = (item.kind == kItemText || item.kind == kItemFormula) && (flags & 3) == 0;
    const QStringList parts = at.lines > 1 ? wrapped(value, chars, at.lines) : QStringList{value};
    QByteArray before;
    QByteArray after;
    // Sequences nest: font, bold and italic are switched on in that order, and prepending switches
    // them off in reverse.
    if (font != 1) {
        before += sequences_->fonts[font];
        after = sequences_->fonts[1];
    }
    if (item.bold) {
        before += sequences_->boldOn;
        after.prepend(sequences_->boldOff);
    }
    if (item.italic) {
        before += sequences_->italicOn;
        after.prepend(sequences_->italicOff);
    }
    for (qsizetype k = 0; k < parts.size(); ++k) {
        // Rows count from the top of the block. A part outside the block's lines is skipped.
        const int row = at.line - blockLine + int(k);
        const int column = at.column + offset;
        if (row < 0 || row >= lines.size() || column < 0 || column >= lines[row].size())
            continue;
        const QString text = aligned(parts[k], chars, flags, colonAtEnd);
        // Text in a symbol font keeps its codes up to 255 as they are, instead of being mapped to
        // the code page.
        const QByteArray bytes = symbolFont(item.fontName) ? text.toLatin1() : toOem(text);
        CellLine& cells = lines[row];
        const int cover = std::min<int>(width, int(cells.size()) - column);
        // Plain text in the normal width takes one cell a character, so a later block can be
        // merged with it cell by cell.
        if (before.isEmpty() && after.isEmpty() && chars == width) {
            for (int c = 0; c < cover; ++c)
                cells[column + c] = Cell{bytes.mid(c, 1), false};
            continue;
        }
        // Text with sequences, or with more or fewer characters than cells, cannot be split: its
        // first cell holds all the bytes and the others are marked as covered, which render skips.
        cells[column] = Cell{before + bytes + after, false};
        for (int c = 1; c < cover; ++c)
            cells[column + c] = Cell{QByteArray(), true};
    }
}

void TextPrinterOutput::drawBlock(PrintEngine& engine, int block, QPoint origin, const QStringList& values)
{
    if (!layout_ || stopped_)
        return;
    // Blocks at the same height belong to one row; another height means the pending row is
    // complete.
    if (!row_.isEmpty() && origin.y() != rowTop_)
        flushRow();
    // The left margin is taken off here because flushRow puts it back in front of the line.
    const int offset = layout_->columns(origin.x() - engine.pageDevice().leftMargin());
    const int first = layout_->blockLine(block);
    const int width = std::max(layout_->pageColumns(), offset + layout_->columns(engine.columnWidth()));
    QList<CellLine> lines;
    for (int l = 0; l < layout_->blockHeight(block); ++l)
        lines << gridLine(first + l, offset, width);
    qsizetype n = 0;
    for (int i : engine.blockItems(block)) {
        const LayoutItem& item = engine.layout().items[i];
        if (!isDataItem(item.kind))
            continue;
        // `values` holds entries for the items that carry a value, in item order; the others print
        // their own text and use up none.
        const QString value = carriesValue(item) ? values.value(n++) : item.text;
        place(lines, item, layout_->item(i), first, offset, value);
    }
    if (row_.isEmpty()) {
        row_ = lines;
    } else {
        // Labels side by side share their lines.
        for (qsizetype l = 0; l < lines.size() && l < row_.size(); ++l)
            for (qsizetype c = 0; c < lines[l].size() && c < row_[l].size(); ++c)
                if (lines[l][c].covered || lines[l][c].text != " ")
                    row_[l][c] = lines[l][c];
    }
    rowTop_ = origin.y();
}

void TextPrinterOutput::fillEmpty(PrintEngine&, const EmptySpace& space)
{
    if (!layout_ || stopped_ || space.height <= 0)
        return;
    // The pending row stands above the space and must go out first.
    flushRow();
    CellLine empty(layout_->pageColumns());
    if (space.lastBlock >= 0) {
        // Frames of the last block that go on below it keep their edges.
        const int last = layout_->blockLine(space.lastBlock) + layout_->blockHeight(space.lastBlock) - 1;
        const int offset = layout_->columns(space.column);
        const QByteArray edge(1, frameCharacter(kCellUp | kCellDown, sequences_->boxDrawing));
        for (auto it = layout_->grid().cells().constBegin(); it != layout_->grid().cells().constEnd(); ++it)
            if (it.key().y() == last && (it.value() & kCellDown) && it.key().x() + offset < empty.size())
                empty[it.key().x() + offset].text = edge;
    }
    // The same line is repeated over the whole height, so it is rendered once.
    const QByteArray text = render(empty);
    for (int l = 0; l < layout_->lines(space.height); ++l)
        write(text, true);
}

QByteArray TextPrinterOutput::render(const CellLine& line) const
{
    QByteArray out;
    for (const Cell& c : line)
        if (!c.covered)
            out += c.text;
    // Spaces at the end of a line print nothing and are not sent.
    while (out.endsWith(' '))
        out.chop(1);
    return out;
}

// Sends the pending row line by line and empties it. An empty line gets no margin but is still
// sent, as it takes its place on the page.
void TextPrinterOutput::flushRow()
{
    const QByteArray margin(layout_ ? layout_->marginColumns() : 0, ' ');
    for (const CellLine& line : std::as_const(row_)) {
        const QByteArray text = render(line);
        write(text.isEmpty() ? text : margin + text, true);
    }
    row_.clear();
    rowTop_ = -1;
}

bool TextPrinterOutput::endPage(PrintEngine&)
{
    if (!sink_)
        return false;
    flushRow();
    // When the page's last line has already ejected it, the count is 0 and a second eject would
    // give a blank page.
    if (linesSinceEject_ > 0) {
        write(sequences_->eject, false);
        linesSinceEject_ = 0;
    }
    return true;
}

void TextPrinterOutput::endDocument(PrintEngine& engine)
{
    if (!sink_)
        return;
    flushRow();
    // A stopped edition gets no end sequence, but the sink is still closed.
    if (!engine.ImpressionArretee() && !stopped_)
        write(sequences_->end, false);
    if (sink_->close)
        sink_->close();
    sink_.reset();
}

void TextPrinterOutput::abort()
{
    // Set first, so that a write waiting for its delay gives up when it resumes.
    stopped_ = true;
    row_.clear();
    if (!sink_)
        return;
    // The reset comes before the close, while the sink is still open.
    if (sink_->reset)
        sink_->reset();
    if (sink_->close)
        sink_->close();
    sink_.reset();
}

bool TextPrinterOutput::write(const QByteArray& text, bool countsAsLine)
{
    if (!sink_ || !sink_->write || stopped_)
        return false;
    // The wait lets events through, so abort may run inside it and empty sink_; the second test
    // keeps the write below from using it.
    if (sequences_->delay > 0 && services_.wait) {
        services_.wait(sequences_->delay);
        if (stopped_)
            return false;
    }
    QByteArray bytes = text;
    if (countsAsLine) {
        ++linesSinceEject_;
        // With 66 lines a page, the 66th line ends with the eject sequence and the count starts
        // again at 0. A page length of 0 turns this off, and each line ends with CR LF.
        if (sequences_->linesPerPage > 0 && linesSinceEject_ >= sequences_->linesPerPage) {
            bytes += sequences_->eject;
            linesSinceEject_ = 0;
        } else {
            bytes += kLineEnd;
        }
    }
    return sink_->write(bytes);
}

void installTextPrinterOutput(TextPrinterOutput::Services services)
{
    // Kept to the end, as the graphic printer.
    static TextPrinterOutput* output = nullptr;
    // A new call replaces the output, so it must not come while the earlier one is printing.
    delete output;
    output = new TextPrinterOutput(std::move(services));
    engineServices().drivers.insert(QLatin1Char(kOutputTextPrinter), output);
}

} // namespace printing
