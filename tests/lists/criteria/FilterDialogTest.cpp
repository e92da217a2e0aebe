/*
 * Drives the criteria dialog FrmFiltre through key presses and mouse clicks, then checks the SQL
 * order and condition it builds, its messages, its focus and its stored position. The database and
 * settings path are global company state, so SetUp installs them before a dialog is made and
 * TearDown takes them away again. The helpers carry the work: open shows a dialog, pick answers
 * the field list raised by F4, and fillRow ends with Tab because a value is checked when the focus
 * leaves its box. A MessageRecorder has to exist before the key that raises the message it should
 * catch.
 */
#include "QtPrinters.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "lists/criteria/FrmFiltre.h"
#include "lists/sql/FieldPriority.h"
#include "lists/window/CriteriaRow.h"
#include "lists/window/FieldPick.h"
#include "platform/ctl/StdBout.h"
#include "platform/dao/Database.h"
#include "platform/profile/Profile.h"
#include "support/FormTexts.h"
#include "support/ListDatabase.h"
#include "support/MessageRecorder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Expected both for a range of three values and for a range of one. The case table names it by the
// short mark ENTRE and the loop swaps this text in.
const QString kBetween =
    QStringLiteral("Erreur dans la formule 'ENTRE', on ne peut entrer que deux valeurs séparées\n par une virgule.");

// A table with a field of each kind the value check tells apart, every
// field offered for sorting and criteria.
class FilterDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dao::TableDef client = file.db->TableDefs()[QStringLiteral("Client")];
        for (const char* f : {"Code", "Nom", "Solde", "Quantite", "DateCre", "Actif", "Notes"}) {
            const QString name = QString::fromLatin1(f);
            // NomClair repeats the field's own name, which lets pick look for a field among the
            // offered labels by that same name.
            client.Fields()[name].Properties().Append(client.CreateProperty(QStringLiteral("NomClair"), dao::dbText, name));
            DefinitProprieteChamp(file.db.get(), QStringLiteral("Client"), name);
        }
        // The dialog is only told a table name, so the database behind that name must be installed
        // before open builds one.
        setCompanyDatabase(file.db);
        setCompanySettingsPath(file.dir.filePath(QStringLiteral("Ste.ini")));
    }
    void TearDown() override
    {
        // Runs before the file member is destroyed, so the globals stop naming its directory and
        // database first.
        setCompanySettingsPath(QString());
        setCompanyDatabase(nullptr);
    }
    // Table and sort choice are set before show. The wait for exposure matters because the tests
    // send keys and check the focus, which need a window that is really on screen.
    std::unique_ptr<FrmFiltre> open(bool sorting = true)
    {
        auto d = std::make_unique<FrmFiltre>();
        d->setTableEdition(QStringLiteral("Client"));
        d->setClassementInvisible(!sorting);
        d->show();
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    static void pick(QLineEdit* box, const QString& field)
    {
        // The responder must be in place before F4, because it supplies the choice: the index of
        // the field among the labels, or -1 when the field isn't offered.
        modal::ScopedResponder<FieldPickRequest> picker(
            [field](const FieldPickRequest& r) { return int(r.labels.indexOf(field)); });
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F4);
    }
    // Field, relation typed over the proposed one, value, then Tab away.
    static void fillRow(FrmFiltre* d, int i, const QString& field, const QString& relation, const QString& value)
    {
        CriteriaRow* row = d->criteria(i);
        pick(row->field(), field);
        // An empty relation leaves the box alone, so the test sees the one proposed for the field,
        // such as Comme for Nom or >= for Solde. Otherwise the old text is selected first, so that
        // the typed relation replaces it.
        if (!relation.isEmpty()) {
            row->operatorBox()->lineEdit()->selectAll();
            QTest::keyClicks(row->operatorBox()->lineEdit(), relation);
        }
        row->value()->setFocus();
        QTest::keyClicks(row->value(), value);
        // Leaving the box is what starts the value check. When the value is refused, the focus
        // comes back here instead of staying on the next control.
        QTest::keyClick(row->value(), Qt::Key_Tab);
    }

    ListDatabase file{QStringLiteral("Client"),
                      {{QStringLiteral("Code"), dao::dbText, 8},
                       {QStringLiteral("Nom"), dao::dbText, 30},
                       {QStringLiteral("Solde"), dao::dbDouble},
                       {QStringLiteral("Quantite"), dao::dbLong},
                       {QStringLiteral("DateCre"), dao::dbDate},
                       {QStringLiteral("Actif"), dao::dbBoolean},
                       {QStringLiteral("Notes"), dao::dbMemo}}};
};

