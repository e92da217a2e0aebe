/*
 * Exercises the field picker alone, against a small database built for each test, and then through
 * the list window that opens it. The captions stored as NomClair properties decide which lines
 * appear, and a chosen line comes back as a reference such as Devis.CodeClient together with a
 * caption. The database, the key field and the return control are set before NomTable or
 * setRecordset fills the lines. When the list window opens the picker modally, the call blocks, so
 * the click has to be queued beforehand.
 */
#include "QtPrinters.h"
#include "lists/ListFixture.h"
#include "lists/engine/ListEngine.h"
#include "lists/sql/FieldPriority.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmListeChamps.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "core/startup/StartState.h"
#include "schema/paramdef/ParamDefDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include <gtest/gtest.h>

using namespace lists;

namespace {

// An empty field name puts the caption on the table itself, any other name on that field.
void setCaption(dao::TableDef td, const QString& field, const QString& caption)
{
    dao::Properties props = field.isEmpty() ? td.Properties() : td.Fields()[field].Properties();
    props.Append(td.CreateProperty(QStringLiteral("NomClair"), dao::dbText, caption));
}

// Devis(Numero key, CodeClient, Montant, Photo, Interne without caption),
// Client(Code, Nom) linked by Client.Code = Devis.CodeClient, and
// NoteDevis(Numero, Texte) one-to-one from Devis.Numero.
class FieldPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        // Each pair is a field name and its DAO type. Text fields get a size of 20, the other
        // types 0. The fields are appended before the table joins TableDefs.
        auto table = [this](const QString& name, const QList<QPair<QString, int>>& fields) {
            dao::TableDef td = db->CreateTableDef(name);
            for (const auto& f : fields)
                td.Fields().Append(td.CreateField(f.first, f.second, f.second == dao::dbText ? 20 : 0));
            db->TableDefs().Append(td);
        };
        table(QStringLiteral("Devis"), {{QStringLiteral("Numero"), dao::dbLong}, {QStringLiteral("CodeClient"), dao::dbText},
                                        {QStringLiteral("Montant"), dao::dbDouble}, {QStringLiteral("Photo"), dao::dbLongBinary},
                                        {QStringLiteral("Interne"), dao::dbText}});
        table(QStringLiteral("Client"), {{QStringLiteral("Code"), dao::dbText}, {QStringLiteral("Nom"), dao::dbText}});
        table(QStringLiteral("NoteDevis"), {{QStringLiteral("Numero"), dao::dbLong}, {QStringLiteral("Texte"), dao::dbText}});
        dao::TableDefs defs = db->TableDefs();
        setCaption(defs[QStringLiteral("Devis")], QString(), QStringLiteral("Devis"));
        setCaption(defs[QStringLiteral("Devis")], QStringLiteral("Numero"), QStringLiteral("Numéro"));
        setCaption(defs[QStringLiteral("Devis")], QStringLiteral("CodeClient"), QStringLiteral("Client du devis"));
        setCaption(defs[QStringLiteral("Devis")], QStringLiteral("Montant"), QStringLiteral("Montant"));
        // Photo has a caption, so only its binary type can explain its absence from the lines.
        setCaption(defs[QStringLiteral("Devis")], QStringLiteral("Photo"), QStringLiteral("Photo"));
        setCaption(defs[QStringLiteral("Client")], QString(), QStringLiteral("Clients"));
        setCaption(defs[QStringLiteral("Client")], QStringLiteral("Code"), QStringLiteral("Code client"));
        setCaption(defs[QStringLiteral("Client")], QStringLiteral("Nom"), QStringLiteral("Nom"));
        setCaption(defs[QStringLiteral("NoteDevis")], QString(), QStringLiteral("Notes"));
        // The linking field is captioned as well, so that its absence from the lines comes from
        // the link and not from a missing caption.
        setCaption(defs[QStringLiteral("NoteDevis")], QStringLiteral("Numero"), QStringLiteral("Numéro de note"));
        setCaption(defs[QStringLiteral("NoteDevis")], QStringLiteral("Texte"), QStringLiteral("Texte"));
        // Both tables exist by now, as a relation refers to them by name. The last argument holds
        // the relation's attributes: 0 for a plain one-to-many link, 1 for a one-to-one link.
        relate(QStringLiteral("Client"), QStringLiteral("Devis"), QStringLiteral("Code"), QStringLiteral("CodeClient"), 0);
        relate(QStringLiteral("Devis"), QStringLiteral("NoteDevis"), QStringLiteral("Numero"), QStringLiteral("Numero"), 1);
        picker.setDb(db.get());
        picker.setChampsID({QStringLiteral("Numero")});
        picker.setCtlRetour(&target);
    }
    // The relation takes its name from both tables, ClientDevis for example. The field it holds is
    // the primary table's, and ForeignName gives the matching field on the other side.
    void relate(const QString& primary, const QString& foreign, const QString& field, const QString& foreignField, int attributes)
    {
        dao::Relation r = db->CreateRelation(primary + foreign, primary, foreign, attributes);
        dao::Field f = r.CreateField(field);
        f.SetForeignName(foreignField);
        r.Fields().Append(f);
        db->Relations().Append(r);
    }
    // The rows in display order, with the three leading spaces of a field line and the empty
    // separator rows kept, so expected values must spell them out.
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < picker.list()->count(); ++i)
            out << picker.list()->item(i)->text();
        return out;
    }
    // The rectangle of an item is in viewport coordinates, hence the click on the viewport and not
    // on the list. A failed ASSERT leaves only this helper: it protects found[0], but the calling
    // test goes on.
    void clickLine(const QString& text)
    {
        const auto found = picker.list()->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        QListWidget* list = picker.list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
    }
    void showPicker()
    {
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    }

    // Members are destroyed in reverse order: the picker goes before the target and the database
    // it was given, and the directory goes last, once db has released its file.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    QLineEdit target;
    frmListeChamps picker;
};

