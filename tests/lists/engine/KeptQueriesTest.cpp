#include "lists/ListFixture.h"
#include "support/MessageRecorder.h"
#include "lists/engine/ListEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/TableDef.h"

using namespace lists;

namespace {

// Invoices of the customers, first without the relation that joins them:
// the list kept the query it built on the way the relations stood, and
// the query is built again once they change, here or on another workstation.
class KeptQueriesTest : public ListFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        addClients(4);
        dao::TableDef td = db->CreateTableDef(QStringLiteral("Facture"));
        td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        td.Fields().Append(td.CreateField(QStringLiteral("CodeClient"), dao::dbText, 8));
        td.Fields().Append(td.CreateField(QStringLiteral("Montant"), dao::dbDouble));
        db->TableDefs().Append(td);
        for (int i = 1; i <= 4; ++i)
            db->Execute(QStringLiteral("INSERT INTO Facture (Code, CodeClient, Montant) VALUES ('F%1', 'C0%1', %2)")
                            .arg(i)
                            .arg(i * 100));
    }

    static void relate(dao::Database& on)
    {
        dao::Relation r = on.CreateRelation(QStringLiteral("ClientFacture"), QStringLiteral("Client"),
                                            QStringLiteral("Facture"), dao::dbRelationDontEnforce);
        dao::Field f = r.CreateField(QStringLiteral("Code"));
        f.SetForeignName(QStringLiteral("CodeClient"));
        r.Fields().Append(f);
        on.Relations().Append(r);
    }

    // A list of the invoices of DUPONT customers, opened as a window opens it.
    bool openDupontInvoices(std::unique_ptr<ListEngine>& engine)
    {
        engine = std::make_unique<ListEngine>(db, QStringLiteral("FACTURE"), QStringLiteral("Facture"), kInvoices);
        engine->setMainClause(QStringLiteral("Client.Nom LIKE \"DUPONT*\""));
        return engine->setSql(kInvoices);
    }

    const QString kInvoices = QStringLiteral("SELECT Facture.Code, Facture.Montant FROM Facture ORDER BY Facture.Code");
};

// Relations changed by this workstation, then by another one.
TEST_P(KeptQueriesTest, AQueryIsBuiltAgainOnceTheRelationsChange)
{
    MessageRecorder messages;
    std::unique_ptr<ListEngine> engine;
    // Without the relation the customers' table is not joined: the query
    // fails, and is told so, each time the list is opened.
    EXPECT_FALSE(openDupontInvoices(engine));
    EXPECT_FALSE(openDupontInvoices(engine));
    EXPECT_EQ(messages.texts.size(), 2);

    if (GetParam()) {
        auto other = dao::OpenDatabase(path);
        relate(*other);
        other->Close();
    } else {
        relate(*db);
    }
    ASSERT_TRUE(openDupontInvoices(engine));
    engine->refreshPage();
    EXPECT_EQ(engine->recordCount(), 2);
    EXPECT_EQ(engine->page().value(1).values.value(0).toString(), QStringLiteral("F3"));
    EXPECT_EQ(messages.texts.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Workstations, KeptQueriesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Another" : "ThisOne"; });

} // namespace
