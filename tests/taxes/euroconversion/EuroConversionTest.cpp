/*
 * Checks the conversion of a franc company into euros: first its price and folder-name functions
 * alone, then whole runs on a company folder. The fixture opens a company in SOC01, a test fills
 * its tables in francs, and convert() runs the conversion and keeps its counts and the name of the
 * working copy. Assertions then read whichever company is open afterwards, the euro one after a
 * success, the franc one after a refusal or an abandonment. The view and the queued message
 * answers steer the runs that are interrupted.
 */
#include "ConversionSupport.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "library/works/CalculeOuvrage.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "platform/profile/Profile.h"
#include "taxes/euroconversion/ConversionFolders.h"
#include "taxes/euroconversion/ConversionFormulas.h"
#include "taxes/euroconversion/WorkPricing.h"
#include "support/HoldingWorkstation.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace euroconversion;

HOLDING_WORKSTATION_TEST()

namespace {

// Francs for one euro. Amounts are divided by it, and the samples are chosen to come out round:
// 65.5957 gives 10, 131.1914 gives 20, 655.957 gives 100.
constexpr double kRate = 6.55957;

TEST(EuroConversionFormulasTest, ArticlesKeepTheirSellingPriceOrTheirProfit)
{
    // Each price set reads PA, Fg, Pr, Ben, coef, Pv. With the selling price kept, Pv is 131.1914
    // / 6.55957 = 20, Pr is 10 plus 10 % = 11, and Ben is worked back as (20 - 11) / 11 = 81.8182
    // %. With the profit kept, Pv follows from Pr instead: 11 plus 100 % = 22, hence a coef of 22
    // / 10 = 2.2.
    struct Case {
        const char* name;
        ArticlePrices francs;
        // At 0 there is nothing to divide by, so coef is expected as 0, and so is Ben when the
        // selling price is kept. With the profit kept, Ben stays as entered, 30 in the last case.
        double purchase; // euro purchase price chosen by the caller
        QChar option;
        ArticlePrices euros;
    } cases[] = {
        {"keep the selling price", {65.5957, 10, 72.16, 50, 2, 131.1914}, 10, kKeepSellingPrice,
         {10, 10, 11, 81.8182, 2, 20}},
        {"keep the profit", {65.5957, 10, 72.16, 100, 2, 131.1914}, 10, kKeepProfit, {10, 10, 11, 100, 2.2, 22}},
        {"missing supplier row", {65.5957, 10, 72.16, 50, 2, 131.1914}, 0, kKeepSellingPrice, {0, 10, 0, 0, 0, 20}},
        {"no purchase price, profit kept", {0, 10, 0, 30, 0, 0}, 0, kKeepProfit, {0, 10, 0, 30, 0, 0}},
    };
    for (const Case& c : cases) {
        const ArticlePrices e = convertArticle(c.francs, c.purchase, c.option, kRate, 2);
        EXPECT_DOUBLE_EQ(e.PA, c.euros.PA) << c.name;
        EXPECT_DOUBLE_EQ(e.Fg, c.euros.Fg) << c.name;
        EXPECT_DOUBLE_EQ(e.Pr, c.euros.Pr) << c.name;
        EXPECT_DOUBLE_EQ(e.Ben, c.euros.Ben) << c.name;
        EXPECT_DOUBLE_EQ(e.coef, c.euros.coef) << c.name;
        EXPECT_DOUBLE_EQ(e.Pv, c.euros.Pv) << c.name;
    }
    // The public price converts to 20, and the discount of 25 % leaves 15 net.
    const SupplierPrice p = convertSupplierPrice(131.1914, 25, kRate, 2);
    EXPECT_DOUBLE_EQ(p.PAPublic, 20);
    EXPECT_DOUBLE_EQ(p.PaNet, 15);
    // 1000 / 6.55957 = 152.44902, rounded to the three decimals asked for.
    EXPECT_DOUBLE_EQ(toEuro(1000, kRate, 3), 152.449);
}

TEST(EuroConversionFoldersTest, NamesOfTheCopyAndOfTheFrancFolder)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QLatin1Char('/');
    EXPECT_EQ(newFolderName(data), QStringLiteral("Euro"));
    QDir(data).mkdir(QStringLiteral("EURO")); // another case is the same name
    QFile(data + QStringLiteral("Euro1")).open(QIODevice::WriteOnly); // a file takes the name too
    EXPECT_EQ(newFolderName(data), QStringLiteral("Euro2"));
    QStringList taken{QStringLiteral("euro")};
    // Takes Euro1 to Euro9998, which leaves 9999 as the last number the search may try. Once that
    // is taken too, in whatever case, the result is an empty string.
    for (int n = 1; n < 9999; ++n)
        taken << QStringLiteral("Euro%1").arg(n);
    EXPECT_EQ(newFolderName(taken), QStringLiteral("Euro9999"));
    taken << QStringLiteral("EURO9999");
    EXPECT_EQ(newFolderName(taken), QString()); // the conversion then says so and touches nothing