TEST_F(FilterDialogTest, WithSortingHiddenOnlyTheCriteriaCount)
{
    auto d = open(false);
    EXPECT_FALSE(d->sortPanel()->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" - Filtres"));
    EXPECT_FALSE(d->IsDataInFiltre());
    // The hidden panel gives no order at all, whereas a visible one starts with Client.Code.
    EXPECT_TRUE(d->SqlOrder().isEmpty());
    fillRow(d.get(), 0, QStringLiteral("Nom"), QString(), QStringLiteral("DUP"));
    EXPECT_EQ(d->criteria(0)->operatorBox()->currentText(), QStringLiteral("Comme"));
    EXPECT_TRUE(d->IsDataInFiltre());
    EXPECT_TRUE(d->SqlOrder().isEmpty());
    // Comme turns the typed DUP into a prefix pattern by adding the star. The condition begins
    // with a space, which is part of the expected text.
    EXPECT_EQ(d->SqlWhere(), QStringLiteral(" Client.Nom LIKE \"DUP*\""));
}

TEST_F(FilterDialogTest, TheDefaultSortAscendingAloneIsNoData)
{
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" - Classements et Filtres "));
    EXPECT_EQ(d->sortBox(0)->text(), QStringLiteral("Code"));
    EXPECT_EQ(d->SqlOrder(), QStringLiteral("Client.Code"));
    // The default order does reach SqlOrder, yet it doesn't count as data entered, so a caller
    // can't use one answer in place of the other.
    EXPECT_FALSE(d->IsDataInFiltre());
    EXPECT_FALSE(d->clearButton()->isEnabled());

    // Direction 1 is the descending button of sort box 0 and direction 3 that of sort box 1.
    // Direction 2, checked further down, is the other button of box 1.
    QTest::mouseClick(d->direction(1), Qt::LeftButton);
    EXPECT_EQ(d->SqlOrder(), QStringLiteral("Client.Code DESC"));
    EXPECT_TRUE(d->IsDataInFiltre());

    // Del puts the default field back, ascending.
    QTest::keyClick(d->sortBox(0), Qt::Key_Delete);
    EXPECT_EQ(d->SqlOrder(), QStringLiteral("Client.Code"));
    EXPECT_FALSE(d->IsDataInFiltre());
    // Sort box 1 is still empty, so there is nothing to give a direction to until a field is
    // picked.
    EXPECT_FALSE(d->direction(2)->isEnabled());

    pick(d->sortBox(1), QStringLiteral("Solde"));
    EXPECT_TRUE(d->direction(3)->isEnabled());
    QTest::mouseClick(d->direction(3), Qt::LeftButton);
    EXPECT_EQ(d->SqlOrder(), QStringLiteral("Client.Code,Client.Solde DESC"));
    EXPECT_TRUE(d->IsDataInFiltre());

    // Clearing goes further than Del: the order ends up empty instead of returning to Client.Code.
    QTest::mouseClick(d->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(d->SqlOrder().isEmpty());
    EXPECT_FALSE(d->clearButton()->isEnabled());
}

// One value typed into a criteria row and the state expected after Tab. The message is either the
// text itself or one of the marks ENTRE and number, which the loop replaces by the full wording.
struct ValueCase {
    const char* field;
    const char* relation;   // empty: the one proposed
    const char* typed;
    const char* message;    // empty: accepted
    const char* box;        // what the value box holds afterwards
    const char* operatorAfter;
};

TEST_F(FilterDialogTest, ValuesAreCheckedAgainstTheFieldTypeWhenTheyLeaveTheirBox)
{
    const QString number = QStringLiteral("Le format saisi doit être de type numérique.");
    // A refused value is emptied while its relation stays. An accepted one may be rewritten: 12.5
    // becomes 12,5, but the range 1.5,2.5 keeps its points because its comma parts the two bounds.
    // A single Vrai under Dans is accepted and the relation turns into =, whereas Vrai,Faux under
    // Comme is refused.
    const ValueCase cases[] = {
        {"Solde", "Entre", "1,2,3", "ENTRE", "", "Entre"},
        {"Quantite", "Entre", "10", "ENTRE", "", "Entre"},
        {"Solde", "", "12.5", "", "12,5", ">="},
        {"Solde", "Entre", "1.5,2.5", "", "1.5,2.5", "Entre"},
        {"Solde", "Dans", "1,x", "number", "", "Dans"},
        {"Quantite", "=", "abc", "number", "", "="},
        {"DateCre", "=", "31/02/2024", "Le format saisi doit être de type date.", "", "="},
        {"DateCre", "Entre", "01/01/2024,31/01/2024", "", "01/01/2024,31/01/2024", "Entre"},
        {"Actif", "Dans", "Vrai", "", "Vrai", "="},
        {"Actif", "Comme", "Vrai,Faux",
         "On ne peut pas sélectionner des booleens\n avec les opérateurs 'COMME', 'ENTRE' et 'DANS'", "", "Comme"},
        {"Actif", "=", "oui", "Seules les saisies '0', '-1', \n'True', 'False', 'Vrai' et 'Faux' sont acceptées.", "",
         "="},
        {"Nom", "", "DUP", "", "DUP", "Comme"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.relation + " " + c.typed);
        // Each case gets its own dialog and recorder, so neither a leftover value nor an earlier
        // message can reach the next one.
        auto d = open(false);
        MessageRecorder messages;
        fillRow(d.get(), 0, QString::fromUtf8(c.field), QString::fromUtf8(c.relation), QString::fromUtf8(c.typed));
        QString expected = QString::fromUtf8(c.message);
        if (expected == QLatin1String("ENTRE"))
            expected = kBetween;
        if (expected == QLatin1String("number"))
            expected = number;
        if (expected.isEmpty()) {
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.value(0).toStdString();
        } else {
            // A wrong count ends the whole test, later cases included, because the lines below
            // index the first message.
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(messages.texts[0], expected);
            EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur saisie"));
            EXPECT_TRUE(d->criteria(0)->value()->hasFocus());
        }
        EXPECT_EQ(d->criteria(0)->value()->text(), QString::fromUtf8(c.box));
        EXPECT_EQ(d->criteria(0)->operatorBox()->currentText(), QString::fromUtf8(c.operatorAfter));
    }
}

