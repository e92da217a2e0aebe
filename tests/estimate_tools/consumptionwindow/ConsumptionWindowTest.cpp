/*
 * Drives the forecast window as a user would, with typed fields, clicks and function keys, and
 * checks the printed text, the messages and the work table behind them. The fixture stores two
 * estimates, and its helpers open the window, fill a field, tick a box and print, so a test must
 * open the window before it uses the others. Two tests go below the window and question the object
 * that answers the print engine, once through a silent edition and once by hand over two
 * connections. Rows pass through a table named after the workstation, TempPrev01 here.
 */
#include "estimate_tools/consumptionwindow/frmDevisConso.h"

#include "estimate_tools/consumption/ForecastFixture.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormTable.h"
#include "core/taskfile/TaskContext.h"
#include "estimate_tools/consumption/ForecastPrint.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "platform/dao/Engine.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "parties/letterwindow/frmLettreType.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

// GoogleTest looks PrintTo up through the argument's type, so this overload sits in the global
// namespace with QString and not in the anonymous one below. Without it a failed comparison would
// show the string as a container of characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// D1 holds a supply in a work of a section, labour and a subcontracted
// work; D2 one cement line.
class ConsumptionWindowTest : public ForecastTest {
protected:
    ConsumptionWindowTest() : ForecastTest({"LettreType"}) {}

    void SetUp() override
    {
        // The parent's SetUp runs first because the lines after it work on base and dir, which
        // belong to the parent.
        ForecastTest::SetUp();
        lists::CreeTablesVues(base.get());
        printing = std::make_unique<StandardLayoutPrinting>(QDir(dir.path()), QStringLiteral("DEVCONSO"));
        // MO stands before the section and so belongs to no work. The factors above a line
        // multiply its quantity: BRIQUE comes to 3 × 2 × 5 = 30 and CIMENT, under the work
        // "Charpente", to 3 × 1 × 1 = 3.
        estimate(QStringLiteral("D1"),
                 {article("MO", 4, 30, 0, QLatin1Char('M'), 1.5), section(3, "Gros oeuvre"), work(2, "Mur"),
                  article("BRIQUE", 5, 2, 1), supplied(work(1, "Charpente"), "SOUSTR"), article("CIMENT", 1, 10, 1)});
        estimate(QStringLiteral("D2"), {supplied(article("CIMENT", 7, 10), "LAFARGE")});
    }
    void TearDown() override
    {
        // Closing a window may destroy it or another one in the list. A QPointer turns null when
        // that happens, so the second loop skips dead windows and the final delete of a null
        // pointer does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmDevisConso*>(w) || qobject_cast<frmLettreType*>(w)
                || qobject_cast<lists::frmZUVListe*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (w)
                w->close();
        QCoreApplication::processEvents();
        // Windows that survived being closed are deleted here, before the form table, the services
        // and the printing set-up they may still use are taken down.
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        forms::resetFormTable();
        resetCompanyServices();
        printing.reset();
        ForecastTest::TearDown();
    }

