/*
 * Checks what text mode sends to a printer, down to single bytes: frame characters, a whole
 * invoice, page ejects, delays, refusals and a stop. The two frame tests use the character grid
 * alone, while the others set a layout in the fixture, run a script and read the output file.
 * Layout heights turn into lines by the Lpi sequence: at 6 lines an inch, 16 units make one line.
 * Expected control bytes come from the sequences written by the fixture's SetUp().
 */
#include "TextFixture.h"

#include "company/files/DataDirectory.h"
#include "printing/textmode/TextFrames.h"

using namespace texttest;

TEST(TextModeFramesTest, MasksGiveBoxDrawingOrPlainCharacters)
{
    struct Case {
        int mask;
        bool box;
        char expected;
    };
    // The mask tells towards which neighbours lines leave a cell, and 15 has all four. Without box
    // characters, 3 and 15 give '-', 5 and 13 give '|'. An empty mask is a space in both forms.
    const Case cases[] = {
        {3, true, char(0xDA)},  {5, true, char(0xB3)}, {7, true, char(0xC3)}, {15, true, char(0xC5)},
        {10, true, char(0xC4)}, {12, true, char(0xD9)}, {3, false, '-'},       {5, false, '|'},
        {13, false, '|'},       {15, false, '-'},       {0, true, ' '},         {0, false, ' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameCharacter(c.mask, c.box), c.expected) << c.mask << (c.box ? " box" : " plain");
}

TEST(TextModeFramesTest, CrossingLinesJoin)
{
    FrameGrid grid;
    // Rows come before columns: the frame covers rows 0 to 4 and columns 0 to 10. The next two
    // calls add row 2 across it and column 5 down it, so they cross at (2, 5).
    grid.addFrame(0, 0, 4, 10);
    grid.addHorizontal(2, 0, 10);
    grid.addVertical(5, 0, 4);
    EXPECT_EQ(grid.mask(0, 0), kCellRight | kCellDown);
    EXPECT_EQ(grid.mask(4, 10), kCellLeft | kCellUp);
    // The left border runs up and down here, and the horizontal line starting in this cell adds
    // the right side. Directions add up in a cell instead of replacing each other.
    EXPECT_EQ(grid.mask(2, 0), kCellUp | kCellDown | kCellRight);
    EXPECT_EQ(grid.mask(2, 5), 15);
    EXPECT_EQ(grid.mask(0, 5), kCellLeft | kCellRight | kCellDown);
    EXPECT_EQ(grid.mask(1, 3), 0);
}

namespace {

Layout invoice()
{
    Layout l;
    // Blocks are stacked: Entete takes 0 to 64, Ligne 64 to 80 and Total 80 to 112. Item
    // coordinates count from the top of the layout, so an item at 64 prints with Ligne and one at
    // 80 with Total. Changing a height means moving the items below it.
    l.blocks << block(QStringLiteral("Entete"), 64) << block(QStringLiteral("Ligne"), 16)
             << block(QStringLiteral("Total"), 32);
    l.items << item(kItemFrame, edges(0, 0, 720, 48));
    LayoutItem title = item(kItemText, edges(20, 16, 300, 30));
    title.text = QStringLiteral("FACTURE");
    title.bold = true;
    l.items << title;
    LayoutItem number = item(kItemHeading, edges(480, 16, 700, 30));
    number.heading = 1;
    number.displayFlags = kAlignRight;
    l.items << number;
    LayoutItem designation = item(kItemObjectField, edges(10, 64, 400, 78));
    designation.name = QStringLiteral("Lignes");
    designation.expression = QStringLiteral("Libelle");
    l.items << designation;
    LayoutItem amount = item(kItemObjectField, edges(500, 64, 700, 78));
    amount.name = QStringLiteral("Lignes");
    amount.expression = QStringLiteral("Montant");
    amount.displayFlags = kAlignRight;
    l.items << amount;
    LayoutItem vat = item(kItemText, edges(10, 80, 200, 94), 8);
    vat.text = QStringLiteral("TVA 20 %");
    // Sizes 8, 10 and 12 occur in this layout, two of them on this very line, so the golden page
    // also covers font changes within a line.
    l.items << vat;
    LayoutItem label = item(kItemText, edges(400, 80, 560, 94));
    label.text = QStringLiteral("Total TTC :");
    l.items << label;
    LayoutItem total = item(kItemHeading, edges(580, 80, 700, 94));
    total.heading = 2;
    total.displayFlags = kAlignRight;
    total.bold = true;
    l.items << total;
    LayoutItem thanks = item(kItemText, edges(10, 96, 200, 110), 12);
    thanks.text = QStringLiteral("Merci");
    l.items << thanks;
    return l;
}

} // namespace

TEST_F(TextModeTest, AnInvoicePrintsAsTheGoldenCharacterPage)
{
    layout = invoice();
    RowList lines;
    lines.rows = {{{"Libelle", "Carrelage grès cérame"}, {"Montant", "1 000,00"}},
                  {{"Libelle", "Pose"}, {"Montant", "250,00"}}};
    language.lists.insert(QStringLiteral("Lignes"), &lines);
    form.headings = {{1, QStringLiteral("N° FAC0042")}, {2, QStringLiteral("1 250,00")}};
    MessageRecorder messages;
    run([&](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Entete"));
        // The engine reads the fields from the list's current row while it prints the block, so
        // the row has to be set before each call.
        for (lines.row = 0; lines.row < lines.rows.size(); ++lines.row)
            e.ImprimeBlocs(QStringLiteral("Ligne"));
        e.ImprimeBlocs(QStringLiteral("Total"));
    });
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(jobs, QStringList{company::programTitle() + QStringLiteral(" - Facture ")});
    QFile golden(QStringLiteral(TEXTMODE_GOLDEN "invoice.prn"));
    // With WRITE_GOLDEN set, the page just printed becomes the reference and is then compared with
    // itself. Such a run records the page; checking needs a run without the variable.
    if (qEnvironmentVariableIsSet("WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly))
        golden.write(printed());
    golden.close();
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed(), golden.readAll()) << printed().toStdString();
    EXPECT_TRUE(waits.isEmpty());
}

TEST_F(TextModeTest, TheEjectTakesThePlaceOfTheLineEndAtTheLastLineOfThePrinterPageEvenInsideABlock)
{
    setSequences({{"LPage", "66"}});
    layout.blocks << block(QStringLiteral("Bloc"), 160);
    LayoutItem text = item(kItemText, edges(0, 0, 200, 14));
    text.text = QStringLiteral("ligne");
    layout.items << text;
    run([](PrintEngine& e) {
        // A block of 160 units is ten lines at 6 lines an inch, so seven blocks make 70 lines,
        // with text on the first line of each block. The 66-line page ends inside the seventh.
        for (int b = 0; b < 7; ++b)
            e.ImprimeBlocs(QStringLiteral("Bloc"));
    });
    const QByteArray out = printed();
    // The start sequences, then 65 lines ended by CR LF and the 66th by the eject.
    const QByteArray start = QByteArray("\x1b@") + QByteArray("\x12");
    ASSERT_TRUE(out.startsWith(start));
    const qsizetype eject = out.indexOf('\x0c');
    ASSERT_GT(eject, 0);
    EXPECT_EQ(out.left(eject).count("\r\n"), 65);
    // Line 66 is the 6th of the 7th block: not the end of a block.
    EXPECT_EQ(out.mid(eject - 2, 2), QByteArray("\r\n"));
    // 70 lines less the 66 of the first page leave 4. The edition then ends with Eject (12) and
    // FEdit (27 64).
    EXPECT_EQ(out.mid(eject + 1).count("\r\n"), 4);
    EXPECT_TRUE(out.endsWith(QByteArray("\r\n\x0c\x1b@")));
}

TEST_F(TextModeTest, ADelayWaitsBeforeEachWriteAndNoneWritesAtOnce)
{
    layout.blocks << block(QStringLiteral("Bloc"), 16);
    layout.items << item(kItemText, edges(0, 0, 200, 14));
    setSequences({{"Tempo", "0"}});
    run([](PrintEngine& e) { e.ImprimeBlocs(QStringLiteral("Bloc")); });
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_FALSE(printed().isEmpty());

    setSequences({{"Tempo", "2"}});
    run([](PrintEngine& e) { e.ImprimeBlocs(QStringLiteral("Bloc")); });
    ASSERT_FALSE(waits.isEmpty());
    // Compares the count of 2-second waits with the number of waits, so a single wait of another
    // length fails.
    EXPECT_EQ(waits.count(2.0), waits.size());
}

TEST_F(TextModeTest, APrinterWithoutAUsableLineHeightRefusesTheEdition)
{
    layout.blocks << block(QStringLiteral("Bloc"), 16);
    layout.items << item(kItemText, edges(0, 0, 200, 14));
    struct Case {
        const char* key;
        std::optional<const char*> value;
    };
    // nullopt is an absent key and "" a key without a value; both must be refused, as must zero,
    // text and a negative number. Cpi2 goes with the 10-point font of this layout.
    const Case cases[] = {{"Lpi", std::nullopt}, {"Lpi", "0"}, {"Lpi", ""}, {"Lpi", "six"}, {"Lpi", "-6"},
                          {"Cpi2", "0"}, {"Cpi2", "abc"}};
    for (const Case& c : cases) {
        // Writes the full set of sequences again, so the key spoiled by the previous case is
        // usable and just the new one is at fault.
        SetUp();
        const std::optional<QString> value =
            c.value ? std::optional<QString>(QString::fromLatin1(*c.value)) : std::nullopt;
        profile::writeString(sequences, printer.name, QString::fromLatin1(c.key), value);
        MessageRecorder messages;
        run([](PrintEngine& e) { e.ImprimeBlocs(QStringLiteral("Bloc")); });
        ASSERT_EQ(messages.texts.size(), 1) << c.key << " " << c.value.value_or("missing");
        EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("séquences de conversion"))) << messages.texts[0].toStdString();
        EXPECT_EQ(messages.titles[0], printer.name);
        EXPECT_TRUE(printed().isEmpty());
        // No job was opened, so the refusal comes before the first contact with the printer.
        EXPECT_TRUE(jobs.isEmpty());
    }
}

TEST_F(TextModeTest, AStopResetsThePrinterAndSendsNoEndSequence)
{
    layout.blocks << block(QStringLiteral("Bloc"), 16);
    layout.items << item(kItemText, edges(0, 0, 200, 14));
    run([](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Bloc"));
        // Called between two blocks, with the script still asking for another one afterwards. The
        // reset is counted once, and the closing eject and FEdit, which a normal end sends, must
        // not follow.
        ArreteImpression();
        e.ImprimeBlocs(QStringLiteral("Bloc"));
    });
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(printed().endsWith(QByteArray("\x0c\x1b@")));
}
