#pragma once

#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/EditionCaller.h"
#include "printing/engine/EditionFormats.h"
#include "printing/engine/ListPrinting.h"
#include "printing/engine/SpoolReader.h"
#include "printing/engine/SpoolWriter.h"
#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/Layout.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

// The print engine: one edition at a time, its layout, its pages and its
// output. The layout language drives it through the block requests.
namespace printing {

// Whether an item's value is worked out when its block prints (and kept in
// the block's values, in item order); a text without names in brackets
// shows its own words.
inline bool carriesValue(const LayoutItem& item)
{
    return isDataItem(item.kind) && (item.kind != kItemText || item.text.contains(QLatin1Char('[')));
}

class EditionLanguage;
class ItemValueResolver;
class PageDevice;
class PrintEngine;

// Space left empty between two blocks of a column: from `line` down by
// `height` layout units, below `lastBlock` (-1 when none printed yet).
struct EmptySpace {
    int column = 0;
    int line = 0;
    int height = 0;
    int lastBlock = -1;
};

// The drawing outputs (printer, text printer, fax) plug in here; a letter
// with no driver is refused.
class OutputDriver {
public:
    virtual ~OutputDriver() = default;
    // False on a printer error: the edition stops.
    virtual bool startDocument(PrintEngine& engine) = 0;
    virtual bool startPage(PrintEngine& engine) = 0;
    virtual void drawBlock(PrintEngine& engine, int block, QPoint origin, const QStringList& values) = 0;
    virtual bool endPage(PrintEngine& engine) = 0;
    virtual void endDocument(PrintEngine& engine) = 0;
    // Frames of the last block that go on below it are drawn through.
    virtual void fillEmpty(PrintEngine&, const EmptySpace&) {}
    virtual void abort() {}
    // The metrics of its pages when they are not the engine's device.
    virtual PageDevice* pageDevice() { return nullptr; }
};

// What the engine works with; every pointer is non-owning, null for the
// engine's own default.
struct EngineServices {
    EditionLanguage* language = nullptr;
    ItemValueResolver* values = nullptr;
    PageDevice* device = nullptr;
    PrintCallback* preview = nullptr;       // the preview window's side of the protocol
    std::function<std::optional<Layout>(const QString& type, int number)> loadLayout;
    std::function<std::optional<EditionType>(const QString& type)> loadEditionType;
    QHash<QChar, OutputDriver*> drivers;
    // False when no such printer is installed.
    std::function<bool(const QString& printer)> selectPrinter;
    // The archive output: runs the edition through recordArchive and
    // stores it. Without it the output is not available.
    std::function<void(DescriptionEdition&)> archive;
};

EngineServices& engineServices();
PrintEngine& printEngine();

class PrintEngine {
public:
    // The whole edition; failures are told to the user.
    void LanceEdition(DescriptionEdition& edition);
    // The archive output's run: one copy recorded into a new spool, kept
    // (spoolPath) for the caller to store and release.
    void recordArchive(DescriptionEdition& edition);
    // A recorded edition again, on the record's output: `layout` in place
    // of the stored one, the pages of `spool` once per copy (once on the
    // screen), those before `PageDebut` left out. The screen keeps the
    // spool for the preview; the other outputs leave it to the caller.
    void replayEdition(DescriptionEdition& edition, const Layout& layout, const QString& spool);

    // Block requests of the language. Options: 1 page header and footer
    // registration, 2 group registration.
    void ImprimeBlocs(const QString& names, int options = 0);
    void ImprimeBloc(int number);
    void FermeGroupe(const QString& names = QString());
    void NouvellePage();
    void FinPage();

    // What a loop of the script registered is closed when the loop ends:
    // its groups are printed, the footers of its page headers too.
    int groupCount() const { return int(groups_.size()); }
    int pageHeaderCount() const { return int(pageHeaders_.size()); }
    void closeGroupsFrom(int first);
    void closePageHeadersFrom(int first);

    // "PAGEDEF": the first page header becomes the text.
    void setFirstPageHeader(const QString& text);
    // "MODIFBLOC": each flag given is set or cleared; temporary changes are
    // undone once the block has printed.
    void changeBlock(const QString& name, std::optional<bool> hidden, std::optional<bool> breakBefore,
                     std::optional<bool> breakAfter, std::optional<bool> atBottom, std::optional<bool> empty,
                     bool temporary);
    // "SELECTIMPRIMANTE": handed to the printer layer when it took the seam.
    void selectPrinter(const QString& name);
    const QStringList& pageHeaders() const { return pageHeaders_; }

    // The designer's layout, kept for its test prints (`Essai`).
    void loadDesignerLayout(const Layout& layout) { layout_ = layout; }
    // The pictures of the last layout are no longer shown by the engine
    // (the preview that replayed it has closed).
    void releaseLayoutPictures();

    void ArreteImpression();
    bool ImpressionArretee() const { return stopped_; }
    // The last edition ended early: stopped, refused or failed (told).
    bool endedEarly() const { return stop_; }
    bool running() const { return running_; }
    int EspaceLibrePage() const;
    int HauteurBloc(const QVariant& names) const;
    int NombreLignesBloc(const QString& name);

    // A variable of the script now holds another list: the aggregates
    // reading that name count its records afresh.
    void forgetList(const QString& name);

    // The value of a data item as printed (without continuation).
    QString itemValue(int item);
    QVariant callForm(int code, const QVariantList& args = {});

