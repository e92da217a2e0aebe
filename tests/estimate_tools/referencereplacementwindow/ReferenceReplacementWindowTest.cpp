/*
 * Drives the window that swaps one article code for another in the estimates, by the keys and
 * clicks a user would make, then checks the stored lines, the messages and the report. A test
 * opens the window with open(), fills it with type() or articles(), and starts the run with
 * press() or validate(). Messages raised meanwhile are answered by a responder set up in the
 * fixture, and a timer copies the report and closes it so the run can end. press() clears the
 * recorded messages and report first, so checks after it see that key alone. The answer hook has
 * to be set before the key that raises the question.
 */
#include "estimate_tools/referencereplacementwindow/frmDevisRempRef.h"

#include "estimate_tools/estimateupdate/ReplacementFixture.h"

#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "dialogs/progress/frmProgression.h"
#include "estimate_tools/updatereportwindow/frmDevisResultat.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "support/FormTexts.h"
#include "support/RecordingPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// GoogleTest finds this printer by argument-dependent lookup, so it sits beside QString in the
// global namespace and not in the anonymous one below. Failed comparisons then show the text
// itself.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The report a run shows, as it stood when the test closed it.
struct Report {
    QString title;
    QStringList codes;
    QStringList labels;
    QStringList shown; // columns 2 and 3 of each row, mode 0
};

class ReferenceReplacementWindowTest : public ReplacementTest {
protected:
    void SetUp() override
    {
        ReplacementTest::SetUp();
        lists::CreeTablesVues(base.get());
        // The first test expects this label beside the old article's field.
        base->Execute(QStringLiteral("UPDATE ElementArt SET Libelle = 'Ciment' WHERE Code = 'CIMENT'"));
        // Plays the user for each message: records its text and title, then returns the number
        // chosen by the answer hook, or 1 when no hook is set. In these tests 1 goes on and 2
        // declines.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            // These companies have no print layouts: the report says so.
            if (r.text().startsWith(QStringLiteral("Aucun paramétrage d'édition")))
                return 1;
            // Recording comes after the print layout message has been let through, so the exact
            // message counts in the tests hold even when a report is shown.
            texts << r.text();
            titles << r.title;
            return answer ? answer(r.text()) : 1;
        });
    }
    void TearDown() override
    {
        // Closing a window may destroy it, or another in the list. Guarded pointers turn null in
        // that case, where plain ones would dangle in the two loops below.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmDevisRempRef*>(w)
                || qobject_cast<frmDevisResultat*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (w)
                w->close();
        QCoreApplication::processEvents();
        // Deletes the windows that closing only hid. For those already gone, data() is null and
        // the delete does nothing.
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Popped after the windows are gone, so a message raised while they close still gets an
        // answer, and before the fixture dies, because the responder captures this.
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        ReplacementTest::TearDown();
    }

    frmDevisRempRef* open()
    {
        window = frmDevisRempRef::Remplacement(nullptr);
        // The window can be refused, as when there are no estimates; the caller then gets null.
        // Otherwise it is made active, because Qt gives keyboard focus, and so a true hasFocus(),
        // only within the active window.
        if (window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        return window;
    }
    void focus(QWidget* field)
    {
        // While the text for all estimates is showing, it is clicked first, as a user would do to
        // reach the estimate code.
        if (field == window->Code && window->TxtTous->isVisible())
            QTest::mouseClick(window->TxtTous, Qt::LeftButton);
        field->setFocus();
        QCoreApplication::processEvents();
    }
    // Types into a field, and leaves it with Tab unless told otherwise.
    void type(ctl::StdSais* field, const QString& text, bool leave = true)
    {
        focus(field);
        // The typed keys replace the selected content. An empty text sends no key at all, so the
        // field then keeps what it already held.
        field->selectAll();
        QTest::keyClicks(field, text);
        // The codes are looked up when their field is left, so passing false leaves the new code
        // typed but not yet checked.
        if (leave)
            QTest::keyClick(field, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void articles(const char* ancien, const char* nouveau)
    {
        type(window->Article[0], QString::fromLatin1(ancien));
        type(window->Article[1], QString::fromLatin1(nouveau));
    }
    // A key on the window, with the report read and closed when one shows.
    void press(QWidget* target, Qt::Key key)
    {
        // Also drops what was raised while the fields were being filled. A test that wants those
        // messages must read them before it calls this.
        texts.clear();
        titles.clear();
        report.reset();
        // Polls while the run waits on the report; gone when the key is done.
        QTimer watch;
        // keyClick returns only when the run is over, so the report cannot be handled after it.
        // The timer fires inside the event loop that the report keeps running.
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<frmDevisResultat*>(w); r && r->isVisible()) {
                    // The cells are copied out before close(), since the report window may not
                    // outlive it. Columns 2 and 3 are joined as "a > b", which a test can split
                    // again.
                    Report seen{r->windowTitle(), {}, {}, {}};
                    for (int row = 0; row < r->rowCount(); ++row) {
                        seen.codes << r->cellText(row, 0);
                        seen.labels << r->cellText(row, 1);
                        seen.shown << r->cellText(row, 2) + QStringLiteral(" > ") + r->cellText(row, 3);
                    }
                    report = seen;
                    // Without this the run would go on waiting for the report and keyClick would
                    // not return.
                    r->close();
                }
        });
        watch.start();
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
    }
    // The key goes to the window itself, so the field being edited is not left first.
    void validate() { press(window, Qt::Key_F2); }
    // Contents of the three estimates end to end; equal strings before and after a run mean
    // nothing was written to them.
    QString all() { return content("D1") + content("D2") + content("D3"); }
    // Finds the open list by its type, such as "ELEMART" or "DEVIS". Gives null when no visible
    // list has it, so callers assert the result.
    lists::frmZUVListe* listOf(const QByteArray& type)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && l->GetType() == type)
                return l;
        return nullptr;
    }

    // Turns null once the window is destroyed, which is how a test sees that a finished run has
    // closed it.
    QPointer<frmDevisRempRef> window;
    QStringList texts;
    QStringList titles;
    // Receives the message text and returns the answer. Left empty, each message gets 1.
    std::function<int(const QString&)> answer;
    // Stays empty when no report was shown during the last key.
    std::optional<Report> report;
};

