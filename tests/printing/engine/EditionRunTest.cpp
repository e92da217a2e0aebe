/*
 * Runs scripted editions through the print engine and checks their course: the codes sent to the
 * calling form and to the preview, the pages spooled, and the ways an edition is refused or
 * stopped. EngineTest supplies the layout, the record and the recording fakes, and run() returns
 * once the edition is over. Each script prints through ImprimeBlocs on a block that ends its page,
 * so the number of calls is the number of pages.
 */
#include "EngineFixture.h"

#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// A block that fills its page, with a frame: no value to ask for.
Layout pageLayout()
{
    Layout l;
    l.blocks = {block(QStringLiteral("Page"), 100)};
    // Each printing of the block closes its page, which printPages relies on to turn calls into
    // pages.
    l.blocks[0].breakAfter = true;
    LayoutItem frame;
    frame.kind = kItemFrame;
    frame.rect = QRect(0, 0, 700, 100);
    l.items = {frame};
    return l;
}

void printPages(PrintEngine& e, int pages)
{
    for (int p = 0; p < pages; ++p)
        e.ImprimeBlocs(QStringLiteral("Page"));
}

} // namespace

TEST(EditionRunTest, TheRecordIsNormalisedBeforeTheEditionRuns)
{
    EngineTest t;
    t.layout = pageLayout();
    // Three values the engine has to replace: the unknown output becomes 'E', zero copies become
    // one, and page numbering starts at 1.
    t.edition.Sortie = QLatin1Char('x');
    t.edition.Exemplaires = 0;
    t.edition.PremierePage = 0;
    // Starts at a value no page has, so a script that did not run would show up in the comparison.
    int firstPage = -1;
    t.run([&](PrintEngine& e) {
        firstPage = e.pageNumber();
        printPages(e, 1);
    });
    EXPECT_EQ(firstPage, 1);
    EXPECT_EQ(t.form.codes.count(kCallCopyStart), 1);
    EXPECT_EQ(printEngine().output(), QLatin1Char('E'));
    EXPECT_EQ(t.preview.codes, (QList<int>{1, 6, 4, 5}));
    EXPECT_EQ(t.pages().size(), 1);
}

TEST(EditionRunTest, TheCallerHearsEveryStepInOrder)
{
    EngineTest t;
    t.layout = pageLayout();
    t.edition.Exemplaires = 2;
    t.run([](PrintEngine& e) { printPages(e, 2); });
    // The run 1, 6, 6, 4 comes twice, once for each copy, with one 6 for each page. The 0 and the
    // 5 come once, around both copies.
    EXPECT_EQ(t.form.codes, (QList<int>{0, 1, 6, 6, 4, 1, 6, 6, 4, 5}));
}

TEST(EditionRunTest, PagesBeforeTheFirstOutputPageAreLaidOutSilently)
{
    EngineTest t;
    t.layout = pageLayout();
    t.edition.PageDebut = 3;
    QList<QChar> outputs;
    t.run([&](PrintEngine& e) {
        // The output is read after each block has ended its page. It is 'A' after page 1 and
        // already 'E' after page 2, ahead of page 3, the first to be spooled.
        for (int p = 0; p < 5; ++p) {
            e.ImprimeBlocs(QStringLiteral("Page"));
            outputs << e.output();
        }
    });
    // The form hears the end of all five pages, the preview that of the three it can show.
    EXPECT_EQ(t.form.codes.count(kCallPageEnd), 5);
    EXPECT_EQ(t.preview.codes.count(kCallPageEnd), 3);
    EXPECT_EQ(outputs, (QList<QChar>{QLatin1Char('A'), QLatin1Char('E'), QLatin1Char('E'), QLatin1Char('E'),
                                     QLatin1Char('E')}));
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 3);
    // The first spooled page has no predecessor: the silent pages leave no trace in the chain.
    EXPECT_EQ(pages[0].previous, 0);
}

TEST(EditionRunTest, ASecondEditionDuringAnEditionIsRefusedAndChangesNothing)
{
    EngineTest t;
    t.layout = pageLayout();
    MessageRecorder messages;
    RecordingForm other;
    // Same edition but its own form, so any code sent on behalf of the second edition would appear
    // in other.codes.
    DescriptionEdition second = t.edition;
    second.Feuille = &other;
    int pageBefore = 0;
    int pageAfter = 0;
    t.run([&](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Page"));
        pageBefore = e.pageNumber();
        // Launched from inside the running script, which is the only moment when the first edition
        // is still in progress.
        LanceEdition(second);
        pageAfter = e.pageNumber();
        EXPECT_TRUE(e.running());
        e.ImprimeBlocs(QStringLiteral("Page"));
    });
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Une impression est déjà en cours...")});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Impossible !")});
    EXPECT_TRUE(other.codes.isEmpty());
    EXPECT_EQ(pageBefore, pageAfter);
    // Both pages of the first edition are there, so the refusal did not cut it short.
    EXPECT_EQ(t.pages().size(), 2);
    EXPECT_FALSE(printEngine().running());
}