    const QStringList names = francFolderCandidates(QStringLiteral("MENUISER"));
    // Index 0 carries no number and index n carries n + 1, so the 99 names run up to number 99.
    // The stem gives up letters to make room: MENUIS_F, MENUI2_F and MENU10_F all have eight
    // characters, while the short SOC01 is kept whole.
    ASSERT_EQ(names.size(), 99);
    EXPECT_EQ(names.at(0), QStringLiteral("MENUIS_F"));
    EXPECT_EQ(names.at(1), QStringLiteral("MENUI2_F"));
    EXPECT_EQ(names.at(8), QStringLiteral("MENUI9_F"));
    EXPECT_EQ(names.at(9), QStringLiteral("MENU10_F"));
    EXPECT_EQ(names.at(98), QStringLiteral("MENU99_F"));
    EXPECT_EQ(francFolderCandidates(QStringLiteral("SOC01")).at(0), QStringLiteral("SOC01_F"));
    // A folder in lower case still blocks MENUIS_F, so the second candidate is the first free one.
    QDir(data).mkdir(QStringLiteral("menuis_f"));
    EXPECT_EQ(firstFreeName(data, names), QStringLiteral("MENUI2_F"));
    // The document lies beside the data directory: the last part of the path, donnees, is replaced
    // and not extended.
    EXPECT_EQ(informationDocument(QStringLiteral("/srv/velmarot/donnees/")),
              QStringLiteral("/srv/velmarot/EuroHtml/Velmarot.htm"));
}

