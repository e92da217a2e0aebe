/*
 * Works the employee form through keys and clicks from the list that opens it, then reads the
 * Salarie table back with SQL. Rows are seeded with employee() before openList(), and press()
 * sends a key to the list and leaves the opened form in form. Message boxes are recorded in texts,
 * titles and buttons, which keep growing until a test clears them, and answer chooses the reply.
 * The last test does without the list and only has the form's texts checked.
 */
#include "parties/employeewindow/frmSalarie.h"

#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/records/MemoRequest.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/RuntimeError.h"

#include "support/FormTexts.h"
#include "support/RecordFormFixture.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

class EmployeeFormTest : public RecordFormFixture<frmSalarie> {
protected:
    EmployeeFormTest()
        : RecordFormFixture({"DefSte", "Salarie", "SysPositFiches"},
                            {{"RS", "Bâtiments Moreau"}, {"DecPTot", 2}, {"DecPU", 2}, {"DossierEuro", true}})
    {
    }
    // Code and Nom are inserted after the extra values, so they win over the same keys in more.
    // employee(1, "Martin", {{"CoutTrav", 25.0}}) gives a row of three values.
    void employee(int code, const QString& nom, const QVariantMap& more = {})
    {
        QVariantMap row = more;
        row.insert(QStringLiteral("Code"), code);
        row.insert(QStringLiteral("Nom"), nom);
        add("Salarie", row);
    }
};

TEST_F(EmployeeFormTest, CreatingTakesTheNextNumberAndWritesTheCostsAsNumbers)
{
    // With 4 as the highest number, the form has to propose 5, and 6 once 5 is saved.
    employee(4, QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), "Fiche Salarié [Créer]");
    EXPECT_EQ(field(0)->Text(), "5");
    EXPECT_EQ(form->LblMonnaie[0]->text(), "Eur");
    type(frmSalarie::kNom, QStringLiteral("Roux"));
    // The cost is typed with a decimal comma, so the read-back as 21.5 shows that it was stored as
    // a number and not cut at the comma.
    type(frmSalarie::kCoutTrav, QStringLiteral("21,5"));
    type(frmSalarie::kCoutIntemp, QStringLiteral("12"));
    type(frmSalarie::kInfoSuite, QStringLiteral("Chef"), false);
    // Return in this field validates the whole form: the row is read back just below without F2 or
    // a button.
    QTest::keyClick(field(frmSalarie::kInfoSuite), Qt::Key_Return);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Nom & '|' & SuiteInfo FROM Salarie WHERE Code = 5"), "Roux|Chef");
    EXPECT_DOUBLE_EQ(value("SELECT CoutTrav FROM Salarie WHERE Code = 5").toDouble(), 21.5);
    EXPECT_DOUBLE_EQ(value("SELECT CoutAbsence FROM Salarie WHERE Code = 5").toDouble(), 0);
    EXPECT_DOUBLE_EQ(value("SELECT CoutIntemp FROM Salarie WHERE Code = 5").toDouble(), 12);
    ASSERT_TRUE(form->isVisible()) << "ready for the next employee";
    EXPECT_EQ(field(0)->Text(), "6");
}

// Inser on the list, and a number typed as the form comes up (some keys
// while the list still has the keyboard) or once it is up: the number typed
// replaces the proposed one, never follows it.
TEST_F(EmployeeFormTest, ANumberTypedAsTheFormOpensReplacesTheProposedOne)
{
    // The form proposes the number after the highest one, 2 on the first pass. Typing 27 must
    // leave 27 in the field and not 227.
    employee(1, QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    const struct {
        const char* code;
        int beforeActive; // keys the list is still given
    } cases[] = {{"27", 0}, {"28", 1}, {"315", 2}};
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.code);
        QTest::keyClick(list->page(), Qt::Key_Insert);
        // These keys go to the list's page although Insert has already been sent, so they have to
        // reach the form from there. For 315 the page is given 3 and 1, and the form's own field
        // gets the 5.
        for (int i = 0; i < c.beforeActive; ++i)
            QTest::keyClick(list->page(), code.at(i).toLatin1());
        // Cleared first, so that a form which fails to open stops the test instead of leaving the
        // one from the previous pass in use. The visibility test skips a form that is closed but
        // not yet destroyed.
        form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSalarie*>(w); f && f->isVisible())
                form = f;
        ASSERT_TRUE(form);
        // Activation and focus arrive through the event loop. Without both waits, focusWidget()
        // below could still be the list and the remaining digits would go to the wrong window.
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == form; }));
        ASSERT_TRUE(waitUntil([this] { return QApplication::focusWidget() == field(0); }));
        QTest::keyClicks(QApplication::focusWidget(), code.mid(c.beforeActive));
        EXPECT_TRUE(waitUntil([&] { return field(0)->Text() == code; }, 1000)) << field(0)->Text().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        type(frmSalarie::kNom, QStringLiteral("Salarie ") + code);
        f2(frmSalarie::kNom);
        EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT Nom FROM Salarie WHERE Code = %1").arg(code)), "Salarie " + code);
        // Saving in creation keeps the form open for the next employee, so Escape closes it. The
        // list must be active again before the next pass sends it Insert.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([this] { return !form->isVisible() && QApplication::activeWindow() == list; }));
    }
    // One seeded employee and the three created by the loop.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie"), 4);
}