TEST(EditionRunTest, OutputsNotBuiltYetAreRefusedBeforeAnythingStarts)
{
    for (char letter : {'I', 'r', 'V', 'T'}) {
        EngineTest t;
        t.layout = pageLayout();
        t.edition.Sortie = QLatin1Char(letter);
        MessageRecorder messages;
        bool ran = false;
        t.run([&](PrintEngine&) { ran = true; });
        EXPECT_FALSE(ran) << letter;
        // Not even the opening 0 is sent, unlike the unusable layouts in the next test, where the
        // form hears 0 and 5.
        EXPECT_TRUE(t.form.codes.isEmpty()) << letter;
        ASSERT_EQ(messages.texts.size(), 1) << letter;
        EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("n'est pas disponible"))) << letter;
    }
}

TEST(EditionRunTest, ALayoutThatCannotBeUsedEndsTheEditionWithItsMessage)
{
    struct Case {
        const char* name;
        std::function<void(Layout&)> change;
        QString order;
        QString message;
    };
    const QList<Case> cases = {
        {"no block", [](Layout& l) { l.blocks.clear(); }, QString(), QStringLiteral("Paramétrage inexistant")},
        {"no item", [](Layout& l) { l.items.clear(); }, QString(), QStringLiteral("Paramétrage vide")},
        {"sort order", [](Layout& l) { l.sortOrder = QStringLiteral("Clients.Nom, Code"); },
         QStringLiteral("Code"),
         QStringLiteral("Le paramétrage sélectionné ne fonctionne que si la liste courante est classée par "
                        "\"Clients.Nom, Code\".\nElle est actuellement classée par \"Code\".")},
    };
    for (const Case& c : cases) {
        EngineTest t;
        t.layout = pageLayout();
        // The fixture hands out the layout as it stands when the edition loads it, so a change
        // made before run() counts.
        c.change(t.layout);
        RecordingHolder holder;
        holder.order = c.order;
        t.edition.Appelant = &holder;
        MessageRecorder messages;
        bool ran = false;
        t.run([&](PrintEngine&) { ran = true; });
        EXPECT_FALSE(ran) << c.name;
        EXPECT_EQ(messages.texts, QStringList{c.message}) << c.name;
        EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Erreur")}) << c.name;
        // The form still gets the closing 5 after its 0, and the holder is switched on and off
        // again, so neither is left believing that an edition is running.
        EXPECT_EQ(t.form.codes, (QList<int>{0, 5})) << c.name;
        EXPECT_EQ(holder.states, (QList<bool>{true, false})) << c.name;
        EXPECT_FALSE(printEngine().running()) << c.name;
    }
}

TEST(EditionRunTest, TheRequiredSortOrderIsComparedWithoutTablesOrCase)
{
    EngineTest t;
    t.layout = pageLayout();
    t.layout.sortOrder = QStringLiteral("Clients.Nom,Code");
    RecordingHolder holder;
    // Both orders come down to nom, code once table names, brackets, spaces and letter case are
    // set aside.
    holder.order = QStringLiteral("nom, [Clients].code");
    t.edition.Appelant = &holder;
    MessageRecorder messages;
    t.run([](PrintEngine& e) { printPages(e, 1); });
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(t.pages().size(), 1);
}

// The script keeps printing after the stop, and those three calls must have no effect. The form
// still gets 4 and 5, whereas the preview gets the 5 without the 4.
TEST(EditionRunTest, AStoppedEditionPrintsNothingMoreAndTheScreenIsNotToldItEnded)
{
    EngineTest t;
    t.layout = pageLayout();
    t.run([](PrintEngine& e) {
        printPages(e, 1);
        ArreteImpression();
        printPages(e, 3);
    });
    // The stopped state outlives the edition, so a caller can still ask about it afterwards.
    EXPECT_TRUE(ImpressionArretee());
    EXPECT_EQ(t.form.codes, (QList<int>{0, 1, 6, 4, 5}));
    EXPECT_EQ(t.preview.codes, (QList<int>{1, 6, 5}));
}

TEST(EditionRunTest, SilentEditionsWriteNoSpool)
{
    EngineTest t;
    t.layout = pageLayout();
    // The form follows the edition as usual, but the preview hears nothing and no spool path is
    // set.
    t.edition.Sortie = QLatin1Char('a');
    t.run([](PrintEngine& e) { printPages(e, 2); });
    EXPECT_EQ(t.form.codes, (QList<int>{0, 1, 6, 6, 4, 5}));
    EXPECT_TRUE(t.preview.codes.isEmpty());
    EXPECT_TRUE(printEngine().spoolPath().isEmpty());
}
