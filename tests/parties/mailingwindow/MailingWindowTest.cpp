/*
 * Drives the client mailing window with real clicks and keys on a small company database, and
 * checks which customer codes a print run would receive. Validating the window starts the print
 * engine, whose loadLayout hook is replaced by the fixture: the hook questions the window as a
 * layout script would and stores the answers in runs. Messages are answered by a responder that
 * files them in texts and titles, so a refused run shows as a text and no new entry in runs. The
 * last test swaps in the delivered layout and reads the printed pages instead.
 */
#include "parties/mailingwindow/frmMailingClient.h"

#include "company/lifecycle/BasesSociete.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"

#include "support/FormTexts.h"
#include "support/SchemaCompany.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// What the print engine asked and was answered.
struct PrintRun {
    QString type;
    int numero = 0;
    QChar destination;
    QString titre;
    // In the order the window gave them, the closing "_VIDE" included: two customers make three
    // entries.
    QStringList codes;
};

// Pages go nowhere: the fixture's layout is a single empty line.
class NoOutput : public printing::OutputDriver {
public:
    bool startDocument(printing::PrintEngine&) override { return true; }
    bool startPage(printing::PrintEngine&) override { return true; }
    void drawBlock(printing::PrintEngine&, int, QPoint, const QStringList&) override {}
    bool endPage(printing::PrintEngine&) override { return true; }
    void endDocument(printing::PrintEngine&) override {}
};

// Customers with their estimates and invoices, the mailing layout, and a
// print engine that asks what a mailing layout asks: each customer's code
// until there is none.
class MailingWindowTest : public SchemaCompanyTest {
protected:
    MailingWindowTest() : SchemaCompanyTest({"DefSte", "SysPositFiches", "Client", "Devis", "Facture"}) {}

