/*
 * Checks the family search: how its tree opens and closes, which code or filter it gives back, and
 * how it filters a works list. Go returns only once the search is closed, so a test queues its
 * actions on a timer first and they run inside the call. Afterwards the result is read from Go's
 * return value and from the search object, which still knows the chosen label and filter. Where
 * the company setting turns the tree off, the families list does the choosing instead.
 */
#include "library/familywindow/frmFamilleRech.h"

#include "FamilyWindowFixture.h"

#include "library/listfilters/FiltresListe.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/StdBout.h"

#include "support/FormTexts.h"

#include <QTimer>
#include <QTreeWidget>

namespace {

// One tree row flattened for comparison: its text, its depth counted from 1 and its picture
// number. The defaulted equality lets whole lists be compared in one check.
struct Item {
    QString text;
    int indent;
    int picture;
    bool operator==(const Item&) const = default;
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as Item. A row
// prints as {01. Maçonnerie, 1, 0}.
void PrintTo(const Item& i, std::ostream* os)
{
    *os << '{' << i.text.toStdString() << ", " << i.indent << ", " << i.picture << '}';
}

// Picture numbers stored under kImageRole: closed for a family with sub-families not shown, open
// for one whose sub-families are shown, leaf for one without any.
constexpr int kClosed = 0;
constexpr int kOpen = 1;
constexpr int kLeaf = 2;

class FamilySearchTest : public FamilyWindowTest {
protected:
    // Runs the search; `drive` acts on the shown form, which it must leave
    // (the search is hidden afterwards if it did not).
    QString go(QWidget* caller, const QString& type, bool addWhere, const std::function<void(frmFamilleRech&)>& drive,
               bool keep = false)
    {
        // The timer fires in the event loop that Go runs. drive is captured by copy, so the call
        // does not depend on the caller's object, and using search as context drops the call if
        // search is destroyed first.
        QTimer::singleShot(0, &search, [this, drive] {
            if (QTest::qWaitForWindowExposed(&search))
                drive(search);
            else
                ADD_FAILURE() << "the search is not shown";
            // Without this a failed drive would leave the search open, and Go would never return.
            if (search.isVisible())
                search.Bouton_Click(0);
        });
        return search.Go(caller, type, addWhere, keep);
    }
    // Walks depth first, each parent before its children, so the list reads like the tree from top
    // to bottom.
    static QList<Item> items(QTreeWidget* tree)
    {
        QList<Item> found;
        // A std::function because the lambda calls itself, which it can do only through a named
        // variable captured by reference.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int indent) {
            found << Item{item->text(0), indent, item->data(0, frmFamilleRech::kImageRole).toInt()};
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), indent + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 1);
        return found;
    }
    // No current row gives an empty string, so a comparison fails instead of crashing.
    static QString current(QTreeWidget* tree)
    {
        return tree->currentItem() ? tree->currentItem()->text(0) : QString();
    }
    // Searches every level for the exact text and makes the first match current without a mouse
    // event. A failed ASSERT leaves only this helper; the test itself goes on.
    static void select(QTreeWidget* tree, const QString& text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        tree->setCurrentItem(found.first());
    }
    static void doubleClick(QTreeWidget* tree, const QString& text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        // visualItemRect is in viewport coordinates, so the event has to go to the viewport and
        // not to the tree widget.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }

    QWidget form;
    // Outlives the call to Go, so LibelleFamille and MakeFiltre can be asked afterwards.
    frmFamilleRech search;
};

TEST_F(FamilySearchTest, TheTreeDrillsDownAndBackWithClicksAndKeys)
{
    articleFamilies();
    form.setObjectName(QStringLiteral("frmElemArt"));
    const QString chosen = go(&form, QStringLiteral("FAMART"), false, [&](frmFamilleRech& f) {
        QTreeWidget* tree = f.OutLine;
        EXPECT_EQ(f.windowTitle(), "Familles Articles");
        EXPECT_FALSE(f.Bouton[2]->isVisible()) << "off a list there is nothing to apply";
        // At first only the top level is listed. "01." has sub-families and is closed; the two
        // others are leaves.
        EXPECT_EQ(items(tree), (QList<Item>{{"01. Maçonnerie", 1, kClosed}, {"010. Divers", 1, kLeaf},
                                            {"02. Plâtrerie", 1, kLeaf}}));

        doubleClick(tree, QStringLiteral("01. Maçonnerie"));
        // Opening a family hides its siblings: "010." and "02." leave the tree, and the children
        // of "01." appear one level deeper. Each row shows just the last part of its code, so
        // "01.02." reads "02. Parpaings".
        const QList<Item> below01{{"01. Maçonnerie", 1, kOpen}, {"01. Briques", 2, kLeaf}, {"02. Parpaings", 2, kClosed}};
        EXPECT_EQ(items(tree), below01);
        EXPECT_EQ(current(tree), "01. Maçonnerie");

        select(tree, QStringLiteral("02. Parpaings"));
        QTest::keyClick(tree, Qt::Key_Space);
        // One level further down, "Briques" disappears in its turn and only the path to the opened
        // family is left above its children.
        const QList<Item> below0102{{"01. Maçonnerie", 1, kOpen}, {"02. Parpaings", 2, kOpen}, {"A. Parpaings creux", 3, kLeaf}};
        EXPECT_EQ(items(tree), below0102);
        EXPECT_EQ(current(tree), "02. Parpaings");

        // A leaf does nothing; "-" on it collapses to its parent.
        select(tree, QStringLiteral("A. Parpaings creux"));
        QTest::keyClick(tree, Qt::Key_Space);
        EXPECT_EQ(items(tree), below0102);
        QTest::keyClick(tree, Qt::Key_Minus);
        // The rows are unchanged; only the current row moves from the leaf up to its parent.
        EXPECT_EQ(items(tree), below0102);
        EXPECT_EQ(current(tree), "02. Parpaings");

        // "-" on the first item collapses to it, then back to the first level.
        select(tree, QStringLiteral("01. Maçonnerie"));
        QTest::keyClick(tree, Qt::Key_Minus);
        EXPECT_EQ(items(tree), below01);
        QTest::keyClick(tree, Qt::Key_Minus);
        // The three top-level families are back, with "01." closed again.
        EXPECT_EQ(items(tree).size(), 3);
        EXPECT_EQ(items(tree).first(), (Item{"01. Maçonnerie", 1, kClosed}));

        // "+" opens a closed item; its box does the same.
        QTest::keyClick(tree, Qt::Key_Plus);
        EXPECT_EQ(items(tree), below01);
        tree->findItems(QStringLiteral("02. Parpaings"), Qt::MatchExactly | Qt::MatchRecursive).first()->setExpanded(true);
        // Lets anything the tree queued when the box was opened run before the rows are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(items(tree), below0102);

        select(tree, QStringLiteral("A. Parpaings creux"));
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible()) << "Enter validates when there is nothing to apply";
    });
    // The code is the whole path, "01." then "02." then "A.", although the chosen row reads only
    // "A. Parpaings creux".
    EXPECT_EQ(chosen, "01.02.A.");
    EXPECT_EQ(search.LibelleFamille(), "Parpaings creux");
    EXPECT_TRUE(texts.isEmpty()) << texts.join(' ').toStdString();
}

