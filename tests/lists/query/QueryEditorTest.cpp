#include "QtPrinters.h"
#include "core/forms/AfficheAide.h"
#include "core/messages/ModalSeam.h"
#include "lists/ListFixture.h"
#include "lists/query/frmRequete.h"
#include "lists/sql/FieldPriority.h"
#include "lists/window/FieldPick.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Fits the visual form exactly: two columns, one criterion and one ascending sort. It matches
// three of the five clients.
const QString kDupont = QStringLiteral(
    "SELECT [Client].[Code], [Client].[Nom] FROM [Client] WHERE [Client].[Nom] LIKE \"DUP*\" ORDER BY [Client].[Nom]");

class QueryEditorTest : public ListFixture {
protected:
    void SetUp() override { addClients(5); }

    // An empty name opens a new view, and modeVue false edits the list's current query instead of
    // a view. The editor uses the fixture's database by plain pointer, so the returned window must
    // be destroyed before the fixture is.
    std::unique_ptr<frmRequete> open(const QString& sql, const QString& nom = QString(), bool modeVue = true)
    {
        auto d = std::make_unique<frmRequete>();
        d->setDb(db.get());
        d->setTable(QStringLiteral("Client"));
        d->setChampsID({QStringLiteral("Code")});
        d->setNomSql(nom);
        d->setModeVue(modeVue);
        d->setSQL(sql);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    // Runs the query and returns its Code column in row order, so two statements written
    // differently can be compared by their result. The query has to select Code.
    QStringList codes(const QString& sql)
    {
        QStringList out;
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(QStringLiteral("Code")).Value().toString();
        return out;
    }
    static QStringList columns(const frmRequete& d)
    {
        QStringList out;
        for (int i = 0; i < d.columnList()->count(); ++i)
            out << d.columnList()->item(i)->text();
        return out;
    }
};

TEST_F(QueryEditorTest, AViewQueryOpensInTheVisualFormAndComesBackWithTheSameRows)
{
    auto d = open(kDupont, QStringLiteral("Les Dupont"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Client : Vue \"Les Dupont\""));
    EXPECT_FALSE(d->ModeSql());
    EXPECT_FALSE(d->sqlBox()->isVisible());
    EXPECT_EQ(d->columnList()->count(), 2);
    EXPECT_EQ(d->criterionOperator(0)->currentText(), QStringLiteral("Comme"));
    EXPECT_EQ(d->criterionValue(0)->text(), QStringLiteral("DUP*"));
    // The second criterion row and, below, the second sort row stay empty, which shows that
    // nothing beyond the query's own clauses was filled in.
    EXPECT_TRUE(d->criterionField(1)->text().isEmpty());
    EXPECT_FALSE(d->sortField(0)->text().isEmpty());
    EXPECT_FALSE(d->descending(0)->isChecked());
    EXPECT_TRUE(d->sortField(1)->text().isEmpty());
    bool valid = false;
    const QString sql = d->GetSql(&valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(codes(sql), codes(kDupont));
    // The count matters because two empty results would also compare equal above.
    EXPECT_EQ(codes(sql).size(), 3);
}

TEST_F(QueryEditorTest, QueriesBeyondTheVisualFormOpenInSqlMode)
{
    // A calculated column and a GROUP BY have no place in the visual form, so each alone is enough
    // to force SQL mode.
    for (const char* sql : {"SELECT Client.Code, Client.Solde * 2 AS Double FROM Client",
                            "SELECT Client.Code FROM Client GROUP BY Client.Code"}) {
        auto d = open(QString::fromUtf8(sql));
        EXPECT_TRUE(d->ModeSql()) << sql;
        EXPECT_TRUE(d->sqlBox()->isVisible());
        // Button 2 switches to SQL mode, so it disappears once that mode is on.
        EXPECT_FALSE(d->button(2)->isVisible());
        // The statement is kept exactly as given, not rebuilt.
        EXPECT_EQ(d->sqlBox()->toPlainText(), QString::fromUtf8(sql));
    }
}

TEST_F(QueryEditorTest, TheKeyColumnCannotBeRemoved)
{
    MessageRecorder messages;
    auto d = open(kDupont, QStringLiteral("V"));
    // Item 0 is Code, declared as the key by setChampsID, so its removal is refused and the count
    // stays at two.
    d->columnList()->item(0)->setSelected(true);
    QTest::mouseClick(d->columnButton(0), Qt::LeftButton);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Ce champ doit figurer obligatoirement dans la liste.")});
    EXPECT_EQ(messages.titles.value(0), QStringLiteral("Attention"));
    EXPECT_EQ(d->columnList()->count(), 2);
    // The key is deselected first, so the second click concerns only Nom.
    d->columnList()->clearSelection();
    d->columnList()->item(1)->setSelected(true);
    QTest::mouseClick(d->columnButton(0), Qt::LeftButton);
    EXPECT_EQ(d->columnList()->count(), 1);
    // The criterion on Nom survives the removal of the Nom column: columns and criteria are
    // independent.
    EXPECT_TRUE(d->GetSql().startsWith(QStringLiteral("SELECT [Client].[Code] FROM [Client] WHERE")));
}

TEST_F(QueryEditorTest, ColumnsMoveAddAndFollowTheirPlaceInTheQuery)
{
    auto d = open(QStringLiteral("SELECT Client.Code, Client.Nom FROM Client"), QStringLiteral("V"));
    // Stands in for the field picker while it is in scope. The answer is the index of the wanted
    // field among those offered, or -1 if it is not among them.
    modal::ScopedResponder<FieldPickRequest> picker([](const FieldPickRequest& r) {
        return int(r.references.indexOf(QStringLiteral("Client.Solde")));
    });
    QTest::mouseClick(d->addButton(), Qt::LeftButton);
    // The added Solde is third, after Code and Nom. Moving it up one place gives Code, Solde, Nom,
    // and the rebuilt SELECT follows that order.
    d->columnList()->item(2)->setSelected(true);
    QTest::mouseClick(d->columnButton(1), Qt::LeftButton);
    EXPECT_EQ(d->shownColumns(), (QList<int>{1, 0, 2}));
    EXPECT_EQ(d->GetSql(), QStringLiteral("SELECT Client.Code, Client.Solde, Client.Nom FROM [Client]"));
}

TEST_F(QueryEditorTest, ValidatingAsksForANameThatIsNotReserved)
{
    MessageRecorder messages;
    auto d = open(kDupont);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Client : Nouvelle vue"));
    QTest::mouseClick(d->button(1), Qt::LeftButton);
    EXPECT_EQ(messages.texts.value(0), QStringLiteral("Vous devez saisir un nom de vue."));
    EXPECT_FALSE(d->Tag());
    EXPECT_TRUE(d->isVisible());

    QTest::keyClicks(d->nameBox(), QStringLiteral("standard"));
    QTest::mouseClick(d->button(1), Qt::LeftButton);
    // Reserved names are compared without regard to case: standard is refused as 'Standard'. The
    // recorder keeps every message, so this second refusal is at index 1.
    EXPECT_EQ(messages.texts.value(1), QStringLiteral(" 'Standard' est un nom de vue réservé !\nVous devez en choisir un différent."));
    EXPECT_TRUE(d->isVisible());

    // Sets the whole text, since typed keys would be added to the refused name.
    d->nameBox()->setText(QStringLiteral("Mes Dupont"));
    QTest::mouseClick(d->button(1), Qt::LeftButton);
    EXPECT_TRUE(d->Tag());
    EXPECT_FALSE(d->isVisible());
}

TEST_F(QueryEditorTest, TheStandardViewKeepsItsNameAndTheCurrentQueryNeedsNone)
{
    auto standard = open(kDupont, QStringLiteral("Standard"));
    // Standard is refused as a typed name but accepted for the view that already bears it; the box
    // is disabled, so it cannot be renamed.
    EXPECT_FALSE(standard->nameBox()->isEnabled());
    QTest::mouseClick(standard->button(1), Qt::LeftButton);
    EXPECT_TRUE(standard->Tag());

    // The current query is not stored under a name, so validating without one succeeds.
    auto current = open(kDupont, QString(), false);
    EXPECT_EQ(current->windowTitle(), QStringLiteral("Client : Modification de la requête courante"));
    QTest::mouseClick(current->button(1), Qt::LeftButton);
    EXPECT_TRUE(current->Tag());
}

TEST_F(QueryEditorTest, TheSqlSwitchAsksFirstAndIsOneWay)
{
    auto d = open(kDupont, QStringLiteral("V"));
    {
        // The recorder's argument is the answer given to the question: 2 leaves the mode
        // unchanged, 1 further down accepts the switch. The block ends this recorder before the
        // other one starts.
        MessageRecorder no(2);
        QTest::mouseClick(d->button(2), Qt::LeftButton);
        EXPECT_EQ(no.titles.value(0), QStringLiteral("Mode SQL"));
        EXPECT_FALSE(d->ModeSql());
    }
    MessageRecorder yes(1);
    // Changed just before the switch, so the SQL box must be filled from the form as it stands:
    // MAR* finds two clients, where the original DUP* finds three.
    d->criterionValue(0)->setText(QStringLiteral("MAR*"));
    QTest::mouseClick(d->button(2), Qt::LeftButton);
    ASSERT_TRUE(d->ModeSql());
    EXPECT_TRUE(d->sqlBox()->isVisible());
    EXPECT_FALSE(d->button(2)->isVisible());
    EXPECT_EQ(codes(d->sqlBox()->toPlainText()).size(), 2);

    d->sqlBox()->setPlainText(QStringLiteral("DELETE FROM Client"));
    QTest::mouseClick(d->button(1), Qt::LeftButton);
    // The last message is read because the recorder already holds the question about the switch.
    EXPECT_EQ(yes.texts.last(), QStringLiteral("Seules les requêtes de type SELECT sont acceptées."));
    EXPECT_EQ(yes.titles.last(), QStringLiteral("Erreur"));
    EXPECT_FALSE(d->Tag());
    d->sqlBox()->setPlainText(QStringLiteral("SELECT Client.Code FROM Client;\r\n"));
    QTest::mouseClick(d->button(1), Qt::LeftButton);
    EXPECT_TRUE(d->Tag());
    // The final semicolon and line break typed in the box are dropped from the statement returned.
    EXPECT_EQ(d->GetSql(), QStringLiteral("SELECT Client.Code FROM Client"));
}

TEST_F(QueryEditorTest, CriteriaRowsClearWithDeleteAndABetweenWithOneValueIsRefused)
{
    MessageRecorder messages;
    auto d = open(QStringLiteral("SELECT Client.Code FROM Client WHERE Client.Solde >= 20 ORDER BY Client.Nom DESC"),
                  QStringLiteral("V"));
    EXPECT_TRUE(d->descending(0)->isChecked());
    // Entre needs two bounds; with 20 alone, validation is refused and the window stays open.
    d->criterionOperator(0)->setCurrentText(QStringLiteral("Entre"));
    d->criterionValue(0)->setText(QStringLiteral("20"));
    QTest::mouseClick(d->button(1), Qt::LeftButton);
    EXPECT_FALSE(d->Tag());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("'ENTRE'")));

