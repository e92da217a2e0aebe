#pragma once

#include "printing/engine/PrintEngine.h"
#include "printing/textmode/TextLayout.h"
#include "printing/textmode/TextSequences.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

// The text-mode printer output ("R"): the layout in character cells, each
// page sent raw with the printer's control sequences.
namespace printing {

// Where raw output goes: a printer queue, or a file in tests.
struct RawSink {
    std::function<bool(const QString& jobName)> open;
    std::function<bool(const QByteArray& bytes)> write;
    std::function<void()> close;
    // Back to the printer's power-on state, after a stop.
    std::function<void()> reset;
};

struct TextPrinter {
    QString name;               // the section of the sequences file
    QString port;
    TextPageSize page;
};

// A known printer's page for the text mode: its width, its height after
// the user's margins, and those margins.
TextPageSize textPage(const PageDevice& printer);

class TextPrinterOutput : public OutputDriver {
public:
    struct Services {
        std::function<TextPrinter()> printer;
        std::function<QString()> sequencesFile;
        std::function<RawSink(const TextPrinter&)> sink;
        // Waits the delay before a write, letting events through; gives up
        // when the edition stops.
        std::function<void(double seconds)> wait;
    };
    explicit TextPrinterOutput(Services services);

    bool startDocument(PrintEngine& engine) override;
    bool startPage(PrintEngine& engine) override;
    void drawBlock(PrintEngine& engine, int block, QPoint origin, const QStringList& values) override;
    void fillEmpty(PrintEngine& engine, const EmptySpace& space) override;
    bool endPage(PrintEngine& engine) override;
    void endDocument(PrintEngine& engine) override;
    void abort() override;

    // Sends `text`; a line ends with CR LF, or with the eject sequence when
    // it is the page's last ("LPage").
    bool write(const QByteArray& text, bool countsAsLine);

private:
    struct Cell {
        QByteArray text = QByteArray(1, ' ');
        bool covered = false;   // under a wider text of the cell before
    };
    using CellLine = QList<Cell>;

    CellLine gridLine(int line, int offset, int width) const;
    void place(QList<CellLine>& lines, const LayoutItem& item, const TextPlace& place, int blockLine, int offset,
               QString value) const;
    void flushRow();
    QByteArray render(const CellLine& line) const;

    Services services_;
    TextPrinter printer_;
    std::optional<TextSequences> sequences_;
    std::optional<TextLayout> layout_;
    std::optional<RawSink> sink_;
    QList<CellLine> row_;
    int rowTop_ = -1;
    int linesSinceEject_ = 0;
    bool stopped_ = false;
};

// Plugs the text-mode printer into the engine.
void installTextPrinterOutput(TextPrinterOutput::Services services);

} // namespace printing