// A works list whose family button goes to the real search.
class WorksOwner : public lists::ListOwner {
public:
    void FromZUVListe(lists::frmZUVListe* liste, const QString&, int index) override
    {
        // Other buttons of the list are ignored. The search is passed by reference, so this owner
        // holds it once it is created and the test can reach it there.
        if (index == kBoutonFamille)
            FiltreListeFamille(liste, index, search, QStringLiteral("FAMOUV"));
    }
    std::unique_ptr<RechercheFamille> search;
};

TEST_F(FamilySearchTest, AppliquerFiltersTheWorksListAndKeepsTheTree)
{
    for (const auto& [code, libelle] : {std::pair{"01.", "Maçonnerie"}, {"01.02.", "Murs"}, {"010.", "Divers"}})
        family(QStringLiteral("FamilleOuvrage"), QString::fromUtf8(code), QString::fromUtf8(libelle));
    // One work directly in "01.", one in its sub-family and one in "010.", which begins with the
    // same two digits.
    for (const auto& [code, famille] : {std::pair{"MUR20", "01.02."}, {"DALLE", "01."}, {"ECHAF", "010."}})
        add("ElementOuv", {{"Code", code}, {"Famille", famille}, {"Libelle", code}});
    // The factory is shared by the whole program, so it is reset at the end of the test.
    setRechercheFamilleFactory([] { return std::make_unique<frmFamilleRech>(); });
    WorksOwner owner;
    form.setObjectName(QStringLiteral("frmElemOuv"));
    lists::OuvreListe(&form, QStringLiteral("ELEMOUV"), &owner, QStringLiteral("Recherche"));
    lists::frmZUVListe* list = shown<lists::frmZUVListe>(QStringLiteral("ELEMOUV"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    // Reads the codes by moving the list's own cursor, which ends past the last row. Sorting makes
    // the result independent of the list's order.
    auto shownCodes = [list] {
        QStringList codes;
        for (list->MoveFirst(); !list->EOF_(); list->MoveNext())
            codes << list->GetID().toString();
        codes.sort();
        return codes;
    };
    ctl::StdBout* familyButton = nullptr;
    // The button is recognised by its Index property, not by its caption or position.
    for (ctl::StdBout* b : list->findChildren<ctl::StdBout*>())
        if (b->property("Index").toInt() == kBoutonFamille)
            familyButton = b;
    ASSERT_TRUE(familyButton);

    // Queued before the click, because click() returns only after the search has closed.
    QTimer::singleShot(0, list, [&] {
        auto* f = dynamic_cast<frmFamilleRech*>(owner.search.get());
        // A failed ASSERT leaves this lambda only, not the test.
        ASSERT_TRUE(f && QTest::qWaitForWindowExposed(f));
        EXPECT_EQ(f->windowTitle(), "Familles Ouvrages");
        EXPECT_TRUE(f->Bouton[2]->isVisible());
        select(f->OutLine, QStringLiteral("01. Maçonnerie"));
        // On a list Return applies the filter and leaves the search open; in the previous test,
        // with no list, it validated and closed.
        QTest::keyClick(f->OutLine, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible()) << "Appliquer keeps the tree";
        // The dot before the star keeps "010." out while "01." and "01.02." match, hence DALLE and
        // MUR20 without ECHAF.
        EXPECT_EQ(f->MakeFiltre(), "Famille Like \"01.*\"");
        EXPECT_EQ(shownCodes(), (QStringList{"DALLE", "MUR20"}));
        EXPECT_EQ(items(f->OutLine).size(), 2);
        QTest::keyClick(f->OutLine, Qt::Key_F2);
        // Closes the search if F2 did not, so that the click below can return.
        if (f->isVisible())
            f->Bouton_Click(0);
    });
    familyButton->click();
    EXPECT_EQ(shownCodes(), (QStringList{"DALLE", "MUR20"}));
    EXPECT_TRUE(list->windowTitle().endsWith(" [Famille Maçonnerie]")) << list->windowTitle().toStdString();
    // owner is a local that ends with this test, whereas the fixture would delete the list only
    // later, in TearDown. Deleting it here keeps the list from outliving its owner.
    delete list;
    setRechercheFamilleFactory({});
}

TEST_F(FamilySearchTest, AFamilyDeletedElsewhereIsNotChosen)
{
    articleFamilies();
    const QString chosen = go(&form, QStringLiteral("FAMART"), true, [&](frmFamilleRech& f) {
        // A second connection deletes the row after the tree was filled, so "02." is still
        // displayed and only a look at the table on validation can notice.
        auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
        other->Execute(QStringLiteral("DELETE FROM FamilleArticle WHERE Code = '02.'"));
        FermeBase(other);
        select(f.OutLine, QStringLiteral("02. Plâtrerie"));
        QTest::keyClick(f.OutLine, Qt::Key_F2);
        EXPECT_EQ(texts, QStringList{decoded("!#Cette famille a été supprimée@par un autre poste.")});
        EXPECT_EQ(titles, QStringList{"Réseau"});
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.OutLine->hasFocus());
        QTest::keyClick(f.OutLine, Qt::Key_Escape);
    });
    // Escape ends the search with no choice, so the result is empty even though a family was
    // selected and F2 was pressed.
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(search.LibelleFamille(), "");
}

TEST_F(FamilySearchTest, SwitchingToWorksNeedsAWorkFamily)
{
    articleFamilies();
    go(&form, QStringLiteral("FAMART"), false, [&](frmFamilleRech& f) {
        // Kept to show that the refused switch leaves the article tree as it was.
        const QList<Item> articles = items(f.OutLine);
        QTest::keyClick(f.OutLine, Qt::Key_F3);
        EXPECT_EQ(texts, QStringList{decoded("!#Aucune famille ouvrage existante !@Pas de recherche possible.")});
        EXPECT_EQ(titles, QStringList{"Recherche"});
        EXPECT_EQ(f.windowTitle(), "Familles Articles");
        EXPECT_EQ(items(f.OutLine), articles);

        // Added while the search is open: the second F3 has to read the table again to find it.
        family(QStringLiteral("FamilleOuvrage"), QStringLiteral("05."), QStringLiteral("Charpente"));
        QTest::keyClick(f.OutLine, Qt::Key_F3);
        EXPECT_EQ(f.windowTitle(), "Familles Ouvrages");
        EXPECT_EQ(f.Bouton[3]->Caption(), "&Fam. Art.;F3");
        EXPECT_EQ(items(f.OutLine), (QList<Item>{{"05. Charpente", 1, kLeaf}}));
        // No row is selected by the test, so F2 takes the one that is current after the switch.
        QTest::keyClick(f.OutLine, Qt::Key_F2);
    });
    // The plain code and not a Like condition, because the search was run with addWhere false.
    EXPECT_EQ(search.MakeFiltre(), "05.");
}

TEST_F(FamilySearchTest, NoFamilyNoSearch)
{
    // Called without the timer: with both tables empty, Go returns without showing anything to
    // drive.
    EXPECT_EQ(search.Go(&form, QStringLiteral("O"), false), "");
    EXPECT_EQ(texts, QStringList{decoded("!#Recherche impossible : aucune famille n'a été définie.")});
    EXPECT_FALSE(search.isVisible());
}

TEST_F(FamilySearchTest, WithoutTheTreeTheFamiliesListChooses)
{
    articleFamilies();
    base->Execute(QStringLiteral("UPDATE DefSte SET VisuFamArbo = False"));
    // The settings were loaded in SetUp, so the changed row has no effect until they are loaded
    // again.
    ChargeParametresSociete();
    form.setObjectName(QStringLiteral("frmElemArt"));
    // Not done through go(), which waits for the search window: that window stays hidden here.
    QTimer::singleShot(0, &form, [&] {
        lists::frmZUVListe* list = shown<lists::frmZUVListe>(QStringLiteral("FAMART"));
        ASSERT_TRUE(list);
        EXPECT_FALSE(search.isVisible());
        EXPECT_EQ(list->property("HelpContext").toInt(), 591);
        // F2 may destroy the list, and the pointer then turns null instead of dangling.
        QPointer<lists::frmZUVListe> alive(list);
        goTo(list, QStringLiteral("02."));
        QTest::keyClick(list->page(), Qt::Key_F2);
        if (alive && !alive->isUnloaded()) {
            ADD_FAILURE() << "F2 left the families list open";
            // A list left open would keep Go below from returning.
            alive->close();
        }
    });
    // With addWhere true the result is a condition covering the sub-families too, not just "02.".
    EXPECT_EQ(search.Go(&form, QStringLiteral("FAMART"), true), "Famille Like \"02.*\"");
    EXPECT_EQ(search.LibelleFamille(), "Plâtrerie");
}

TEST_F(FamilySearchTest, TextsFitAtEveryScale)
{
    // Gives the tree rows, so their texts are there to be checked and not only the buttons.
    articleFamilies();
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmFamilleRech"), [] {
        auto* f = new frmFamilleRech;
        f->setWindowTitle(QStringLiteral("Familles Ouvrages"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
