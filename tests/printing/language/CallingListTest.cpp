/*
 * Prints editions whose list comes from outside the script: the records of a calling window, or a
 * named query to which the calling form adds criteria. A stub window lends its recordset and tells
 * its sort order, and block scripts print codes that the recording form collects, so each test
 * compares the order and choice of printed lines. Further tests follow the sort order a script
 * requires, from its text to the saved layout to the check made when the edition is launched.
 */
#include "PrintingFixture.h"

#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "printing/language/QueryCutter.h"
#include "printing/language/StatementShape.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <gtest/gtest.h>

using namespace languagetest;

namespace {

// A list window: its own records sorted by name, on the customers table.
class ListWindow : public EditionHolder {
public:
    // The window owns the records and GetRcs lends a bare pointer, so an edition must leave them
    // open and usable.
    std::unique_ptr<dao::Recordset> records;
    // This is only what the window says about its order; the records stay sorted by Nom whatever
    // is written here, which lets a test feign a window sorted otherwise.
    QString order = QStringLiteral("Nom");
    void setEditionEnCours(bool) override {}
    QString orderBy() const override { return order; }
    dao::Recordset* GetRcs() override { return records.get(); }
    QString NomTable() const override { return QStringLiteral("Client"); }
};

class CallingListTest : public PrintingFixture {
protected:
    // The base fixture comes first because the customers and the window's query need the database
    // it opens.
    void SetUp() override
    {
        PrintingFixture::SetUp();
        addCustomer(QStringLiteral("C1"), QStringLiteral("Martin"), QStringLiteral("Lyon"));
        addCustomer(QStringLiteral("C2"), QStringLiteral("Bernard"), QStringLiteral("Nantes"));
        addCustomer(QStringLiteral("C3"), QStringLiteral("Durand"), QStringLiteral("Paris"));
        // Ville is left out of the query on purpose: the block can print it only through [_L], the
        // companion of L on the base table. By name the order is Bernard (C2), Durand (C3), Martin
        // (C1).
        window.records = base->OpenRecordset(QStringLiteral("SELECT Code, Nom FROM Client ORDER BY Nom"));
        edition.Appelant = &window;
        addBlock(QStringLiteral("Ligne"), QStringLiteral("_ Ligne L.Code [_L].Ville"));
    }
    ListWindow window;
};

TEST_F(CallingListTest, TheCurrentListIsTheWindowsOwnWithItsCompanionOnTheBaseTable)
{
    // The loop prints before it tests, so C1 is printed and then ends the loop while still being
    // the current record. The LITSUIVANT after BOUCLER is therefore a read at the last record, and
    // the final print shows C1 again.
    print(QStringLiteral("L = LISTE COURANTE CLASSEE PAR Nom\r"
                         "LITPREMIER L\r"
                         "FAIRE\r"
                         "  IMPRIMER Ligne\r"
                         "  SI L.Code = \"C1\" ALORS ARRETER\r"
                         "  LITSUIVANT L\r"
                         "BOUCLER\r"
                         "LITSUIVANT L\r"
                         "IMPRIMER Ligne"));
    // No read moves past the last record.
    EXPECT_EQ(form.printed, (QStringList{"LIGNE:C2:Nantes", "LIGNE:C3:Paris", "LIGNE:C1:Lyon", "LIGNE:C1:Lyon"}));
    // The window keeps its records: the edition does not close them.
    ASSERT_TRUE(window.records);
    EXPECT_NO_THROW(window.records->MoveFirst());
    EXPECT_EQ(window.records->Fields(QStringLiteral("Code")).Value().toString(), QStringLiteral("C2"));
}

TEST_F(CallingListTest, TheRequiredOrderIsSavedWithTheLayoutAndAWindowSortedOtherwiseIsRefused)
{
    // The script prints without any read, so the line that comes out is the record on which the
    // window stands.
    const QString script = QStringLiteral("L = LISTE COURANTE CLASSEE PAR Nom\rIMPRIMER Ligne");
    schema::writeDatabase(schema::layoutDatabase(), dir.filePath(QStringLiteral("PrmEdt.mdb")));
    auto layouts = OuvreBase({dir.filePath(QStringLiteral("PrmEdt.mdb"))});
    layout.type = QStringLiteral("CLIENT");
    layout.number = 1;
    layout.name = QStringLiteral("Par nom");
    layout.script = script;
    // The order is drawn from the script and stored with the layout; this is what the launch later
    // compares with the window's orderBy.
    layout.sortOrder = requiredSortOrder(script);
    ASSERT_EQ(EnregistreParamEdition(layouts.get(), layout, QRect(0, 0, 750, 1060)), 1);
    // The loader reads through a reference to the local layouts, so it has to be taken away before
    // that database is closed and the test ends.
    engineServices().loadLayout = [&](const QString& type, int number) {
        return readLayout(layouts.get(), type, number);
    };

    MessageRecorder messages;
    // Only the announced order changes. The edition must stop at the message, which quotes both
    // orders, and print nothing.
    window.order = QStringLiteral("Ville");
    LanceEdition(edition);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Le paramétrage sélectionné ne fonctionne que si la liste "
                                                         "courante est classée par \"Nom\".\nElle est actuellement "
                                                         "classée par \"Ville\".")});
    EXPECT_TRUE(form.printed.isEmpty());

    window.order = QStringLiteral("Nom");
    // Puts the window back on its first record, C2, which is the one the script then prints.
    window.records->MoveFirst();
    LanceEdition(edition);
    EXPECT_EQ(form.printed, QStringList{QStringLiteral("LIGNE:C2:Nantes")});
    engineServices().loadLayout = nullptr;
    FermeBase(layouts);
}