// Data arrive from a file system that ignores case: the file is found
// whatever the case of its name.
TEST(FieldPickerPredefinedParametersTest, AreOfferedWhateverTheCaseOfTheirFileName)
{
    // Each spelling gets a directory of its own, so a file left by the previous turn cannot be
    // found instead.
    for (const char* name : {"ParamDef.Mdb", "paramdef.mdb", "PARAMDEF.MDB"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        schema::writeDatabase(schema::paramDefDatabase(), dir.filePath(QString::fromLatin1(name)));
        startup::setDataDirectory(dir.path() + QLatin1Char('/'));
        frmListeChamps picker;
        // With no table name and no related tables, the predefined parameters are the only lines
        // left to offer.
        picker.NomTable(QString(), {});
        EXPECT_GT(picker.list()->count(), 0);
        picker.close();
        // The data directory outlives this scope while the temporary one is deleted at its end, so
        // it is reset on each turn.
        startup::setDataDirectory(QString());
    }
}

TEST_F(FieldPickerTest, OffersTheMainTableThenItsRelatedTables)
{
    // No related tables are passed, so they come from the database's relations, in both
    // directions: Client is the primary side of its link, NoteDevis the foreign side.
    picker.NomTable(QStringLiteral("Devis"));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Devis"));
    // No binary field, no field without a caption; the one-to-one table's
    // link goes through the key and is left out.
    EXPECT_EQ(lines(), (QStringList{"   Numéro", "   Client du devis", "   Montant", "", "Clients", "   Code client", "   Nom",
                                    "", "Notes", "   Texte"}));
}

TEST_F(FieldPickerTest, ARelatedTablesLinkingFieldReturnsTheMainTablesField)
{
    picker.NomTable(QStringLiteral("Devis"));
    showPicker();
    // A heading chooses nothing; arrow keys move without choosing.
    clickLine(QStringLiteral("Clients"));
    picker.list()->setCurrentRow(0);
    QTest::keyClick(picker.list(), Qt::Key_Down);
    EXPECT_TRUE(picker.isVisible());
    // Client.Code is tied to Devis.CodeClient by the relation, so the choice comes back as the
    // main table's field, with that field's caption.
    clickLine(QStringLiteral("   Code client"));
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.chosenReference(), QStringLiteral("Devis.CodeClient"));
    // The reference travels in the dynamic property "Tag", while the visible text is only the
    // caption.
    EXPECT_EQ(target.property("Tag").toString(), QStringLiteral("Devis.CodeClient"));
    EXPECT_EQ(target.text(), QStringLiteral("Client du devis"));
}

