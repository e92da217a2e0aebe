/*
 * Opens the lists declared in the main menu tree, one at a time, on a freshly written example
 * company. The test hands the arguments of a List entry to OuvreListe, then looks for the
 * resulting window among the application's top-level widgets and checks its rows. That window is
 * deleted before the next entry opens, so exactly one is expected at each step. The fixture sets
 * its company service after the database is open and resets it before the database closes.
 */
#include "ExampleFixture.h"
#include "support/MessageRecorder.h"

#include "company/services/CompanyServices.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmZUVListe.h"
#include "shell/menus/MenuTree.h"

#include <QApplication>
#include <QSet>
#include <QWidget>

using lists::frmZUVListe;

namespace {

class Owner : public lists::ListOwner {
public:
    void FromZUVListe(frmZUVListe*, const QString&, int) override {}
};

QList<frmZUVListe*> openLists()
{
    QList<frmZUVListe*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<frmZUVListe*>(w); l && !l->isUnloaded() && l->isVisible())
            found << l;
    return found;
}

class MenuListsTest : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        resetCompanyServices();
        companyServices().ajouteTravail = [](int, const QString&) { return true; };
    }
    void TearDown() override
    {
        // An ASSERT that ends the test early can leave a list open; it goes before ExampleTest
        // closes the database under it.
        for (frmZUVListe* l : openLists())
            delete l;
        resetCompanyServices();
        ExampleTest::TearDown();
    }
};

} // namespace

// Each list the main menu opens, opened on the example company: a list
// window with no message, and rows in those the example fills.
TEST_F(MenuListsTest, EveryListOfTheMainMenuOpensOnTheExample)
{
    const QSet<QString> filled = {"FAMART", "FAMOUV", "MODREG", "FOURNI", "SALARI", "ELEMART", "ELEMOUV", "CLIENT"};
    QWidget parent;
    Owner owner;
    int opened = 0;
    for (const menus::MenuEntry& e : menus::menuEntries()) {
        if (e.action != menus::Action::List)
            continue;
        const QString code = e.arguments.value(0).toString();
        // The postcode list reads the program's own file, not the company.
        if (code == QLatin1String("CODEP"))
            continue;
        SCOPED_TRACE(code.toStdString());
        MessageRecorder messages;
        lists::OuvreListe(&parent, code, &owner, e.arguments.value(2).toString());
        EXPECT_EQ(messages.texts, QStringList());
        const QList<frmZUVListe*> windows = openLists();
        ASSERT_EQ(windows.size(), 1);
        if (filled.contains(code)) {
            EXPECT_GT(windows.first()->engine().recordCount(), 0);
        }
        // Counted so that a menu tree with no List entries cannot pass unnoticed.
        ++opened;
        delete windows.first();
    }
    EXPECT_GE(opened, 10);
}
