/*
 * Checks that the standard layouts, kept as text, survive the trip into a new company's database
 * and back, and that the text parser reads keys and reports faults as expected. The fixture puts
 * the built template into the data directory before a test creates a company, because the
 * company's layouts are expected to match that template. The parser tests need no shell or
 * database: they pass text straight to parseLayoutText and look at the returned layout and at the
 * list of faults it fills.
 */
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "printing/layouts/LayoutBlock.h"
#include "printing/layouts/LayoutStore.h"
#include "printing/layouts/LayoutText.h"
#include "printing/layouts/StandardLayouts.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace printing;

namespace {

// A data directory whose layout template is the one the build compiled.
class StandardLayoutsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // QFile::copy refuses to overwrite an existing file, so a template left by the base set-up
        // must go first.
        QFile::remove(data() + QStringLiteral("PrmEdt.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BUILT_TEMPLATES "PrmEdt.mdb"), data() + QStringLiteral("PrmEdt.mdb")));
    }
};

TEST_F(StandardLayoutsTest, ANewCompanyReceivesTheCompiledLayoutsAndTheyLoad)
{
    QStringList faults;
    // The source texts serve as the reference; a fault here would make the comparison below
    // meaningless, hence the assertions.
    const QList<Layout> texts = readStandardLayouts(QStringLiteral(PRINTING_DATA "standard"), faults);
    ASSERT_EQ(faults, QStringList());
    ASSERT_FALSE(texts.isEmpty());
    const QString dossier = createCompany();
    auto layouts = OuvreBase({folder(dossier) + QStringLiteral("PrmEdt.mdb")});
    ASSERT_TRUE(layouts);
    for (const Layout& text : texts) {
        SCOPED_TRACE(text.type.toStdString() + " " + std::to_string(text.number));
        const auto read = readLayout(layouts.get(), text.type, text.number);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->name, text.name);
        EXPECT_EQ(read->script, text.script);
        EXPECT_EQ(read->blocks, text.blocks);
        ASSERT_EQ(read->items.size(), text.items.size());
        // The sizes were asserted equal above, so the index is valid in both lists.
        for (int i = 0; i < text.items.size(); ++i) {
            LayoutItem expected = text.items[i];
            // Items read from the database carry this flag and parsed ones do not, so it is added
            // before whole items are compared.
            expected.displayFlags |= kItemRead;
            EXPECT_EQ(read->items[i], expected) << "item " << i;
        }
    }
    FermeBase(layouts);
}

TEST(StandardLayoutsTextTest, BlocksFollowOneAnotherAndItemsTakeTheirKeys)
{
    QStringList faults;
    const Layout l = parseLayoutText(QStringLiteral("[Layout]\ntype=devcli\nnumber=2\nname=Devis simple\nmodifiable=non\n"
                                                    "sortOrder=Code\n[Script]\nImprimer Haut\n\n[Block]\nname=Haut\nheight=40\n"
                                                    "[Block]\nname=Corps\nheight=100\nbreakAfter=oui\n"
                                                    "[Item]\nkind=heading\nrect=10,45,200,60\ntext=Code du devis\nheading=1\n"
                                                    "align=right\nsingleLine=yes\ncurrency=yes\nbold=1\n"),
                                     QString(), faults);
    EXPECT_EQ(faults, QStringList());
    // The text says devcli: the type is turned into capitals on reading.
    EXPECT_EQ(l.type, QStringLiteral("DEVCLI"));
    EXPECT_EQ(l.number, 2);
    EXPECT_FALSE(l.modifiable);
    EXPECT_EQ(l.script, QStringLiteral("Imprimer Haut"));
    EXPECT_EQ(l.sortOrder, QStringLiteral("Code"));
    ASSERT_EQ(l.blocks.size(), 2);
    // Tops are not written in the text but added up: Haut starts at 0 and is 40 high, so Corps
    // starts at 40.
    EXPECT_EQ(l.blocks[1].top, 40);
    EXPECT_TRUE(l.blocks[1].breakAfter);
    ASSERT_EQ(l.items.size(), 1);
    EXPECT_EQ(l.items[0].kind, kItemHeading);
    // The four numbers are two corners, not a corner and a size. QRect counts both corners in, so
    // this one is 191 wide and 16 high.
    EXPECT_EQ(l.items[0].rect, QRect(QPoint(10, 45), QPoint(200, 60)));
    EXPECT_EQ(l.items[0].heading, 1);
    EXPECT_EQ(l.items[0].displayFlags, kAlignRight | kAlignSingleLine);
    EXPECT_TRUE(l.items[0].currency);
    EXPECT_TRUE(l.items[0].bold);
}

TEST(StandardLayoutsTextTest, FaultsNameTheirLine)
{
    struct Case {
        QString text;
        QString fault;
    };
    const QString head = QStringLiteral("[Layout]\ntype=DEVCLI\nnumber=1\n");
    const QList<Case> cases = {
        {head + "[Item]\nrect=1,2,3\n", "line 5: rect needs left,top,right,bottom"},
        {head + "[Item]\ncolor=255\n", "line 5: unknown key \"color\" in [item]"},
        {head + "[Item]\nsize=grand\n", "line 5: \"grand\" is not a whole number"},
        {head + "[Item]\nkind=image\nimage=absent.bmp\n", "line 6: picture \"absent.bmp\" not found"},
        {head + "[Item]\nalign=justify\n", "line 5: align is left, centre or right"},
        {"[Layout]\ntype=DEVCLI\n", "[Layout] needs a type and a number above 0"},
        {"name=x\n" + head, "line 1: \"key=value\" expected inside a section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList faults;
        parseLayoutText(c.text, QStringLiteral("/nowhere"), faults);
        // The whole list is compared, so a fault that sets off a second one also fails the case.
        EXPECT_EQ(faults, QStringList({c.fault}));
    }
}

} // namespace