    frmDevisConso* open()
    {
        // Previsions returns null when the window may not open, and the refusal tests rely on
        // getting that null back. The activation below is therefore done only for a real window;
        // simulated keys and focus changes need an active one.
        window = frmDevisConso::Previsions(nullptr);
        if (window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        return window;
    }
    void type(ctl::StdSais* field, const QString& text)
    {
        // While TxtTous is visible, the Code field is reached by clicking that label first, as a
        // user would. The other fields take the focus directly.
        if (field == window->Code && window->TxtTous->isVisible())
            QTest::mouseClick(window->TxtTous, Qt::LeftButton);
        field->setFocus();
        QCoreApplication::processEvents();
        // Selecting everything makes the typed text replace the old value instead of being added
        // to it. The Tab that follows leaves the field, which is what makes the window check the
        // new value.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void click(ctl::StdCoche* box)
    {
        // The click lands 6 pixels from the left edge at mid-height, because the default position
        // would be the centre of the widget, which can lie beyond the box and its caption.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCoreApplication::processEvents();
    }
    // F2 to the careful printer; the pages' text.
    QString print()
    {
        // The output is set by its letter just before F2, so each call prints to the printer
        // whatever the field held before.
        window->Sortie->SetText(QStringLiteral("I"));
        QTest::keyClick(window, Qt::Key_F2);
        QCoreApplication::processEvents();
        return printing->printed();
    }
    bool tableExists(const QString& name)
    {
        // The collection is refreshed before each look, so that a table created or dropped since
        // the last one is seen.
        base->TableDefs().Refresh();
        return base->TableDefs().Contains(name);
    }

    std::unique_ptr<StandardLayoutPrinting> printing;
    // Becomes null by itself once the window is destroyed, so a test that closes it is not left
    // with a dangling pointer.
    QPointer<frmDevisConso> window;
    // Each test gets a fresh fixture and so an empty recorder, but within one test the messages
    // add up: a second refusal is texts[1], not texts[0].
    MessageRecorder messages;
};

TEST_F(ConsumptionWindowTest, OneEstimatePrintedByWorkWithItsTotals)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Prévisions des devis"));
    EXPECT_EQ(window->Parametrage->Text(), QStringLiteral("1"));
    EXPECT_EQ(window->NomParametrage->text(), QStringLiteral("Prévisions standard"));
    type(window->Code, QStringLiteral("D1"));
    EXPECT_EQ(window->Libelle->text(), QStringLiteral("02/03/26 - Client D1"));
    click(window->Type[1]); // labour too
    type(window->Analyse, QStringLiteral("O"));
    EXPECT_TRUE(window->UnParPage->isVisible());
    EXPECT_EQ(window->TxtUnParPage->text(), QStringLiteral("1 Ouvrage/Page :"));
    // The expected amounts follow from D1: 30 bricks at 2 make 60,00, 3 of cement at 10 make
    // 30,00, and the estimate's total is 90,00.
    const QString text = print();
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join('|'));
    // By work: the labour outside works is left out; the subcontracted work
    // is kept ("Sous-traitance" is "O").
    for (const char* shown : {"Prévisions des devis", "Devis D1", "Mur", "Article BRIQUE", "30,00", "60,00",
                              "Charpente", "Article CIMENT", "3,00", "Total du devis", "90,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    // Labour was ticked above, so its absence comes from the analysis by work and not from the
    // choice of types.
    EXPECT_FALSE(text.contains(QStringLiteral("Article MO"))) << text.toStdString();
    // One subtotal for each of the two works, "Mur" and "Charpente".
    EXPECT_EQ(text.count(QStringLiteral("Sous-total")), 2) << text.toStdString();
    // The work table stays until the window goes.
    EXPECT_TRUE(tableExists(QStringLiteral("TempPrev01")));
    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tableExists(QStringLiteral("TempPrev01")));
}

TEST_F(ConsumptionWindowTest, AllEstimatesBySupplierWithoutSubcontracting)
{
    ASSERT_TRUE(open());
    // No estimate code is typed in this test, which is how the print comes to cover both D1 and
    // D2.
    type(window->SousTraitance, QStringLiteral("N"));
    type(window->Analyse, QStringLiteral("F"));
    EXPECT_EQ(window->TxtUnParPage->text(), QStringLiteral("1 Fourn./Page :"));
    // D2 supplies the 70,00 looked for below: 7 of cement at 10.
    const QString text = print();
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join('|'));
    for (const char* shown : {"Devis D1", "Terres cuites du Midi", "Article BRIQUE", "Devis D2", "Fournisseurs divers",
                              "Article CIMENT", "70,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    // D1's cement lies in the subcontracted work; D2's has its own supplier,
    // unknown to the suppliers' table.
    EXPECT_EQ(text.count(QStringLiteral("Article CIMENT")), 1) << text.toStdString();
}

TEST_F(ConsumptionWindowTest, TheLastCheckedTypeStaysChecked)
{
    ASSERT_TRUE(open());
    EXPECT_TRUE(window->Type[0]->isChecked());
    // Type[0] is the only box ticked at this point, so the click must leave it as it was. Once
    // Type[2] is ticked as well, the same click clears it.
    click(window->Type[0]);
    EXPECT_TRUE(window->Type[0]->isChecked());
    click(window->Type[2]);
    click(window->Type[0]);
    EXPECT_FALSE(window->Type[0]->isChecked());
    click(window->Type[2]);
    EXPECT_TRUE(window->Type[2]->isChecked());
    // The options must reflect the boxes as they ended up, with Type[2] alone ticked, and not the
    // clicks that were turned down.
    const consumption::ForecastOptions o = window->options();
    EXPECT_FALSE(o.fournitures);
    EXPECT_FALSE(o.mainOeuvre);
    EXPECT_TRUE(o.materiel);
    // The group-per-page field shows for every analysis but the global one.
    for (const char* analyse : {"G", "F", "T", "O"}) {
        type(window->Analyse, QString::fromLatin1(analyse));
        EXPECT_EQ(window->UnParPage->isVisible(), analyse[0] != 'G') << analyse;
    }
    // The loop ended on "O", so the caption is still the one for works. "T" is then typed to see
    // it change.
    EXPECT_EQ(window->TxtUnParPage->text(), QStringLiteral("1 Ouvrage/Page :"));
    type(window->Analyse, QStringLiteral("T"));
    EXPECT_EQ(window->TxtUnParPage->text(), QStringLiteral("1 Tranche/Page :"));
}

TEST_F(ConsumptionWindowTest, UnknownCodesAreRefused)
{
    ASSERT_TRUE(open());
    type(window->Code, QStringLiteral("XX"));
    // ASSERT is used for the count because the next line reads texts[0], which must not happen on
    // an empty list.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Ce devis n'existe pas."))) << qPrintable(messages.texts[0]);
    type(window->Parametrage, QStringLiteral("7"));
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[1].startsWith(QStringLiteral("Ce paramétrage n'existe pas !"))) << qPrintable(messages.texts[1]);
    // The refused 7 does not stay in the field: the layout number is back at the 1 it had on
    // opening.
    EXPECT_EQ(window->Parametrage->Text(), QStringLiteral("1"));
}

TEST_F(ConsumptionWindowTest, NoWindowWithoutRightEstimatesOrLayout)
{
    base->Execute(QStringLiteral("CREATE TABLE TempPrev01 (Code TEXT)"));
    ASSERT_TRUE(open());
    EXPECT_FALSE(tableExists(QStringLiteral("TempPrev01"))) << "a table left behind is dropped at opening";
    window->close();
    QCoreApplication::processEvents();

    QList<int> asked;
    // Refuses the right and notes which one was asked for. The list checked below shows that
    // opening asks exactly once, for number 54.
    companyServices().verifieDroitAcces = [&](int travail, const QString&) {
        asked << travail;
        return false;
    };
    EXPECT_FALSE(open());
    EXPECT_EQ(asked, QList<int>{54});
    // The replaced service would go on refusing every opening, hiding the two checks that follow,
    // and it refers to the local list "asked".
    resetCompanyServices();

    printing->layouts->Execute(QStringLiteral("DELETE * FROM Param WHERE TypParam = 'DEVCONSO'"));
    EXPECT_FALSE(open());
    // A count of 1 also tells that neither the normal opening nor the refused right showed a
    // message.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Aucun paramétrage d'édition"))) << qPrintable(messages.texts[0]);

    // The layouts are still missing here, yet the message speaks of the estimates, so their
    // absence is tested before that of the layout.
    base->Execute(QStringLiteral("DELETE * FROM Devis"));
    EXPECT_FALSE(open());
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[1], QStringLiteral("Prévision impossible :\naucun devis n'est défini."));
    EXPECT_EQ(messages.titles[1], QStringLiteral("Prévisions des devis"));
}