TEST_F(FieldPickerTest, TablesGivenByTheCallerAreOfferedWithoutLinking)
{
    // A list from the caller replaces the search through the relations: Notes is gone, and the
    // blank name adds nothing. mid(3) skips the three lines of Devis itself.
    picker.NomTable(QStringLiteral("Devis"), {QStringLiteral("Client"), QStringLiteral(" ")});
    EXPECT_EQ(lines().mid(3), (QStringList{"", "Clients", "   Code client", "   Nom"}));
    showPicker();
    clickLine(QStringLiteral("   Code client"));
    // Without the link, Client.Code keeps its own reference, and the text names the table in
    // parentheses because the field is not one of the main table's.
    EXPECT_EQ(target.property("Tag").toString(), QStringLiteral("Client.Code"));
    EXPECT_EQ(target.text(), QStringLiteral("Code client (Clients)"));
}

TEST_F(FieldPickerTest, InListBoxModeItStaysOpenAndEachChosenLineMovesOver)
{
    QListWidget box;
    QStringList chosen;
    // A list widget as return control, in place of the line edit given in SetUp, is what makes the
    // picker stay open after a choice.
    picker.setCtlRetour(&box);
    picker.setColChamps(&chosen);
    picker.NomTable(QStringLiteral("Devis"));
    showPicker();
    clickLine(QStringLiteral("   Montant"));
    clickLine(QStringLiteral("   Nom"));
    EXPECT_TRUE(picker.isVisible());
    // References are collected in click order, captions go to the box, and the newest row becomes
    // the current one.
    EXPECT_EQ(chosen, (QStringList{"Devis.Montant", "Client.Nom"}));
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.item(1)->text(), QStringLiteral("Nom (Clients)"));
    EXPECT_EQ(box.currentRow(), 1);
    EXPECT_FALSE(lines().contains(QStringLiteral("   Montant")));
    EXPECT_FALSE(lines().contains(QStringLiteral("   Nom")));
    // Ok without a selected line closes.
    picker.list()->clearSelection();
    QTest::mouseClick(picker.okButton(), Qt::LeftButton);
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(FieldPickerTest, ColumnsOfAListHonourThePriorityAndTheSearchFlag)
{
    // Montant has 2 in the third place and Numero 0 in the first. DefPriorite(2) at the end keeps
    // Montant alone.
    DefinitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Montant"), {-1, -1, 2});
    DefinitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Numero"), {0, -1, -1});
    const QString sql = QStringLiteral("SELECT Devis.Numero, Devis.Montant, Devis.Montant * 2 AS Double FROM Devis");
    // A calculated column has neither source table nor source field, only its alias.
    const QList<ColumnSource> columns = {{QStringLiteral("Devis"), QStringLiteral("Numero"), QStringLiteral("Numero")},
                                         {QStringLiteral("Devis"), QStringLiteral("Montant"), QStringLiteral("Montant")},
                                         {QString(), QString(), QStringLiteral("Double")}};
    picker.setSQL(sql);
    picker.NomTable(QStringLiteral(" Devis"));
    // Here the lines come from the columns passed in: captions without indent, and the alias where
    // there is no field to take a caption from.
    picker.setRecordset(columns);
    EXPECT_EQ(lines(), (QStringList{"Numéro", "Montant", "Double"}));
    // In search mode Double drops out, having no source field. The lines are refilled by calling
    // setRecordset again after each change of option.
    picker.setFlagChercher(true);
    picker.setRecordset(columns);
    EXPECT_EQ(lines(), (QStringList{"Numéro", "Montant"}));
    picker.DefPriorite(2);
    picker.setRecordset(columns);
    EXPECT_EQ(lines(), QStringList{"Montant"});
}