TEST_F(FilterDialogTest, ARangeWithDecimalPointsBuildsItsCondition)
{
    auto d = open(false);
    fillRow(d.get(), 0, QStringLiteral("Solde"), QStringLiteral("Entre"), QStringLiteral("1.5,2.5"));
    // The comma parts the bounds and the points stay as SQL decimals, so 1.5,2.5 becomes BETWEEN
    // 1.5 AND 2.5.
    EXPECT_EQ(d->SqlWhere(), QStringLiteral(" (Client.Solde BETWEEN 1.5 AND 2.5)"));
}

TEST_F(FilterDialogTest, AMemoSortIsRefusedAndEscValidatesOtherwise)
{
    auto d = open();
    pick(d->sortBox(1), QStringLiteral("Notes"));
    // Started after the pick, so the single message counted below comes from F2.
    MessageRecorder messages;
    QTest::keyClick(d.get(), Qt::Key_F2);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Le champ \"Notes\" ne peut être utilisé comme critère de classement."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur"));
    EXPECT_TRUE(d->isVisible());

    // Del empties the second sort box, so no memo sort is left. The message count staying at one
    // shows that Esc then closed the dialog without a complaint.
    QTest::keyClick(d->sortBox(1), Qt::Key_Delete);
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(FilterDialogTest, UpAndDownMoveBetweenRowsKeepingTheColumn)
{
    // Value moves to value between criteria rows. The sort boxes have no such columns: Down from
    // the second one lands on the first criteria field, and Up from the first value lands back on
    // that second sort box. Up in the top box leaves the focus where it is.
    auto d = open();
    d->sortBox(1)->setFocus();
    QTest::keyClick(d->sortBox(1), Qt::Key_Down);
    EXPECT_TRUE(d->criteria(0)->field()->hasFocus());
    d->criteria(0)->value()->setFocus();
    QTest::keyClick(d->criteria(0)->value(), Qt::Key_Down);
    EXPECT_TRUE(d->criteria(1)->value()->hasFocus());
    QTest::keyClick(d->criteria(1)->value(), Qt::Key_Up);
    QTest::keyClick(d->criteria(0)->value(), Qt::Key_Up);
    EXPECT_TRUE(d->sortBox(1)->hasFocus());
    QTest::keyClick(d->sortBox(1), Qt::Key_Up);
    QTest::keyClick(d->sortBox(0), Qt::Key_Up);
    EXPECT_TRUE(d->sortBox(0)->hasFocus());
}

TEST_F(FilterDialogTest, ThePlaceIsKeptInTheCompanySettingsBetweenOpenings)
{
    const QString ini = file.dir.filePath(QStringLiteral("Ste.ini"));
    // The section name ends with IdentifiantPoste(), so a place is kept apart for each value that
    // function returns.
    const QString section = QStringLiteral("Filtre") + IdentifiantPoste();
    {
        auto d = open();
        // Nothing is stored yet, so this is the default place. The scope then destroys the dialog
        // before the ini file is read.
        EXPECT_EQ(d->pos(), QPoint(253, 7));
        d->move(120, 90);
        QTest::keyClick(d.get(), Qt::Key_Escape);
    }
    // Positions are stored at fifteen units a pixel: 120 gives 1800 and 90 gives 1350.
    EXPECT_EQ(profile::readString(ini, section, QStringLiteral("Left")), QStringLiteral("1800"));
    EXPECT_EQ(profile::readString(ini, section, QStringLiteral("Top")), QStringLiteral("1350"));
    {
        auto d = open();
        EXPECT_EQ(d->pos(), QPoint(120, 90));
    }
    // A stored text that isn't a number brings back the default top of 7, not 0.
    profile::writeString(ini, section, QStringLiteral("Top"), QStringLiteral("haut"));
    auto d = open();
    EXPECT_EQ(d->pos().y(), 7);
}

TEST_F(FilterDialogTest, TextsFitAtEveryScale)
{
    // The form is handed over as a builder, with its table already set. The result lists the
    // problems found and is printed one per line when it isn't empty.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("FrmFiltre"), [] {
        auto* d = new FrmFiltre;
        d->setTableEdition(QStringLiteral("Client"));
        return d;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