    // Order counts here: the company row exists before the parameters are loaded, and the layout
    // is stored before its database is handed over with setBaseEditions. A failed ASSERT in this
    // method makes gtest skip the test body.
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        add("DefSte", {{"RS", "Bâtiments Moreau"}});
        ChargeParametresSociete();
        // Layouts live in a database file of their own, apart from the company data in base, so it
        // is written first and then opened separately.
        schema::writeDatabase(schema::layoutDatabase(), dir.filePath(QStringLiteral("PrmEdt.mdb")));
        layouts = OuvreBase({dir.filePath(QStringLiteral("PrmEdt.mdb"))});
        printing::Layout l;
        l.type = QStringLiteral("MAILCLI");
        l.number = 3;
        l.name = QStringLiteral("Lettre de voeux");
        ASSERT_EQ(printing::EnregistreParamEdition(layouts.get(), l, QRect(0, 0, 750, 1060)), 3);
        setBaseEditions(layouts);
        // By position: C1 75008, C2 92100, C3 blank, C4 13000, C5 92200. The blank one shows what
        // a postcode filter does with a customer who has none.
        const char* const postcodes[] = {"75008", "92100", "", "13000", "92200"};
        for (int i = 1; i <= 5; ++i)
            add("Client", {{"Code", QStringLiteral("C%1").arg(i)}, {"Nom", QStringLiteral("Client %1").arg(i)},
                           {"CP", QString::fromLatin1(postcodes[i - 1])}});
        // The two estimates differ by one cent around 100.50, so a minimum cut to 100 would let C1
        // through as well. C3 has only an invoice, and C4 and C5 have no document.
        document("Devis", "D1", "C1", QDate(2001, 3, 1), 100.49, "2");
        document("Devis", "D2", "C2", QDate(2001, 3, 1), 100.50, "2");
        document("Facture", "F1", "C3", QDate(2002, 6, 1), 300);
        // The lambda holds this, so TearDown has to pop it before the fixture goes. It answers 1
        // to whatever is asked.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return 1;
        });
        // Loading the layout stands for its script: it asks the window
        // what a mailing layout asks.
        printing::EngineServices& services = printing::engineServices();
        // Runs while the window's request is the engine's current edition, so the whole dialogue
        // with the window takes place inside this call. The layout returned afterwards only has to
        // be printable: one block 20 high holding one text item.
        services.loadLayout = [this](const QString& type, int number) {
            print(printing::printEngine().edition(), type, number);
            printing::Layout l;
            l.type = type;
            l.number = number;
            l.blocks << printing::LayoutBlock{};
            l.blocks[0].name = QStringLiteral("Vide");
            l.blocks[0].height = 20;
            printing::LayoutItem item;
            item.kind = printing::kItemText;
            item.rect = QRect(0, 0, 100, 18);
            l.items << item;
            return std::optional<printing::Layout>(l);
        };
        // Screen and printer share one driver, which the fixture owns; the services keep only its
        // address.
        for (char letter : {printing::kOutputScreen, printing::kOutputPrinter})
            services.drivers.insert(QLatin1Char(letter), &output);
    }

    // Windows go first, while the databases and services they may use are still there. The layout
    // database is withdrawn with setBaseEditions(nullptr) before it is closed.
    void TearDown() override
    {
        // The windows are listed before the first is closed, because closing changes the set of
        // top-level widgets. QPointer turns null if a window is deleted on the way, and deleting a
        // null pointer does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmMailingClient*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (w)
                w->close();
        QCoreApplication::processEvents();
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Drops the loadLayout lambda and the driver address, both of which point into this
        // fixture.
        printing::engineServices() = printing::EngineServices();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        setBaseEditions(nullptr);
        FermeBase(layouts);
        resetCompanyParameters();
        resetCompanyServices();
        SchemaCompanyTest::TearDown();
    }

    void document(const QString& table, const QString& code, const QString& client, const QDate& date, double ht,
                  const QString& etat = QString())
    {
        // The date is stored as midnight of that day. An empty state is left out of the row
        // instead of being written as an empty text, which also suits invoices, created here
        // without one.
        QVariantMap values{{"Code", code}, {"CodeClient", client}, {"Date", QDateTime(date, QTime(0, 0))},
                           {"TotalHTNet", ht}};
        if (!etat.isEmpty())
            values.insert("Etat", etat);
        add(table, values);
    }

    // Plays the part of the layout's script: message 1 to begin, message 2 with "CODECOURANT" for
    // one customer code after another, message 4 to end. The run is filed only once the dialogue
    // is over.
    void print(const printing::DescriptionEdition& e, const QString& type, int number)
    {
        PrintRun run{type, number, e.Sortie, e.Titre, {}};
        printing::PrintCallback* form = e.Feuille;
        form->FROMZUVIMPR(1, {});
        // The limit ends the loop should the window never answer "_VIDE". Five customers need six
        // questions at most, so 20 does not cut a correct run.
        for (int i = 0; i < 20; ++i) {
            run.codes << form->FROMZUVIMPR(2, {"CODECOURANT"}).toString();
            if (run.codes.last() == QLatin1String("_VIDE"))
                break;
        }
        form->FROMZUVIMPR(4, {});
        runs << run;
    }

    // Gives null when the window refuses to open, which the refusal test relies on. Activating the
    // window lets later setFocus calls and key presses reach its fields.
    frmMailingClient* open()
    {
        window = frmMailingClient::Ouvre(nullptr);
        if (window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        return window;
    }
    // Types into a field and leaves it with Tab, as the user does.
    void type(ctl::StdSais* field, const QString& text)
    {
        field->setFocus();
        QCoreApplication::processEvents();
        // Selecting the old content makes the new text replace it. For an empty text there is no
        // key to send, so Backspace has to erase the selection.
        field->selectAll();
        if (text.isEmpty() && !field->text().isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else if (!text.isEmpty())
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Box 0 goes with the estimates and the SaisDev fields, box 1 with the invoices and the
    // SaisFac fields.
    void tick(int i) { QTest::mouseClick(window->Coche[size_t(i)], Qt::LeftButton, {}, QPoint(5, 5)); }
    // F2 starts the printing, so on return either runs or texts has grown.
    void validate()
    {
        QTest::keyClick(window, Qt::Key_F2);
        QCoreApplication::processEvents();
    }
    // The selection list of the customer field, these codes marked.
    lists::frmZUVListe* mark(const QStringList& marks)
    {
        window->Saisie[0]->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(window->Saisie[0], Qt::Key_F4);
        QCoreApplication::processEvents();
        lists::frmZUVListe* list = nullptr;
        // Only a visible list of type CLIENT counts, since a list can be kept hidden for later
        // use. When none is found the caller gets null and must check it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && l->GetType() == "CLIENT")
                list = l;
        if (!list)
            return nullptr;
        // Walks the list from its first row, one row at a time, until Positionne answers -1 for
        // "no further row". The rows whose code is in marks are marked on the way.
        list->Positionne(0, lists::PositFirst);
        do {
            if (marks.contains(list->GetID().toString()))
                list->Sélectionne(false);
        } while (list->Positionne(1, lists::PositRelative) != -1);
        return list;
    }
    // Needed after the list window has been in front: without it the focus set by type() might not
    // take effect in the mailing window.
    void backToWindow()
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<dao::Database> layouts;
    NoOutput output;
    QPointer<frmMailingClient> window;
    QList<PrintRun> runs;
    QStringList texts;
    QStringList titles;
};

TEST_F(MailingWindowTest, OpensOnTheDefaultLayoutForAllCustomers)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), "Mailing");
    // 3 is the number under which SetUp stored the layout, and the label beside it shows that
    // layout's name.
    EXPECT_EQ(window->Saisie[2]->Text(), "3");
    EXPECT_EQ(window->Label[2]->text(), "Lettre de voeux");
    EXPECT_FALSE(window->Saisie[3]->isVisible());
    EXPECT_EQ(window->TxtTous->text(), "Tous");
    EXPECT_EQ(window->SaisDev[0]->Text(), "T");
    for (ctl::StdSais* f : window->SaisDev)
        EXPECT_FALSE(f->isEnabled());
    // Ticking the estimates box frees the estimate fields only; the invoice fields stay disabled
    // until their own box is ticked.
    tick(0);
    for (ctl::StdSais* f : window->SaisDev)
        EXPECT_TRUE(f->isEnabled());
    EXPECT_FALSE(window->SaisFac[0]->isEnabled());
    validate();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].type, "MAILCLI");
    EXPECT_EQ(runs[0].numero, 3);
    EXPECT_EQ(runs[0].titre, "Mailing clients");
    // Ticked with no criterion: every customer with an estimate.
    EXPECT_EQ(runs[0].codes, QStringList({"C1", "C2", "_VIDE"}));
    EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('|'));
}