TEST_F(ReferenceReplacementWindowTest, EnterOnTheLastFieldReplacesInEveryEstimateAndReports)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Remplacement de référence"));
    EXPECT_EQ(window->Conserve->Text(), QStringLiteral("N"));
    // Copies taken before the run, to compare with the lines that must not change.
    const LigneDocument libre = line("D3", 2);
    const LigneDocument ouvrage = line("D3", 3);

    articles("CIMENT", "CIMENT2");
    // The blank estimate code left: all estimates.
    EXPECT_TRUE(window->TxtTous->isVisible());
    EXPECT_EQ(window->TxtTous->text(), QStringLiteral("Tous"));
    EXPECT_EQ(window->LibelleArticle[0]->text(), QStringLiteral("Ciment"));
    EXPECT_EQ(window->LibelleArticle[1]->text(), QStringLiteral("Ciment prompt"));
    EXPECT_EQ(window->article(1).type, QStringLiteral("F"));
    EXPECT_EQ(window->article(1).codeTva, 1);
    // Return starts the run from this last field; the other tests use F2.
    focus(window->Conserve);
    press(window->Conserve, Qt::Key_Return);
    ASSERT_GE(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Confirmez-vous le remplacement de la référence\ndans tous les devis ?"));
    EXPECT_EQ(titles[0], QStringLiteral("Remplacement de référence"));
    EXPECT_EQ(texts.size(), 1) << qPrintable(texts.join('|'));

    const LigneDocument d2 = line("D2", 2);
    EXPECT_EQ(d2.CodeElem, QStringLiteral("CIMENT2"));
    EXPECT_EQ(d2.Libelle, QStringLiteral("Ciment prompt 25 kg"));
    EXPECT_EQ(d2.Unite, QStringLiteral("SAC"));
    EXPECT_EQ(d2.Compte, QStringLiteral("706300"));
    EXPECT_EQ(d2.FourSsTrait, QStringLiteral("VICAT"));
    EXPECT_DOUBLE_EQ(d2.Prix.Deb, 12);
    EXPECT_DOUBLE_EQ(d2.Prix.Pv, 19.32);
    EXPECT_EQ(line("D1", 3).CodeElem, QStringLiteral("CIMENT2"));
    // The euro estimate: the cost divided by the rate.
    EXPECT_DOUBLE_EQ(line("D3", 1).Prix.Deb, 1.83);
    // The free line and the work line keep the code.
    EXPECT_EQ(line("D3", 2).CodeElem, libre.CodeElem);
    EXPECT_EQ(line("D3", 2).Libelle, libre.Libelle);
    EXPECT_EQ(line("D3", 3).CodeElem, ouvrage.CodeElem);
    EXPECT_EQ(line("D3", 3).Libelle, ouvrage.Libelle);

    ASSERT_TRUE(report);
    EXPECT_EQ(report->title, QStringLiteral("Compte-rendu du remplacement de référence"));
    EXPECT_EQ(report->codes, QStringList({"D1", "D2", "D3"}));
    EXPECT_EQ(report->labels[1], QStringLiteral("Devis du 02/03/2026 - Durand"));
    // The stored totals are those of the lines as written.
    for (const char* code : {"D1", "D2", "D3"}) {
        // Read before total() computes them again: equal values on both sides mean the run had
        // already stored what the written lines add up to.
        const estimateupdate::Totaux ecrits = stored(code);
        total(code);
        EXPECT_EQ(stored(code), ecrits) << code;
    }
    EXPECT_FALSE(window);
}