TEST_F(CallingListTest, CriteriaOnAnotherTableBringTheirJoinFromTheRelations)
{
    // A minimal cutter that handles a query with neither WHERE nor ORDER BY. The 7 skips "SELECT "
    // and the 6 skips " FROM ": in the query below FROM is found at 19, which gives Facture.Code
    // and Facture.
    setQueryCutter([](const QString& sql) {
        const qsizetype from = sql.indexOf(QStringLiteral(" FROM "));
        return QueryCut{sql.mid(7, from - 7), sql.mid(from + 6), QString(), QString()};
    });
    add(QStringLiteral("Facture"), {{"Code", "F1"}, {"CodeClient", "C1"}, {"Montant", 10}});
    add(QStringLiteral("Facture"), {{"Code", "F2"}, {"CodeClient", "C2"}, {"Montant", 20}});
    add(QStringLiteral("Facture"), {{"Code", "F3"}, {"CodeClient", "C3"}, {"Montant", 30}});
    // Both answers name columns of Client while the query reads Facture alone, so the query can
    // only run once Client has been joined to it.
    struct Criteria : RecordingForm {
        QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
        {
            if (msg == kCallListWhere)
                return QStringLiteral("Client.Ville <> 'Lyon'");
            if (msg == kCallListOrder)
                return QStringLiteral("Client.Nom");
            return RecordingForm::FROMZUVIMPR(msg, arg);
        }
    } criteria;
    edition.Feuille = &criteria;
    edition.Appelant = nullptr;
    addBlock(QStringLiteral("Facture"), QStringLiteral("_ Facture Q.Code"));
    print(QStringLiteral("Q = \"SELECT Facture.Code FROM Facture\" ...Factures\r"
                         "POUR CHAQUE Q : IMPRIMER Facture : BOUCLER"));
    // The cutter is set outside the fixture and would otherwise still serve the tests that follow.
    setQueryCutter({});
    // Bernard (C2) before Durand (C3); Martin of Lyon left out.
    EXPECT_EQ(criteria.printed, (QStringList{"FACTURE:F2", "FACTURE:F3"}));
}

TEST(CallingListRequiredOrderTest, IsReadFromTheScriptAsWritten)
{
    // Indentation, the accented spelling and the comment after the apostrophe do not disturb the
    // reading, and several fields come back as written. A list without an order gives an empty
    // text, and so do the same words inside a quoted string, since they are no statement there.
    EXPECT_EQ(requiredSortOrder(QStringLiteral("x = 1\r  L = LISTE COURANTE CLASSÉE PAR Ville, Nom ' tri")),
              QStringLiteral("Ville, Nom"));
    EXPECT_EQ(requiredSortOrder(QStringLiteral("L = LISTE COURANTE")), QString());
    EXPECT_EQ(requiredSortOrder(QStringLiteral("x = \"LISTE COURANTE CLASSEE PAR Nom\"")), QString());
}

TEST_F(CallingListTest, TheCallingFormAddsItsCriteriaToANamedQuery)
{
    // For this query FROM is found at 8 and ORDER BY at 20, so the pieces are *, Client and Ville;
    // the 10 skips " ORDER BY ". Both words must be present, as the lengths are worked out from
    // their positions.
    setQueryCutter([](const QString& sql) {
        // Enough of the list layer's cutting for this query.
        const qsizetype from = sql.indexOf(QStringLiteral(" FROM "));
        const qsizetype order = sql.indexOf(QStringLiteral(" ORDER BY "));
        return QueryCut{sql.mid(7, from - 7), sql.mid(from + 6, order - from - 6), QString(), sql.mid(order + 10)};
    });
    struct Criteria : RecordingForm {
        QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
        {
            // The first argument is the name that the script gives after the three dots. The
            // criteria answer for that list only and leave other calls to the base class.
            if (msg == kCallListWhere && arg.value(0) == QStringLiteral("Clients"))
                return QStringLiteral("Ville <> 'Lyon'");
            if (msg == kCallListOrder && arg.value(0) == QStringLiteral("Clients"))
                return QStringLiteral("Code DESC");
            return RecordingForm::FROMZUVIMPR(msg, arg);
        }
    } criteria;
    edition.Feuille = &criteria;
    edition.Appelant = nullptr;
    addBlock(QStringLiteral("Client"), QStringLiteral("_ Client Q.Code"));
    print(QStringLiteral("Q = \"SELECT * FROM Client ORDER BY Ville\" ...Clients\r"
                         "POUR CHAQUE Q : IMPRIMER Client : BOUCLER"));
    setQueryCutter({});
    // Martin of Lyon is left out by the added condition. C2 (Nantes) comes before C3 (Paris), so
    // the query's own sort on Ville leads; Code DESC by itself would have put C3 first.
    EXPECT_EQ(criteria.printed, (QStringList{"CLIENT:C2", "CLIENT:C3"}));
}

} // namespace
