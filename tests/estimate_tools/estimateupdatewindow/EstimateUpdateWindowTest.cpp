/*
 * Drives the update window as a user would, with keys and clicks, then checks the messages, the
 * report and the rows stored in the base. A responder takes the place of the message boxes,
 * keeping their texts and answering them, while a timer reads and closes the report that a run
 * waits on. A test usually opens the window, fills it with type and tick, and calls validate,
 * which starts the run and leaves its traces in the fixture's fields. A completed run destroys the
 * window, so nothing may be read from it afterwards.
 */
#include "estimate_tools/estimateupdatewindow/frmDevisActua.h"

#include "estimate_tools/estimateupdate/UpdateFixture.h"

#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "dialogs/progress/frmProgression.h"
#include "estimate_tools/updatereportwindow/frmDevisResultat.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// The test library finds this overload through the namespace of QString, the global one, so it has
// to stay outside the anonymous namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The report a run shows, as it stood when the test closed it.
struct Report {
    QString title;
    QStringList codes;
    QStringList labels;
    QStringList shown; // columns 2 and 3 of each row, mode 0
};

class EstimateUpdateWindowTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        lists::CreeTablesVues(base.get());
        // Without an answer function every message gets 1, the agreeing reply. The print layout
        // message is answered but not recorded, so tests can count the texts exactly.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            // These companies have no print layouts: the report says so.
            if (r.text().startsWith(QStringLiteral("Aucun paramétrage d'édition")))
                return 1;
            texts << r.text();
            titles << r.title;
            return answer ? answer(r.text()) : 1;
        });
    }
    void TearDown() override
    {
        // The windows are gathered before any is closed, because closing one may destroy it or
        // others. The guarded pointers turn null in that case.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmDevisActua*>(w)
                || qobject_cast<frmDevisResultat*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (w)
                w->close();
        QCoreApplication::processEvents();
        // Deletes those that survived being closed; for the others the pointer is null and delete
        // does nothing. All must be gone before the base class closes the database.
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        UpdateTest::TearDown();
    }

    // Returns null when the window refuses to open. The fixture's pointer is guarded and becomes
    // null once the window is destroyed, which tests use to see that a run has ended it.
    frmDevisActua* open()
    {
        window = frmDevisActua::Actualisation(nullptr);
        if (window) {
            // The tests depend on keyboard focus, which needs the window to be the active one.
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        return window;
    }
    // Types into a field and leaves it with Tab, as the user does.
    void type(ctl::StdSais* field, const QString& text)
    {
        // While the code is blank, the label "Tous" stands in its place, so the click goes to the
        // label before the field can be typed in.
        if (field == window->Code && window->TxtTous->isVisible())
            QTest::mouseClick(window->TxtTous, Qt::LeftButton);
        field->setFocus();
        QCoreApplication::processEvents();
        // Selecting everything makes the typed text replace the old value instead of joining it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void tick(ctl::StdCoche* box)
    {
        // Clicks near the left edge, since QTest would otherwise aim at the centre of the widget.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCoreApplication::processEvents();
    }
    // F2, with the report read and closed when one shows.
    void validate()
    {
        // Cleared on each call, so that indexes and counts in a test concern this run alone. An
        // empty report afterwards means that none was shown.
        texts.clear();
        titles.clear();
        report.reset();
        // Polls while the run waits on the report; gone when the key is done.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<frmDevisResultat*>(w); r && r->isVisible()) {
                    // The cells are copied now, because the report may no longer exist when the
                    // test looks at them.
                    Report seen{r->windowTitle(), {}, {}, {}};
                    for (int row = 0; row < r->rowCount(); ++row) {
                        seen.codes << r->cellText(row, 0);
                        seen.labels << r->cellText(row, 1);
                        seen.shown << r->cellText(row, 2) + QStringLiteral(" > ") + r->cellText(row, 3);
                    }
                    report = seen;
                    // Closing the report lets the run finish, and with it the key click below that
                    // started it.
                    r->close();
                }
        });
        watch.start();
        // This call returns only when the run is over. The timer has to be started before it, and
        // fires from the event loop that runs while the report is open.
        QTest::keyClick(window, Qt::Key_F2);
        QCoreApplication::processEvents();
    }
    // Opens the list with F4 from the code field and returns it, or null if no visible list of
    // estimates is found.
    lists::frmZUVListe* estimatesList()
    {
        window->Code->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(window->Code, Qt::Key_F4);
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && l->GetType() == "DEVIS")
                return l;
        return nullptr;
    }

    QPointer<frmDevisActua> window;
    QStringList texts;
    QStringList titles;
    std::function<int(const QString&)> answer;
    std::optional<Report> report;
};