TEST_F(ReferenceReplacementWindowTest, TheSameArticleIsReappliedOnlyAfterGoingOn)
{
    // Changes the article after the estimates were made, so reapplying the same code leaves a
    // visible trace: the cost of D2's line becomes 11.
    base->Execute(QStringLiteral("UPDATE ElementArt SET LibelleStd = 'Ciment gris 35 kg', PA = 11, NumPA = 1 "
                                 "WHERE Code = 'CIMENT'"));
    const QString avant = all();
    ASSERT_TRUE(open());
    articles("CIMENT", "CIMENT");
    answer = [](const QString&) { return 2; };
    validate();
    // One message only: declining the warning ends the run before the confirmation is asked.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Vous avez défini deux codes identiques.")));
    EXPECT_EQ(all(), avant);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Article[1]->hasFocus());

    // With the hook removed each message gets 1, so the warning is now followed by the
    // confirmation, two texts in all.
    answer = nullptr;
    type(window->Code, QStringLiteral("D2"));
    validate();
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
    EXPECT_EQ(texts[1], QStringLiteral("Confirmez-vous le remplacement de la référence\ndu devis 'D2' ?"));
    const LigneDocument l = line("D2", 3);
    EXPECT_EQ(l.Libelle, QStringLiteral("Ciment gris 35 kg"));
    EXPECT_EQ(l.FourSsTrait, QStringLiteral("LAFARGE"));
    EXPECT_DOUBLE_EQ(l.Prix.Deb, 11);
    // D1 also holds the article, but the run was limited to D2, so its line keeps its empty label.
    EXPECT_EQ(line("D1", 3).Libelle, QString());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->codes, QStringList{"D2"});
}

TEST_F(ReferenceReplacementWindowTest, ChecksRefuseAndWriteNothing)
{
    const QString avant = all();
    ASSERT_TRUE(open());
    const struct {
        const char* ancien;
        const char* nouveau;
        const char* text;
        int champ;
    } cases[] = {
        {"", "", "Vous devez définir le code\nde l'article à remplacer !", 0},
        {"CIMENT", "", "Vous devez définir le code de\nl'article de remplacement !", 1},
        {"CIMENT", "POSE", "Les deux articles doivent être de même type !", 1},
        {"CIMENT", "CIMENTB", "Les deux articles doivent être soumis\nau même taux de T.V.A. !", 1},
    };
    for (const auto& c : cases) {
        articles(c.ancien, c.nouveau);
        validate();
        // A single text shows that the check stopped the run before the confirmation.
        ASSERT_EQ(texts.size(), 1) << c.text << qPrintable(texts.join('|'));
        EXPECT_EQ(texts[0], QString::fromUtf8(c.text));
        EXPECT_EQ(titles[0], QStringLiteral("Remplacement de référence"));
        ASSERT_TRUE(window);
        // champ is the index of the article field that must get the focus back: 0 for the code to
        // replace, 1 for the replacement.
        EXPECT_TRUE(window->Article[std::size_t(c.champ)]->hasFocus()) << c.text;
    }
    // A code typed over a checked one and validated before leaving the
    // field is looked up first: its VAT code is the one compared.
    articles("CIMENT", "CIMENT2");
    type(window->Article[1], QStringLiteral("CIMENTB"), false);
    validate();
    ASSERT_EQ(texts.size(), 1) << qPrintable(texts.join('|'));
    EXPECT_EQ(texts[0], QStringLiteral("Les deux articles doivent être soumis\nau même taux de T.V.A. !"));
    EXPECT_EQ(all(), avant);
}