    const DescriptionEdition& edition() const { return edition_; }
    const Layout& layout() const { return layout_; }
    const EditionType& editionType() const { return type_; }
    QChar output() const { return output_; }
    int pageNumber() const { return page_; }
    int copy() const { return copy_; }
    int currentLine() const { return line_; }
    int usableBottom() const { return usableBottom_; }
    int pageHeight() const { return pageHeight_; }
    int pageWidth() const { return pageWidth_; }
    bool pageStarted() const { return pageStarted_; }
    bool nothingPrinted() const { return nothingPrinted_; }
    double euroRate() const { return euroRate_; }
    // The spool of the last screen edition; empty when none is kept.
    QString spoolPath() const { return spoolPath_; }
    void releaseSpool();
    QHash<int, QVariant>& headingCache() { return headingCache_; }
    EditionFormats& formats() { return formats_; }
    // The form's answers for heading items, with the keys they were asked for.
    QHash<int, std::pair<QVariantList, QVariant>>& askedHeadings() { return askedHeadings_; }
    // The key fields of the headings' tables, read once a copy.
    QHash<QString, QStringList>& headingKeyFields() { return headingKeyFields_; }
    int blockIndex(const QString& name) const;
    // The items drawn with a block and the position letter of each ("X",
    // "B", "H", "I"); valid once the layout is loaded.
    const QList<int>& blockItems(int block) const;
    const QString& blockPositions(int block) const;
    int columnWidth() const { return columnWidth_; }
    // The metrics of the edition's pages.
    const PageDevice& pageDevice() const { return device(); }

private:
    struct Block {
        QList<int> items;
        QString positions;
        bool lastPart = false;
    };
    struct Aggregate {
        int item = 0;
        QString list;
        QVariant bookmark;
        bool counted = false;
        double total = 0;
        double count = 0;
        double value = 0;
    };
    struct Deferred {
        int block = 0;
        QStringList values;
    };
    struct Group {
        QString text;
        QStringList blocks;
        QList<QVariant> bookmarks;      // of every open list, in openLists() order
    };

    bool start(DescriptionEdition& edition);
    bool loadLayout();
    bool refusedLayout(const QString& text);
    void distributeItems();
    void printCopy();
    void finish();
    void printName(int block);
    void printList(const QString& names);
    void registerList(const QString& text, const QString& names, int options);
    void closeGroups(qsizetype first, qsizetype end);
    void printDirect(int block, Deferred* defer = nullptr, const QStringList* stored = nullptr);
    void fillEmptyTo(int line);
    QString rawValue(int item);
    // A heading's statistic counts the records of the list named after the
    // table its values are keyed by.
    QString headingList(int heading) const;
    // What a statistic counts: the value before its format, which grouping,
    // a currency sign or a correction marker would keep from reading back.
    double statisticInput(int item);
    QString blockValue(int item);
    void updateAggregates();
    std::pair<QString, QString> cutOnce(int item, const QString& text) const;
    QStringList cutToFit(int item, const QString& text) const;
    int linesFor(const LayoutItem& item, const QString& text) const;
    bool usesDriver() const;
    bool recording() const;
    bool available(QChar output) const;
    void replayCopy();
    void replayPage(const QList<SpoolRecord>& records);
    OutputDriver* applyForcedOutput(OutputDriver* current);
    EditionLanguage* language() const;
    ItemValueResolver& resolver() const;
    const PageDevice& device() const;
    void releaseDevices();

    DescriptionEdition edition_;
    Layout layout_;
    EditionType type_;
    QList<Block> blocks_;
    QHash<QString, int> blockNames_;
    QList<Aggregate> aggregates_;
    QHash<int, QVariant> headingCache_;
    QHash<int, std::pair<QVariantList, QVariant>> askedHeadings_;
    QHash<QString, QStringList> headingKeyFields_;
    EditionFormats formats_;
    QHash<int, QString> rest_;          // what a continuing item still has to print
    QStringList pageHeaders_;
    QList<int> pendingFooters_;
    QList<Group> groups_;
    QList<Deferred> deferred_;
    QHash<int, LayoutBlock> restoreAfterPrint_;
    SpoolWriter spool_;
    QString spoolPath_;
    QString restoredSpool_;             // replayed instead of recorded
    std::optional<Layout> givenLayout_; // the archived copy of the layout
    bool archiving_ = false;

    QChar output_;
    QChar rememberedOutput_;
    QChar requestedOutput_;     // before a printer forced its own
    bool running_ = false;
    bool stop_ = false;
    bool stopped_ = false;
    bool pageStarted_ = false;
    bool inPageHeader_ = false;
    bool deferBottoms_ = false;
    bool printedSinceHeader_ = false;
    bool nothingPrinted_ = true;
    bool continuing_ = false;
    int lastBlock_ = -1;
    int continuingBlock_ = -1;
    int copy_ = 0;
    int page_ = 1;
    int line_ = 0;
    int column_ = 0;
    int usableBottom_ = 0;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    int columnWidth_ = 0;
    int box_[4] = {32000, 32000, 0, 0};
    double euroRate_ = 0;
};

// The module's entry points, on the one engine.
void LanceEdition(DescriptionEdition& edition);
void ArreteImpression();
bool ImpressionArretee();
int EspaceLibrePage();
int HauteurBloc(const QVariant& names);
int NombreLignesBloc(const QString& name);
int LitParamDefaut(const QString& type);
void LibereContexteImprimante();

// True when the fax output is installed: the output list then offers
// "&Télécopie".
bool TelecopieDisponible();
QChar SortieParDefaut();
QString ListeSorties();

} // namespace printing