TEST_F(EstimateUpdateWindowTest, PricesOfAllEstimatesAreUpdatedAndReported)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Actualisation des tarifs"));
    // Read before the run, to show later that the header's total was recomputed along with the
    // lines.
    const double ttcAvant = header("D1", "TotalTTC");
    tick(window->Tarifs);
    // The blank code left: all estimates.
    EXPECT_TRUE(window->TxtTous->isVisible());
    EXPECT_EQ(window->TxtTous->text(), QStringLiteral("Tous"));
    type(window->OptionTarifs[0], QStringLiteral("O"));
    validate();
    ASSERT_GE(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Confirmez-vous l'actualisation des prix\nde tous les devis ?"));
    EXPECT_EQ(titles[0], QStringLiteral("Actualisation des devis"));
    EXPECT_EQ(texts.size(), 1) << qPrintable(texts.join('|'));

    // The library gives a cost of 2 and a selling price of 5. The 10 % overheads make Pr 2.2, so
    // Ben is 2.8 / 2.2 or 127.2727 %, coef is 5 / 2, and the euro price is 5 / 6.55957 rounded to
    // 0.76.
    const LinePrices p = line("D1", 1).Prix;
    EXPECT_DOUBLE_EQ(p.Deb, 2);
    EXPECT_DOUBLE_EQ(p.Pr, 2.2);
    EXPECT_DOUBLE_EQ(p.Ben, 127.2727);
    EXPECT_DOUBLE_EQ(p.coef, 2.5);
    EXPECT_DOUBLE_EQ(p.Pv, 5);
    EXPECT_DOUBLE_EQ(p.PvEuro, 0.76);
    EXPECT_NE(header("D1", "TotalTTC"), ttcAvant);
    // The subcontracted line kept its price; the euro estimate took the
    // library's divided by the rate.
    EXPECT_DOUBLE_EQ(line("D2", 1).Prix.Deb, 1.5);
    EXPECT_DOUBLE_EQ(line("D2", 3).Prix.Deb, 8);
    // 2 / 6.55957 is 0.3049, stored with two decimals.
    EXPECT_DOUBLE_EQ(line("D3", 0).Prix.Deb, 0.30);

    ASSERT_TRUE(report);
    EXPECT_EQ(report->title, QStringLiteral("Compte-rendu de l'actualisation des tarifs"));
    EXPECT_EQ(report->codes, QStringList({"D1", "D2", "D3"}));
    EXPECT_EQ(report->labels[0], QStringLiteral("Devis du 02/03/2026 - Dupont"));
    // Before, 100 x 1.5 + 10 x 2 x 8 = 310; after, 100 x 2 + 10 x 2 x 10 = 400. The cement counts
    // ten times because it lies in a work of quantity 10.
    EXPECT_EQ(report->shown[0], QStringLiteral("310,00 F > 400,00 F"));
    // The run ends the window.
    EXPECT_FALSE(window);
}

TEST_F(EstimateUpdateWindowTest, OneEstimateWithSubcontractedLinesUpdated)
{
    ASSERT_TRUE(open());
    type(window->Code, QStringLiteral("D2"));
    EXPECT_EQ(window->Libelle->text(), QStringLiteral("02/03/26 - Durand"));
    tick(window->Tarifs);
    type(window->OptionTarifs[1], QStringLiteral("O"));
    validate();
    EXPECT_EQ(texts.value(0), QStringLiteral("Confirmez-vous l'actualisation des prix\ndu devis 'D2' ?"));
    // With the second price option on, lines under a supplier or subcontractor are updated too.
    // The brick takes the library's 2, but the cement takes LAFARGE's own 9 rather than the
    // article's 10.
    EXPECT_DOUBLE_EQ(line("D2", 1).Prix.Deb, 2);
    EXPECT_DOUBLE_EQ(line("D2", 2).Prix.Deb, 9);
    // D1 holds the same brick and keeps its old cost, since just D2 was asked for.
    EXPECT_DOUBLE_EQ(line("D1", 1).Prix.Deb, 1.5);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->codes, QStringList{"D2"});
}