// Gives each test an open franc company in SOC01 and keeps what its last conversion returned.
// GoogleTest builds a new fixture object for each test, so the view, the messages and the counts
// start afresh.
class EuroConversionTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const QString made = createCompany(QStringLiteral("Menuiserie Roux"));
        // The row and the folder name are set before OuvreSociete() opens the database, so the
        // company opens as a franc one under the name the tests expect.
        writeDefSte(made, [](DefSteRow& r) {
            r.set(QStringLiteral("DossierEuro"), false);
            r.set(QStringLiteral("DecPU"), 2);
        });
        ASSERT_TRUE(QDir(data()).rename(made, kFolder));
        // Files lying next to the database, looked for later in both the euro and the franc folder
        // to show that the copy takes more than the tables.
        writeFile(kFolder, QStringLiteral("StePref.Dat"), "Preferences");
        writeFile(kFolder, QStringLiteral("STE.JNL"), "Journal");
        setCurrentFolderName(kFolder);
        ASSERT_EQ(OuvreSociete(), 0);
        installWorkPricing(&priced);
    }
    void TearDown() override
    {
        // The installed factory holds a pointer to this fixture's `priced`, so it is replaced by
        // an empty one before that member goes away.
        setWorkPricerFactory({});
        ShellTest::TearDown();
    }

    // An ASSERT inside a helper returns from the helper only: the failure is recorded, but a test
    // calling it goes on.
    void writeFile(const QString& dossier, const QString& name, const QByteArray& content)
    {
        QFile f(folder(dossier) + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Without a name this checks the folder itself.
    bool exists(const QString& dossier, const QString& name = QString()) const
    {
        return QFileInfo::exists(folder(dossier) + name);
    }
    // The conversion object is local, so its counts and the name of its copy are taken into the
    // fixture before it goes. `files` is indexed by file number, for instance 1 for the articles,
    // 4 for the works and 5 for the customers. `copy` stays set even when the run gave the copy
    // up, which lets a test check that the folder is gone.
    Outcome convert(QChar option = kKeepSellingPrice, bool customers = false)
    {
        Request r;
        r.rate = kRate;
        r.option = option;
        r.customers = customers;
        Conversion c(r, view);
        const Outcome o = c.run();
        files = c.files();
        copy = c.copyFolder();
        return o;
    }
    // Pr and coef are derived from the arguments: 65.5957 with an Fg of 10 gives a Pr of 72.15527,
    // unrounded, and a PA of 0 gives a coef of 0 instead of a division by zero. Ben is stored as
    // given and need not agree with Pv. With numPA at 0 the article's own PA is converted; another
    // number refers to a row of ElementPrixAchat.
    void addArticle(const QString& code, double PA, double Fg, double Ben, double Pv, int numPA = 0)
    {
        addRow(QStringLiteral("ElementArt"), {{QStringLiteral("Code"), code},
                                               {QStringLiteral("Type"), QStringLiteral("F")},
                                               {QStringLiteral("PA"), PA},
                                               {QStringLiteral("Fg"), Fg},
                                               {QStringLiteral("Pr"), PA * (1 + Fg / 100)},
                                               {QStringLiteral("Ben"), Ben},
                                               {QStringLiteral("coef"), PA ? Pv / PA : 0},
                                               {QStringLiteral("Pv"), Pv},
                                               {QStringLiteral("NumPA"), numPA}});
    }
    // A missing article also reads as 0, because the text valueOf() then gives is no number. Where
    // 0 is the expected price, the count of converted articles tells the two apart.
    double article(const QString& code, const char* field)
    {
        return valueOf(QStringLiteral("ElementArt"), QString::fromLatin1(field),
                       QStringLiteral("Code = '%1'").arg(code))
            .toDouble();
    }

    const QString kFolder = QStringLiteral("SOC01");
    Messages messages{1};
    RecordingView view;
    QStringList priced;
    QVector<ConvertedFile> files;
    QString copy;
};

TEST_F(EuroConversionTest, TheCopyBecomesTheEuroCompanyUnderTheOldName)
{
    // With Euro and Euro1 taken, the working copy has to be called Euro2.
    QDir(data()).mkdir(QStringLiteral("Euro"));
    QDir(data()).mkdir(QStringLiteral("Euro1"));
    // The record of an earlier conversion stays with the franc data.
    writeFile(kFolder, QStringLiteral("ConvEuro.txt"), "[Dossier Euro]\nNom=EURO7\n");
    addArticle(QStringLiteral("ART1"), 65.5957, 10, 50, 131.1914);
    addRow(QStringLiteral("Client"), {{QStringLiteral("Code"), QStringLiteral("C1")},
                                      {QStringLiteral("CalculEuro"), false},
                                      {QStringLiteral("PlafondEnCours"), 655.957},
                                      {QStringLiteral("CA"), 6559.57},
                                      {QStringLiteral("Solde"), 65.5957}});

    ASSERT_EQ(convert(), Outcome::Converted);

    // SOC01 has to become SOC01_F before the copy can take the name SOC01. The folder Euro2 is
    // therefore gone after a success, although it is still the name that copyFolder() reports.
    EXPECT_EQ(copy, QStringLiteral("Euro2"));
    EXPECT_FALSE(exists(QStringLiteral("Euro2")));
    EXPECT_TRUE(exists(QStringLiteral("Euro1")));
    EXPECT_EQ(currentFolderName(), kFolder);
    ASSERT_TRUE(companyDatabase());
    // An article bought 65,5957 F and sold 131,1914 F: 10 and 20 euros once
    // converted, its selling price kept.
    EXPECT_DOUBLE_EQ(article(QStringLiteral("ART1"), "PA"), 10);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("ART1"), "Pr"), 11);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("ART1"), "Pv"), 20);
    // (20 - 11) / 11 = 0.818182, kept as a percentage with four decimals. The 50 entered in francs
    // is not preserved, since this option holds the selling price and lets the profit move.
    EXPECT_DOUBLE_EQ(article(QStringLiteral("ART1"), "Ben"), 81.8182);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("ART1"), "coef"), 2);
    // Customers were not asked for: amounts and currency flag kept.
    EXPECT_DOUBLE_EQ(valueOf(QStringLiteral("Client"), QStringLiteral("CA"), QStringLiteral("Code = 'C1'")).toDouble(),
                     6559.57);
    EXPECT_FALSE(valueOf(QStringLiteral("Client"), QStringLiteral("CalculEuro"), QStringLiteral("Code = 'C1'")).toBool());
    // -1 marks a file the run left out, as opposed to 0 for one it went through without finding a
    // row.
    EXPECT_EQ(files.at(5).converted, -1);
    // The criteria text True matches every row, so valueOf() returns the first one of DefSte.
    EXPECT_TRUE(valueOf(QStringLiteral("DefSte"), QStringLiteral("DossierEuro"), QStringLiteral("True")).toBool());
    EXPECT_DOUBLE_EQ(valueOf(QStringLiteral("DefSte"), QStringLiteral("ValeurEuro"), QStringLiteral("True")).toDouble(),
                     kRate);

    // The franc company, untouched, in its "_F" folder says where it went.
    const QString franc = QStringLiteral("SOC01_F");
    // The entry Nom held EURO7 before the run and must now name the folder of the euro company.
    // The record went along with the renamed franc folder, and the euro folder is left without
    // one.
    EXPECT_EQ(profile::readString(folder(franc) + QStringLiteral("ConvEuro.txt"), QStringLiteral("Dossier Euro"),
                                  QStringLiteral("Nom")),
              kFolder);
    EXPECT_FALSE(exists(kFolder, QStringLiteral("ConvEuro.txt")));
    for (const QString& dossier : {kFolder, franc})
        for (const char* name : {"StePref.Dat", "STE.JNL", "Ste.dat", "PrmEdt.mdb"})
            EXPECT_TRUE(exists(dossier, QString::fromLatin1(name))) << dossier.toStdString() << " " << name;
    {
        // Opened by its path, because companyDatabase() now stands for the euro company in SOC01.
        auto db = dao::OpenDatabase(folder(franc) + QStringLiteral("Pradel.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("SELECT PA FROM ElementArt"), dao::dbOpenSnapshot);
        EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("PA")).Value().toDouble(), 65.5957);
        auto ste = db->OpenRecordset(QStringLiteral("SELECT DossierEuro FROM DefSte"), dao::dbOpenSnapshot);
        EXPECT_FALSE(ste->Fields(QStringLiteral("DossierEuro")).Value().toBool());
        db->Close();
    }
    ASSERT_FALSE(messages.titles.isEmpty());
    EXPECT_EQ(messages.titles.last(), QStringLiteral("Conversion terminée"));
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("[SOC01_F]")));
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("[SOC01]")));
    EXPECT_EQ(view.percents.last(), 100);
}

