/*
 * Lists are printed in two ways: quickly, from a button of the list through its owner, and through
 * the print dialog with the layout attached to the view. An output function replaces the printer
 * and stores each job, so the tests can examine the drawn items, while the layouts' database and
 * the saved view show what printing left behind. Generating a layout from a stored model and
 * naming the list variable are checked as well. The fixture filters 60 customers down to 50 and
 * makes one of its own objects the owner of the list.
 */
#include "lists/ListFixture.h"
#include "support/MessageRecorder.h"
#include "QtPrinters.h"
#include "lists/print/ImprimeVue.h"
#include "lists/print/ListLayout.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "printing/layouts/LayoutStore.h"
#include "printing/ListPages.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "company/lifecycle/BasesSociete.h"

#include <QPointer>
#include <QTest>

using namespace lists;

namespace {

const QRect kWholePage(QPoint(0, 0), QPoint(30000, 30000));

// Prints the list on its print button, quickly.
// Prints the list on its print button, quickly; its button 2 changes data
// behind the list's back.
class Owner : public ListOwner {
public:
    // The list calls this for its buttons. Codes other than 1 and 2 are ignored, and the no-unload
    // flag is set before acting because the list is still used afterwards.
    void FromZUVListe(frmZUVListe* FListe, const QString&, int indexBouton) override
    {
        if (indexBouton == 1) {
            FListe->setNoUnload(true);
            ImprimeListe(FListe);
        } else if (indexBouton == 2) {
            FListe->setNoUnload(true);
            // Goes straight to the table, so the rows the list has already read still include C01.
            FListe->GetDb()->Execute(QStringLiteral("DELETE FROM Client WHERE Code = 'C01'"));
        }
    }
};

// One call of the output function. A print in two copies therefore gives two of these.
struct Printed {
    QList<printing::PrintedPage> pages;
    printing::Edition edition;
};

class PrintTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        addClients(60);
        setCompanyDatabase(db);
        const QString layoutsPath = dir.filePath(QStringLiteral("PrmEdt.mdb"));
        schema::writeDatabase(schema::layoutDatabase(), layoutsPath);
        layouts = OuvreBase({layoutsPath});
        setBaseEditions(layouts);
        printing::setOutput([this](const QList<printing::PrintedPage>& pages, const printing::Edition& e) {
            printed << Printed{pages, e};
            return true;
        });
        DefListe def;
        def.typeListe = QStringLiteral("CLIENT");
        def.table = QStringLiteral("Client");
        def.sqlDefaut = QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code");
        // Solder is the only button with a sixth field, and the one after which the list counts as
        // modified. The first numbers are the indexes that the owner tests for.
        def.boutons = QStringLiteral("0,&Fermer,Ech,27,2;1,&Imprimer,F3,114,3;2,&Solder,F5,116,0,1");
        def.boutonsHoriz = true;
        def.multiSelect = true;
        def.feuille = &owner;
        window = new frmZUVListe;
        window->Init(def, QStringLiteral("frmTest"));
        // Balances rise by 10 with the code (C02 has 20,00, C04 has 40,00), so this limit keeps
        // C01 to C50.
        window->AddWherePrincipal(QStringLiteral("Client.Solde <= 500"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        // The list is destroyed before the output function, the layouts and the company database
        // it relies on are taken away.
        delete window.data();
        printing::setOutput(nullptr);
        setBaseEditions(nullptr);
        FermeBase(layouts);
        setCompanyDatabase(nullptr);
        ListFixture::TearDown();
    }
    // The texts of one kind on a page, in the order in which they were drawn.
    QStringList texts(const printing::PrintedPage& page, int kind) const
    {
        QStringList t;
        for (const printing::DrawnItem& i : page.items)
            if (i.kind == kind)
                t << i.text;
        return t;
    }
    // Counts the stored layouts, which tells whether a print saved one or only used it in passing.
    int layoutCount()
    {
        auto rs = layouts->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Param"), dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toInt();
    }

    std::shared_ptr<dao::Database> layouts;
    Owner owner;
    QPointer<frmZUVListe> window;
    QList<Printed> printed;
};

TEST_F(PrintTest, QuickPrintOfWideColumnsFitsThePageAndLeavesNoLayoutBehind)
{
    // Widens all three columns well beyond what a page can hold side by side, so the print has to
    // shrink them.
    for (ListColumn& c : window->engine().columns())
        c.width = 400;
    // Row 6 counted from 0 is C07, the record the list must be back on after printing.
    window->Positionne(6, 2);
    QTest::keyClick(window->page(), Qt::Key_F3);
    ASSERT_EQ(printed.size(), 1);
    // The quick print goes out with 'I' and no callback, whereas the view print below passes the
    // list itself.
    EXPECT_EQ(printed[0].edition.destination, QLatin1Char('I'));
    EXPECT_EQ(printed[0].edition.feuille, nullptr);
    const printing::PrintedPage& first = printed[0].pages.first();
    int right = 0;
    QStringList titles;
    for (const printing::DrawnItem& i : first.items) {
        right = qMax(right, i.rect.right());
        // The column titles are the fixed texts whose top is at 52; the height keeps out other
        // texts such as the page heading.
        if (i.kind == printing::kItemText && i.rect.top() == 52)
            titles << i.text;
    }
    EXPECT_EQ(titles, QStringList({"Code", "Nom", "Solde"}));
    EXPECT_LE(right, 10 + 700);
    QStringList codes;
    // Only codes start with "C": names start with "MARTIN" and balances with a digit. Counting
    // over every page shows that no row is lost at a page break.
    for (const printing::PrintedPage& p : printed[0].pages)
        for (const printing::DrawnItem& i : p.items)
            if (i.kind == printing::kItemObjectField && i.text.startsWith(QLatin1Char('C')))
                codes << i.text;
    EXPECT_EQ(codes.size(), 50);
    EXPECT_EQ(codes.first(), QStringLiteral("C01"));
    EXPECT_EQ(codes.last(), QStringLiteral("C50"));
    EXPECT_EQ(layoutCount(), 0);
    // The view must not be tied to the passing layout either, or it would later point to one that
    // does not exist.
    EXPECT_TRUE(readView(db.get(), QStringLiteral("CLIENT"), window->IdVue()).paramType.isEmpty());
    // The list is back on its record.
    EXPECT_EQ(window->GetID().toString(), QStringLiteral("C07"));
}

TEST_F(PrintTest, ViewPrintGoesThroughTheDialogWithTheViewsLayoutAndOnlyTheMarkedLines)
{
    // Stores the first layout of this type, hence number 1, and notes its type and number in the
    // current view.
    EXPECT_EQ(GenereParamEdition(window, QStringLiteral("LISTE")), 1);
    const SavedView view = readView(db.get(), QStringLiteral("CLIENT"), window->IdVue());
    EXPECT_EQ(view.paramType, QStringLiteral("LISTE"));
    EXPECT_EQ(view.paramNum, 1);

    // Rows 1 and 3 counted from 0 are C02 and C04, the only ones that may appear on paper.
    window->Positionne(1, 2);
    window->Sélectionne();
    window->Positionne(3, 2);
    window->Sélectionne();
    printing::PrintDialogRequest asked;
    {
        // The block ends this responder before the cancelling one further down takes over. The
        // request is copied so that it can be checked after the dialog.
        modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
            asked = r;
            return printing::PrintDialogRequest::Choice{true, QLatin1Char('E'), r.numero, 2};
        });
        printing::Edition e;
        ImprimeVue(window, e);
    }
    EXPECT_EQ(asked.typeParam, QStringLiteral("LISTE"));
    EXPECT_EQ(asked.numero, 1);
    ASSERT_EQ(printed.size(), 2);   // two copies
    EXPECT_EQ(printed[0].edition.destination, QLatin1Char('E'));
    EXPECT_EQ(printed[0].edition.feuille, static_cast<printing::PrintCallback*>(window.data()));
    EXPECT_EQ(texts(printed[0].pages.first(), printing::kItemObjectField), QStringList({"C02", "MARTIN 02", "20,00", "C04", "MARTIN 04", "40,00"}));
    // Printing used the view's layout as it stood; a second one in the table would mean it had
    // been generated again.
    EXPECT_EQ(layoutCount(), 1);

    // Cancelled: nothing printed.
    modal::ScopedResponder<printing::PrintDialogRequest> cancel([](const printing::PrintDialogRequest&) {
        // A default choice is a refusal, so the count stays at the two copies printed before.
        return printing::PrintDialogRequest::Choice{};
    });
    printing::Edition e;
    ImprimeVue(window, e);
    EXPECT_EQ(printed.size(), 2);
}

