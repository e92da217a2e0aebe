/*
 * Drives the journal window as a user does, with keys, lists and buttons, and checks what it then
 * hands to printing. The fixture builds a company with invoices, estimates and layouts, opens the
 * window for one journal, and replaces the loading of a layout by a function that calls the window
 * back. Each such call adds a PrintRun holding the selection text and the amounts, which the tests
 * compare with the documents expected. Messages are recorded instead of shown. The last test
 * prints through the delivered layouts and reads the printed text.
 */
#include "parties/journalwindow/frmJournal.h"

#include "company/lifecycle/BasesSociete.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/EditionCaller.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"

#include "support/SchemaCompany.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

using journals::Journal;

namespace {

// What the print engine asked and was answered, in the order it asks.
struct PrintRun {
    QString type;
    int numero = 0;
    QChar destination;
    QString titre;
    QString selection;
    QVariant avecRG;
    // One amount for each document selected, in the order of the selection.
    QList<double> montants;
};

// Pages go nowhere: the fixture's layouts have no blocks.
class NoOutput : public printing::OutputDriver {
public:
    bool startDocument(printing::PrintEngine&) override { return true; }
    bool startPage(printing::PrintEngine&) override { return true; }
    void drawBlock(printing::PrintEngine&, int, QPoint, const QStringList&) override {}
    bool endPage(printing::PrintEngine&) override { return true; }
    void endDocument(printing::PrintEngine&) override {}
};

// Invoices, estimates, supplier invoices and their parties, the three
// journal layouts, and a print engine that asks what the journal layouts
// ask: the selection, then the amounts of each document selected.
class JournalWindowTest : public SchemaCompanyTest {
protected:
    JournalWindowTest()
        : SchemaCompanyTest({"DefSte", "SysPositFiches", "Facture", "Client", "Fournisseur", "FactureFour", "Devis"})
    {
    }

    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        add("DefSte", {{"RS", "Bâtiments Moreau"}});
        // The company row must be in DefSte before this call for the parameters to be loaded from
        // it.
        ChargeParametresSociete();
        // The layouts have a database file of their own, which must be written before it can be
        // opened on the next line.
        schema::writeDatabase(schema::layoutDatabase(), dir.filePath(QStringLiteral("PrmEdt.mdb")));
        layouts = OuvreBase({dir.filePath(QStringLiteral("PrmEdt.mdb"))});
        for (const char* type : {"JOURNVEN", "JOURNACH", "JOURNDEV"}) {
            printing::Layout l;
            l.type = QString::fromLatin1(type);
            // Number 2 rather than 1, so that a window showing 2 has found the layout stored here
            // and not just started from one.
            l.number = 2;
            l.name = QStringLiteral("Journal standard");
            ASSERT_EQ(printing::EnregistreParamEdition(layouts.get(), l, QRect(0, 0, 750, 1060)), 2);
        }
        setBaseEditions(layouts);
        // Five customers are enough to mark more than the three codes that a summary label shows.
        for (int i = 1; i <= 5; ++i)
            add("Client", {{"Code", QStringLiteral("C%1").arg(i)}, {"Nom", QStringLiteral("Client %1").arg(i)}});
        add("Fournisseur", {{"Code", "FOU1"}, {"Nom", "Négoce Durand"}});
        // F0001 is the only one that is not a credit note, and F0004 is dated after 1999, so both
        // the type and the period have something to leave out.
        invoice("F0001", QDate(1985, 2, 1), "C1", false, 1000);
        invoice("F0002", QDate(1990, 3, 1), "C2", true, 200);
        invoice("F0003", QDate(1995, 4, 1), "C1", true, 300);
        invoice("F0004", QDate(2005, 5, 1), "C3", true, 400);
        add("FactureFour", {{"Code", "FF1"}, {"Date", stamp(QDate(1990, 1, 1))}, {"CodeFou", "FOU1"}, {"Avoir", true},
                            {"TotalHT", 100}, {"TotalTVA", 20}, {"TotalTTC", 120}, {"TotalNet", 120}});
        // These two dates are the first and last estimates, from which the window proposes its
        // period. Neither estimate is in state 0.
        add("Devis", {{"Code", "D1"}, {"Date", stamp(QDate(1998, 1, 10))}, {"CodeClient", "C1"}, {"Etat", "3"}});
        add("Devis", {{"Code", "D2"}, {"Date", stamp(QDate(1999, 6, 30))}, {"CodeClient", "C2"}, {"Etat", "1"}});
        // Answers 1 to every message at once, so no dialog waits for a click, and keeps text and
        // title for the tests.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return 1;
        });
        // Loading the layout stands for its script: it asks the window
        // what the journal layouts ask.
        printing::EngineServices& services = printing::engineServices();
        // The calls are made first, while the edition is current. The layout returned after them
        // is the least that can be laid out: one block 20 high with one text item.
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
        // Screen and printer share one driver that draws nothing. The services keep its address,
        // so they must be reset before the fixture goes.
        for (char letter : {printing::kOutputScreen, printing::kOutputPrinter})
            services.drivers.insert(QLatin1Char(letter), &output);
    }

    void TearDown() override
    {
        // Closing a window can delete it or another one in the list. The guarded pointers then
        // turn null, which the loops below test or pass harmlessly to delete.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmJournal*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (w)
                w->close();
        // Lets the events posted by closing run before what is left of the windows is deleted.
        QCoreApplication::processEvents();
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // The services hold a function that captures this fixture and the address of its driver,
        // so they are replaced while both still exist.
        printing::engineServices() = printing::EngineServices();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        // The shared reference to the layout database is given up before that database is closed.
        setBaseEditions(nullptr);
        FermeBase(layouts);
        resetCompanyParameters();
        resetCompanyServices();
        SchemaCompanyTest::TearDown();
    }

    static QDateTime stamp(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

    // VAT is 20 % of the net: a net of 1000 gives 200 of VAT and 1200 gross. The name is made from
    // the customer code, such as "Nom C1".
    void invoice(const QString& code, const QDate& date, const QString& client, bool avoir, double net)
    {
        add("Facture", {{"Code", code}, {"Date", stamp(date)}, {"CodeClient", client}, {"Nom", "Nom " + client},
                        {"Avoir", avoir}, {"TotalHTNet", net}, {"TotalTVA", net / 5}, {"TotalTTC", net * 1.2}});
    }

    void print(const printing::DescriptionEdition& e, const QString& type, int number)
    {
        PrintRun run{type, number, e.Sortie, e.Titre, {}, {}, {}};
        // The window is reached through the callback stored in the edition, the same way a layout
        // reaches it.
        printing::PrintCallback* form = e.Feuille;
        form->FROMZUVIMPR(0, {});
        // Request 1 puts the documents on their Code index, so it comes before the amounts, which
        // are asked by code.
        form->FROMZUVIMPR(1, {});
        run.selection = form->FROMZUVIMPR(2, {"INITREQUETE"}).toString();
        run.avecRG = form->FROMZUVIMPR(2, {"AVECRG"});
        const QStringList codes = selected(run.selection);
        // LISTEVIDE is what makes the window say that nothing matches, so it is sent only when the
        // selection finds no document.
        if (codes.isEmpty())
            form->FROMZUVIMPR(2, {"LISTEVIDE"});
        // Code 15 is the net of a sales invoice and code 1 the net of a purchase. Estimates have
        // no amounts and answer zero.
        for (const QString& code : codes)
            run.montants << form->FROMZUVIMPR(3, {type == "JOURNVEN" ? 15 : 1, code}).toDouble();
        form->FROMZUVIMPR(5, {});
        runs << run;
    }

    QStringList selected(const QString& selection)
    {
        QStringList found;
        // The table comes from the journal last opened, so a selection must be tried before
        // another journal is opened.
        auto rs = base->OpenRecordset("SELECT Code FROM " + journals::definition(journal).tableDocuments + " " + selection,
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields(0).Value().toString();
        return found;
    }

    frmJournal* open(Journal j)
    {
        // Set before the window opens, as selected() needs it to find the table. Ouvre gives null
        // when the journal cannot be opened, and the tests for a refusal rely on that.
        journal = j;
        window = frmJournal::Ouvre(j, nullptr);
        if (window) {
            window->activateWindow();
            // Focus moves only within an active window, and the fields are checked when focus
            // leaves them.
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        return window;
    }
    // The numbers depend on the journal. Fields 1 and 2 are the period in all three, but the type
    // is field 8 for sales and 6 for purchases, and field 4 is the state for estimates but the
    // output for purchases.
    ctl::StdSais* field(int i) { return window->Saisie[size_t(i)]; }
    // Types into a field and leaves it with Tab, as the user does.
    void type(int i, const QString& text)
    {
        field(i)->setFocus();
        QCoreApplication::processEvents();
        // With the old text selected, the new text replaces it instead of being added to it.
        field(i)->selectAll();
        // Typing an empty string sends no key, so Backspace removes the selected text. A field
        // that is already empty is just entered and left.
        if (text.isEmpty() && !field(i)->text().isEmpty())
            QTest::keyClick(field(i), Qt::Key_Backspace);
        else if (!text.isEmpty())
            QTest::keyClicks(field(i), text);
        // Leaving the field is what looks up the code and refreshes its label, so the tests can
        // read the result once the events have run.
        QTest::keyClick(field(i), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void validate()
    {
        // F2 is sent to the window itself, so it works whichever field has the focus.
        QTest::keyClick(window, Qt::Key_F2);
        QCoreApplication::processEvents();
    }
    // The list the search key opened, its lines of these codes marked, and
    // its "&Valider" pressed.
    void markInList(int fieldIndex, const QString& typeListe, const QStringList& marks)
    {
        field(fieldIndex)->setFocus();
        QCoreApplication::processEvents();
        // F4 opens the list that belongs to the focused field, hence the focus set first.
        QTest::keyClick(field(fieldIndex), Qt::Key_F4);
        QCoreApplication::processEvents();
        lists::frmZUVListe* list = nullptr;
        // The list is a separate top-level window. It is found by its type and by being visible,
        // so one that is closed but not yet deleted is passed over.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && l->GetType() == typeListe)
                list = l;
        // Any recorded message is printed with the failure, as it may tell why the list did not
        // open. The assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(list) << qPrintable(typeListe) << qPrintable(texts.join('|'));
        // Line by line: once a line is marked, moving next goes from mark to mark.
        list->Positionne(0, lists::PositFirst);
        // Positionne answers -1 when there is no next line, which ends the loop after the last
        // line has been looked at.
        do {
            if (marks.contains(list->GetID().toString()))
                list->Sélectionne(false);
        } while (list->Positionne(1, lists::PositRelative) != -1);
        // Hands the marked lines to the window directly, in place of a click on the list's button.
        window->FromZUVListe(list, typeListe, 1);
        // The list had taken the activation, and the keys that follow need the window to have it
        // again.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<dao::Database> layouts;
    NoOutput output;
    Journal journal = Journal::Ventes;
    // Turns null when the window deletes itself on closing, so tests can ask whether it still
    // exists.
    QPointer<frmJournal> window;
    QList<PrintRun> runs;
    QStringList texts;
    QStringList titles;
};

TEST_F(JournalWindowTest, SalesCreditNotesOverAPeriodSortedByDate)
{
    ASSERT_TRUE(open(Journal::Ventes));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Journal des ventes"));
    EXPECT_EQ(field(5)->Text(), QStringLiteral("2"));
    EXPECT_EQ(window->Label[5]->text(), QStringLiteral("Journal standard"));
    // The first field has the focus; the blank customer field shows "Tous".
    EXPECT_TRUE(window->Txtftous->isVisible());
    EXPECT_EQ(window->TxtTous->text(), QStringLiteral("Tous"));
    EXPECT_EQ(window->Txtftous->text(), QStringLiteral("Tous"));

    type(1, "01/01/80");
    type(2, "31/12/99");
    type(8, "A");
    type(7, "D");
    validate();
    ASSERT_EQ(runs.size(), 1);
    const PrintRun& run = runs[0];
    EXPECT_EQ(run.type, QStringLiteral("JOURNVEN"));
    EXPECT_EQ(run.numero, 2);
    EXPECT_EQ(run.titre, QStringLiteral("Journal des ventes"));
    // Nothing was typed for the retention: "O" is what the window answers by default.
    EXPECT_EQ(run.avecRG.toString(), QStringLiteral("O"));
    EXPECT_EQ(run.selection,
              QStringLiteral("WHERE (Date BETWEEN #01/01/1980# AND #12/31/1999#) AND (Avoir = -1) ORDER BY Date"));
    // F0001 falls out as an ordinary invoice and F0004 because 2005 is past the period.
    EXPECT_EQ(selected(run.selection), QStringList({"F0002", "F0003"}));
    // Credit notes answer their net negative in the company's currency.
    EXPECT_EQ(run.montants, QList<double>({-200, -300}));
    EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('|'));
}

TEST_F(JournalWindowTest, ReversedPeriodIsExchangedBeforePrinting)
{
    ASSERT_TRUE(open(Journal::Ventes));
    type(1, "31/12/99");
    type(2, "01/01/90");
    validate();
    ASSERT_EQ(runs.size(), 1);
    // Only the first eight characters, dd/mm/yy, are compared, as the field's text may hold more.
    // The exchange shows in the field as well as in the selection.
    EXPECT_EQ(field(1)->Text().left(8), QStringLiteral("01/01/90"));
    EXPECT_TRUE(runs[0].selection.contains("(Date BETWEEN #01/01/1990# AND #12/31/1999#)")) << qPrintable(runs[0].selection);
}

TEST_F(JournalWindowTest, MarkedInvoicesAndCustomers)
{
    ASSERT_TRUE(open(Journal::Ventes));
    markInList(0, "FACCLI", {"F0001", "F0002"});
    EXPECT_EQ(window->Label[0]->text(), QStringLiteral("F0001, F0002"));
    EXPECT_TRUE(field(0)->Text().isEmpty());
    // Entering the blank field and leaving it must keep the marks: the summary then reads
    // "Sélection" and not "Tous".
    type(0, "");
    EXPECT_EQ(window->TxtTous->text(), QStringLiteral("Sélection"));

    markInList(3, "CLIENT", {"C1", "C2", "C3", "C4", "C5"});
    EXPECT_EQ(window->Label[3]->text(), QStringLiteral("C1, C2, C3 ..."));
    type(3, "");
    EXPECT_EQ(window->Txtftous->text(), QStringLiteral("Sélection"));
    validate();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].selection.startsWith("WHERE (Code IN ('F0001', 'F0002')) AND ")) << qPrintable(runs[0].selection);
    EXPECT_TRUE(runs[0].selection.contains("(CodeClient IN ('C1', 'C2', 'C3', 'C4', 'C5'))"));
    // Both conditions apply together. F0003 also belongs to C1 but is not among the marked
    // invoices, and the customers C3 to C5 add nothing.
    EXPECT_EQ(selected(runs[0].selection), QStringList({"F0001", "F0002"}));
    EXPECT_EQ(runs[0].montants, QList<double>({1000, -200}));

    // Delete in the blank invoice field forgets the marked invoices.
    field(0)->setFocus();
    QCoreApplication::processEvents();
    // The field has no text to delete, so here the key acts on the marks, and leaving the field
    // brings the summary back to "Tous".
    QTest::keyClick(field(0), Qt::Key_Delete);
    QTest::keyClick(field(0), Qt::Key_Tab);
    EXPECT_TRUE(window->Label[0]->text().isEmpty());
    EXPECT_EQ(window->TxtTous->text(), QStringLiteral("Tous"));
}

TEST_F(JournalWindowTest, TypedCodesAreSoughtAndNamed)
{
    ASSERT_TRUE(open(Journal::Ventes));
    type(0, "F0001");
    // A known invoice code is described by its date and customer name, a customer code by the name
    // alone.
    EXPECT_EQ(window->Label[0]->text(), QStringLiteral("01/02/85 - Nom C1"));
    type(3, "C4");
    EXPECT_EQ(window->Label[3]->text(), QStringLiteral("Client 4"));
    type(3, "ZZ");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Ce client n'existe pas."))) << qPrintable(texts[0]);
    EXPECT_EQ(titles[0], QStringLiteral("Client"));
    // A refused code is not kept: the field goes back to C4, the last one that was found.
    EXPECT_EQ(field(3)->Text(), QStringLiteral("C4"));
    // Emptied, the field gives way to its summary label.
    type(3, "");
    EXPECT_TRUE(window->Label[3]->text().isEmpty());
    EXPECT_EQ(window->Txtftous->text(), QStringLiteral("Tous"));
    EXPECT_TRUE(window->Txtftous->isVisible());
}

TEST_F(JournalWindowTest, LeavingForQuitShowsNoError)
{
    ASSERT_TRUE(open(Journal::Ventes));
    field(0)->setFocus();
    QCoreApplication::processEvents();
    // ZZZ is no invoice, so leaving this field in the usual way would bring up a message. Going to
    // the quit button must not.
    QTest::keyClicks(field(0), "ZZZ");
    QTest::mouseClick(window->Bouton[0], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('|'));
    // The window may be deleted on closing or just hidden, and either is accepted.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(JournalWindowTest, PurchaseCreditNoteAnswersNegativeAmounts)
{
    ASSERT_TRUE(open(Journal::Achats));
    EXPECT_EQ(field(6)->Text(), QStringLiteral("F"));
    type(0, "FOU1");
    EXPECT_EQ(window->Label[0]->text(), QStringLiteral("Négoce Durand"));
    // The journal opens on F, which leaves credit notes out. FF1 is one, so T is needed for it to
    // be selected.
    type(6, "T");
    validate();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].selection.startsWith("WHERE CodeFou LIKE 'FOU1' AND (Date BETWEEN #01/01/1980# AND "))
        << qPrintable(runs[0].selection);
    EXPECT_EQ(runs[0].montants, QList<double>({-100}));
}

TEST_F(JournalWindowTest, EstimatesByStateAndEmptySelection)
{
    ASSERT_TRUE(open(Journal::Devis));
    // The proposed period runs from the oldest estimate to the latest, D1 and D2.
    EXPECT_EQ(field(1)->Text().left(8), QStringLiteral("10/01/98"));
    EXPECT_EQ(field(2)->Text().left(8), QStringLiteral("30/06/99"));
    // State 0 is proposed, but D1 is in state 3 and D2 in state 1, so the first print finds
    // nothing.
    EXPECT_EQ(field(4)->Text(), QStringLiteral("0"));
    EXPECT_EQ(window->TxtTous->text(), QStringLiteral("Tous"));
    validate();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].selection.contains("(Etat = 0)")) << qPrintable(runs[0].selection);
    EXPECT_EQ(texts, QStringList({"Aucun devis ne correspond\naux critères spécifiés."}));
    EXPECT_EQ(titles, QStringList({"Journal des devis"}));

    // The window stays open after an empty print, so the state can be changed and the print asked
    // again.
    type(4, "T");
    validate();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_FALSE(runs[1].selection.contains("Etat")) << qPrintable(runs[1].selection);
    EXPECT_EQ(selected(runs[1].selection), QStringList({"D1", "D2"}));
}