TEST_F(EuroConversionTest, ArticlesTakeTheirSupplierPriceAndKeepTheirProfit)
{
    // KEEP has no supplier row and converts its own PA. SUPPLIED refers to row 1 and must take
    // that price: its own 60 F would give 9.15 euros, the row's net price gives 10. NOROW refers
    // to row 2, which is not created.
    addArticle(QStringLiteral("KEEP"), 65.5957, 10, 100, 131.1914);
    addArticle(QStringLiteral("SUPPLIED"), 60, 10, 100, 131.1914, 1);
    addArticle(QStringLiteral("NOROW"), 65.5957, 10, 100, 131.1914, 2);
    addRow(QStringLiteral("ElementPrixAchat"), {{QStringLiteral("CodeElem"), QStringLiteral("SUPPLIED")},
                                                {QStringLiteral("NumPA"), 1},
                                                {QStringLiteral("PAPublic"), 131.1914},
                                                {QStringLiteral("RemiseFour"), 50},
                                                {QStringLiteral("PaNet"), 65.5957}});

    ASSERT_EQ(convert(kKeepProfit), Outcome::Converted);

    // PA 10 gives Pr 11, and a profit of 100 % doubles it to 22. The old selling price, worth 20
    // euros, is given up.
    EXPECT_DOUBLE_EQ(article(QStringLiteral("KEEP"), "Pv"), 22);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("KEEP"), "coef"), 2.2);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("KEEP"), "Ben"), 100);
    EXPECT_DOUBLE_EQ(valueOf(QStringLiteral("ElementPrixAchat"), QStringLiteral("PAPublic"), QStringLiteral("NumPA = 1"))
                         .toDouble(),
                     20);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("SUPPLIED"), "PA"), 10);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("SUPPLIED"), "Pv"), 22);
    // Without its supplier row the article is left with no purchase price, so PA and coef are 0
    // and the 65.5957 F it held is not used. It still counts among the three converted.
    EXPECT_DOUBLE_EQ(article(QStringLiteral("NOROW"), "PA"), 0);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("NOROW"), "coef"), 0);
    EXPECT_EQ(files.at(1).existing, 3);
    EXPECT_EQ(files.at(1).converted, 3);
}