TEST_F(ConsumptionWindowTest, TheHeaderLetterIsEditedAndPrinted)
{
    ASSERT_TRUE(open());
    type(window->Code, QStringLiteral("D2"));
    QTest::keyClick(window, Qt::Key_F6);
    QCoreApplication::processEvents();
    frmLettreType* editor = nullptr;
    // The editor is not handed to the test, so it is looked for among the application's visible
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<frmLettreType*>(w); l && l->isVisible())
            editor = l;
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Lettre d'en-tête [Prévision des devis]"));
    editor->Libelle->setFocus();
    QTest::keyClicks(editor->Libelle, QStringLiteral("Commande du chantier Durand"));
    // F2 in the editor confirms the letter and hands its text to the forecast window, where
    // lettre() returns it.
    QTest::keyClick(editor->Libelle, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->lettre(), QStringLiteral("Commande du chantier Durand"));
    // The editor had taken the activation, and print() sends its F2 to the forecast window, so
    // that window is made active again first.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    const QString text = print();
    EXPECT_TRUE(text.contains(QStringLiteral("Commande du chantier Durand"))) << text.toStdString();
}

// The engine's requests as a form receives them: the message, then the
// value asked for or the heading's number.
class RecordingForm : public printing::PrintCallback {
public:
    explicit RecordingForm(consumption::ForecastPrintAnswers& answers) : answers_(answers) {}
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        const QVariant answer = answers_.answer(msg, arg);
        // A request without arguments is noted as its number alone, such as "0". Otherwise the
        // first argument follows, as in "2 CODEDEVIS" or "3 9".
        asked << QString::number(msg) + (arg.isEmpty() ? QString() : QLatin1Char(' ') + arg.value(0).toString());
        return answer;
    }
    QStringList asked;