// The last estimate is of 2031: the period proposed shows "31" and still
// ends in 2031, so that estimate is printed.
TEST_F(JournalWindowTest, AProposedPeriodEndingPast2029KeepsItsCentury)
{
    // Added before the window opens, since the period is proposed at opening.
    add("Devis", {{"Code", "D3"}, {"Date", stamp(QDate(2031, 3, 15))}, {"CodeClient", "C1"}, {"Etat", "1"}});
    ASSERT_TRUE(open(Journal::Devis));
    EXPECT_EQ(field(2)->Text().left(8), QStringLiteral("15/03/31"));
    type(4, "T");
    validate();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].selection.contains("#03/15/2031#")) << qPrintable(runs[0].selection);
    // D3 is dated on the very last day of the period, so this also shows that the end date is
    // included.
    EXPECT_EQ(selected(runs[0].selection), QStringList({"D1", "D2", "D3"}));
}

TEST_F(JournalWindowTest, OpeningRefusedWithoutLayoutOrEstimates)
{
    // Without estimates there are no dates to propose, and the window is refused although its
    // layout exists.
    base->Execute(QStringLiteral("DELETE * FROM Devis"));
    EXPECT_FALSE(open(Journal::Devis));
    EXPECT_EQ(texts, QStringList({"Aucun devis n'a été défini.\nLe journal des devis est vide."}));

    texts.clear();
    // Here the invoices are still there and only the layout is gone, so the refusal has the other
    // cause.
    layouts->Execute(QStringLiteral("DELETE * FROM Param WHERE TypParam = 'JOURNVEN'"));
    EXPECT_FALSE(open(Journal::Ventes));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été"))) << qPrintable(texts[0]);
    // Only the texts were cleared above, so the title of the first refusal is still in the list
    // and the last one is read.
    EXPECT_EQ(titles.last(), QStringLiteral("Journal des ventes"));
}

