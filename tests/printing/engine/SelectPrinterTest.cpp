/*
 * Checks what the engine does when the printer is changed between two blocks of a running edition.
 * The fixture puts an event-recording driver and a stub printer service in engineServices(), and
 * its print() prints a block, selects a printer and prints a second block. The events, the names
 * asked of the service and the messages then show whether the document was split, stopped or left
 * alone. The output letter picks the driver, so it is set before run().
 */
#include "EngineFixture.h"

#include "printing/engine/PageDevice.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Counts the documents and pages of a printer output.
class CountingPrinter : public OutputDriver {
public:
    // One list for all calls, so their order across documents can be compared as well as their
    // number.
    QStringList events;
    bool startDocument(PrintEngine&) override
    {
        events << QStringLiteral("document");
        return true;
    }
    bool startPage(PrintEngine&) override
    {
        events << QStringLiteral("page");
        return true;
    }
    void drawBlock(PrintEngine&, int, QPoint, const QStringList&) override { events << QStringLiteral("block"); }
    bool endPage(PrintEngine&) override
    {
        events << QStringLiteral("end page");
        return true;
    }
    void endDocument(PrintEngine&) override { events << QStringLiteral("end document"); }
};

class SelectPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.layout.blocks = {block(QStringLiteral("Corps"), 100)};
        t.layout.items = {heading(1, 0)};
        t.edition.Sortie = QLatin1Char(kOutputPrinter);
        engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &printer);
        // Notes the name before answering, so a refused printer is recorded too. Only Laser is
        // accepted.
        engineServices().selectPrinter = [this](const QString& name) {
            asked << name;
            return name == QLatin1String("Laser");
        };
    }
    void print(const QString& name)
    {
        t.run([name](PrintEngine& e) {
            e.ImprimeBlocs(QStringLiteral("Corps"));
            e.selectPrinter(name);
            e.ImprimeBlocs(QStringLiteral("Corps"));
        });
    }
    EngineTest t;
    CountingPrinter printer;
    QStringList asked;
};

} // namespace

TEST_F(SelectPrinterTest, AKnownPrinterEndsTheDocumentAndStartsANewOne)
{
    MessageRecorder messages;
    print(QStringLiteral("Laser"));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(asked, QStringList{QStringLiteral("Laser")});
    // The open page and document are closed before the next document starts, so each of the two is
    // complete with one block.
    EXPECT_EQ(printer.events, (QStringList{"document", "page", "block", "end page", "end document", "document", "page",
                                           "block", "end page", "end document"}));
    EXPECT_FALSE(ImpressionArretee());
}

TEST_F(SelectPrinterTest, AnUnknownPrinterStopsTheEditionWithItsMessage)
{
    MessageRecorder messages;
    print(QStringLiteral("Fantôme"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("L'imprimante \"Fantôme\" ne peut être initialisée."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Nouvelle Imprimante"));
    EXPECT_TRUE(ImpressionArretee());
    // The block printed before the change stays; the one asked for after it is dropped because the
    // edition has stopped.
    EXPECT_EQ(printer.events.count(QStringLiteral("block")), 1);
}

namespace {

// The printers' forced modes: "R" for the dot-matrix one.
class ForcingDevice : public PageDevice {
public:
    QString current;
    // A null QChar means that the printer forces nothing, and the engine then uses the output
    // asked for by the edition.
    QChar forcedOutput() const override { return current == QLatin1String("Matricielle") ? QLatin1Char('R') : QChar(); }
};

} // namespace

TEST_F(SelectPrinterTest, TheNewPrintersForcedModeTakesOverAndAutoGivesBackTheAskedOutput)
{
    ForcingDevice device;
    engineServices().device = &device;
    CountingPrinter text;
    engineServices().drivers.insert(QLatin1Char(kOutputTextPrinter), &text);
    // Replaces the fixture's stub: accepting a printer also updates the device, so forcedOutput()
    // answers for the new one afterwards.
    engineServices().selectPrinter = [&](const QString& name) {
        device.current = name;
        return true;
    };
    QList<QChar> outputs;
    t.run([&](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Corps"));
        e.selectPrinter(QStringLiteral("Matricielle"));
        outputs << e.output();
        e.ImprimeBlocs(QStringLiteral("Corps"));
        e.selectPrinter(QStringLiteral("Laser"));
        outputs << e.output();
        e.ImprimeBlocs(QStringLiteral("Corps"));
    });
    EXPECT_EQ(outputs, (QList<QChar>{QLatin1Char(kOutputTextPrinter), QLatin1Char(kOutputPrinter)}));
    EXPECT_EQ(text.events, (QStringList{"document", "page", "block", "end page", "end document"}));
    // The blocks before and after Matricielle each get their own document here; the middle one
    // went to the text driver.
    EXPECT_EQ(printer.events.count(QStringLiteral("document")), 2);
    EXPECT_EQ(printer.events.count(QStringLiteral("block")), 2);
    // The device is local to this test and must not stay in the shared services. The checks above
    // are EXPECTs, so this line is reached even if one fails.
    engineServices().device = nullptr;
}

TEST_F(SelectPrinterTest, TheScreenKeepsItsSpool)
{
    t.edition.Sortie = QLatin1Char(kOutputScreen);
    print(QStringLiteral("Fantôme"));
    // On screen the service is never asked, so a name it would refuse stops nothing and both
    // blocks share one page.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(ImpressionArretee());
    EXPECT_EQ(t.pages().size(), 1);
}