TEST_F(EuroConversionTest, WorksArePricedAfterTheirSubWorksFromTheConvertedLibrary)
{
    // A1 becomes 10 euros and A2 becomes 20; the cost of the works below is built from these
    // converted prices.
    addArticle(QStringLiteral("A1"), 65.5957, 10, 50, 131.1914);
    addArticle(QStringLiteral("A2"), 131.1914, 20, 50, 262.3828);
    // "MUR" sorts before its sub-work "SUB": a seek ">=" of "MUR" among the
    // component codes finds "SUB" and would price MUR first.
    for (const char* work : {"MUR", "SUB", "ZED"})
        addRow(QStringLiteral("ElementOuv"), {{QStringLiteral("Code"), QString::fromLatin1(work)},
                                              {QStringLiteral("PA"), 999.0}});
    // MUR takes two A1 and three SUB, SUB takes one A2, ZED takes one A1. CodeCompo holds either
    // an article or another work, and MUR is the one that depends on another work.
    const struct {
        const char* work;
        int line;
        const char* component;
        double quantity;
    } lines[] = {{"MUR", 1, "A1", 2}, {"MUR", 2, "SUB", 3}, {"SUB", 1, "A2", 1}, {"ZED", 1, "A1", 1}};
    for (const auto& l : lines)
        addRow(QStringLiteral("ElementCompo"), {{QStringLiteral("CodeOuv"), QString::fromLatin1(l.work)},
                                                {QStringLiteral("NumLig"), l.line},
                                                {QStringLiteral("CodeCompo"), QString::fromLatin1(l.component)},
                                                {QStringLiteral("Quantite"), l.quantity}});

    ASSERT_EQ(convert(), Outcome::Converted);

    // SUB is priced before MUR, which needs its cost, although MUR sorts first. ZED has no
    // sub-work and keeps its place after them.
    EXPECT_EQ(priced, (QStringList{QStringLiteral("SUB"), QStringLiteral("MUR"), QStringLiteral("ZED")}));
    EXPECT_EQ(files.at(4).converted, 3);
    // This table must be left empty: any row still in it would remain in the converted company.
    auto queue = OuvreTable(companyDatabase().get(), {QStringLiteral("OuvrageRecalcul"), dao::dbOpenTable});
    EXPECT_EQ(queue->RecordCount(), 0);
    const auto work = [](const char* code, const char* field) {
        return valueOf(QStringLiteral("ElementOuv"), QString::fromLatin1(field),
                       QStringLiteral("Code = '%1'").arg(QString::fromLatin1(code)))
            .toDouble();
    };
    // SUB costs one A2, so 20 euros, and MUR comes to 20 + 60 = 80. The 999 stored at the start
    // plays no part. Had MUR been priced first, it would have used the old cost of SUB.
    EXPECT_DOUBLE_EQ(work("MUR", "PA"), 2 * 10 + 3 * 20);
    for (const char* code : {"MUR", "SUB", "ZED"}) {
        // Read before CalculeOuvrage() prices the work again, so that its outcome can be compared
        // with what the conversion stored. Equal values show that a later recalculation does not
        // shift the converted prices.
        const double pa = work(code, "PA"), pr = work(code, "Pr"), pv = work(code, "Pv");
        CalculeOuvrage(QString::fromLatin1(code));
        EXPECT_DOUBLE_EQ(work(code, "PA"), pa) << code;
        EXPECT_DOUBLE_EQ(work(code, "Pr"), pr) << code;
        EXPECT_DOUBLE_EQ(work(code, "Pv"), pv) << code;
    }
}

