/*
 * Builds the databases an old company needs before it can be converted, and gives tests short ways
 * to fill and query them. SetUp names the link tables, creates the company file from the
 * declarations below, replaces the import models of the reference database, and opens the company
 * as the current one. Tests then add rows to either database, run the conversion on the shared
 * connection and read the outcome through it. TearDown undoes this in reverse, withdrawing the
 * current company before its connection is closed.
 */
#include "OldCompany.h"

#include "company/settings/EtatEdition.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

namespace {

using schema::TableDecl;

// Returns a copy, so the old fields added to it do not reach the program's own schema. The name
// must be one the schema declares, as the result of the lookup is dereferenced directly.
TableDecl current(const char* name)
{
    return *schema::companyDatabase().table(QString::fromLatin1(name));
}

void euroTotals(TableDecl& t)
{
    t.real("TotalHTEuro").caption(QStringLiteral("Total HT (€)"));
    t.real("HT0Euro");
    t.real("TVA5Euro");
}

// The reference's models may hold longer labels than the company's.
TableDecl importModels(int labelSize)
{
    // The company gets 30 characters and the reference 60, so a label of 49 fits the reference and
    // is too long for the company it is imported into.
    TableDecl models(QStringLiteral("ImportModele"));
    models.text("Code", 10);
    models.text("Libelle", labelSize).zeroLength();
    models.primaryKey("Code");
    return models;
}

QList<TableDecl> oldTables()
{
    QList<TableDecl> tables;
    TableDecl client = current("Client");
    client.real("CAEuro").caption(QStringLiteral("CA (€)"));
    client.real("SoldeEuro").caption(QStringLiteral("Solde (€)"));
    TableDecl devis = current("Devis");
    euroTotals(devis);
    TableDecl facture = current("Facture");
    euroTotals(facture);
    // Captioned with their own names, so a caption blanked by the conversion can be told from the
    // starting one.
    for (const char* f : {"Comptant", "Ech1", "Ech2"})
        facture.real(QString::fromLatin1(f)).caption(QString::fromLatin1(f));
    tables << client << devis << facture;
    for (const char* name : {"FinancModeReg", "FinancModeRegLig", "FinancEcheancier", "SysVues", "SysPositFiches", "SysDroits"})
        tables << current(name);

    TableDecl four(QStringLiteral("FactureFour"));
    four.text("Code", 8).isRequired();
    four.boolean("CalculEuro");
    // Amounts come in pairs, a plain field and its Euro twin. NetAPayer has no twin: its value is
    // derived from the net total during conversion.
    for (const char* f : {"TotalHT", "TotalTVA", "TotalTTC", "TotalNet", "NetAPayer", "TotalHTEuro", "TotalTvaEuro",
                          "TotalTTCEuro", "TotalNetEuro", "MontantComptant", "MontantComptantEuro", "MontantEch1",
                          "MontantEch1Euro", "MontantEch2", "MontantEch2Euro"})
        four.real(QString::fromLatin1(f));
    four.primaryKey("Code");
    four.index("Code", "Code", true);
    TableDecl lignes(QStringLiteral("FactureFourLigne"));
    lignes.text("Code", 8).isRequired();
    lignes.longInt("NumLig");
    lignes.real("PA");
    lignes.real("PAEuro");
    lignes.primaryKey("Code;NumLig");
    lignes.index("CodeNumLig", "Code;NumLig", true);
    TableDecl cmd(QStringLiteral("CmdFou"));
    cmd.text("Code", 8).isRequired();
    cmd.real("TotalTTC");
    cmd.real("NetAPayer");
    cmd.primaryKey("Code");
    cmd.index("Code", "Code", true);

    TableDecl modes(QStringLiteral("ModeReglement"));
    modes.text("Code", 4).isRequired();
    // Old fields wider than the new ones they go into.
    modes.text("Libelle", 60).zeroLength();
    modes.memo("note").zeroLength();
    for (const char* f : {"PcComptant", "PcEch1", "PcEch2"})
        modes.single(QString::fromLatin1(f));
    for (const char* f : {"NbJEch1", "NbJFDMEch1", "NbJEch2", "NbJFDMEch2"})
        modes.integer(QString::fromLatin1(f));
    // Three characters let a test store CHQ, which is too long for the new payment mode field, as
    // well as C, which fits.
    for (const char* f : {"TypeRegComptant", "TypeRegEch1", "TypeRegEch2"})
        modes.text(QString::fromLatin1(f), 3).zeroLength();
    modes.primaryKey("Code");
    modes.index("Code", "Code", true);

    TableDecl echeance(QStringLiteral("Echeance"));
    echeance.text("Piece", 8).zeroLength();
    echeance.text("TypeTiers", 1).zeroLength();
    echeance.integer("Numero");
    echeance.text("Code", 8).zeroLength();
    echeance.real("Montant");
    echeance.boolean("CalculEuro");
    echeance.date("DateE");
    echeance.text("Libelle", 60).zeroLength();
    echeance.text("typeModeR", 3).zeroLength();
    echeance.date("DateP");
    echeance.real("MontantRegle");
    echeance.longInt("Lien");
    echeance.byte("Relance");
    // The engine numbers these rows itself, so tests may add several due dates without giving a
    // key.
    echeance.counter("Ordre");
    echeance.primaryKey("Ordre");
    echeance.index("Echeance", "TypeTiers;Piece;Numero;Ordre");

    TableDecl suivi(QStringLiteral("SuiviConso"));
    suivi.text("CodeSuivi", 8);
    suivi.longInt("NumLig");
    suivi.real("Quantite");
    suivi.primaryKey("CodeSuivi;NumLig");

    TableDecl champs(QStringLiteral("ImportChamp"));
    champs.text("Code", 10);
    champs.integer("Ordre");
    champs.primaryKey("Code;Ordre");
    return tables << four << lignes << cmd << modes << echeance << suivi << importModels(30) << champs;
}

// Fields missing from the map keep what AddNew gave them, a default or Null, and an empty QVariant
// stores Null. Tests rely on this to build rows with missing amounts.
void addRow(dao::Database& db, const QString& table, const QVariantMap& values)
{
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->AddNew();
    for (auto it = values.begin(); it != values.end(); ++it)
        rs->Fields(it.key()).SetValue(it.value());
    rs->Update();
    rs->Close();
}

} // namespace