    // Delete in the field cell clears the whole row, value included, and in the sort row it also
    // unticks the descending box. With both rows empty, the WHERE and ORDER BY clauses vanish.
    QTest::keyClick(d->criterionField(0), Qt::Key_Delete);
    EXPECT_TRUE(d->criterionValue(0)->text().isEmpty());
    QTest::keyClick(d->sortField(0), Qt::Key_Delete);
    EXPECT_FALSE(d->descending(0)->isChecked());
    EXPECT_EQ(d->GetSql(), QStringLiteral("SELECT Client.Code FROM [Client]"));
}

TEST_F(QueryEditorTest, ACriterionFieldPickedGetsTheOperatorOfItsType)
{
    // The picker offers the fields with a caption whose priority allows criteria.
    dao::TableDef client = db->TableDefs()[QStringLiteral("Client")];
    for (const char* name : {"Nom", "Solde"}) {
        client.Fields()[QString::fromLatin1(name)].Properties().Append(
            client.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Le ") + QString::fromLatin1(name)));
        DefinitProprieteChamp(db.get(), QStringLiteral("Client"), QString::fromLatin1(name));
    }
    auto d = open(QStringLiteral("SELECT Client.Code FROM Client"), QStringLiteral("V"));
    QString wanted = QStringLiteral("Client.Nom");
    modal::ScopedResponder<FieldPickRequest> picker(
        [&wanted](const FieldPickRequest& r) { return int(r.references.indexOf(wanted)); });
    QTest::keyClick(d->criterionField(0), Qt::Key_F4);
    EXPECT_EQ(d->criterionOperator(0)->currentText(), QStringLiteral("Comme"));
    wanted = QStringLiteral("Client.Solde");
    // Insert opens the picker just as F4 does. The numeric Solde gets >=, while the text field Nom
    // got Comme.
    QTest::keyClick(d->criterionField(1), Qt::Key_Insert);
    EXPECT_EQ(d->criterionOperator(1)->currentText(), QStringLiteral(">="));
}

// F1 opens the help on the visual form's topic, then on the SQL mode's once
// the query is switched; the editor stays open.
TEST_F(QueryEditorTest, F1OpensTheHelpOfTheModeShown)
{
    QTemporaryDir data;
    QFile text(data.filePath(QStringLiteral("Pradel.htm")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // A minimal help page with only the two anchors that the topics point to.
    text.write("<html><body><a name=\"6035\"></a>Requ&ecirc;te<a name=\"6046\"></a>SQL</body></html>");
    text.close();
    systemhelpers::setDataDirectoryProvider([&] { return data.path(); });
    // Finds the visible help window among the top-level widgets, reads the topic from the fragment
    // of its address and closes it, so that the next call sees only what the next F1 opened.
    // Without a help window the topic is empty.
    const auto topicShown = [] {
        QTextBrowser* help = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Aide") && w->isVisible())
                help = qobject_cast<QTextBrowser*>(w);
        const QString topic = help ? help->source().fragment() : QString();
        if (help)
            help->close();
        return topic;
    };

    auto d = open(kDupont, QStringLiteral("V"));
    QTest::keyClick(d.get(), Qt::Key_F1);
    EXPECT_EQ(topicShown(), QStringLiteral("6035"));
    {
        MessageRecorder yes(1);
        QTest::mouseClick(d->button(2), Qt::LeftButton);
    }
    ASSERT_TRUE(d->ModeSql());
    QTest::keyClick(d.get(), Qt::Key_F1);
    EXPECT_EQ(topicShown(), QStringLiteral("6046"));
    EXPECT_TRUE(d->isVisible());
    // The provider refers to the local directory and must not outlive this test.
    systemhelpers::setDataDirectoryProvider(nullptr);
}

TEST_F(QueryEditorTest, CaptionsAreReadable)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmRequete"), [this] {
        auto* d = new frmRequete;
        d->setDb(db.get());
        d->setTable(QStringLiteral("Client"));
        d->setChampsID({QStringLiteral("Code")});
        d->setNomSql(QStringLiteral("Les Dupont"));
        d->setSQL(kDupont);
        return d;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