TEST_F(EuroConversionTest, CustomersStillInFrancsAreConvertedWhenAsked)
{
    // Both customers hold the same amounts. The CalculEuro flag alone differs, and it decides
    // whether they are divided.
    for (const auto& [code, euro] : {std::pair{"FRF", false}, std::pair{"EUR", true}})
        addRow(QStringLiteral("Client"), {{QStringLiteral("Code"), QString::fromLatin1(code)},
                                          {QStringLiteral("CalculEuro"), euro},
                                          {QStringLiteral("PlafondEnCours"), 655.957},
                                          {QStringLiteral("CA"), 6559.57},
                                          {QStringLiteral("Solde"), 65.5957}});

    ASSERT_EQ(convert(kKeepSellingPrice, true), Outcome::Converted);

    const auto customer = [](const char* code, const char* field) {
        return valueOf(QStringLiteral("Client"), QString::fromLatin1(field),
                       QStringLiteral("Code = '%1'").arg(QString::fromLatin1(code)));
    };
    // 655.957, 6559.57 and 65.5957 divided by the rate. The flag must change along with the
    // amounts, since it is what tells a converted customer from one still in francs.
    EXPECT_DOUBLE_EQ(customer("FRF", "PlafondEnCours").toDouble(), 100);
    EXPECT_DOUBLE_EQ(customer("FRF", "CA").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(customer("FRF", "Solde").toDouble(), 10);
    EXPECT_TRUE(customer("FRF", "CalculEuro").toBool());
    EXPECT_DOUBLE_EQ(customer("EUR", "CA").toDouble(), 6559.57);
    // Both customers are counted, including the one left as it was because it was already in
    // euros.
    EXPECT_EQ(files.at(5).converted, 2);
}

TEST_F(EuroConversionTest, EveryOtherAmountIsDividedByTheRate)
{
    const QString code = QStringLiteral("CodeSuivi");
    // `amounts` lists the fields to be divided and `keys` the rest of the row. PrevTpsMO sits
    // among the keys: it holds 65.5957 as well, but must come out unchanged.
    const struct {
        const char* table;
        QStringList amounts;
        Values keys;
    } tables[] = {
        {"ElementStock", {QStringLiteral("PAMP")}, {{QStringLiteral("CodeElem"), QStringLiteral("A1")}}},
        {"ElementMvtStock", {QStringLiteral("PA")}, {{QStringLiteral("CodeElem"), QStringLiteral("A1")}}},
        {"Fournisseur", {QStringLiteral("CA"), QStringLiteral("Solde")}, {{QStringLiteral("Code"), QStringLiteral("F1")}}},
        {"Salarie",
         {QStringLiteral("CoutTrav"), QStringLiteral("CoutAbsence"), QStringLiteral("CoutIntemp")},
         {{QStringLiteral("Code"), 1}}},
        {"SuiviTranche", fieldList(QStringLiteral(
             "PrevDebFour, PrevPrFour, PrevPvFour, PrevDebFourSsTrait, PrevPrFourSsTrait, PrevPvFourSsTrait, "
             "PrevDebMO, PrevPrMO, PrevPvMO, PrevDebMOSsTrait, PrevPrMOSsTrait, PrevPvMOSsTrait, PrevDebMat, "
             "PrevPrMat, PrevPvMat, PrevDebMatSsTrait, PrevPrMatSsTrait, PrevPvMatSsTrait")),
         {{code, QStringLiteral("S1")}, {QStringLiteral("PrevTpsMO"), 65.5957}}},
        {"SuiviConsoPrev",
         {QStringLiteral("Prix")},
         {{code, QStringLiteral("S1")}, {QStringLiteral("Tranche"), 0}, {QStringLiteral("CodeElem"), QStringLiteral("A1")}}},
        {"SuiviConsoHisto", {QStringLiteral("Prix")}, {{code, QStringLiteral("S1")}, {QStringLiteral("CodeElem"), QStringLiteral("A1")}}},
        {"SuiviConsoLib", {QStringLiteral("Prix")}, {{code, QStringLiteral("S1")}, {QStringLiteral("CodeElem"), QStringLiteral("(1)")}}},
        {"SuiviMOHisto", {QStringLiteral("Valeur")}, {{QStringLiteral("CodeHisto"), 1}}},
        {"RubriquePaye", {QStringLiteral("Valeur")}, {{QStringLiteral("Code"), QStringLiteral("PANIER")}}},
    };
    for (const auto& t : tables) {
        // Each amount starts at 65.5957, so a field that was skipped, or divided twice, would not
        // read 10 afterwards. A table added to the list needs no other change here, but the counts
        // by file below must follow.
        Values row = t.keys;
        for (const QString& f : t.amounts)
            row.append({f, 65.5957});
        addRow(QString::fromLatin1(t.table), row);
    }

    ASSERT_EQ(convert(), Outcome::Converted);

    for (const auto& t : tables)
        for (const QString& f : t.amounts)
            EXPECT_DOUBLE_EQ(valueOf(QString::fromLatin1(t.table), f, QStringLiteral("True")).toDouble(), 10)
                << t.table << "." << f.toStdString();
    EXPECT_DOUBLE_EQ(valueOf(QStringLiteral("SuiviTranche"), QStringLiteral("PrevTpsMO"), QStringLiteral("True")).toDouble(),
                     65.5957);
    // Both follow-up tables of the consumptions count in one file.
    EXPECT_EQ(files.at(10).existing, 2);
    EXPECT_EQ(files.at(10).converted, 2);
    // These eight files with one row each, and file 10 with two, account for the ten tables filled
    // above.
    for (int i : {2, 3, 6, 7, 8, 9, 11, 12})
        EXPECT_EQ(files.at(i).converted, 1) << files.at(i).label.toStdString();
    EXPECT_EQ(files.at(0).converted, 0); // an empty file shows 0
}

TEST_F(EuroConversionTest, AnInterruptionDuringTheArticlesAbandonsTheCopy)
{
    // Two articles are needed: the stop comes after the first, with one still to do.
    addArticle(QStringLiteral("ART1"), 65.5957, 10, 50, 131.1914);
    addArticle(QStringLiteral("ART2"), 65.5957, 10, 50, 131.1914);
    // RecordingView moves `current` to a file only once a row of it is done, so the stop is
    // requested after the first article and not during the estimation.
    view.stopWhen = [](int file) { return file == 1; };
    messages.answers = {1}; // "&Interrompre"

    ASSERT_EQ(convert(), Outcome::Abandoned);

    EXPECT_TRUE(messages.any(QStringLiteral("Confirmez-vous l'interruption de la conversion ?")));
    EXPECT_TRUE(messages.any(QStringLiteral("La conversion a été annulée.")));
    EXPECT_EQ(messages.titles.last(), QStringLiteral("Abandon"));
    // One of two: the stop request is looked at between rows, not only between files.
    EXPECT_EQ(files.at(1).converted, 1);
    // The partly converted copy is removed, and the franc company is open again under its own name
    // with its values unchanged.
    EXPECT_FALSE(exists(copy));
    EXPECT_EQ(currentFolderName(), kFolder);
    ASSERT_TRUE(companyDatabase());
    EXPECT_DOUBLE_EQ(article(QStringLiteral("ART1"), "PA"), 65.5957);
    EXPECT_FALSE(valueOf(QStringLiteral("DefSte"), QStringLiteral("DossierEuro"), QStringLiteral("True")).toBool());
    EXPECT_FALSE(exists(kFolder, QStringLiteral("ConvEuro.txt")));
}

TEST_F(EuroConversionTest, GoingOnAfterTheQuestionConverts)
{
    addArticle(QStringLiteral("ART1"), 65.5957, 10, 50, 131.1914);
    addArticle(QStringLiteral("ART2"), 65.5957, 10, 50, 131.1914);
    // Lets the stop be requested once. Without this flag the request would come back after the
    // second article and need another answer than the one queued.
    bool asked = false;
    view.stopWhen = [&asked](int file) {
        const bool now = file == 1 && !asked;
        asked = asked || now;
        return now;
    };
    // Here 2 declines the interruption, and the run carries on with the same copy.
    messages.answers = {2};
    ASSERT_EQ(convert(), Outcome::Converted);
    EXPECT_TRUE(asked);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("ART2"), "PA"), 10);
}

