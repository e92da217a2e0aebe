/*
 * Runs text-mode editions from layout to printer bytes without a printer. A test fills the layout,
 * the lists and the headings, then run() hands a C++ script to LanceEdition(), and the bytes end
 * up in a file that printed() reads back. Jobs, resets and waits are recorded on the way. The
 * engine services are global and hold lambdas that capture the fixture, so TearDown() has to clear
 * them before the fixture goes.
 */
#pragma once

#include "platform/profile/Profile.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"
#include "printing/textmode/TextPrinterOutput.h"
#include "support/MessageRecorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace texttest {

using namespace printing;

// Rows of fields the script walks.
class RowList : public ScriptList {
public:
    QList<QHash<QString, QString>> rows;
    // Scripts move this index directly. It starts at -1 and ends a loop at rows.size();
    // positioned() is false at both ends, and field() then gives an invalid QVariant instead of
    // failing.
    int row = -1;
    bool positioned() const override { return row >= 0 && row < rows.size(); }
    QVariant bookmark() const override { return row; }
    void setBookmark(const QVariant& b) override { row = b.toInt(); }
    QVariant field(const QString& name) const override { return rows.value(row).value(name); }
};

// Puts a C++ function where the engine expects an edition script; the name passed to run() is
// ignored. The lists are borrowed pointers, so they must outlive the run, and an unknown name
// gives null.
class ScriptedLanguage : public EditionLanguage {
public:
    std::function<void(PrintEngine&)> script;
    QHash<QString, ScriptList*> lists;
    ScriptList* list(const QString& name) override { return lists.value(name); }
    QList<ScriptList*> openLists() override { return lists.values(); }
    bool run(PrintEngine& engine, const QString&) override
    {
        if (script)
            script(engine);
        return true;
    }
};

// Answers the headings from a table.
class HeadingForm : public PrintCallback {
public:
    QHash<int, QVariant> headings;
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        // The first argument is the heading's number. A number not in the table, or another
        // message, gives an invalid QVariant.
        return msg == kCallHeading ? headings.value(arg.value(0).toInt()) : QVariant();
    }
};

inline LayoutItem item(int kind, QRect rect, int size = 10)
{
    LayoutItem i;
    i.kind = kind;
    i.rect = rect;
    i.fontName = QStringLiteral("Courier New");
    i.fontSize = size;
    return i;
}

inline LayoutBlock block(const QString& name, int height)
{
    LayoutBlock b;
    b.name = name;
    b.height = height;
    return b;
}

// Takes the four edges as layouts state them. QRect counts both corners as inside, so edges(0, 0,
// 720, 48) is 721 wide.
inline QRect edges(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

// A text-mode edition printed into a file, the printer's sequences in a
// sequences file of the test's folder.
class TextModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sequences = dir.filePath(QStringLiteral("SeqTexte.ini"));
        output = dir.filePath(QStringLiteral("printer.out"));
        setSequences({{"DEdit", "27 64"}, {"FEdit", "27 64"}, {"Eject", "12"}, {"DGras", "27 69"},
                      {"FGras", "27 70"}, {"Font1", "15"}, {"Font2", "18"}, {"Font3", "27 87 49"},
                      {"SemiGr", "O"}, {"Lpi", "6"}, {"Cpi1", "17"}, {"Cpi2", "10"}, {"Cpi3", "5"}});
        EngineServices& s = engineServices();
        s.language = &language;
        // The layout is copied when an edition loads it, so tests can go on filling it after
        // SetUp().
        s.loadLayout = [this](const QString&, int) { return std::optional<Layout>(layout); };
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        TextPrinterOutput::Services t;
        t.printer = [this] { return printer; };
        t.sequencesFile = [this] { return sequences; };
        t.sink = [this](const TextPrinter&) {
            RawSink sink;
            sink.open = [this](const QString& job) {
                jobs << job;
                file.setFileName(output);
                // Truncating means that printed() holds the last edition alone when a test runs
                // several.
                return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            };
            // A short write counts as a failure, not just an error result.
            sink.write = [this](const QByteArray& bytes) { return file.write(bytes) == bytes.size(); };
            sink.close = [this] { file.close(); };
            sink.reset = [this] { ++resets; };
            return sink;
        };
        t.wait = [this](double seconds) { waits << seconds; };
        installTextPrinterOutput(t);
        edition.TypeEdition = QStringLiteral("FACTURE");
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(kOutputTextPrinter);
        edition.Feuille = &form;
        edition.Titre = QStringLiteral("Facture");
    }
    void TearDown() override { engineServices() = EngineServices(); }

    // Overwrites the listed keys and leaves the others, so a test can change one sequence on top
    // of those from SetUp().
    void setSequences(const QList<std::pair<const char*, const char*>>& values)
    {
        for (const auto& [key, value] : values)
            profile::writeString(sequences, printer.name, QString::fromLatin1(key), QString::fromLatin1(value));
    }
    void run(std::function<void(PrintEngine&)> script)
    {
        language.script = std::move(script);
        LanceEdition(edition);
    }
    // Gives an empty array when the file can't be opened, which is how a refused edition that
    // created no output appears.
    QByteArray printed() const
    {
        QFile f(output);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before file, so the folder is removed after the QFile inside it has been destroyed.
    QTemporaryDir dir;
    QString sequences;
    QString output;
    QFile file;
    QStringList jobs;
    int resets = 0;
    QList<double> waits;
    TextPrinter printer{QStringLiteral("EPSON LX-300"), QStringLiteral("LPT1:"), {}};
    Layout layout;
    ScriptedLanguage language;
    HeadingForm form;
    DescriptionEdition edition;
};

} // namespace texttest