TEST_F(MailingWindowTest, AMatchingInvoiceIsEnoughWhenBothBoxesAreTicked)
{
    ASSERT_TRUE(open());
    tick(0);
    tick(1);
    // The start date has index 1 among the estimate fields, where index 0 is the state, but index
    // 0 among the invoice fields, which have no state. From 2002 on, D1 and D2 of March 2001 drop
    // out and only F1 of June 2002 is left.
    type(window->SaisDev[1], "01/01/2002");
    type(window->SaisFac[0], "01/01/2002");
    type(window->Saisie[1], "75,92,13");
    validate();
    // C3's invoice of 2002 counts, but C3 has no postcode.
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(texts, QStringList({"Aucun client ne correspond aux critères spécifiés."}));

    // With the postcode filter gone, C3 is selected through its invoice alone: the two boxes add
    // their customers together, they do not both have to match.
    type(window->Saisie[1], "");
    validate();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].codes, QStringList({"C3", "_VIDE"}));
}

TEST_F(MailingWindowTest, TheMinimumAmountKeepsItsDecimals)
{
    ASSERT_TRUE(open());
    tick(0);
    // Field 3 is the minimum, after state, start and end. The bound is inclusive and keeps its
    // cents: C1 at 100.49 is out, C2 at exactly 100.50 is in.
    type(window->SaisDev[3], "100,50");
    validate();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].codes, QStringList({"C2", "_VIDE"}));
}

TEST_F(MailingWindowTest, ASingleCustomerOutsideTheCriteriaPrintsNothing)
{
    ASSERT_TRUE(open());
    type(window->Saisie[0], "C4");
    EXPECT_EQ(window->Label[0]->text(), "Client 4");
    type(window->Saisie[1], "75");
    validate();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(texts, QStringList({"Aucun client ne correspond aux critères spécifiés."}));
    EXPECT_EQ(titles, QStringList({"Mailing"}));

    // The refusal leaves the window open with its entries, so changing only the postcode is
    // enough: C4 has 13000, which begins with 13.
    type(window->Saisie[1], "13");
    validate();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].codes, QStringList({"C4", "_VIDE"}));
}