TEST_F(EuroConversionTest, AnAmountWithoutValueAbandonsWithTheWarning)
{
    // PAMP is not set, so the amount to divide has no value. The whole run is given up instead of
    // storing a 0, and the last title is Avertissement, where an interruption by the user ends
    // with Abandon.
    addRow(QStringLiteral("ElementStock"), {{QStringLiteral("CodeElem"), QStringLiteral("A1")}});

    ASSERT_EQ(convert(), Outcome::Abandoned);

    EXPECT_TRUE(messages.any(QStringLiteral("Une erreur s'est produite lors de la conversion.")));
    EXPECT_EQ(messages.titles.last(), QStringLiteral("Avertissement"));
    EXPECT_FALSE(exists(copy));
    EXPECT_EQ(currentFolderName(), kFolder);
    EXPECT_TRUE(companyDatabase());
}

TEST_F(EuroConversionTest, WithoutAFreeFrancNameBothFoldersKeepTheirNames)
{
    // Occupies each of the 99 candidate names, so the franc folder cannot be moved aside.
    for (const QString& name : francFolderCandidates(kFolder))
        QDir(data()).mkdir(name);

    ASSERT_EQ(convert(), Outcome::Converted);

    // As SOC01 cannot be freed, the copy keeps its working name and becomes the open company. This
    // still counts as converted, and the closing message has to name Euro so that the user can
    // find the result.
    EXPECT_EQ(currentFolderName(), QStringLiteral("Euro"));
    EXPECT_TRUE(valueOf(QStringLiteral("DefSte"), QStringLiteral("DossierEuro"), QStringLiteral("True")).toBool());
    EXPECT_FALSE(exists(kFolder, QStringLiteral("ConvEuro.txt")));
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("[Euro]")));
}