TEST_F(PrintTest, TheDialogKeepsTheDefaultLayoutOfAViewInThatView)
{
    ASSERT_EQ(GenereParamEdition(window, QStringLiteral("LISTE")), 1);
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([](const printing::PrintDialogRequest& r) {
        EXPECT_FALSE(r.exemplaires.has_value()) << "a list print does not ask for copies";
        EXPECT_NE(r.rcsVue, nullptr);
        // EXPECT_NE records a failure but does not stop, so the pointer is tested again before
        // use.
        if (r.rcsVue) {
            EXPECT_EQ(r.rcsVue->ParamNum(), 1);
            // Goes through to the saved view at once. The dialog is then refused, yet the 4 must
            // still be there afterwards: choosing the default does not depend on printing.
            r.rcsVue->setParamNum(4);
            EXPECT_EQ(r.rcsVue->ParamNum(), 4);
        }
        return printing::PrintDialogRequest::Choice{};
    });
    printing::Edition e;
    ImprimeVue(window, e);
    const SavedView view = readView(db.get(), QStringLiteral("CLIENT"), window->IdVue());
    EXPECT_EQ(view.paramNum, 4);
    EXPECT_EQ(view.paramType, QStringLiteral("LISTE"));
}

TEST_F(PrintTest, ListIsReadAgainBeforePrintingAfterAButtonThatChangesData)
{
    // F5 is button 2, which deletes C01 behind the list. F3 then has to reload before printing, so
    // the first value becomes C02 and the modified flag is cleared.
    QTest::keyClick(window->page(), Qt::Key_F5);
    EXPECT_TRUE(window->flagModif());
    QTest::keyClick(window->page(), Qt::Key_F3);
    ASSERT_EQ(printed.size(), 1);
    const QStringList values = texts(printed[0].pages.first(), printing::kItemObjectField);
    EXPECT_EQ(values.value(0), QStringLiteral("C02"));
    EXPECT_FALSE(window->flagModif());
}