void OldCompanyTest::SetUp()
{
    ShellTest::SetUp();
    // The conversion writes to the tables named here; a test that needs them unnamed resets the
    // structure itself.
    LinkTables& links = linkTables();
    links.schedule = QStringLiteral("FinancEcheancier");
    links.modeReg = QStringLiteral("FinancModeReg");
    links.paymentModeLines = QStringLiteral("FinancModeRegLig");
    const QString path = data() + QStringLiteral("old.mdb");
    {
        // The file is created and closed in its own scope, then reopened below in the way the
        // program opens a company.
        auto db = dao::CreateDatabase(path);
        for (const TableDecl& t : oldTables())
            schema::createTable(*db, t);
        db->Close();
    }
    {
        auto reference = dao::OpenDatabase(data() + QStringLiteral("Pradel.mdb"));
        // The list also holds the company's tables, so the Import prefix picks out those that
        // belong in the reference.
        for (const TableDecl& t : oldTables())
            if (t.name.startsWith(QLatin1String("Import"))) {
                // The template's own import models give way to this older layout.
                if (reference->TableDefs().Contains(t.name))
                    reference->TableDefs().Delete(t.name);
                schema::createTable(*reference, t.name == QLatin1String("ImportModele") ? importModels(60) : t);
            }
        reference->Close();
    }
    base = OuvreBase({path});
    setCompanyDatabase(base);
}

void OldCompanyTest::TearDown()
{
    // The current company is cleared before the connection closes, so the program is not left
    // pointing at a closed database.
    setCompanyDatabase(nullptr);
    FermeBase(base);
    linkTables() = LinkTables();
    ShellTest::TearDown();
}

void OldCompanyTest::add(const QString& table, const QVariantMap& values)
{
    addRow(*base, table, values);
}

void OldCompanyTest::addReference(const QString& table, const QVariantMap& values)
{
    // Opened and closed for each row, so no connection of the test's is left on the reference when
    // the conversion reads it.
    auto reference = dao::OpenDatabase(data() + QStringLiteral("Pradel.mdb"));
    addRow(*reference, table, values);
    reference->Close();
}

// Takes what follows FROM, a table name with an optional WHERE, and not a whole statement:
// "SysVues" or "ImportModele WHERE Code = 'REF1'".
qint64 OldCompanyTest::count(const QString& sql)
{
    return value(QStringLiteral("SELECT Count(*) FROM ") + sql).toLongLong();
}

// Gives the first field of the first row. No row gives an invalid QVariant, which reads as 0 or as
// an empty string once converted.
QVariant OldCompanyTest::value(const QString& sql)
{
    auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

bool OldCompanyTest::hasField(const QString& table, const QString& field)
{
    return base->TableDefs()[table].Fields().Contains(field);
}

// The caption is the field's NomClair property, so the table, the field and the property must all
// exist.
QString OldCompanyTest::caption(const QString& table, const QString& field)
{
    return base->TableDefs()[table].Fields()[field].Properties()[QStringLiteral("NomClair")].Value().toString();
}