// Another workstation with the company open keeps the conversion out,
// whether the task file names it or it only holds the database: what it
// wrote during the run would be missing from the euro company. Nothing is
// copied or moved, the company is open here again, and what the other
// workstation writes after lands in it.
TEST_F(EuroConversionTest, AnotherWorkstationWithTheCompanyOpenKeepsTheConversionOut)
{
    addArticle(QStringLiteral("ART1"), 65.5957, 10, 50, 131.1914);
    // Shared by both refusals. An ASSERT in a lambda leaves the lambda only; here it spares the
    // two reads below it a company that is not open.
    const auto untouched = [&] {
        EXPECT_FALSE(exists(QStringLiteral("Euro")));
        EXPECT_FALSE(exists(QStringLiteral("SOC01_F")));
        EXPECT_EQ(currentFolderName(), kFolder);
        ASSERT_TRUE(companyDatabase());
        EXPECT_DOUBLE_EQ(article(QStringLiteral("ART1"), "PA"), 65.5957);
        EXPECT_FALSE(valueOf(QStringLiteral("DefSte"), QStringLiteral("DossierEuro"), QStringLiteral("True")).toBool());
    };
    const QString inUse = QStringLiteral("\n\nDemandez aux autres utilisateurs de fermer ce dossier\navant de le "
                                         "convertir.");
    {
        SCOPED_TRACE("registered in the task file");
        ASSERT_TRUE(InscritUtilisateur(60));
        // The second context shares the directory of the first, so both workstations are entered
        // in the same task file.
        TaskFileContext other;
        other.directory = taskContext().directory;
        {
            // Within this block the calls act as the other workstation; the first one's context is
            // back in place when the conversion is tried.
            ScopedTaskContext as(other);
            ASSERT_TRUE(InscritUtilisateur(60));
            DefinitDossierTaches(kFolder);
            ASSERT_TRUE(InscritTache(QStringLiteral("-1")).isEmpty());
        }
        EXPECT_EQ(convert(), Outcome::InUse);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Le dossier SOC01 est ouvert sur le poste B.") + inUse});
        EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Dossier utilisé")});
        untouched();
        {
            // The other workstation closes its task file under its own context, then this one
            // does, so that neither entry weighs on the next block.
            ScopedTaskContext as(other);
            FermeFichierTaches();
        }
        FermeFichierTaches();
    }
    // Texts and titles are compared as whole lists, so those of the first refusal have to go.
    messages.texts.clear();
    messages.titles.clear();
    {
        SCOPED_TRACE("holding the database only");
        // Nothing is entered in the task file this time. The refusal has to come from the open
        // database alone, and so the message cannot say which workstation it is.
        HoldingWorkstation other(folder(kFolder) + QStringLiteral("Pradel.mdb"),
                                 {QStringLiteral("UPDATE DefSte SET RS = 'Vu sur l''autre poste'")});
        ASSERT_TRUE(other.holds());
        EXPECT_EQ(convert(), Outcome::InUse);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Le dossier SOC01 est ouvert par un autre poste.") + inUse});
        untouched();
        // The other workstation writes only after the refusal. Finding its text through the
        // database open here shows that the company was neither moved nor replaced under it.
        ASSERT_EQ(other.goOn(), "written");
        EXPECT_EQ(valueOf(QStringLiteral("DefSte"), QStringLiteral("RS"), QStringLiteral("True")).toString(),
                  QStringLiteral("Vu sur l'autre poste"));
    }
    // Once alone, it converts.
    EXPECT_EQ(convert(), Outcome::Converted);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("ART1"), "PA"), 10);
}

} // namespace
