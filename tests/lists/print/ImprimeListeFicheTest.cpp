/*
 * A list of four estimates is printed through ImprimeListeFiche without reaching a printer. The
 * fixture installs an output function that takes the finished pages and keeps the destination and
 * the column values, while a responder answers the print dialog in the user's place. The test
 * first generates a layout for the view, then prints and compares what was captured. The print
 * engine's destination, the output function and the layouts' database are process-wide, so
 * TearDown puts back or clears each of them.
 */
#include "support/RecordsFixture.h"

#include "core/messages/ModalSeam.h"
#include "lists/print/ImprimeListeFiche.h"
#include "core/startup/StartState.h"
#include "lists/print/ImprimeVue.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "printing/ListPages.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "company/lifecycle/BasesSociete.h"

#include <QPointer>
#include <QTest>

namespace {

// The estimates' list of a record form, printed with its view's layout.
class ImprimeListeFicheTest : public RecordsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: it provides the database and the temporary folder used
        // below.
        RecordsTest::SetUp();
        for (int i = 1; i <= 4; ++i)
            add(QStringLiteral("Devis"), {QStringLiteral("D%1").arg(i), QStringLiteral("Client %1").arg(i)});
        lists::CreeTablesVues(base.get());
        const QString layoutsPath = dir.filePath(QStringLiteral("PrmEdt.mdb"));
        schema::writeDatabase(schema::layoutDatabase(), layoutsPath);
        layouts = OuvreBase({layoutsPath});
        setBaseEditions(layouts);
        // Stands in for the real output and reports success. It reads only the first page, which
        // is enough for four rows.
        printing::setOutput([this](const QList<printing::PrintedPage>& pages, const printing::Edition& e) {
            destinations << e.destination;
            // Column values are object fields; titles and other fixed texts have other kinds and
            // are left out.
            for (const printing::DrawnItem& i : pages.first().items)
                if (i.kind == printing::kItemObjectField)
                    values << i.text;
            return true;
        });
        lists::DefListe def;
        def.typeListe = QStringLiteral("DEVIS");
        def.table = QStringLiteral("Devis");
        def.sqlDefaut = QStringLiteral("SELECT Devis.Code, Devis.Nom FROM Devis ORDER BY Devis.Code");
        def.boutons = QStringLiteral("0,&Fermer,Ech,27,2");
        list = new lists::frmZUVListe;
        // Init gives the list its definition and must come before it is shown.
        list->Init(def, QStringLiteral("frmDevis"));
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        // Kept because the test changes a setting shared by the whole process; TearDown restores
        // it.
        previousDestination = startup::printEngine().destination;
    }
    void TearDown() override
    {
        startup::printEngine().destination = previousDestination;
        // The guarded pointer is null if the list has already been destroyed, and deleting null
        // does nothing.
        delete list.data();
        // The output function holds a pointer to this fixture, so it must not stay installed after
        // it.
        printing::setOutput(nullptr);
        setBaseEditions(nullptr);
        FermeBase(layouts);
        RecordsTest::TearDown();
    }

    std::shared_ptr<dao::Database> layouts;
    QPointer<lists::frmZUVListe> list;
    QList<QChar> destinations;
    QStringList values;
    QString previousDestination;
};

TEST_F(ImprimeListeFicheTest, PrintsTheViewWithTheDefaultDestinationProposedAndKeepsTheListInPlace)
{
    startup::printEngine().destination = QStringLiteral("R");
    // Rows count from 0, so row 2 is the third estimate, D3. Printing goes through all the rows
    // and must come back to this one.
    list->Positionne(2, 2);
    // A first layout of the view, as the print dialog would have made it.
    ASSERT_EQ(lists::GenereParamEdition(list, QStringLiteral("LISTEDEVIS")), 1);
    QChar proposed;
    // Accepts the dialog with the mode it proposed, so the destination captured later shows that
    // the engine's "R" travelled through the dialog to the output.
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
        proposed = r.mode;
        return printing::PrintDialogRequest::Choice{true, r.mode, 1, 1};
    });
    ImprimeListeFiche(list, QStringLiteral("Devis"), nullptr, QStringLiteral("LISTEDEVIS"), 1);
    EXPECT_EQ(proposed, QLatin1Char('R'));
    EXPECT_EQ(destinations, QList<QChar>{QLatin1Char('R')});
    // Values come row by row, code then name. All four rows are printed although the list stood on
    // the third.
    EXPECT_EQ(values, QStringList({"D1", "Client 1", "D2", "Client 2", "D3", "Client 3", "D4", "Client 4"}));
    EXPECT_EQ(list->GetID().toString(), QStringLiteral("D3"));
}

} // namespace
