/*
 * Drives a list's filter dialog with simulated keys and clicks and checks the rows, title and
 * icons the list shows afterwards. The dialog runs modally, so the steps for it are queued before
 * the click on the list's icon and run while that click is still waiting. Other tests show the
 * dialog alone, without a list, and read its outcome through GetValeurs. The customer table is
 * built again for each test, so the expected counts follow from the customers' numbers.
 */
#include "lists/ListFixture.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"
#include "QtPrinters.h"
#include "core/forms/AfficheAide.h"
#include "core/messages/ModalSeam.h"
#include "lists/window/CriteriaRow.h"
#include "lists/window/FieldPick.h"
#include "lists/window/frmChercher.h"
#include "lists/window/frmListeFiltre.h"
#include "lists/window/frmZUVListe.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace lists;

namespace {

// Compared with the message in full, so the space after the line break is part of the expected
// text.
const QString kBetween =
    QStringLiteral("Erreur dans la formule 'ENTRE', on ne peut entrer que deux valeurs séparées\n par une virgule.");

// Runs `body` on the filter dialog once the list shows it modally.
void onFilterDialog(std::function<void(frmListeFiltre*)> body)
{
    // Must be queued before the click that opens the dialog, because that click does not return
    // until the dialog closes. The timer fires in the dialog's event loop; if another window or
    // none is modal at that moment, the function queues itself again. The body is captured by
    // value since this call has long returned when it runs.
    QTimer::singleShot(0, [body] {
        if (auto* w = qobject_cast<frmListeFiltre*>(QApplication::activeModalWidget()))
            body(w);
        else
            onFilterDialog(body);
    });
}

// A row filled as the user does: the field through F4, the relation typed
// over the proposed one, then the value.
void fillRow(frmListeFiltre* d, int i, const QString& field, const QString& relation, const QString& value)
{
    // The row is expected to have an empty value: the keys typed below add to what is there and
    // replace nothing.
    CriteriaRow* row = d->row(i);
    {
        // Answers the field picker with the position of the wanted caption, or -1 if it is not
        // offered. It has to be in place before F4 is pressed, and the block limits it to that one
        // key.
        modal::ScopedResponder<FieldPickRequest> picker(
            [field](const FieldPickRequest& r) { return int(r.labels.indexOf(field)); });
        row->field()->setFocus();
        QTest::keyClick(row->field(), Qt::Key_F4);
    }
    // An empty relation means keeping the one the dialog proposed when the field was picked.
    if (!relation.isEmpty()) {
        // Without the selection the typed relation would be inserted into the proposed one instead
        // of replacing it.
        row->operatorBox()->lineEdit()->selectAll();
        QTest::keyClicks(row->operatorBox()->lineEdit(), relation);
    }
    QTest::keyClicks(row->value(), value);
}

// Customers C01 to C60, odd ones DUPONT, even ones MARTIN, balance ten
// times the number; the list keeps those up to 500.
class ListFilterTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        addClients(60);
        // The picker offers the fields that have a caption.
        dao::TableDef client = db->TableDefs()[QStringLiteral("Client")];
        // Each caption equals the field's own name, so the tests can ask the picker for "Nom" or
        // "Solde" directly.
        for (const char* f : {"Code", "Nom", "Solde"}) {
            const QString name = QString::fromLatin1(f);
            client.Fields()[name].Properties().Append(client.CreateProperty(QStringLiteral("NomClair"), dao::dbText, name));
        }
        setCompanyDatabase(db);
    }
    void TearDown() override
    {
        // The window goes before its database is withdrawn. If it is already destroyed the pointer
        // is null and the delete does nothing.
        delete window.data();
        setCompanyDatabase(nullptr);
        ListFixture::TearDown();
    }
    // Opens the customer list on the given query. A failed assertion in here leaves only this
    // helper, not the test that called it.
    void openList(const QString& sql)
    {
        DefListe def;
        def.typeListe = QStringLiteral("CLIENT");
        def.table = QStringLiteral("Client");
        def.sqlDefaut = sql;
        def.boutons = QStringLiteral("0,&Fermer,Ech,27,2");
        def.titre = QStringLiteral("Clients");
        window = new frmZUVListe;
        window->Init(def, QStringLiteral("frmTest"));
        // Balances are ten times the customer's number, so this clause cuts the 60 customers down
        // to C01 to C50. It is separate from the user's filter and stays when that filter is
        // removed.
        window->AddWherePrincipal(QStringLiteral("Client.Solde <= 500"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Sets the first criterion and accepts the dialog with button 0. When this returns, the dialog
    // has closed and the list can be checked at once.
    void filterThroughIcon(const QString& field, const QString& relation, const QString& value)
    {
        // Captures copies, as the steps run later, from the event loop.
        onFilterDialog([=](frmListeFiltre* d) {
            fillRow(d, 0, field, relation, value);
            QTest::mouseClick(d->button(0), Qt::LeftButton);
        });
        QTest::mouseClick(window->icon(0), Qt::LeftButton);
    }

    // Becomes null by itself when the window is destroyed, which keeps the delete in TearDown
    // valid in either case.
    QPointer<frmZUVListe> window;
};

TEST_F(ListFilterTest, TheIconFiltersUnderTheMainClauseAndTheOtherIconRemovesIt)
{
    openList(QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code"));
    ASSERT_EQ(window->NbrTotal(), 50);
    EXPECT_FALSE(window->icon(1)->isVisible());

    // With no relation given, the one proposed for a text field is used, "Comme".
    filterThroughIcon(QStringLiteral("Nom"), QString(), QStringLiteral("MARTIN"));
    EXPECT_EQ(window->NbrTotal(), 25);   // even ones up to C50
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Clients [Filtre en cours...]"));
    EXPECT_TRUE(window->icon(1)->isVisible());
    EXPECT_EQ(window->icon(0)->property("Tag").toString(), QStringLiteral("Modifier le filtre actuel de la liste"));

    // The dialog opens again on the filter in force; a second row narrows it.
    onFilterDialog([](frmListeFiltre* d) {
        // Only the end is compared, because the reference carries the table in front of the
        // field's name.
        EXPECT_TRUE(d->row(0)->reference().endsWith(QStringLiteral("Nom")));
        EXPECT_EQ(d->row(0)->value()->text(), QStringLiteral("MARTIN"));
        EXPECT_TRUE(d->button(1)->isEnabled());
        // Both bounds count: balances 100 to 200 are C10 to C20, and the MARTIN row above leaves
        // 10, 12, 14, 16, 18 and 20.
        fillRow(d, 1, QStringLiteral("Solde"), QStringLiteral("Entre"), QStringLiteral("100,200"));
        // Enter on the value of the third row, still empty, accepts the dialog. Were it to stay
        // open, the click below would not return.
        QTest::keyClick(d->row(2)->value(), Qt::Key_Return);
    });
    QTest::mouseClick(window->icon(0), Qt::LeftButton);
    EXPECT_EQ(window->NbrTotal(), 6);   // C10 to C20, even

    QTest::mouseClick(window->icon(1), Qt::LeftButton);
    // Both criteria are gone at once, yet the count is 50 and not 60, since the main clause still
    // holds.
    EXPECT_EQ(window->NbrTotal(), 50);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Clients"));
    EXPECT_FALSE(window->icon(1)->isVisible());
}

TEST_F(ListFilterTest, AnOrInTheViewsConditionStaysInsideItsParentheses)
{
    // AND binds tighter than OR, so clauses added without parentheses around this condition would
    // apply to just one of its three terms.
    openList(QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client WHERE Client.Code = 'C01' OR "
                            "Client.Code = 'C02' OR Client.Code = 'C55' ORDER BY Client.Code"));
    ASSERT_EQ(window->NbrTotal(), 2);   // C55 is over 500
    filterThroughIcon(QStringLiteral("Nom"), QString(), QStringLiteral("DUPONT"));
    // C01 is the only DUPONT left. If the name criterion were tied to the C55 term alone, C02, a
    // MARTIN, would pass too and the count would be 2.
    EXPECT_EQ(window->NbrTotal(), 1);
    EXPECT_EQ(window->GetID().toString(), QStringLiteral("C01"));
}

TEST_F(ListFilterTest, ACriterionOnARelatedTableFiltersThroughItsJoin)
{
    // Estimates of the customers; the picker offers the customer's fields.
    dao::TableDef devis = db->CreateTableDef(QStringLiteral("Devis"));
    // The fields and the primary key are put on the definition first; the finished table is then
    // appended to the database.
    devis.Fields().Append(devis.CreateField(QStringLiteral("Numero"), dao::dbLong));
    devis.Fields().Append(devis.CreateField(QStringLiteral("CodeClient"), dao::dbText, 8));
    dao::Index key = devis.CreateIndex(QStringLiteral("PrimaryKey"));
    key.SetPrimary(true);
    key.Fields().Append(key.CreateField(QStringLiteral("Numero")));
    devis.Indexes().Append(key);
    db->TableDefs().Append(devis);
    dao::Relation r = db->CreateRelation(QStringLiteral("ClientDevis"), QStringLiteral("Client"), QStringLiteral("Devis"), 0);
    // The relation's field bears the name it has in Client, and its foreign name is the one in
    // Devis. Together they give the join Client.Code = Devis.CodeClient.
    dao::Field f = r.CreateField(QStringLiteral("Code"));
    f.SetForeignName(QStringLiteral("CodeClient"));
    r.Fields().Append(f);
    db->Relations().Append(r);
    // Estimate i belongs to customer i, the number being padded to two digits: estimate 3 gets
    // 'C03'.
    for (int i = 1; i <= 8; ++i)
        db->Execute(QStringLiteral("INSERT INTO Devis (Numero, CodeClient) VALUES (%1, 'C%2')").arg(i).arg(i, 2, 10, QLatin1Char('0')));

    // Set up here and not through openList, whose main clause is on the customer's balance and
    // whose table is Client.
    DefListe def;
    def.typeListe = QStringLiteral("DEVIS");
    def.table = QStringLiteral("Devis");
    def.sqlDefaut = QStringLiteral("SELECT Devis.Numero, Devis.CodeClient FROM Devis ORDER BY Devis.Numero");
    def.boutons = QStringLiteral("0,&Fermer,Ech,27,2");
    window = new frmZUVListe;
    window->Init(def, QStringLiteral("frmTest"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(window->NbrTotal(), 8);
    // Nom is a field of Client and does not appear in the list's own query, so the filter can work
    // only by bringing in the related table.
    filterThroughIcon(QStringLiteral("Nom"), QString(), QStringLiteral("MARTIN"));
    // Estimates 2, 4, 6 and 8 belong to the even customers, the MARTINs.
    EXPECT_EQ(window->NbrTotal(), 4);
    EXPECT_EQ(window->GetID().toInt(), 2);
}

TEST_F(ListFilterTest, EscLeavesTheCriteriaAndTheFilterAsTheyWere)
{
    openList(QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code"));
    filterThroughIcon(QStringLiteral("Nom"), QString(), QStringLiteral("MARTIN"));
    ASSERT_EQ(window->NbrTotal(), 25);

    onFilterDialog([](frmListeFiltre* d) {
        // Del empties the criterion in the dialog only; Esc then drops that change, so the list
        // still has its 25 rows.
        QTest::keyClick(d->row(0)->field(), Qt::Key_Delete);
        EXPECT_TRUE(d->row(0)->reference().isEmpty());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(window->icon(0), Qt::LeftButton);
    EXPECT_EQ(window->NbrTotal(), 25);
    EXPECT_TRUE(window->filterActive());

    // The same rule without a list: a dialog loaded with one criterion and left with Esc.
    frmListeFiltre d;
    d.setDb(db);
    d.setNomTable(QStringLiteral("Client"));
    d.SetValeurs({{QStringLiteral("Client.Nom"), QStringLiteral("Comme"), QStringLiteral("DUP")}});
    d.show();
    QTest::keyClick(d.row(0)->value(), Qt::Key_Escape);
    EXPECT_TRUE(d.FlagSortie());
    EXPECT_FALSE(d.isVisible());
    QList<FilterCriterion> table;
    // No row comes back although one was loaded. The button that removes the filters also hands
    // back an empty table, so the table by itself does not tell the two outcomes apart.
    d.GetValeurs(table);
    EXPECT_TRUE(table.isEmpty());
}

TEST_F(ListFilterTest, ARangeWithOneValueIsRefusedAndTheDialogStays)
{
    // Shown with show(), so the clicks below return at once and no queued steps are needed.
    frmListeFiltre d;
    d.setDb(db);
    d.setNomTable(QStringLiteral("Client"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    fillRow(&d, 0, QStringLiteral("Solde"), QStringLiteral("Entre"), QStringLiteral("10"));
    // Records the message in place of a box that would wait for an answer, and stays active for
    // the second attempt.
    MessageRecorder messages;
    QTest::mouseClick(d.button(0), Qt::LeftButton);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], kBetween);
    EXPECT_TRUE(d.isVisible());

    // Typed after the "10" still in the field, which gives "10,90"; the refusal did not clear the
    // row.
    QTest::keyClicks(d.row(0)->value(), QStringLiteral(",90"));
    QTest::mouseClick(d.button(0), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    QList<FilterCriterion> table;
    d.GetValeurs(table);
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table[0].operatorText, QStringLiteral("Entre"));
    EXPECT_EQ(table[0].valeur, QStringLiteral("10,90"));
}

TEST_F(ListFilterTest, RowEditingProposesTheRelationAndDelClearsTheRow)
{
    frmListeFiltre d;
    d.setDb(db);
    d.setNomTable(QStringLiteral("Client"));
    d.show();
    // With no criterion there is nothing to remove, so the button is off.
    EXPECT_FALSE(d.button(1)->isEnabled());
    fillRow(&d, 0, QStringLiteral("Nom"), QString(), QStringLiteral("DUP"));
    fillRow(&d, 1, QStringLiteral("Solde"), QString(), QStringLiteral("10"));
    // The proposal depends on the field's type: "Comme" for text, ">=" for a number.
    EXPECT_EQ(d.row(0)->operatorBox()->currentText(), QStringLiteral("Comme"));
    EXPECT_EQ(d.row(1)->operatorBox()->currentText(), QStringLiteral(">="));
    EXPECT_TRUE(d.button(1)->isEnabled());

    // Choosing another relation empties the value typed for the old one.
    d.row(1)->operatorBox()->setFocus();
    // Down moves the relation box from the proposed entry to the next one.
    QTest::keyClick(d.row(1)->operatorBox(), Qt::Key_Down);
    EXPECT_TRUE(d.row(1)->value()->text().isEmpty());

    QTest::keyClick(d.row(0)->field(), Qt::Key_Delete);
    EXPECT_TRUE(d.row(0)->field()->text().isEmpty());
    EXPECT_TRUE(d.row(0)->operatorBox()->currentText().isEmpty());
    EXPECT_TRUE(d.row(0)->value()->text().isEmpty());

    // "&Supprimer les filtres actifs" hands back no rows.
    QTest::mouseClick(d.button(1), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    // Starts with a dummy row, so the empty result proves that GetValeurs clears the table it is
    // given.
    QList<FilterCriterion> table{{QStringLiteral("x"), QStringLiteral("="), QStringLiteral("1")}};
    d.GetValeurs(table);
    EXPECT_TRUE(table.isEmpty());
}

// Both criteria dialogs of a list take F1 for their help and stay open; Enter
// in the filter dialog goes on to the next field, Esc leaves either.
TEST_F(ListFilterTest, TheCriteriaDialogsShareTheirKeys)
{
    // An empty folder, so that F1 finds no help file and reports it with a message that can be
    // checked.
    QTemporaryDir noHelp;
    // The provider refers to noHelp, so it must be taken off before that folder goes out of scope.
    systemhelpers::setDataDirectoryProvider([&] { return noHelp.path(); });
    openList(QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code"));
    // Covers both dialogs, so the two F1 presses leave two messages in order.
    MessageRecorder messages;

    // Filled while the filter dialog is open and checked after it has closed.
    bool openAfterHelp = false;
    QWidget* afterEnter = nullptr;
    QWidget* nextField = nullptr;
    onFilterDialog([&](frmListeFiltre* d) {
        QTest::keyClick(d, Qt::Key_F1);
        openAfterHelp = d->isVisible();
        d->row(0)->field()->setFocus();
        QTest::keyClick(d->row(0)->field(), Qt::Key_Return);
        afterEnter = d->focusWidget();
        nextField = d->row(0)->operatorBox();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(window->icon(0), Qt::LeftButton);
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(afterEnter, nextField);
    EXPECT_FALSE(window->filterActive());

    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("BtnRech1")), Qt::LeftButton);
    // This dialog is not modal: the click has already returned, and the keys can be sent to it
    // directly.
    frmChercher* search = frmChercher::instance();
    ASSERT_TRUE(search->isVisible());
    QTest::keyClick(search, Qt::Key_F1);
    EXPECT_TRUE(search->isVisible());
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible());
    // The fixture's TearDown knows only the list window, so the shared search dialog is deleted
    // here.
    delete search;

    const QString missing = QStringLiteral("L'aide n'est pas installée sur ce poste.\n\nLe fichier d'aide Pradel.htm est "
                                           "attendu\ndans le dossier des données :\n")
        + QDir(noHelp.path()).absolutePath() + QLatin1Char('/');
    // One identical message for each dialog, the filter dialog's first.
    EXPECT_EQ(messages.texts, QStringList({missing, missing}));
    EXPECT_EQ(messages.titles, QStringList({QStringLiteral("Aide"), QStringLiteral("Aide")}));
    systemhelpers::setDataDirectoryProvider(nullptr);
}

TEST_F(ListFilterTest, TextsFitAtEveryScale)
{
    // Takes a function that builds the dialog and returns one text for each problem, joined below
    // into the failure message.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmListeFiltre"), [] { return new frmListeFiltre; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
