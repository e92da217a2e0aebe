/*
 * Picks library elements from the lists opened over the body of an estimate and checks where they
 * land, what happens to the cursor and whether the list stays. F4 or ElementLists::open() brings a
 * list up, F2 in it takes the checked rows or else the current one, and new lines go in before the
 * current line. Because this shifts line numbers, the tests follow the original supply by its
 * NumBuf. Lists are hidden rather than unloaded, so a later opening is expected to return the same
 * window. Other tests cover the record opened by F7 and a typed reference.
 */
#include "BodyWindowFixture.h"

#include "documents/bodywindow/CellEntry.h"
#include "documents/bodywindow/ElementLists.h"
#include "lists/window/frmZUVListe.h"
#include "core/records/RecordForms.h"
#include "platform/ctl/StdCoche.h"

using namespace body;

namespace {

// The body of an estimate in francs over a library of three supplies,
// listed by their label: Brique, Ciment gris, Sable.
class ElementListsTest : public BodyWindowTest {
protected:
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        installCellEntry();
        document(QStringLiteral("Devis"), QStringLiteral("D0002"),
                 {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}, {"DossierEuro", false}});
        lines(QStringLiteral("D0002"), fixtureLines());
        article("BRI", "Brique", 1);
        // The apostrophe would end a quoted SQL text if it were not doubled, so using this article
        // also tries the lookups with such a code.
        article("CIM'2", "Ciment gris", 2);
        article("SAB", "Sable", 3);
        ASSERT_TRUE(openBody(QStringLiteral("D0002")));
        // Line 2, the priced supply, in the reference column.
        press(Qt::Key_Down);
        ASSERT_EQ(line(), 2);
        // At most eight steps: if column 1 is never reached, the assertion below fails instead of
        // the loop running on.
        for (int i = 0; i < 8 && column() != 1; ++i)
            press(Qt::Key_Left);
        ASSERT_EQ(column(), 1);
        // NumBuf stays with the line when others are inserted above it, which its line number does
        // not.
        ciment = corps->document().store().line(2).NumBuf;
    }
    // Pv follows from pa by the factor in coef, so Ciment gris at 2 gets 2.64. The factor 1.32 is
    // 1.10 x 1.20, in step with the 10 and 20 given beside it.
    void article(const char* code, const char* libelle, double pa)
    {
        add(QStringLiteral("ElementArt"), {{"Code", code},
                                          {"Type", "F"},
                                          {"Libelle", libelle},
                                          {"libellestd", libelle},
                                          {"PA", pa},
                                          {"Fg", 10.0},
                                          {"Ben", 20.0},
                                          {"coef", 1.32},
                                          {"Pv", pa * 1.32}});
    }

    // Finds the list among the top-level windows by its type, passing over unloaded ones.
    // Visibility is not looked at, so callers check it themselves. On failure the messages shown
    // so far are printed and null is returned.
    lists::frmZUVListe* articleList()
    {
        press(Qt::Key_F4);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w);
                l && !l->isUnloaded() && l->GetType() == QLatin1String("ELEMARTDF"))
                return l;
        ADD_FAILURE() << "no article list; messages: " << texts.join(QLatin1Char('|')).toStdString();
        return nullptr;
    }
    // The check boxes share one object name and differ by their Index property. The click lands 4
    // pixels from the left edge at half height, on the box rather than on its caption.
    void click(lists::frmZUVListe* liste, int index)
    {
        for (auto* c : liste->findChildren<ctl::StdCoche*>(QStringLiteral("Coche")))
            if (c->property("Index").toInt() == index) {
                QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
                return;
            }
        ADD_FAILURE() << "no check box " << index;
    }
    QString code(int n) const { return corps->document().store().line(n).CodeElem; }
    // Lines count from 1, so 0 can stand for a line that is no longer there.
    int lineOf(qint32 id) const
    {
        const LineStore& s = corps->document().store();
        for (int n = 1; n <= s.count(); ++n)
            if (s.line(n).NumBuf == id)
                return n;
        return 0;
    }

    qint32 ciment = 0;
};