// The list window's own uses: adding a column and choosing the search column.
class FieldPickerListPickerTest : public ListFixture {
protected:
    void SetUp() override
    {
        addClients(3);
        setCompanyDatabase(db);
        dao::TableDef client = db->TableDefs()[QStringLiteral("Client")];
        // The prefix makes captions differ from field names, so a line such as "Le Nom" can only
        // come from the caption.
        for (const char* field : {"Code", "Nom", "Solde"})
            client.Fields()[QString::fromUtf8(field)].Properties().Append(
                client.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Le ") + QString::fromUtf8(field)));
        DefinitProprieteChamp(db.get(), QStringLiteral("Client"), QStringLiteral("Nom"), {-1, -1, 2});
    }
    void TearDown() override
    {
        // The window goes while the company database is still set. Deleting a null pointer does
        // nothing, so a test that opened no window is fine too.
        delete window.data();
        setCompanyDatabase(nullptr);
        ListFixture::TearDown();
    }
    frmZUVListe* open()
    {
        DefListe def;
        def.typeListe = QStringLiteral("CLIENT");
        def.table = QStringLiteral("Client");
        // Solde is left out of the query so that a test has a column to add.
        def.sqlDefaut = QStringLiteral("SELECT Client.Code, Client.Nom FROM Client ORDER BY Client.Code");
        def.boutons = QStringLiteral("0,&Fermer,Ech,27,2");
        def.feuille = &owner;
        window = new frmZUVListe;
        window->Init(def, QStringLiteral("frmTest"));
        window->resize(700, 400);
        window->show();
        // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    // Clicks the line of the picker once it is shown.
    static void clickInPicker(const QString& text, QStringList* seen)
    {
        // Must be called before the action that opens the picker: the timer fires inside the
        // dialog's own event loop. If no picker is modal yet, the attempt is queued again.
        QTimer::singleShot(0, [text, seen] {
            auto* picker = qobject_cast<frmListeChamps*>(QApplication::activeModalWidget());
            if (!picker) {
                clickInPicker(text, seen);
                return;
            }
            // The lines are copied before the click, because the click closes the picker.
            for (int i = 0; i < picker->list()->count(); ++i)
                *seen << picker->list()->item(i)->text();
            const auto found = picker->list()->findItems(text, Qt::MatchExactly);
            if (found.isEmpty()) {
                // Closing the picker ends the modal call, so a missing line shows up as a failed
                // expectation and not as a hanging test.
                picker->reject();
                return;
            }
            QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              picker->list()->visualItemRect(found[0]).center());
        });
    }
    class QuietOwner : public ListOwner {
    public:
        void FromZUVListe(frmZUVListe*, const QString&, int) override {}
    } owner;
    QPointer<frmZUVListe> window;
};

TEST_F(FieldPickerListPickerTest, AddingAColumnOffersTheTablesFields)
{
    frmZUVListe* w = open();
    // With no replacement function installed, the window opens the real picker dialog.
    ASSERT_FALSE(frmZUVListe::fieldPicker);
    QStringList seen;
    clickInPicker(QStringLiteral("   Le Solde"), &seen);
    // Blocks until the queued click has chosen a line. The new column lands after column 1, hence
    // at index 2.
    w->ModifieColonnage(0, 1, 10);
    EXPECT_EQ(seen, (QStringList{"   Le Code", "   Le Nom", "   Le Solde"}));
    ASSERT_EQ(w->engine().columns().size(), 3);
    EXPECT_EQ(w->engine().columns()[2].sourceField, QStringLiteral("Solde"));
}

TEST_F(FieldPickerListPickerTest, TheSearchColumnIsChosenAmongTheSearchFields)
{
    frmZUVListe* w = open();
    QStringList seen;
    clickInPicker(QStringLiteral("Le Nom"), &seen);
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("BtnRech0")), Qt::LeftButton);
    // Code is a column as well but has no search priority. Only Nom, given a 2 in SetUp, is
    // offered, and it is column 1 of the query.
    EXPECT_EQ(seen, QStringList{"Le Nom"});
    EXPECT_EQ(w->page()->searchColumn, 1);
}

} // namespace