TEST_F(MailingWindowTest, AMarkedSelectionAndBackToAll)
{
    ASSERT_TRUE(open());
    QPointer<lists::frmZUVListe> list = mark({"C1", "C2", "C3", "C4", "C5"});
    ASSERT_TRUE(list);
    // The marked list is handed over by a direct call, not by a key press in the list.
    window->FromZUVListe(list, "CLIENT", 1);
    backToWindow();
    // The label names the first three codes and then dots, while the code field stays empty: a
    // selection of several customers is not a typed code.
    EXPECT_EQ(window->Label[0]->text(), "C1, C2, C3 ...");
    EXPECT_TRUE(window->Saisie[0]->Text().isEmpty());
    type(window->Saisie[1], "92");
    validate();
    ASSERT_EQ(runs.size(), 1);
    // The postcode filter also applies to a marked selection: of the five, only C2 (92100) and C5
    // (92200) begin with 92.
    EXPECT_EQ(runs[0].codes, QStringList({"C2", "C5", "_VIDE"}));

    // F4 shows the kept list again; closing it goes back to all customers.
    window->Saisie[0]->setFocus();
    QTest::keyClick(window->Saisie[0], Qt::Key_F4);
    EXPECT_TRUE(list->isVisible());
    QTest::keyClick(list->page(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    backToWindow();
    EXPECT_TRUE(window->Label[0]->text().isEmpty());
    type(window->Saisie[1], "");
    validate();
    ASSERT_EQ(runs.size(), 2) << qPrintable(texts.join('|'));
    // Five customers and the closing "_VIDE". C3 is among them, as a blank postcode does no harm
    // once the filter is empty.
    EXPECT_EQ(runs[1].codes.size(), 6);
}

TEST_F(MailingWindowTest, OpeningRefusedWithoutLayoutOrCustomers)
{
    base->Execute(QStringLiteral("DELETE * FROM Client"));
    EXPECT_FALSE(open());
    EXPECT_EQ(texts, QStringList({"Edition impossible : la liste des clients est vide."}));
    texts.clear();
    // Client is still empty at this point, yet the only message is the one about layouts: that
    // check comes before the check for customers.
    layouts->Execute(QStringLiteral("DELETE * FROM Param WHERE TypParam = 'MAILCLI'"));
    EXPECT_FALSE(open());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été"))) << qPrintable(texts[0]);
}

TEST_F(MailingWindowTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmMailingClient"), [] {
        return new frmMailingClient;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// The delivered layout, the window opening on it: one letter a page for each
// customer selected, addressed to that customer, and no page after the last.
TEST_F(MailingWindowTest, TheDeliveredLayoutPrintsALetterAPageForEachCustomer)
{
    // A directory of its own keeps the delivered layout's files apart from the PrmEdt.mdb that
    // SetUp wrote in dir.
    QDir sub(dir.path());
    sub.mkpath(QStringLiteral("standard"));
    sub.cd(QStringLiteral("standard"));
    // Has to exist before open(), because the window picks its default layout on opening: number 1
    // from here, not number 3 of the fixture.
    StandardLayoutPrinting printing(sub, QStringLiteral("MAILCLI"));
    ASSERT_TRUE(open()) << qPrintable(texts.join('|'));
    EXPECT_EQ(window->Saisie[frmMailingClient::kParametrage]->Text(), "1");
    tick(0);
    type(window->Saisie[frmMailingClient::kSortie], "I");
    validate();
    const QString text = printing.printed();
    // The box is ticked with no criterion, so C1 and C2, the customers with estimates, get pages 1
    // and 2. A "Page 3" would mean that "_VIDE" had printed a page too.
    for (const char* e : {"Client 1", "75008", "Client 2", "92100", "Madame, Monsieur,", "Page 1", "Page 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e << "\n" << qPrintable(text);
    for (const char* e : {"Client 3", "Client 4", "Page 3"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(e))) << e << "\n" << qPrintable(text);
    EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('|'));
}

} // namespace