TEST_F(ElementListsTest, TwoCheckedArticlesGoBeforeTheCurrentLineAndTheListIsKept)
{
    lists::frmZUVListe* liste = articleList();
    ASSERT_TRUE(liste);
    EXPECT_TRUE(liste->isVisible());
    QTest::keyClick(liste, Qt::Key_Home);
    QTest::keyClick(liste, Qt::Key_Space);
    QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Space);
    QTest::keyClick(liste, Qt::Key_F2);

    EXPECT_FALSE(liste->isVisible()) << "hidden, not kept open";
    EXPECT_FALSE(liste->isUnloaded());
    EXPECT_EQ(code(2), QStringLiteral("BRI"));
    EXPECT_EQ(code(3), QStringLiteral("CIM'2"));
    EXPECT_EQ(lineOf(ciment), 4);
    EXPECT_EQ(line(), 4) << "the cursor stays on its line";
    EXPECT_EQ(column(), 1);
    const LigneDocument& brique = corps->document().store().line(2);
    // One euro is 6.55957 francs, rounded here to 6.56.
    EXPECT_DOUBLE_EQ(brique.Prix.Deb, 6.56) << "1 euro of the company's library in a document kept in francs";
    // The new line takes over the IdTranche of the line it was inserted before.
    EXPECT_EQ(brique.IdTranche, corps->document().store().line(4).IdTranche);
    EXPECT_TRUE(corps->document().modified());

    // Back on the brick, F4 shows the same list on its reference.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    ASSERT_EQ(line(), 2);
    press(Qt::Key_Down);
    ASSERT_EQ(code(line()), QStringLiteral("CIM'2"));
    EXPECT_EQ(articleList(), liste);
    EXPECT_TRUE(liste->isVisible());
    EXPECT_EQ(liste->GetID().toString(), QStringLiteral("CIM'2"));

    QTest::keyClick(liste, Qt::Key_Escape);
    EXPECT_FALSE(liste->isVisible());
    EXPECT_FALSE(liste->isUnloaded());
}

// Box 9 switches the first digit of the listeArticles setting, from 0000 to 1000 and back. While
// it is on, F2 inserts the row and leaves the list visible; once it is off, F2 hides the list.
TEST_F(ElementListsTest, AListKeptOpenStaysVisibleAndTheCursorStaysWhereItWas)
{
    lists::frmZUVListe* liste = articleList();
    ASSERT_TRUE(liste);
    click(liste, 9);
    EXPECT_EQ(corps->document().settings().listeArticles, QStringLiteral("1000"));
    // Home and two steps down lead to Sable, the third label in order. No row is checked with
    // Space, so F2 falls back on the current one.
    QTest::keyClick(liste, Qt::Key_Home);
    QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_F2);

    EXPECT_TRUE(liste->isVisible());
    EXPECT_EQ(code(2), QStringLiteral("SAB")) << "the current row when none is checked";
    EXPECT_EQ(lineOf(ciment), 3);
    EXPECT_EQ(line(), 3);
    EXPECT_EQ(column(), 1);

    // The box follows the setting when the list opens again.
    click(liste, 9);
    EXPECT_EQ(corps->document().settings().listeArticles, QStringLiteral("0000"));
    QTest::keyClick(liste, Qt::Key_F2);
    EXPECT_FALSE(liste->isVisible());
    EXPECT_GT(column(), 1) << "no selection and a closed list: one column right";
}

// Records the codes a record form is opened on.
struct OpenedRecords : RecordForm {
    // Keeps a reference to the caller's list, which must therefore outlive the form.
    explicit OpenedRecords(QStringList& codes) : codes_(codes) {}
    void CodeAGerer(const QVariant& code, int operation) override
    {
        // Joins code and operation, so opening BRI with operation 1 is recorded as "BRI/1".
        codes_ << code.toString() + QLatin1Char('/') + QString::number(operation);
    }
    QStringList& codes_;
};