TEST_F(EstimateUpdateWindowTest, TheCompanyRatesAloneUpdateEveryEstimate)
{
    ASSERT_TRUE(open());
    tick(window->Tva);
    // Ticking the VAT box is not enough: one of its options must be set as well, or the run is
    // refused.
    type(window->OptionTva[0], QStringLiteral("O"));
    validate();
    EXPECT_EQ(texts.value(0), QStringLiteral("Confirmez-vous l'actualisation des taux\nde TVA de tous les devis ?"));
    // Taux1 goes from 5.5 to the company's 7, in the euro estimate as in the two others.
    for (const char* code : {"D1", "D2", "D3"})
        EXPECT_DOUBLE_EQ(header(code, "Taux1"), 7) << code;
    ASSERT_TRUE(report);
    EXPECT_EQ(report->codes, QStringList({"D1", "D2", "D3"}));
}

TEST_F(EstimateUpdateWindowTest, AnEstimateHeldElsewhereIsReportedWithItsTotalsUnchanged)
{
    {
        // B is current just inside this block, and A again when the window opens. An empty result
        // means that the reservation was obtained.
        ScopedTaskContext onB(b);
        ASSERT_TRUE(security::ReserveDocument(49, QStringLiteral("D2")).isEmpty());
    }
    const QString avant = content("D2");
    ASSERT_TRUE(open());
    tick(window->Tarifs);
    validate();
    // The confirmation comes first, then the network message about D2.
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
    EXPECT_EQ(titles[1], QStringLiteral("Réseau"));
    EXPECT_EQ(content("D2"), avant);
    ASSERT_TRUE(report);
    // The held estimate does not stop the run: it keeps its row in the report, with the reason in
    // place of its label.
    ASSERT_EQ(report->labels.size(), 3);
    EXPECT_EQ(report->labels[1], QStringLiteral("<Accès réseau non autorisé>"));
    // The same amount before and after shows that the totals were left alone.
    const QStringList sides = report->shown[1].split(QStringLiteral(" > "));
    EXPECT_EQ(sides.value(0), sides.value(1));
}

TEST_F(EstimateUpdateWindowTest, AnInterruptionAnsweredNoLeavesTheEstimateAsBefore)
{
    const QString avant = content("D1");
    ASSERT_TRUE(open());
    tick(window->Tarifs);
    type(window->OptionTarifs[0], QStringLiteral("O"));
    // Answers 2, a no, to keeping the estimate in progress, and 1 to the other questions, the one
    // confirming the interruption included.
    answer = [](const QString& text) { return text.startsWith(QStringLiteral("Souhaitez-vous prendre")) ? 2 : 1; };
    // Esc waiting for the progress window: the user stops the run at once.
    QCoreApplication::postEvent(window->progression(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // The key has to be posted after the last call to type or tick, as both process events and
    // would deliver it before the run. The event is allocated with new because the queue takes
    // ownership of it.
    validate();
    EXPECT_TRUE(texts.contains(QStringLiteral("Confirmez-vous l'interruption ?"))) << qPrintable(texts.join('|'));
    EXPECT_TRUE(texts.contains(QStringLiteral("Souhaitez-vous prendre en compte\nl'actualisation du devis 'D1' ?")));
    EXPECT_EQ(content("D1"), avant);
    EXPECT_FALSE(report);
    // The interrupted estimate is not counted, and this closing message takes the place of the
    // report.
    EXPECT_EQ(texts.last(), QStringLiteral("0 / 3 devis actualisé."));
    EXPECT_EQ(titles.last(), QStringLiteral("Actualisation des tarifs"));
}

TEST_F(EstimateUpdateWindowTest, RequestsWithoutAnUpdateAndWrongCodesAreRefused)
{
    // Locked before the window opens, so that D3 exists but may not be chosen.
    base->Execute(QStringLiteral("UPDATE Devis SET Locked = True WHERE Code = 'D3'"));
    ASSERT_TRUE(open());
    validate();
    // A single message means that the request was refused before the question that confirms a run.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Le traitement ne peut s'effectuer que si vous avez")));
    tick(window->Tva);
    validate();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("L'actualisation de la TVA ne peut s'effectuer")));
    // The focus lands on the first VAT option, where the missing answer can be typed.
    EXPECT_TRUE(window->OptionTva[0]->hasFocus());

    const struct {
        const char* code;
        const char* text;
        const char* title;
    } refused[] = {{"X9", "Ce devis n'existe pas.", "Devis"}, {"D3", "Ce devis ne peut pas être modifié.", "Information"}};
    // A valid code first, so that each refusal has a previous value to go back to.
    type(window->Code, QStringLiteral("D1"));
    for (const auto& r : refused) {
        texts.clear();
        titles.clear();
        type(window->Code, QString::fromLatin1(r.code));
        ASSERT_EQ(texts.size(), 1) << r.code;
        EXPECT_TRUE(texts[0].startsWith(QString::fromUtf8(r.text))) << qPrintable(texts[0]);
        EXPECT_EQ(titles[0], QString::fromUtf8(r.title));
        // The refused code is replaced by the last accepted one, so the second case starts from D1
        // as well.
        EXPECT_EQ(window->Code->Text().trimmed(), QStringLiteral("D1"));
    }
    EXPECT_TRUE(window);
}