TEST_F(ReferenceReplacementWindowTest, UnknownCodesAreRefusedAndTheFormerComesBack)
{
    base->Execute(QStringLiteral("UPDATE Devis SET Locked = True WHERE Code = 'D3'"));
    ASSERT_TRUE(open());
    // A valid code goes in first, here and in the article field, so that each refusal has a former
    // value to restore.
    type(window->Code, QStringLiteral("D1"));
    EXPECT_EQ(window->Libelle->text(), QStringLiteral("02/03/26 - Dupont"));
    type(window->Article[0], QStringLiteral("CIMENT"));
    const struct {
        ctl::StdSais* field;
        const char* code;
        const char* text;
        const char* title;
        const char* former;
    } refused[] = {
        {window->Code, "X9", "Ce devis n'existe pas.", "Devis", "D1"},
        {window->Code, "D3", "Ce devis ne peut pas être modifié.", "Information", "D1"},
        {window->Article[0], "ABSENT", "Cet article n'existe pas.", "Article", "CIMENT"},
    };
    for (const auto& r : refused) {
        // type() does not clear the messages as press() does, so each row starts from an empty
        // list by hand.
        texts.clear();
        titles.clear();
        type(r.field, QString::fromLatin1(r.code));
        ASSERT_EQ(texts.size(), 1) << r.code;
        EXPECT_TRUE(texts[0].startsWith(QString::fromUtf8(r.text))) << qPrintable(texts[0]);
        EXPECT_EQ(titles[0], QString::fromUtf8(r.title));
        EXPECT_EQ(r.field->Text().trimmed(), QString::fromLatin1(r.former));
    }
    // The article held by the window is restored too, not just the text in the field.
    EXPECT_EQ(window->article(0).code, QStringLiteral("CIMENT"));
    EXPECT_TRUE(window);
}

TEST_F(ReferenceReplacementWindowTest, HeldAndLockedEstimates)
{
    {
        // D2 is reserved under another task context. The braces end that context before the window
        // opens, so the run meets a reservation that is not its own.
        ScopedTaskContext onB(b);
        ASSERT_TRUE(security::ReserveDocument(49, QStringLiteral("D2")).isEmpty());
    }
    base->Execute(QStringLiteral("UPDATE Devis SET Locked = True WHERE Code = 'D1'"));
    const QString d1 = content("D1");
    const QString d2 = content("D2");
    ASSERT_TRUE(open());
    articles("CIMENT", "CIMENT2");
    validate();
    // The confirmation comes first, then the network message for D2. Both get 1, so the run
    // carries on to D3.
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
    EXPECT_EQ(titles[1], QStringLiteral("Réseau"));
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral("Souhaitez-vous poursuivre le remplacement\nsur les autres devis ?")));
    EXPECT_EQ(content("D1"), d1);
    EXPECT_EQ(content("D2"), d2);
    ASSERT_TRUE(report);
    // The locked estimate is passed over without a line.
    EXPECT_EQ(report->codes, QStringList({"D2", "D3"}));
    EXPECT_EQ(report->labels[0], QStringLiteral("<Accès réseau non autorisé>"));
    const QStringList sides = report->shown[0].split(QStringLiteral(" > "));
    // D2 was not rewritten, so the two columns of its row show the same value.
    EXPECT_EQ(sides.value(0), sides.value(1));
}

TEST_F(ReferenceReplacementWindowTest, ARunWithoutMatchingLinesEndsWithAMessage)
{
    const QString avant = all();
    ASSERT_TRUE(open());
    // The same code twice raises the identical codes warning before the confirmation, so the test
    // looks at the last message and not at a count.
    articles("POSE", "POSE");
    validate();
    EXPECT_EQ(texts.last(), QStringLiteral("0 / 3 devis actualisé."));
    EXPECT_EQ(titles.last(), QStringLiteral("Remplacement de référence"));
    EXPECT_FALSE(report);
    EXPECT_EQ(all(), avant);
}

