#include "CopyWindowFixture.h"

#include "company/vat/ListeTva.h"
#include "support/FormTexts.h"
#include "support/SmallDisk.h"
#include "utilities/datacopy/CopyGroups.h"

#include <QLabel>

namespace {

using CopyWindowTest = CopyWindowFixture;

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
    // The folder is named as it is, whatever the case typed.
    EXPECT_EQ(texts[1], "La copie des données du dossier [Soc2]@remplacera les données du dossier courant !");
    // The empty table is named in the end message, not in a box of its own.
    EXPECT_EQ(texts[3], "La copie des données du dossier@[Soc2] est terminée.@@Tables vides, données actuelles "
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

// The open company written otherwise, typed into the field as a user types
// it, is refused and nothing is copied: its article and its stock movement
// stay. The field takes 8 characters, so a "../" spelling reaches the check
// cut short (the whole spelling is refused by the check too).
TEST_F(CopyWindowTest, TheOpenCompanyWrittenOtherwiseIsNeverCopiedOntoItself)
{
    ASSERT_TRUE(QFile::link(data("SOC1"), data("Moi")));
    ASSERT_TRUE(open());
    const QString itself = "Vous ne pouvez pas copier @le dossier [%1] sur lui-même !";
    const QString none = "Ce dossier n'existe pas.@Pour consulter la liste des dossiers,@appuyez sur la touche F4@ou "
                         "cliquez sur le bouton de recherche.";
    struct Case {
        QString typed;
        QString message; // "%1": the name as the field gives it, trimmed
    };
    for (const Case& c : {Case{"SOC1", itself}, Case{"soc1", itself}, Case{" SOC1 ", itself}, Case{"SOC1/", itself},
                          Case{"./SOC1", itself}, Case{"SOC1/.", itself}, Case{"SOC1//", itself},
                          Case{"Moi", itself}, Case{"../D/SOC1", none}}) {
        SCOPED_TRACE(c.typed.toStdString());
        texts.clear();
        type(c.typed);
        const QString expected = c.message.contains("%1") ? c.message.arg(c.typed.trimmed()) : c.message;
        ASSERT_EQ(texts.join('|').toStdString(), expected.toStdString());
        EXPECT_EQ(window->Saisie->Text(), "");
        EXPECT_EQ(window->Libelle->text(), "");
        copy({utilities::kArticles});
        EXPECT_EQ(texts.last().toStdString(), "Vous devez renseigner le nom du dossier à copier !");
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt").toInt(), 1);
    EXPECT_EQ(value("SELECT Code FROM ElementArt").toString(), "VIEUX");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementMvtStock").toInt(), 1);
}

// Once a copy ends, the window left open copies again from the folder still
// in its field: the source, closed with the first copy, is checked anew.
TEST_F(CopyWindowTest, ASecondCopyFromTheWindowLeftOpenChecksTheSourceAgain)
{
    ASSERT_TRUE(open());
    type("Soc2");
    EXPECT_EQ(window->Libelle->text(), "Société Soc2");
    copy({utilities::kClients});
    ASSERT_EQ(texts.last().toStdString(), "La copie des données du dossier@[Soc2] est terminée.@@Tables vides, "
                                          "données actuelles conservées :@Clients");
    add("Soc2", "Client", {{"Code", "MOREL"}});
    texts.clear();
    copy({utilities::kClients});
    EXPECT_EQ(texts.last().toStdString(), "La copie des données du dossier@[Soc2] est terminée.");
    EXPECT_EQ(value("SELECT Code FROM Client").toString(), "MOREL");
    EXPECT_EQ(window->Libelle->text(), "");
}

// The open company on a disk that cannot hold what is copied: whatever room
// is left, the copy is undone (its article, stock and movement as they
// were, the file whole) and the end message says the disk is full; room
// made, the same copy goes through.
TEST_F(CopyWindowTest, ACopyOntoAFullDiskIsUndoneAndSaysTheDiskIsFull)
{
    ASSERT_TRUE(QDir(data("")).mkdir("PLEIN"));
    disk = std::make_unique<SmallDisk>(8192, data("PLEIN"));
    if (!disk->ready())
        GTEST_SKIP() << "no right to mount a small disk";
    makeCompany("PLEIN", true);
    add("PLEIN", "ElementArt", {{"Code", "VIEUX"}, {"Type", "F"}, {"PA", 1.0}});
    add("PLEIN", "ElementStock", {{"CodeElem", "VIEUX"}, {"QttAppro", 4.0}, {"PAMP", 1.0}});
    add("PLEIN", "ElementMvtStock", {{"CodeElem", "VIEUX"}, {"TypeMvt", "E"}, {"Quantite", 4.0}});
    {
        auto soc2 = dao::OpenDatabase(data("Soc2/Pradel.mdb"));
        soc2->BeginTrans();
        for (int i = 0; i < 4000; ++i)
            soc2->Execute(QStringLiteral("INSERT INTO ElementArt (Code, Type, PA, Libelle) VALUES ('A%1', 'F', 2.5, "
                                         "'%2')")
                              .arg(i, 5, 10, QLatin1Char('0'))
                              .arg(QString(40, QLatin1Char('x'))));
        soc2->CommitTrans();
    }
    add("Soc2", "ElementPrixAchat", {{"CodeElem", "A00001"}, {"NumPA", 1}, {"CodeFour", "PP"}, {"PaNet", 2.5}});
    openCompany("PLEIN");
    ASSERT_TRUE(open());
    const QString full = "La copie des données du dossier@[Soc2] a été interrompue.@@Espace disque insuffisant : le "
                         "groupe [Articles]@n'a pas été copié et garde ses données.@Libérez de la place sur le "
                         "disque, puis recommencez la copie.";
    for (const int spare : {0, 4096, 16384, 65536, 262144}) {
        SCOPED_TRACE(spare);
        disk->fill(spare);
        texts.clear();
        type("Soc2");
        copy({utilities::kArticles});
        EXPECT_EQ(texts.size(), 4) << texts.join('|').toStdString();
        EXPECT_EQ(texts.last().toStdString(), full.toStdString());
        EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt").toInt(), 1);
        EXPECT_EQ(value("SELECT Code FROM ElementArt").toString(), "VIEUX");
        EXPECT_DOUBLE_EQ(value("SELECT QttAppro FROM ElementStock WHERE CodeElem = 'VIEUX'").toDouble(), 4);
        EXPECT_EQ(value("SELECT COUNT(*) FROM ElementMvtStock").toInt(), 1);
        disk->empty();
    }
    texts.clear();
    copy({utilities::kArticles});
    EXPECT_EQ(texts.last().toStdString(), "La copie des données du dossier@[Soc2] est terminée.");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt").toInt(), 4001);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementMvtStock").toInt(), 0);
}

TEST_F(CopyWindowTest, TextsFitTheWindow)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmCopyData"), [this] { return open(); });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