TEST_F(PrintTest, EmptyListIsNotPrinted)
{
    // No code matches, which empties the list. ImprimeListe must then stop at the message, before
    // any output or stored layout.
    window->AddWhere(QStringLiteral("Client.Code = 'AUCUN'"));
    MessageRecorder messages;
    ImprimeListe(window);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Impression impossible : la liste est vide."));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Impression"));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(layoutCount(), 0);
}

TEST_F(PrintTest, ModelLayoutGivesTheColumnZonesOrTheBuiltInOneWhenItLacksTheValueZone)
{
    // Starts from the built-in layout, then is stored under the type and number where generation
    // looks for a model.
    printing::Layout model = builtInLayout(QStringLiteral("Modèle"));
    model.type = QStringLiteral("SYS_MODELE");
    model.number = 1;
    printing::LayoutItem corner;
    corner.kind = printing::kItemText;
    corner.name = QStringLiteral("SYS_DROITECADRECOL");
    corner.text = QStringLiteral("Page");
    // The right edge of 90 is only a starting place: generation must move it to the right edge of
    // the column frame, checked below.
    corner.rect = QRect(QPoint(50, 10), QPoint(90, 29));
    model.items << corner;
    ASSERT_EQ(printing::EnregistreParamEdition(layouts.get(), model, kWholePage), 1);
    const int number = GenereParamEdition(window, QStringLiteral("LISTE"));
    const auto generated = printing::readLayout(layouts.get(), QStringLiteral("LISTE"), number);
    ASSERT_TRUE(generated.has_value());
    // The two starting values differ, so the comparison fails if neither zone is found.
    int frameRight = 0;
    int cornerRight = -1;
    int values = 0;
    for (const printing::LayoutItem& z : generated->items) {
        if (z.name == QLatin1String("SYS_CADRECOL"))
            frameRight = z.rect.right();
        if (z.name == QLatin1String("SYS_DROITECADRECOL"))
            cornerRight = z.rect.right();
        // A column's value is an object field of the list variable.
        values += z.kind == printing::kItemObjectField && z.name == QLatin1String("Liste");
    }
    EXPECT_EQ(values, 3);
    EXPECT_EQ(cornerRight, frameRight);
    // The indent tells which layout was used: a tab before "Imprimer Détail" when it comes from
    // the stored model, two blanks when it comes from the built-in one.
    EXPECT_TRUE(generated->script.contains(QStringLiteral("Pour Chaque Liste\r\n\tImprimer Détail")));

    // Without its value zone the model cannot supply columns. Saving it again under the same type
    // and number replaces it, hence 1 once more.
    model.items.removeIf([](const printing::LayoutItem& z) { return z.name == QLatin1String("SYS_VALEURCOL"); });
    ASSERT_EQ(printing::EnregistreParamEdition(layouts.get(), model, kWholePage), 1);
    MessageRecorder messages;
    // Generation reports the missing zone in one message and still returns a usable layout number,
    // so printing can go on with the built-in zones.
    const auto builtIn = printing::readLayout(layouts.get(), QStringLiteral("LISTE"), GenereParamEdition(window, QStringLiteral("LISTE")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("La zone \"Valeur de la colonne\" n'est pas définie dans le modèle !"));
    ASSERT_TRUE(builtIn.has_value());
    EXPECT_TRUE(builtIn->script.contains(QStringLiteral("Pour Chaque Liste\r\n  Imprimer Détail")));
}

TEST(PrintListVariableTest, ThreeLettersOfEachWordOfTheViewName)
{
    // Each word is cut to three letters and written with one capital: Lis, Des, Cli. A shorter
    // word is kept whole, so "AB" becomes "Ab", and a blank name falls back to "Liste", the
    // variable looked for in the generated layout above.
    EXPECT_EQ(listVariable(QStringLiteral("Liste des clients")), QStringLiteral("LisDesCli"));
    EXPECT_EQ(listVariable(QStringLiteral("AB")), QStringLiteral("Ab"));
    EXPECT_EQ(listVariable(QStringLiteral(" ")), QStringLiteral("Liste"));
}

} // namespace