TEST_F(ReferenceReplacementWindowTest, AnInterruptionAnsweredNoLeavesTheEstimateAsBefore)
{
    const QString avant = content("D1");
    ASSERT_TRUE(open());
    articles("CIMENT", "CIMENT2");
    // Only the question about keeping the interrupted estimate gets 2. The confirmation must still
    // get 1, or the run would not start.
    answer = [](const QString& text) { return text.startsWith(QStringLiteral("Souhaitez-vous prendre")) ? 2 : 1; };
    // The key is only queued here, and is delivered when the run lets events through, which
    // interrupts it at its first estimate, D1. The event is allocated with new because the queue
    // takes ownership of it.
    QCoreApplication::postEvent(window->progression(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    validate();
    EXPECT_TRUE(texts.contains(QStringLiteral("Souhaitez-vous prendre en compte\nla mise à jour du devis 'D1' ?")))
        << qPrintable(texts.join('|'));
    EXPECT_EQ(content("D1"), avant);
    EXPECT_FALSE(report);
    EXPECT_EQ(texts.last(), QStringLiteral("0 / 3 devis actualisé."));
}

TEST_F(ReferenceReplacementWindowTest, SearchKeysStatusAndTheSelectionOfTheList)
{
    // Created before the window so that it catches the help text each field shows on getting the
    // focus.
    RecordingPanel panel;
    ASSERT_TRUE(open());
    focus(window->Article[1]);
    EXPECT_EQ(panel.text, QStringLiteral("F4 : Liste des articles"));
    QTest::keyClick(window->Article[1], Qt::Key_F4);
    QCoreApplication::processEvents();
    lists::frmZUVListe* articlesList = listOf("ELEMART");
    ASSERT_TRUE(articlesList) << qPrintable(texts.join('|'));
    articlesList->Positionne(0, lists::PositFirst);
    // Steps down the list to the wanted article. Reaching the end gives -1 and fails the test,
    // which keeps the loop from running forever.
    while (articlesList->GetID().toString() != QLatin1String("CIMENT2"))
        ASSERT_NE(articlesList->Positionne(1, lists::PositRelative), -1);
    // Hands the list over directly, as if the user had chosen its current row.
    window->FromZUVListe(articlesList, QStringLiteral("ELEMART"), 0);
    EXPECT_EQ(window->Article[1]->Text(), QStringLiteral("CIMENT2"));
    EXPECT_EQ(window->LibelleArticle[1]->text(), QStringLiteral("Ciment prompt"));
    EXPECT_EQ(window->article(1).codeTva, 1);
    articlesList->close();
    // The list had become the active window, so this one is activated again before the focus is
    // moved.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    focus(window->Conserve);
    EXPECT_EQ(panel.text, QString());

    focus(window->Code);
    EXPECT_EQ(panel.text, QStringLiteral("F4 : Sélection des devis"));
    QTest::keyClick(window->Code, Qt::Key_F4);
    QCoreApplication::processEvents();
    lists::frmZUVListe* estimates = listOf("DEVIS");
    ASSERT_TRUE(estimates) << qPrintable(texts.join('|'));
    estimates->Positionne(0, lists::PositFirst);
    // The current row is tested before each step, so the first one is not missed; -1 marks the end
    // of the list.
    do {
        const QString code = estimates->GetID().toString();
        if (code == QLatin1String("D1") || code == QLatin1String("D3"))
            estimates->Sélectionne(false);
    } while (estimates->Positionne(1, lists::PositRelative) != -1);
    window->FromZUVListe(estimates, QStringLiteral("DEVIS"), 1);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Libelle->text(), QStringLiteral("D1, D3"));
    // The window holds on to the list itself. It is left open here, unlike the article list, and
    // the run then covers only D1 and D3.
    EXPECT_EQ(window->listeDevis(), estimates);

    const QString d2 = content("D2");
    // Only the old code is typed, since the replacement was already filled in from the article
    // list.
    type(window->Article[0], QStringLiteral("CIMENT"));
    validate();
    // value(0) gives an empty string when no message came, so the check fails instead of reading
    // past the end.
    EXPECT_EQ(texts.value(0), QStringLiteral("Confirmez-vous le remplacement de la référence\ndans les devis sélectionnés ?"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->codes, QStringList({"D1", "D3"}));
    EXPECT_EQ(content("D2"), d2);
}

TEST_F(ReferenceReplacementWindowTest, NoWindowOpensWithoutEstimates)
{
    base->Execute(QStringLiteral("DELETE * FROM Devis"));
    // The refusal is raised while opening, with no key pressed, so its text is still in the list
    // to be checked.
    EXPECT_FALSE(open());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Remplacement impossible : la liste est vide."));
    EXPECT_EQ(titles[0], QStringLiteral("Remplacement de référence"));
}

TEST_F(ReferenceReplacementWindowTest, TextsFitAtEveryScale)
{
    // The helper receives a function that opens the window, and returns the problems it found as
    // lines to print on failure.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDevisRempRef"), [this] { return open(); });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
