#include "utilities/datacopywindow/frmCopyData.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// SOC1 open in euros; Soc2 (euros) and OLD (francs) beside it.
class CopyWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        company::useDataDirectory(dir.path() + QLatin1Char('/'));
        makeCompany("SOC1", true);
        makeCompany("Soc2", true);
        makeCompany("OLD", false);
        add("Soc2", "ElementArt", {{"Code", "CIMENT"}, {"Type", "F"}, {"PA", 5.5}});
        add("SOC1", "ElementArt", {{"Code", "VIEUX"}, {"Type", "F"}, {"PA", 1.0}});
        add("SOC1", "ElementMvtStock", {{"CodeElem", "VIEUX"}, {"TypeMvt", "E"}, {"Quantite", 3.0}});
        base = OuvreBase({dir.filePath("SOC1/Pradel.mdb")});
        setCompanyDatabase(base);
        ChargeParametresSociete();
        setCurrentFolderName("SOC1");
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.lines.join(QLatin1Char('@'));
            return 1;
        });
    }
    void TearDown() override
    {
        modal::Seam<messages::MessageRequest>::popResponder();
        if (window)
            window->close();
        QCoreApplication::processEvents();
        delete window.data();
        forms::resetFormTable();
        resetCompanyServices();
        setCurrentFolderName(QString());
        resetCompanyParameters();
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }

    void makeCompany(const QString& folder, bool euro)
    {
        QDir(dir.path()).mkdir(folder);
        auto db = dao::CreateDatabase(dir.filePath(folder + "/Pradel.mdb"));
        const schema::DatabaseDecl decl = schema::companyDatabase();
        for (const char* name : {"DefSte", "ElementArt", "ElementPrixAchat", "ElementStock", "ElementMvtStock", "Client",
                                 "Fournisseur", "Facture", "FactureFour", "Tva"})
            schema::createTable(*db, *decl.table(name));
        db->Close();
        add(folder, "DefSte", {{"RS", "Société " + folder}, {"DossierEuro", euro}});
        QFile ste(dir.filePath(folder + "/Ste.dat"));
        ASSERT_TRUE(ste.open(QIODevice::WriteOnly));
    }
    void add(const QString& folder, const QString& table, const QVariantMap& values)
    {
        auto db = dao::OpenDatabase(dir.filePath(folder + "/Pradel.mdb"));
        auto rs = db->OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    QVariant value(const QString& sql)
    {
        auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    frmCopyData* open()
    {
        window = frmCopyData::CopieDossier(nullptr);
        QCoreApplication::processEvents();
        return window;
    }
    void source(const QString& folder)
    {
        window->Saisie->SetText(folder);
        window->Saisie_LostFocus();
    }

    QTemporaryDir dir;
    std::shared_ptr<dao::Database> base;
    QPointer<frmCopyData> window;
    QStringList texts;
};

TEST_F(CopyWindowTest, AFolderInAnotherCurrencyIsRefusedAndCleared)
{
    ASSERT_TRUE(open());
    source("OLD");
    EXPECT_EQ(texts, QStringList{"Le dossier [OLD] et le dossier en@cours n'ont pas la même monnaie."});
    EXPECT_EQ(window->Saisie->Text(), "");
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(texts.last(), "Vous devez renseigner le nom du dossier à copier !");
}

TEST_F(CopyWindowTest, CopyingTheArticlesAsksThenReplacesThemAndTheStock)
{
    ASSERT_TRUE(open());
    source("soc2");
    EXPECT_EQ(window->Libelle->text(), "Société Soc2");
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(texts.last(), "Vous devez sélectionner au moins un fichier !");
    EXPECT_EQ(window->Bouton[2]->Caption(), "&Tout sélectionner;F7");
    window->Tables->item(8)->setSelected(true);
    texts.clear();
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    // The source has no supplier prices: said, and the current ones kept.
    ASSERT_EQ(texts.size(), 4) << texts.join('|').toStdString();
    EXPECT_EQ(texts[0], "Vous avez choisi de copier les articles :@- sans les familles d'articles@- sans les "
                        "fournisseurs.@@@Confirmez-vous ce choix ?");
    EXPECT_EQ(texts[1], "La copie des données du dossier [soc2]@remplacera les données du dossier courant !");
    // The empty table is named in the end message, not in a box of its own.
    EXPECT_EQ(texts[3], "La copie des données du dossier@[soc2] est terminée.@@Tables vides, données actuelles "
                        "conservées :@Tarifs Fournisseurs");
    EXPECT_EQ(value("SELECT Code FROM ElementArt").toString(), "CIMENT");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementMvtStock").toInt(), 0);
    EXPECT_DOUBLE_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 5.5);
}