private:
    // Only a reference is kept, so the answers object must outlive the form; the test declares it
    // first.
    consumption::ForecastPrintAnswers& answers_;
};

TEST_F(ConsumptionWindowTest, ASilentEditionAsksInTheOrderOfTheRows)
{
    // Both lines carry the same article and price, so they merge into one row whose quantity is 2
    // - 2 = 0, leaving nothing to divide the amount by for an average price.
    estimate(QStringLiteral("D3"), {article("BRIQUE", 2, 2), article("BRIQUE", -2, 2)});
    consumption::ForecastOptions o;
    o.analyse = QLatin1Char('F');
    consumption::ForecastPrintAnswers answers(*base, QStringLiteral("TempPrev01"), o,
                                              {QStringLiteral("D2"), QStringLiteral("D3")});
    RecordingForm form(answers);
    printing::DescriptionEdition edition;
    edition.TypeEdition = QStringLiteral("DEVCONSO");
    edition.NumParam = 1;
    edition.Sortie = QLatin1Char(printing::kOutputSilent);
    edition.Titre = QStringLiteral("Prévisions des devis");
    edition.Feuille = &form;
    printing::LanceEdition(edition);
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join('|'));
    // Per estimate: its code, then per row the group key, its heading when
    // the group changes, the row's headings, the move to the next row; the
    // subtotal and total after the last row. D3's cancelling lines print
    // with an average of 0 and the edition goes to its end.
    const QStringList row = {QStringLiteral("3 2"), QStringLiteral("3 3"), QStringLiteral("3 7"),
                             QStringLiteral("3 5"), QStringLiteral("3 8"), QStringLiteral("3 4"),
                             QStringLiteral("2 PASSERAUSUIVANT"), QStringLiteral("2 FINFICHIER")};
    // Each estimate has a single row, so the row's requests appear once for D2 and once for D3.
    // FINFICHIER is asked before the first row and again after each move to the next. The closing
    // CODEDEVIS comes after the last estimate.
    QStringList expected = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2 RUPTUREFORM"),
                            QStringLiteral("2 CODEDEVIS"), QStringLiteral("3 9"), QStringLiteral("2 FINFICHIER"),
                            QStringLiteral("2 SSTRAIT"), QStringLiteral("3 12")};
    expected << row << QStringLiteral("3 10") << QStringLiteral("3 11") << QStringLiteral("2 CODEDEVIS")
             << QStringLiteral("3 9") << QStringLiteral("2 FINFICHIER") << QStringLiteral("2 SSTRAIT")
             << QStringLiteral("3 12") << row << QStringLiteral("3 10") << QStringLiteral("3 11")
             << QStringLiteral("2 CODEDEVIS");
    QStringList asked = form.asked;
    // These requests are taken out wherever they occur, so the comparison does not depend on their
    // place.
    asked.removeAll(QStringLiteral("2 1PAGE"));
    // Everything after the last CODEDEVIS is cut off. If it was never asked, the list empties and
    // the comparison fails instead of looping.
    while (!asked.isEmpty() && asked.last() != QStringLiteral("2 CODEDEVIS"))
        asked.removeLast(); // the engine's closing messages
    EXPECT_EQ(asked, expected);
    // Looked for in the untrimmed list, since "5" arrives among the closing messages that were cut
    // from the copy.
    EXPECT_TRUE(form.asked.contains(QStringLiteral("5")));
    EXPECT_TRUE(answers.dataFound());
}

