/*
 * Drives the parameter dialog with keys and clicks, and checks what it proposes, what it refuses
 * and which typed values it hands to a query. AddParam looks each parameter up in the definitions
 * file and asks a hook for a default; validating checks the types first, then asks the hook again
 * to accept each value. Accepted values are remembered outside the dialog and proposed on the next
 * run. Tag tells whether the dialog was validated. Most tests show the window without blocking,
 * while the query test goes through the modal path and needs a queued timer.
 */
#include "QtPrinters.h"
#include "core/messages/ModalSeam.h"
#include "core/startup/StartState.h"
#include "lists/query/frmParamQuery.h"
#include "lists/sql/ParamQueryValues.h"
#include "lists/sql/QueryParameters.h"
#include "platform/ctl/StdSais.h"
#include "schema/paramdef/ParamDefDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lists;

namespace {

// A data directory, with the delivered predefined parameters unless a test
// takes them away; the default hook records its calls.
class ParamQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Remembered values outlive a dialog, so an answer left by another test would be proposed
        // here instead of the definition's default.
        forgetParameterValues();
        startup::setDataDirectory(dir.path() + QLatin1Char('/'));
        schema::writeDatabase(schema::paramDefDatabase(), dir.filePath(QStringLiteral("ParamDef.Mdb")));
        // Action -1 asks for a default, which only definition 2 receives; action 0 asks whether
        // the value is acceptable, and only the text REFUSE is turned down. Any other action
        // returns true.
        setParamDefDefault([this](int numero, ctl::StdSais* champ, int action) {
            calls << QPair<int, int>(numero, action);
            if (action == -1 && numero == 2)
                champ->SetText(QStringLiteral("01/01/80"));
            return action != 0 || champ->Text() != QStringLiteral("REFUSE");
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be gone before the fixture is destroyed.
        setParamDefDefault({});
        startup::setDataDirectory(QString());
        forgetParameterValues();
    }
    // The caller owns the window, which is shown without a modal loop so that the test can act on
    // it directly. Parameters are added before it shows, and the wait lets focus and key events
    // reach it.
    std::unique_ptr<frmParamQuery> open(const QList<ParamEntry>& entries)
    {
        auto d = std::make_unique<frmParamQuery>();
        d->AddParam(entries);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    // Replaces the content through key events, as a user would. Delete empties the selection
    // first, so a proposed value such as 01/01/80 leaves no characters behind.
    static void retype(ctl::StdSais* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    QTemporaryDir dir;
    QList<QPair<int, int>> calls;
};

// A form that answers the parameter hooks itself and refuses every check.
class LinkedForm : public QObject {
    Q_OBJECT
public:
    // The dialog knows the form only as a QObject and so has to reach this method by name through
    // Qt's meta-object system; renaming it or changing its arguments would cut the link.
    Q_INVOKABLE bool ZUVListe_ParamDef(int numero, QWidget* champ, int action)
    {
        asked << QPair<int, int>(numero, action);
        if (action == -1)
            static_cast<ctl::StdSais*>(champ)->SetText(QStringLiteral("31/12/99"));
        return action != 0;
    }
    QList<QPair<int, int>> asked;
};

// The second value is a DAO field type: 8 is a date and, below, 10 is a text.
const ParamEntry kDateDeb{QStringLiteral("DateDeb"), 8, {}, {}, {}};
const ParamEntry kChantier{QStringLiteral("Chantier"), 10, {}, {}, {}};

TEST_F(ParamQueryTest, KnownParameterShowsItsCaptionFormatAndRefusesANonDate)
{
    MessageRecorder messages;
    auto d = open({kDateDeb});
    // The caption comes from the definition found under the name DateDeb, and the default from the
    // hook, called with that definition's number, 2.
    EXPECT_EQ(d->label(0)->text(), QStringLiteral("Date Début :"));
    EXPECT_EQ(d->field(0)->TypeChamp(), 2);
    EXPECT_EQ(d->field(0)->Text(), QStringLiteral("01/01/80"));
    EXPECT_EQ(calls.value(0), qMakePair(2, -1));

    retype(d->field(0), QStringLiteral("abc"));
    QTest::mouseClick(d->validateButton(), Qt::LeftButton);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Le paramètre \"Date Début\" doit être de type Date."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur de saisie"));
    EXPECT_FALSE(d->Tag());
    EXPECT_TRUE(d->isVisible());

    retype(d->field(0), QStringLiteral("15/03/24"));
    QTest::keyClick(d->field(0), Qt::Key_Return);
    EXPECT_TRUE(d->Tag());
    EXPECT_EQ(d->values().value(0), QVariant(QDate(2024, 3, 15)));
    // The definition's check ran once the types were right.
    EXPECT_TRUE(calls.contains(qMakePair(2, 0)));
}

// The field shows "15/03/31" once left: the query must still get 2031.
TEST_F(ParamQueryTest, ADateTypedPast2030ReachesTheQueryWithItsCentury)
{
    MessageRecorder messages;
    auto d = open({kDateDeb});
    retype(d->field(0), QStringLiteral("15/03/2031"));
    // Leaving the field rewrites 2031 as 31, a form that no longer tells the century, so
    // validation cannot rely on the shown text alone.
    QTest::keyClick(d->field(0), Qt::Key_Tab);
    EXPECT_EQ(d->field(0)->Text(), QStringLiteral("15/03/31"));
    QTest::mouseClick(d->validateButton(), Qt::LeftButton);
    EXPECT_TRUE(d->Tag()) << messages.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(d->values().value(0), QVariant(QDate(2031, 3, 15)));
}

// Proposed again from the first run and accepted without retyping, the date
// is still read from the two digits its field shows.
TEST_F(ParamQueryTest, ADatePast2030ProposedAgainKeepsItsCentury)
{
    MessageRecorder messages;
    {
        // The inner block destroys the first window before the second opens, so what is proposed
        // again must have been kept outside the dialog.
        auto first = open({kDateDeb});
        retype(first->field(0), QStringLiteral("15/03/2031"));
        QTest::keyClick(first->field(0), Qt::Key_Tab);
        QTest::mouseClick(first->validateButton(), Qt::LeftButton);
        ASSERT_TRUE(first->Tag()) << messages.texts.join(QLatin1Char('|')).toStdString();
    }
    auto second = open({kDateDeb});
    EXPECT_EQ(second->field(0)->Text(), QStringLiteral("15/03/31"));
    QTest::mouseClick(second->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(second->Tag()) << messages.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(second->values().value(0).toDate(), QDate(2031, 3, 15));
}

TEST_F(ParamQueryTest, TheSecondRunProposesTheValuesOfTheFirst)
{
    {
        auto first = open({kChantier, kDateDeb});
        QTest::keyClicks(first->field(0), QStringLiteral("LES PINS"));
        retype(first->field(1), QStringLiteral("02/02/24"));
        QTest::keyClick(first.get(), Qt::Key_F2);
        ASSERT_TRUE(first->Tag());
    }
    // The two parameters come in the opposite order this time: LES PINS was typed in field 0 and
    // is expected in field 1, so values are found again by name and not by position.
    auto second = open({kDateDeb, kChantier});
    EXPECT_EQ(second->field(1)->Text(), QStringLiteral("LES PINS"));
    // Typed before, it is not replaced by the definition's default.
    EXPECT_EQ(second->field(0)->Text(), QStringLiteral("02/02/24"));
    QTest::keyClick(second.get(), Qt::Key_Escape);
    EXPECT_FALSE(second->Tag());
}

TEST_F(ParamQueryTest, NumbersAndChecksOfTheDefinitionKeepTheDialogOpen)
{
    MessageRecorder messages;
    auto d = open({ParamEntry{QStringLiteral("Quantité"), 7, {}, {}, {}}, ParamEntry{QStringLiteral("CliCode"), 10, {}, {}, {}}});
    QTest::keyClicks(d->field(0), QStringLiteral("douze"));
    QTest::keyClicks(d->field(1), QStringLiteral("REFUSE"));
    QTest::mouseClick(d->validateButton(), Qt::LeftButton);
    // Only the number is complained about here: REFUSE is a valid text and fails later, at the
    // definition's own check.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Le paramètre \"Quantité\" doit être de type Numérique."));
    // The decimal comma is accepted, and 12,5 reaches the values as the number 12.5. With both
    // types now right, the dialog goes on to the hook, which refuses definition 29.
    retype(d->field(0), QStringLiteral("12,5"));
    QTest::mouseClick(d->validateButton(), Qt::LeftButton);
    EXPECT_FALSE(d->Tag()) << "the customer code's check refused it";
    EXPECT_TRUE(calls.contains(qMakePair(29, 0)));
    retype(d->field(1), QStringLiteral("C01"));
    QTest::mouseClick(d->validateButton(), Qt::LeftButton);
    EXPECT_TRUE(d->Tag());
    EXPECT_EQ(d->values(), (QList<QVariant>{12.5, QStringLiteral("C01")}));
}

TEST_F(ParamQueryTest, ALinkedFormAnswersInPlaceOfTheDefaults)
{
    LinkedForm form;
    frmParamQuery d;
    // The form has to be linked before AddParam, because AddParam already asks for the default.
    d.setFeuilleLiee(&form);
    d.AddParam({kDateDeb});
    EXPECT_EQ(d.field(0)->Text(), QStringLiteral("31/12/99"));
    QTest::mouseClick(d.validateButton(), Qt::LeftButton);
    EXPECT_FALSE(d.Tag());
    // One call for the default and one for the check: 31/12/99 is a valid date, so validation gets
    // as far as the form, which refuses it. The default hook is not consulted at all.
    EXPECT_EQ(form.asked, (QList<QPair<int, int>>{{2, -1}, {2, 0}}));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ParamQueryTest, WithoutTheDefinitionsFileParametersAreAskedByName)
{
    // Removed before the dialog opens. With no definition there is no number to give the hook, so
    // the label falls back on the raw name and the field starts empty.
    QFile::remove(dir.filePath(QStringLiteral("ParamDef.Mdb")));
    auto d = open({kDateDeb});
    EXPECT_EQ(d->label(0)->text(), QStringLiteral("DateDeb :"));
    EXPECT_TRUE(d->field(0)->Text().isEmpty());
    EXPECT_TRUE(calls.isEmpty());
    QTest::keyClicks(d->field(0), QStringLiteral("01/02/2024"));
    QTest::keyClick(d.get(), Qt::Key_F2);
    EXPECT_TRUE(d->Tag());
}

TEST_F(ParamQueryTest, TheQueryReceivesTheValuesTypedInTheDialog)
{
    frmParamQuery::installWindow();
    // Queued beforehand, because SaisitParametresRequete returns only after the modal dialog has
    // closed.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<frmParamQuery*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Paramètres de \"Chantiers\""));
        QTest::keyClicks(d->field(0), QStringLiteral("PINS"));
        QTest::mouseClick(d->validateButton(), Qt::LeftButton);
    });
    QString sql = QStringLiteral("PARAMETERS Chantier Text; SELECT * FROM Client WHERE Nom = [Chantier]");
    const bool ok = SaisitParametresRequete(sql, QStringLiteral("Chantier Text"), nullptr, QStringLiteral("Chantiers"));
    // TearDown does not empty this seam, so the test does it as soon as the call is over.
    modal::Seam<ParamQueryRequest>::installWindow({});
    EXPECT_TRUE(ok);
    // The PARAMETERS clause is gone and [Chantier] has become the quoted value with a space on
    // each side, hence the two spaces after the equals sign.
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM Client WHERE Nom =  \"PINS\" "));
}

TEST_F(ParamQueryTest, CaptionsAreReadable)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmParamQuery"), [] {
        auto* d = new frmParamQuery;
        d->AddParam({kDateDeb, ParamEntry{QStringLiteral("FourCode1"), 10, {}, {}, {}}, kChantier});
        return d;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace

#include "ParamQueryTest.moc"
