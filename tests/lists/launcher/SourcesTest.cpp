/*
 * The list definitions are held against a company database written from the template, so a table
 * or field named by a list but not declared shows up here. Some tests walk through every list type
 * without opening a window, comparing SQL and captions with the database. Others go through
 * OuvreListe and check the resulting window, or the message shown in its place. They share a
 * fixture that makes the database current before each test and destroys the lists before closing
 * it.
 */
#include "support/MessageRecorder.h"
#include "QtPrinters.h"
#include "core/messages/NotAvailable.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/sql/ListDefinition.h"
#include "lists/sql/ListSources.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Database.h"
#include "company/services/CompanyServices.h"
#include "schema/templates/Templates.h"
#include "schema/writer/TemplateWriter.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lists;

namespace {

TEST(SourcesListSourcesTest, ReadsTablesAndFieldsButNotQuotedValues)
{
    const QString sql = QStringLiteral(
        "SELECT ElementArt.Code, [ElementStock].[QttAppro], Left$(LettreType.Libelle, 50) FROM ElementArt "
        "LEFT JOIN [ElementStock] ON ElementArt.Code=ElementStock.CodeElem WHERE ElementArt.Type <> 'M.O.' "
        "ORDER BY ElementArt.Libelle");
    // LettreType is missing because tables come from the FROM clause alone; it still counts among
    // the fields below.
    EXPECT_EQ(referencedTables(sql), QStringList({"ElementArt", "ElementStock"}));
    // Each field appears once, in order of first use: ElementArt.Code is both selected and joined
    // on but listed a single time. Brackets are dropped, and the quoted 'M.O.' is not taken for a
    // field despite its dots.
    EXPECT_EQ(referencedFields(sql),
              QStringList({"ElementArt.Code", "ElementStock.QttAppro", "LettreType.Libelle", "ElementStock.CodeElem",
                           "ElementArt.Type", "ElementArt.Libelle"}));
}

// The company template as a new company gets it.
class SourcesTemplateListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        // The file is written in full before it is opened as the company's database.
        schema::writeDatabase(*schema::findTemplate(QStringLiteral("Pradel.mdb")), path);
        db = OuvreBase({path});
        setCompanyDatabase(db);
        resetCompanyServices();
    }
    void TearDown() override
    {
        // Unlike openLists, this also takes lists that are hidden or already unloaded, so none
        // outlives the database.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmZUVListe*>(w))
                delete w;
        setCompanyDatabase(nullptr);
        FermeBase(db);
    }
    QList<frmZUVListe*> openLists() const
    {
        QList<frmZUVListe*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmZUVListe*>(w); l && !l->isUnloaded() && l->isVisible())
                found << l;
        return found;
    }
    QTemporaryDir dir;
    std::shared_ptr<dao::Database> db;
};

// Once a list's table is declared, every field its list names must be too:
// the gap would reach a user as the engine's "too few parameters".
TEST_F(SourcesTemplateListsTest, EveryDeclaredTableHoldsTheFieldsItsListsName)
{
    // The loop follows the declared types, so a newly added one is checked without changing this
    // test.
    for (const QString& code : listTypeCodes()) {
        const DefListe def = listDefinition(code, QStringLiteral("Fiche"));
        ASSERT_FALSE(def.table.isEmpty()) << code.toStdString();
        // An entry with a dot is a field, one without is a whole table. A missing table is
        // tolerated, as its list reports itself unavailable; a missing field in a declared table
        // is not.
        for (const QString& missing : missingSources(db.get(), def.sqlDefaut))
            EXPECT_FALSE(missing.contains(QLatin1Char('.')))
                << code.toStdString() << ": " << missing.toStdString() << " is not declared";
    }
}