// Two workstations on one company: each fills and reads its own table,
// their editions interleaved.
TEST_F(ConsumptionWindowTest, TwoWorkstationsPrintFromTheirOwnTables)
{
    // A second connection to the same database plays the other workstation.
    std::shared_ptr<dao::Database> other = dao::OpenDatabase(base->Name());
    TaskFileContext second;
    second.workstationNumber = QStringLiteral("02");
    QString secondTable;
    {
        // The second workstation's context holds only inside this block. The call to
        // forecastTableName() after it is back to the first workstation and gives TempPrev01.
        ScopedTaskContext use(second);
        secondTable = consumption::forecastTableName();
    }
    EXPECT_EQ(secondTable, QStringLiteral("TempPrev02"));
    consumption::ForecastPrintAnswers first(*base, consumption::forecastTableName(), {}, {QStringLiteral("D1")});
    consumption::ForecastPrintAnswers next(*other, secondTable, {}, {QStringLiteral("D2")});
    const auto ask = [](consumption::ForecastPrintAnswers& a, const char* what) {
        return a.answer(printing::kCallValue, {QString::fromLatin1(what)});
    };
    // Both editions are started before either is read, so a table shared by mistake would already
    // hold the wrong rows.
    for (auto* a : {&first, &next})
        a->answer(printing::kCallCopyStart, {});
    EXPECT_EQ(ask(first, "CODEDEVIS"), QStringLiteral("D1"));
    EXPECT_EQ(ask(first, "FINFICHIER"), QStringLiteral("N"));
    EXPECT_EQ(ask(next, "CODEDEVIS"), QStringLiteral("D2"));
    EXPECT_EQ(ask(next, "FINFICHIER"), QStringLiteral("N"));
    QStringList firstCodes, nextCodes;
    bool firstDone = false, nextDone = false;
    // Each turn reads at most one row from each side, which interleaves the two. Five turns are
    // more than the two rows of D1 need, and the limit keeps a missing end mark from looping for
    // ever.
    for (int n = 0; n < 5; ++n) {
        // Once the end has been seen, the flag stops this side from being asked again while the
        // other one goes on.
        if (!firstDone && !(firstDone = ask(first, "FINFICHIER") == QStringLiteral("O"))) {
            firstCodes << ask(first, "CODE").toString();
            ask(first, "PASSERAUSUIVANT");
        }
        if (!nextDone && !(nextDone = ask(next, "FINFICHIER") == QStringLiteral("O"))) {
            nextCodes << ask(next, "CODE").toString();
            ask(next, "PASSERAUSUIVANT");
        }
    }
    // D1's labour is in its table, not among its supplies.
    EXPECT_EQ(firstCodes, QStringList({QStringLiteral("BRIQUE"), QStringLiteral("CIMENT")}));
    EXPECT_EQ(nextCodes, QStringList{QStringLiteral("CIMENT")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TempPrev01")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Qtt) FROM TempPrev02")).toDouble(), 7);
    // The second connection is closed before TearDown starts on the database they share.
    other->Close();
}

TEST_F(ConsumptionWindowTest, TextsFitAtEveryScale)
{
    // The check receives a function that opens the window, not a window already open, so it can
    // have the form opened when it needs it.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDevisConso"), [this] { return open(); });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