// The VAT rates copied tax the open company's next document at once: SOC1,
// without rates when it was opened, has Soc2's 10 % on code 2 as soon as
// the copy ends, with no reopening.
TEST_F(CopyWindowTest, CopiedVatRatesTakeEffectAtOnce)
{
    add("Soc2", "Tva", {{"Code", 0}, {"Taux", 0.0}});
    add("Soc2", "Tva", {{"Code", 2}, {"Taux", 10.0}});
    ListeCodesTva();
    ASSERT_DOUBLE_EQ(TauxTva(2), 0);
    ASSERT_TRUE(open());
    source("Soc2");
    window->Tables->item(5)->setSelected(true);
    texts.clear();
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    ASSERT_EQ(texts.last(), "La copie des données du dossier@[Soc2] est terminée.");
    EXPECT_DOUBLE_EQ(value("SELECT Taux FROM Tva WHERE Code = 2").toDouble(), 10);
    EXPECT_DOUBLE_EQ(TauxTva(2), 10);
    EXPECT_EQ(ListeTva(), "&0 - Aucun;&2 - 10,00 %;#F");
}

// Soc2's customers and suppliers come with Soc2's turnover and balances;
// copied into SOC1 they sum SOC1's own invoices: BERNIER's invoice of
// 1 200,00 TTC less its credit note of 150,50 gives 1 049,50; the supplier
// CEDEO's invoice 412,30; GRELLIER and the supplier MATBAT have none here, so 0.
TEST_F(CopyWindowTest, CopiedCustomersAndSuppliersCarryTheTotalsOfThisCompanysInvoices)
{
    add("Soc2", "Client", {{"Code", "BERNIER"}, {"Nom", "Bernier"}, {"CalculEuro", true}, {"CA", 5353.12},
                           {"Solde", 5353.12}});
    add("Soc2", "Client", {{"Code", "GRELLIER"}, {"Nom", "Grellier"}, {"CalculEuro", true}, {"CA", 18387.44},
                           {"Solde", 18387.44}});
    add("Soc2", "Fournisseur", {{"Code", "MATBAT"}, {"Nom", "Matbat"}, {"CA", 835.79}, {"Solde", 835.79}});
    add("Soc2", "Fournisseur", {{"Code", "CEDEO"}, {"Nom", "Cedeo"}, {"CA", 90.0}, {"Solde", 90.0}});
    add("SOC1", "FactureFour", {{"Code", "FF001"}, {"CodeFou", "CEDEO"}, {"CalculEuro", true}, {"Avoir", false},
                                {"TotalNet", 412.3}});
    add("SOC1", "Facture", {{"Code", "FA26001"}, {"CodeClient", "BERNIER"}, {"CalculEuro", true},
                            {"Avoir", false}, {"TotalTTC", 1200.0}});
    add("SOC1", "Facture", {{"Code", "AV26001"}, {"CodeClient", "BERNIER"}, {"CalculEuro", true},
                            {"Avoir", true}, {"TotalTTC", 150.5}});
    base->Execute(QStringLiteral("UPDATE DefSte SET DecPTot = 2"));
    ChargeParametresSociete();
    ASSERT_TRUE(open());
    source("Soc2");
    window->Tables->item(10)->setSelected(true);
    window->Tables->item(11)->setSelected(true);
    texts.clear();
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), "La copie des données du dossier@[Soc2] est terminée.") << qPrintable(texts.join('|'));

    const struct {
        const char* table;
        const char* code;
        double ca;
        double solde;
    } rows[] = {{"Client", "BERNIER", 1049.5, 1049.5}, {"Client", "GRELLIER", 0, 0}, {"Fournisseur", "MATBAT", 0, 0},
                {"Fournisseur", "CEDEO", 412.3, 412.3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        const QString where = QStringLiteral(" FROM %1 WHERE Code = '%2'").arg(r.table, r.code);
        EXPECT_DOUBLE_EQ(value("SELECT CA" + where).toDouble(), r.ca);
        EXPECT_DOUBLE_EQ(value("SELECT Solde" + where).toDouble(), r.solde);
    }
}

TEST_F(CopyWindowTest, TextsFitTheWindow)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmCopyData"), [this] { return open(); });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