// The delivered layouts, the window opening on them: the rows the criteria
// select, credit notes counted negative, then the count and the totals.
TEST_F(JournalWindowTest, TheDeliveredLayoutsPrintTheSelectedDocumentsAndTheirTotals)
{
    // D3 is in state 0, the one proposed, so it prints without touching the criteria while D1 and
    // D2 stay out. Its date lies between theirs and leaves the proposed period as it was.
    add("Devis", {{"Code", "D3"}, {"Date", stamp(QDate(1998, 2, 1))}, {"CodeClient", "C2"}, {"Nom", "Nom C2"},
                  {"Etat", "0"}, {"TotalHTNet", 500}, {"TotalTVA", 100}, {"TotalTTC", 600}});
    // An ordinary invoice beside the credit note FF1 makes the totals a difference: 1000 - 100 =
    // 900 net, 200 - 20 = 180 VAT and 1200 - 120 = 1080 gross.
    add("FactureFour", {{"Code", "FF2"}, {"Date", stamp(QDate(1991, 1, 1))}, {"CodeFou", "FOU1"}, {"Nom", "Négoce Durand"},
                        {"Avoir", false}, {"TotalHT", 1000}, {"TotalTVA", 200}, {"TotalTTC", 1200}, {"TotalNet", 1200}});
    // sortie is the number of the output field, which is not the same in each journal. For sales
    // to C1 the totals are 1000 - 300 = 700 net, 140 VAT and 840 gross over 2 documents.
    const struct {
        Journal journal;
        const char* type;
        int sortie;
        QStringList expected;
        QStringList absent;
    } cases[] = {
        {Journal::Ventes, "JOURNVEN", 6,
         {"Journal des ventes", "Référence", "F0001", "F0003", "01/02/1985", "Nom C1", "1 000,00", "-300,00", "-360,00",
          "Total", "2", "700,00", "140,00", "840,00"},
         {"F0002", "F0004"}},
        {Journal::Achats, "JOURNACH", 4,
         {"Journal des achats", "FF1", "FF2", "-100,00", "1 200,00", "900,00", "180,00", "1 080,00"},
         {}},
        {Journal::Devis, "JOURNDEV", 6, {"Journal des devis", "D3", "Nom C2", "500,00", "600,00"}, {"D1", "D2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        QDir sub(dir.path());
        // Each journal prints in a folder of its own, so the turns of the loop do not share files.
        sub.mkpath(QString::fromLatin1(c.type));
        sub.cd(QString::fromLatin1(c.type));
        // Created before the window opens and destroyed at the end of the turn, after the window
        // has been deleted.
        StandardLayoutPrinting printing(sub, QString::fromLatin1(c.type));
        ASSERT_TRUE(open(c.journal)) << qPrintable(texts.join('|'));
        // The layout's label is asked from roles() because its number changes with the journal. A
        // name there shows that a delivered layout was found.
        EXPECT_FALSE(window->Label[size_t(window->roles().parametrage)]->text().isEmpty());
        // Limits sales to C1, which leaves F0001 and F0003. F0002 and F0004 belong to other
        // customers and must not print.
        if (c.journal == Journal::Ventes)
            type(3, "C1");
        if (c.journal == Journal::Achats)
            type(6, "T");
        type(c.sortie, "I");
        validate();
        const QString text = printing.printed();
        for (const QString& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << qPrintable(e) << "\n" << qPrintable(text);
        for (const QString& e : c.absent)
            EXPECT_FALSE(text.contains(e)) << qPrintable(e) << "\n" << qPrintable(text);
        EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('|'));
        window->close();
        QCoreApplication::processEvents();
        // Closing may already have deleted the window, and the guarded pointer is then null, which
        // delete accepts. The next turn starts with no window left over.
        delete window.data();
    }
}

} // namespace