TEST_F(ElementListsTest, F7OpensTheLibraryRecordOfTheLinesElement)
{
    QStringList ouverts;
    // Both tables get a recording maker, so a form opened on the wrong one would show up by its
    // name in ouverts.
    for (const char* table : {"ElementArt", "ElementOuv"})
        records::setRecordFormMaker(QString::fromLatin1(table),
                                    [&ouverts, table] {
                                        ouverts << QString::fromLatin1(table);
                                        return std::make_shared<OpenedRecords>(ouverts);
                                    });
    lists::frmZUVListe* liste = articleList();
    ASSERT_TRUE(liste);
    QTest::keyClick(liste, Qt::Key_Home);
    QTest::keyClick(liste, Qt::Key_F2);
    ASSERT_EQ(code(2), QStringLiteral("BRI"));
    press(Qt::Key_Up);
    ASSERT_EQ(line(), 2);
    EXPECT_TRUE(corps->isEnabled()) << "the hidden list leaves the body usable";
    press(Qt::Key_F7);
    // The table name is added when the form is made and the code when it is opened, hence two
    // entries in this order.
    EXPECT_EQ(ouverts, (QStringList{QStringLiteral("ElementArt"), QStringLiteral("BRI/1")}));

    press(Qt::Key_Up);
    ASSERT_EQ(line(), 1);
    // The counter runs on through the test, so only the difference tells whether this F7 beeped.
    const int bips = win::beepCount();
    press(Qt::Key_F7);
    EXPECT_EQ(win::beepCount(), bips + 1) << "a section has no record";
    EXPECT_EQ(ouverts.size(), 2);
    // The makers refer to the local ouverts and have to be removed before it goes out of scope.
    for (const char* table : {"ElementArt", "ElementOuv"})
        records::setRecordFormMaker(QString::fromLatin1(table), {});
}

// Starts from the designation column with text still being typed. Opening the list has to validate
// that text first, or the insertion would shift the lines under an unfinished entry. In open(),
// false asks for articles and true for works.
TEST_F(ElementListsTest, TheArticlesAndWorksEntryOpensItsListFromAnyColumn)
{
    for (int i = 0; i < 8 && column() != kDesignationColumn; ++i)
        press(Qt::Key_Right);
    ASSERT_EQ(column(), kDesignationColumn);
    corps->Cellule->selectAll();
    QTest::keyClicks(corps->Cellule, QStringLiteral("Ciment prompt"));

    ElementLists::of(corps)->open(false);
    EXPECT_EQ(corps->document().store().line(2).Libelle.trimmed(), QStringLiteral("Ciment prompt")) << "the cell was validated";
    lists::frmZUVListe* articles = ElementLists::of(corps)->articles();
    ASSERT_TRUE(articles);
    EXPECT_TRUE(articles->isVisible());
    QTest::keyClick(articles, Qt::Key_Home);
    QTest::keyClick(articles, Qt::Key_F2);
    EXPECT_EQ(code(2), QStringLiteral("BRI")) << "before the current line";
    EXPECT_EQ(lineOf(ciment), 3);

    ElementLists::of(corps)->open(true);
    lists::frmZUVListe* ouvrages = ElementLists::of(corps)->ouvrages();
    ASSERT_TRUE(ouvrages);
    EXPECT_TRUE(ouvrages->isVisible());
    EXPECT_FALSE(articles->isVisible()) << "one list at a time";
    ElementLists::of(corps)->open(false);
    EXPECT_EQ(ElementLists::of(corps)->articles(), articles) << "the kept list comes back";
    EXPECT_TRUE(articles->isVisible());
    EXPECT_FALSE(ouvrages->isVisible());
}

// The short Libelle would fit on one line, so the growth in lines shows that the long libellestd
// was used.
TEST_F(ElementListsTest, AReferenceThatAddsLinesRedrawsTheWholeScreen)
{
    add(QStringLiteral("ElementArt"),
        {{"Code", "LONG"},
         {"Type", "F"},
         {"Libelle", "Ciment en sacs"},
         {"libellestd", "Ciment gris en sacs de trente-cinq kilogrammes sur palette filmee et cerclee, livre sur le chantier"},
         {"PA", 4.0}});
    const int nombre = corps->document().store().count();
    // rowsPainted() is a running total; the difference taken after the entry must cover at least
    // one full screen of rows.
    const int avant = corps->grid()->rowsPainted();
    corps->Cellule->selectAll();
    QTest::keyClicks(corps->Cellule, QStringLiteral("LONG"));
    // Leaving the cell validates the typed reference and brings in the article.
    press(Qt::Key_Right);
    EXPECT_EQ(code(2), QStringLiteral("LONG"));
    ASSERT_GT(corps->document().store().count(), nombre) << "the designation takes continuation lines";
    EXPECT_GE(corps->grid()->rowsPainted() - avant, corps->screen().rows()) << "every row moved";
    EXPECT_EQ(corps->screen().lineAt(3), 3);
}

} // namespace