TEST_F(EstimateUpdateWindowTest, TheVatOptionsEnableOneAnother)
{
    ASSERT_TRUE(open());
    EXPECT_FALSE(window->OptionTarifs[0]->isEnabled());
    EXPECT_FALSE(window->OptionTva[0]->isEnabled());
    tick(window->Tarifs);
    EXPECT_TRUE(window->OptionTarifs[0]->isEnabled());
    tick(window->Tva);
    // One sign for each field in the order rates, library codes, one code, the code, accounts: "+"
    // when enabled, "-" when not.
    auto state = [this] {
        QString s;
        for (ctl::StdSais* f : {window->OptionTva[0], window->OptionTva[1], window->OptionTva[2], window->CodeTva,
                                window->OptionTva[3]})
            s += f->isEnabled() ? QLatin1Char('+') : QLatin1Char('-');
        return s;
    };
    // The steps build on one another, so their order matters. The single code needs the rates at O
    // and the library codes not at O. The accounts open as soon as either way of changing codes is
    // at O, and each of these two ways closes the other.
    const struct {
        int field;
        const char* value;
        const char* enabled; // rates, library codes, one code, the code, accounts
    } steps[] = {
        {-1, "", "++---"},
        {0, "O", "+++--"},
        {2, "O", "+-+++"},
        {2, "N", "+++--"},
        {1, "O", "++--+"},
        {0, "N", "++--+"},
        {1, "N", "++---"},
    };
    for (const auto& s : steps) {
        // The first row has no field: it checks the state left by ticking the VAT box.
        if (s.field >= 0)
            type(window->OptionTva[size_t(s.field)], QString::fromLatin1(s.value));
        EXPECT_EQ(state(), QString::fromLatin1(s.enabled)) << s.field << s.value;
    }
    EXPECT_EQ(window->CodeTva->Text(), QStringLiteral("0"));
}

TEST_F(EstimateUpdateWindowTest, TheListSelectionIsKeptAndRunInListOrder)
{
    ASSERT_TRUE(open());
    lists::frmZUVListe* list = estimatesList();
    ASSERT_TRUE(list) << qPrintable(texts.join('|'));
    list->Positionne(0, lists::PositFirst);
    // The row is examined before the move, so the first one is not skipped; -1 tells that there is
    // no next row.
    do {
        const QString code = list->GetID().toString();
        if (code == QLatin1String("D1") || code == QLatin1String("D3"))
            list->Sélectionne(false);
    } while (list->Positionne(1, lists::PositRelative) != -1);
    // Hands the selection to the window by a direct call, the way the list would on validation.
    window->FromZUVListe(list, QStringLiteral("DEVIS"), 1);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Libelle->text(), QStringLiteral("D1, D3"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(window->listeDevis(), list);
    // The same list comes back with its marks.
    EXPECT_EQ(estimatesList(), list);
    // Called again because the list has just been reopened; nothing is marked anew, so the run
    // depends on the marks having been kept.
    window->FromZUVListe(list, QStringLiteral("DEVIS"), 1);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    tick(window->Tarifs);
    validate();
    EXPECT_EQ(texts.value(0), QStringLiteral("Confirmez-vous l'actualisation des prix\ndes devis sélectionnés ?"));
    ASSERT_TRUE(report);
    // D2, left unmarked, is absent, and the others follow the order of the list.
    EXPECT_EQ(report->codes, QStringList({"D1", "D3"}));
}

TEST_F(EstimateUpdateWindowTest, NoWindowOpensWithoutEstimates)
{
    base->Execute(QStringLiteral("DELETE * FROM Devis"));
    // The opening itself is refused, with one message, and no window is returned.
    EXPECT_FALSE(open());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Actualisation impossible : la liste est vide."));
}

TEST_F(EstimateUpdateWindowTest, TextsFitAtEveryScale)
{
    // The checker gets a function that opens the window, not a window already open. It returns the
    // list of problems found, which is printed if the test fails.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDevisActua"), [this] { return open(); });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