TEST_F(SourcesTemplateListsTest, AListOfAnUndeclaredTableSaysItIsNotAvailable)
{
    struct Case {
        const char* code;
        bool opens;
    };
    // Only PAYE is expected to be refused. Once its table is declared in the template, its case
    // here has to change as well.
    for (const Case& c : {Case{"CMDFOU", true}, Case{"PAYE", false}, Case{"SUIVITR", true}, Case{"CLIENT", true},
                          Case{"MODREG", true}, Case{"ELEMART", true}, Case{"FOURNI", true}}) {
        MessageRecorder messages;
        // A list can be opened with neither a parent window nor an owner.
        OuvreListe(nullptr, QString::fromLatin1(c.code), nullptr, QStringLiteral("Fiche"));
        if (c.opens) {
            EXPECT_TRUE(messages.texts.isEmpty()) << c.code << ": " << messages.texts.join('|').toStdString();
            EXPECT_EQ(openLists().size(), 1) << c.code;
        } else {
            ASSERT_EQ(messages.texts.size(), 1) << c.code;
            // The constant starts with two characters that the message's text() does not contain,
            // so they are cut before comparing.
            EXPECT_EQ(messages.shown[0].text(), QString::fromUtf8(kNotAvailableText).mid(2)) << c.code;
            EXPECT_TRUE(openLists().isEmpty()) << c.code;
        }
        // Each case must start with no list open, or the count of 1 would fail for the next one.
        for (frmZUVListe* l : openLists())
            delete l;
    }
}

TEST_F(SourcesTemplateListsTest, TitleAndColumnsComeFromTheTableCaptions)
{
    OuvreListe(nullptr, QStringLiteral("MODREG"), nullptr, QStringLiteral("Complet"));
    ASSERT_EQ(openLists().size(), 1);
    frmZUVListe* list = openLists().first();
    // The window title is a caption readable by users, not the type code "MODREG" passed in.
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Modes de règlement"));
    QStringList titles;
    for (const ListColumn& c : list->engine().columns())
        titles << c.title;
    EXPECT_EQ(titles, QStringList({"Code", "Libellé"}));
}

// A list without a title of its own takes its table's caption; the bare
// table name ("ElementArt") is no caption for a user.
TEST_F(SourcesTemplateListsTest, EveryListWithoutATitleHasATableCaption)
{
    const dao::TableDefs tables = db->TableDefs();
    for (const QString& code : listTypeCodes()) {
        const DefListe def = listDefinition(code, QStringLiteral("Fiche"));
        // A title of its own needs no caption, and a list naming another database has no table to
        // look up in this one.
        if (!def.titre.isEmpty() || !def.databaseName.isEmpty())
            continue;
        // Declared outside the try block so that the table found is still there when its caption
        // is read.
        std::optional<dao::TableDef> table;
        try {
            table = tables[def.table];
        } catch (const runtime::RuntimeError&) {
            continue; // not declared yet: its list says it is not available
        }
        QString caption;
        // A table without the property throws. The exception is swallowed so that the caption
        // stays empty and the check below names the list at fault, instead of the whole test
        // ending here.
        try {
            caption = table->Properties()[QStringLiteral("NomClair")].Value().toString();
        } catch (const runtime::RuntimeError&) {
        }
        EXPECT_FALSE(caption.trimmed().isEmpty()) << code.toStdString() << ": table " << def.table.toStdString();
    }
}

// Lists without a saved place are centred: each one opened after another
// shows beside it, its title bar clear of the one below.
TEST_F(SourcesTemplateListsTest, ListsOpenedOneAfterAnotherDoNotCoverEachOther)
{
    // Holds the distinct top-left corners seen so far. The lists stay open, so after each opening
    // there must be as many corners as lists: two lists on one spot would give 1 corner for 2
    // lists.
    QList<QPoint> corners;
    for (const char* code : {"ELEMART", "ELEMOUV", "CLIENT"}) {
        OuvreListe(nullptr, QString::fromLatin1(code), nullptr, QStringLiteral("Fiche"));
        ASSERT_EQ(openLists().size(), corners.size() + 1) << code;
        for (frmZUVListe* l : openLists())
            if (!corners.contains(l->frameGeometry().topLeft()))
                corners << l->frameGeometry().topLeft();
        EXPECT_EQ(corners.size(), openLists().size()) << code << " opened on another list's corner";
    }
    // Moving the lists apart must not push them off the screen: the whole frame, title bar
    // included, has to fit in the area left free by the desktop's own bars.
    for (frmZUVListe* l : openLists())
        EXPECT_TRUE(l->screen()->availableGeometry().contains(l->frameGeometry())) << l->windowTitle().toStdString();
}

TEST_F(SourcesTemplateListsTest, WithoutACompanyAListIsRefusedInWords)
{
    // The file itself remains open; only its role as the current company is withdrawn.
    setCompanyDatabase(nullptr);
    MessageRecorder messages;
    OuvreListe(nullptr, QStringLiteral("CLIENT"), nullptr, QStringLiteral("Fiche"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Aucun dossier n'est ouvert."));
    EXPECT_TRUE(openLists().isEmpty());
}

} // namespace