TEST_F(EmployeeFormTest, TheCodeIsANumberOtherThanZero)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    // The table is empty, so 1 is proposed, and the letters must leave it standing.
    type(0, QStringLiteral("AB"), false);
    EXPECT_EQ(field(0)->Text(), "1") << "letters are not taken";
    // Zero can be typed without complaint; the refusal comes when the form is validated, hence
    // exactly one message after F2.
    type(0, QStringLiteral("0"));
    type(frmSalarie::kNom, QStringLiteral("Roux"));
    f2(frmSalarie::kNom);
    EXPECT_EQ(texts, QStringList{decoded("!#La zone \"Code\" doit être renseignée !")});
    EXPECT_EQ(titles, QStringList{"Fiche Salarié [Créer]"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie"), 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(EmployeeFormTest, ACostPastedPastItsBoundsIsNeverSaved)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    type(frmSalarie::kNom, QStringLiteral("Roux"));
    ctl::StdSais* cout = field(frmSalarie::kCoutTrav);
    for (const char* pasted : {"-5", "1e308", "1000"}) {
        texts.clear();
        titles.clear();
        // The form stays open from one pass to the next. Selecting the whole field makes each
        // paste replace the previous value rather than join it, and the lists cleared above let
        // the titles check count this pass alone.
        cout->setFocus();
        cout->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(pasted));
        QTest::keyClick(cout, Qt::Key_V, Qt::ControlModifier);
        f2(frmSalarie::kCoutTrav);
        EXPECT_EQ(titles, QStringList{"Erreur de saisie"}) << pasted;
        EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie"), 0) << pasted;
    }
}

TEST_F(EmployeeFormTest, AnExistingNumberInCreationAsksToReplaceItNonKeepsTheForm)
{
    // The cost of 30 tells a replacement from a merge: Roux is entered without a cost, so 0 has to
    // come back at the end.
    employee(7, QStringLiteral("Martin"), {{"CoutTrav", 30.0}});
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    texts.clear();
    titles.clear();
    buttons.clear();
    type(0, QStringLiteral("7"));
    type(frmSalarie::kNom, QStringLiteral("Roux"));
    // Buttons are numbered from 1 in the order of "&Oui;+&Non", so 2 is Non: the form stays open
    // and Martin is untouched.
    answer = [](const QString&) { return 2; };
    f2(frmSalarie::kNom);
    EXPECT_EQ(texts, QStringList{decoded("?#Ce code correspond à une fiche@Voulez-vous remplacer cette fiche ?")});
    EXPECT_EQ(titles, QStringList{"Fiche Salarié [Créer]"});
    EXPECT_EQ(buttons, QStringList{"&Oui;+&Non"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(text("SELECT Nom FROM Salarie"), "Martin");
    // Without an answer function the fixture gives its default reply, which here lets the
    // replacement go through.
    answer = nullptr;
    f2(frmSalarie::kNom);
    EXPECT_EQ(text("SELECT Nom FROM Salarie WHERE Code = 7"), "Roux");
    EXPECT_DOUBLE_EQ(value("SELECT CoutTrav FROM Salarie").toDouble(), 0) << "replaced whole";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie"), 1);
}

TEST_F(EmployeeFormTest, ModifyingCopyingAndDeleting)
{
    employee(1, QStringLiteral("Martin"), {{"CoutTrav", 25.0}, {"Ville", "Lyon"}});
    employee(2, QStringLiteral("Roux"));
    ASSERT_TRUE(openList());
    goTo(list, 1);
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Fiche Salarié [Modifier]");
    EXPECT_EQ(field(frmSalarie::kCoutTrav)->valeur(), 25);
    type(frmSalarie::kCoutAbsence, QStringLiteral("18"));
    // This button saves as F2 does. In modification the form closes after saving, whereas in
    // creation it stays open for the next entry.
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_DOUBLE_EQ(value("SELECT CoutAbsence FROM Salarie WHERE Code = 1").toDouble(), 18);

    goTo(list, 1);
    // The copy takes the next number, 3 after 1 and 2. Ville, which the test does not type, shows
    // that the other fields come along with the name.
    ASSERT_TRUE(press(Qt::Key_F5));
    EXPECT_EQ(form->windowTitle(), "Fiche Salarié [Copier]");
    EXPECT_EQ(field(0)->Text(), "3");
    f2(0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(text("SELECT Nom & '|' & Ville FROM Salarie WHERE Code = 3"), "Martin|Lyon");

    goTo(list, 2);
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie WHERE Code = 2"), 0);
    // Two seeded, one copied and one deleted leave employees 1 and 3.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie"), 2);
}

TEST_F(EmployeeFormTest, AnErrorInTheButtonHandlerIsReportedUnderItsTagAndTheFormUnloads)
{
    employee(1, QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    // Stands in for the memo window and throws as soon as the Note button asks for it, so the
    // error rises inside the button's handler. The return type has to be written out, since a
    // lambda that only throws would otherwise be deduced as returning void.
    modal::ScopedResponder<MemoRequest> memo([](const MemoRequest&) -> MemoRequest::Answer {
        throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
    });
    QTest::mouseClick(form->Note, Qt::LeftButton);
    // Deletions posted with deleteLater wait for the event loop, so they are carried out here by
    // hand. The form may be gone afterwards, which is why the check below accepts a null pointer
    // as well as a hidden form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList errors = texts.filter("Référence");
    ASSERT_EQ(errors.size(), 1) << texts.join('|').toStdString();
    // The report joins the error number, the title of the window and the tag of the handler, here
    // BC.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("3021 Fiche Salarié [Modifier] (BC)"))) << errors[0].toStdString();
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "the form unloads";
    ASSERT_TRUE(list);
    ASSERT_TRUE(press(Qt::Key_Return)) << "the program goes on";
}

TEST_F(EmployeeFormTest, TextsFitAtEveryScale)
{
    // The check is given a function that builds the form, so it can create the form itself without
    // a list or a company.
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmSalarie"), [] { return new frmSalarie; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
