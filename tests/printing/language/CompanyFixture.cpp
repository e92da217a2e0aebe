/*
 * Builds a customer and invoice database in a temporary directory for each test and gives the
 * layout language access to it. The database is created and closed, then opened again the way the
 * program opens its bases and set as the company database. The helpers add records to it, bind
 * indexed table lists to the language's globals and run scripts against them. Teardown undoes this
 * in order, ending with the base.
 */
#include "CompanyFixture.h"

#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/Table.h"
#include "schema/writer/TemplateWriter.h"

namespace languagetest {

void CompanyTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
    {
        // The inner scope ends the creating connection before OuvreBase opens the same path.
        auto db = dao::CreateDatabase(path);
        schema::TableDecl client(QStringLiteral("Client"));
        client.text(QStringLiteral("Code"), 8).isRequired();
        client.text(QStringLiteral("Nom"), 30).zeroLength();
        client.text(QStringLiteral("Ville"), 30).zeroLength();
        client.primaryKey(QStringLiteral("Code"));
        // Code follows Ville in the index, so customers of one town come in code order and the
        // order of a walk is fixed.
        client.index(QStringLiteral("Ville"), QStringLiteral("Ville;Code"));
        schema::createTable(*db, client);
        schema::TableDecl facture(QStringLiteral("Facture"));
        facture.text(QStringLiteral("Code"), 8).isRequired();
        facture.text(QStringLiteral("CodeClient"), 8).zeroLength();
        facture.date(QStringLiteral("DateFac"));
        facture.real(QStringLiteral("Montant")).caption(QStringLiteral("Montant TTC"));
        facture.primaryKey(QStringLiteral("Code"));
        facture.index(QStringLiteral("Montant"), QStringLiteral("Montant"));
        facture.index(QStringLiteral("ClientDate"), QStringLiteral("CodeClient;DateFac"));
        schema::createTable(*db, facture);
        schema::RelationDecl r;
        r.name = QStringLiteral("ClientFacture");
        r.table = QStringLiteral("Client");
        r.foreignTable = QStringLiteral("Facture");
        r.fields = {{QStringLiteral("Code"), QStringLiteral("CodeClient")}};
        // The relation describes the link without checking it, so an invoice may be added whose
        // customer does not exist.
        r.enforced = false;
        schema::createRelation(*db, r);
        db->Close();
    }
    base = OuvreBase({path});
    setCompanyDatabase(base);
}

void CompanyTest::TearDown()
{
    // The globals may hold lists whose recordsets are open on the base, so the language is dealt
    // with before the base is closed.
    language.MotsClesEdition();
    // Withdrawn first so that the company database is not left pointing at a closed base.
    setCompanyDatabase(nullptr);
    FermeBase(base);
}

// The keys must be field names of the table, and Code must be among them because both tables
// require it. AddNew only prepares the record; without Update nothing would be stored.
void CompanyTest::add(const QString& table, const QVariantMap& values)
{
    auto rs = base->OpenRecordset(table, dao::dbOpenTable);
    rs->AddNew();
    for (auto it = values.begin(); it != values.end(); ++it)
        rs->Fields(it.key()).SetValue(it.value());
    rs->Update();
}

void CompanyTest::addCustomer(const QString& code, const QString& name, const QString& town)
{
    add(QStringLiteral("Client"),
        {{QStringLiteral("Code"), code}, {QStringLiteral("Nom"), name}, {QStringLiteral("Ville"), town}});
}

ListHandle CompanyTest::tableList(const QString& name, const QString& table, const QString& index)
{
    auto rs = base->OpenRecordset(table, dao::dbOpenTable);
    // The index decides the order in which the list is walked, so it is set before the recordset
    // is handed over.
    rs->SetIndex(index);
    // The recordset belongs to the list from here on and rs must not be used again. The list
    // itself is shared by the language's global and the returned handle.
    auto list = std::make_shared<LanguageList>(std::move(rs), table);
    list->setTable(table);
    language.setGlobal(name, QVariant::fromValue(list));
    return list;
}

Outcome CompanyTest::run(const QString& script)
{
    return evaluate(language, script);
}

} // namespace languagetest
