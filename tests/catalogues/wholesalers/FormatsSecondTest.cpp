/*
 * Checks eight more wholesaler layouts, mostly for how codes, families and discounts are derived
 * from a line, and ends with one test that puts all eight through the same refusal. Each test
 * writes its files, enters discounts, runs the import and queries the tables. The fixture points
 * the company folder at the test's temporary directory for the length of a test, so what is
 * written there stays with the test.
 */
#include "core/errors/CompanyJournal.h"
#include "core/settings/Parametres.h"

#include "TariffFixture.h"
#include "TariffLine.h"

using namespace wholesalers;

namespace {

class FormatsSecondTest : public TariffTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the company folder is only
        // set while the rest of the fixture is ready.
        TariffTest::SetUp();
        errors::setCompanyFolder(dir.path() + QLatin1Char('/'));
    }
    void TearDown() override
    {
        // This setting lives outside the fixture and would otherwise still point at this test's
        // directory when the next one starts.
        errors::setCompanyFolder(QString());
        TariffTest::TearDown();
    }
    QString journal() const
    {
        QFile f(dir.filePath(QStringLiteral("STE.JNL")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

TEST_F(FormatsSecondTest, LegallaisLooksItsDiscountUpUnderLB)
{
    // Two near-identical families with different discounts: 12.50 less 10 % is 11.25, while taking
    // "LB." would give 6.25. The article's family code does have the dot, so the lookup can't
    // simply reuse it.
    discount("LEGALLAIS.", "LB", 10);
    discount("LEGALLAIS.", "LB.", 50);
    // The second line has a blank code and must be passed over without creating an article.
    file("TARIF.TXT", {TariffLine().put(3, "123456").put(11, "12,50").put(25, "Charnière inox"),
                       TariffLine().put(3, "      ").put(11, "5").put(25, "Sans code")});
    run(Legallais);
    EXPECT_DOUBLE_EQ(priceRow("123456", "PAPublic").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(article("123456", "PA").toDouble(), 11.25);
    EXPECT_EQ(article("123456", "Unite").toString(), "U");
    EXPECT_EQ(article("123456", "Famille").toString(), "LB.");
    EXPECT_EQ(count("ElementArt"), 1);
}

TEST_F(FormatsSecondTest, MorinLongLayoutIsInTenThousandths)
{
    discount("MORIN.", "07", 10);
    // The line length picks the layout. At 100 columns 1234500 stands for 123.45, and less 10 %
    // that is 111.105, rounded to 111.11; at 80 columns the price is written plainly, as 45.5. The
    // short line has no label, hence the placeholder expected for MOR-2.
    file("ARTMORIN", {TariffLine(100).put(4, "MOR-1").put(19, "Serrure").put(71, "1234500").put(85, "07"),
                      TariffLine(80).put(4, "MOR-2").put(59, "45.5").put(75, "08")});
    reglages.tarifEuro = false;  // no conversion whatever the setting
    run(Morin);
    EXPECT_DOUBLE_EQ(priceRow("MOR-1", "PAPublic").toDouble(), 123.45);
    EXPECT_DOUBLE_EQ(article("MOR-1", "PA").toDouble(), 111.11);
    EXPECT_EQ(article("MOR-1", "Famille").toString(), "MI.07.");
    EXPECT_DOUBLE_EQ(priceRow("MOR-2", "PAPublic").toDouble(), 45.5);
    EXPECT_EQ(article("MOR-2", "Libelle").toString(), "<Libellé à définir>");
}

TEST_F(FormatsSecondTest, RevimexManufacturerReferencesAndSuppliers)
{
    // With this setting the article is coded by the manufacturer's reference at column 60 instead
    // of the product number 000123.
    EcritParametre("Grossistes", "REVIMEX.Référence Fabricant", "OUI");
    // With no supplier set, the maker code of the line becomes the supplier of the price.
    reglages.fournisseur.clear();
    const auto makerLine = [](const QString& maker, const QString& product, const QString& makerRef) {
        return TariffLine(80)
            .put(2, "0301")
            .put(6, maker)
            .put(10, product)
            .put(17, "R12")
            .num(22, 8, 4990)
            .put(30, "Mitigeur lavabo")
            .put(60, makerRef)
            .put(74, "PCE");
    };
    // Product number 000000 marks a line that describes the maker: it gives the supplier's name
    // and no article.
    file("FBRDIS.TXT", {TariffLine(80).put(6, "GROH").put(10, "000000").put(35, "Grohe France"),
                        makerLine("GROH", "000123", "GRO-33265-002")});
    run(Revimex);
    EXPECT_EQ(value("SELECT Nom FROM Fournisseur WHERE Code = 'GROH'").toString(), "Grohe France");
    EXPECT_EQ(count("ElementArt", "Code = 'GRO-33265-002'"), 1);
    EXPECT_EQ(priceRow("GRO-33265-002", "CodeFour").toString(), "GROH");
    EXPECT_DOUBLE_EQ(priceRow("GRO-33265-002", "PAPublic").toDouble(), 49.9);
    EXPECT_EQ(article("GRO-33265-002", "DateDernMAJ").toDate(), QDate(2001, 3, 1));
    EXPECT_EQ(article("GRO-33265-002", "Famille").toString(), "REV.R12.");
    EXPECT_EQ(longueurPrefixe(grossiste(Revimex)), 7);
}

TEST_F(FormatsSecondTest, FacenBuildsItsFamiliesWhileReading)
{
    QDir(folder()).mkdir("Catalogue");
    // A reference of "*****" makes the line a heading instead of an article. The first heading
    // opens FAC.001. and the second FAC.001.002 under it; the article that follows goes into the
    // latest one, so the order of the lines matters.
    const auto line = [](const QString& maker, const QString& label, const QString& name, const QString& ref) {
        return TariffLine(80).put(1, maker).put(12, label).put(46, "F01").num(49, 8, 1500).put(57, "U").put(58, name).put(62, ref);
    };
    file("TARIF.TXT", {line("0001", "Legrand", "LEGR", "*****"), line("0001", "Prises", "LEGR", "*****"),
                       line("0001", "Prise 2P+T", "LEGR", "LEG-77101")});
    run(Facen);
    // The name comes from column 58, not from the label "Legrand" of the heading.
    EXPECT_EQ(value("SELECT Nom FROM Fournisseur WHERE Code = '0001'").toString(), "LEGR");
    EXPECT_TRUE(familyExists("FAC.001."));
    EXPECT_EQ(article("LEG-77101", "Famille").toString(), "FAC.001.002");
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'FAC.001.002'").toString(), "Prises");
    EXPECT_EQ(value("SELECT Niveau FROM FamilleArticle WHERE Code = 'FAC.001.002'").toInt(), 3);

    // Read again, the same families come back.
    run(Facen);
    EXPECT_EQ(article("LEG-77101", "Famille").toString(), "FAC.001.002");
    // The count would grow if the second import numbered the headings afresh instead of finding
    // the families again.
    EXPECT_EQ(count("FamilleArticle", "Code LIKE 'FAC.00*'"), 3);
}

TEST_F(FormatsSecondTest, TaburCascade)
{
    // The discount is searched from the most precise key to the widest: the whole code plus the
    // letter at column 55, then the first three characters plus that letter, then those three
    // alone. Each case drops the key that won before, so the next must take over, down to the full
    // price of 100 when none is left.
    struct Case {
        std::vector<std::pair<const char*, double>> rows;
        double pa;
    } cases[] = {
        {{{"ABC123456X", 30}, {"ABCX", 20}, {"ABC", 10}}, 70},
        {{{"ABCX", 20}, {"ABC", 10}}, 80},
        {{{"ABC", 10}}, 90},
        {{}, 100},
    };
    // A program with a matching name lies beside the tariff and must not be read in its place.
    file("tarifte.exe", {"MZ"});
    // The price is in thousandths here: 100000 stands for 100.
    file("Tarifte.012", {TariffLine(60).put(1, "ABC123456").put(10, "Gaine ICTA").num(40, 9, 100000).put(55, "X")});
    for (const Case& c : cases) {
        for (const char* table : {"Grossiste", "ElementArt", "ElementPrixAchat"})
            base->Execute(QStringLiteral("DELETE FROM ") + table);
        for (const auto& [famille, remise] : c.rows)
            discount("TABUR.", famille, remise);
        run(Tabur);
        // The number of rows is printed to tell the cases apart, as no two have the same.
        EXPECT_DOUBLE_EQ(article("ABC123456", "PA").toDouble(), c.pa) << c.rows.size();
    }
    EXPECT_EQ(article("ABC123456", "Famille").toString(), "TABUR.ABC.");
}

TEST_F(FormatsSecondTest, HammelOesoAndTelemecaniqueFamilies)
{
    // The three files lie in the folder together, and each import has to pick its own by name.
    file("HARTASCI.DAT", {TariffLine(63).put(1, "HAM-1").put(16, "Câble").put(56, "12.5")});
    file("Tarif.jpm", {TariffLine().put(1, "OE").put(5, "1234").put(15, "Gaine").put(45, "1 2").num(48, 8, 990)});
    file("PRIX2001.TXT", {TariffLine().put(1, "LC1D09").put(16, "Contacteur").num(50, 7, 4200)});
    run(Hammel);
    run(Oeso);
    run(Telemecanique);
    // The family HAM. is created, but the article itself is left without one.
    EXPECT_EQ(article("HAM-1", "Famille").toString(), "");
    EXPECT_TRUE(familyExists("HAM."));
    // The article code joins "OE" and "1234"; in the family code the blank of "1 2" becomes a
    // zero.
    EXPECT_EQ(article("OE1234", "Famille").toString(), "OESO.102");
    EXPECT_DOUBLE_EQ(article("OE1234", "PA").toDouble(), 9.9);
    EXPECT_EQ(article("LC1D09", "Famille").toString(), "TELEMECA.");
    EXPECT_DOUBLE_EQ(article("LC1D09", "PA").toDouble(), 42);
}

// A code longer than its field is not written: the end report names its line
// and the field that refused it, no message stops the run on the way.
TEST_F(FormatsSecondTest, ACodeTooLongIsNotWrittenUnderAnyWholesaler)
{
    // One line per wholesaler, valid but for the length of its code. The prefix set below has 17
    // characters, so a code needs at least 4 of its own to pass the limit of 20; the shortest here
    // has 6.
    struct Case {
        int numero;
        const char* file;
        QString line;
        const char* tag;
    } cases[] = {
        {Hammel, "TARIFTE.TXT", TariffLine(63).put(1, "HAM-123456").put(16, "Câble").put(56, "1"), "Interface Hammel (HAMMEL)"},
        {Legallais, "TARIF.TXT", TariffLine().put(3, "123456").put(11, "1").put(25, "Charnière"),
         "Interface Legallais Bouchard (Legallais)"},
        {Morin, "ARTMORIN", TariffLine(80).put(4, "MOR-123456").put(59, "1"), "Interface Morin Industrie (Morin)"},
        {Oeso, "TARIF.JPM", TariffLine(55).put(1, "OE").put(5, "123456").put(48, "1"), "Interface OESO (OESO)"},
        {Revimex, "FBRDIS.TXT", TariffLine(80).put(6, "GROH").put(10, "000123").put(22, "1"),
         "Interface Revimex (REVIMEX)"},
        {Facen, "FILECA.TXT", TariffLine(95).put(65, "1").put(83, "FAC1234"), "Interface Tarif Facen (FACEN)"},
        {Tabur, "TARIFTE.001", TariffLine(60).put(1, "ABC123456").put(40, "1"), "Interface Tabur Electricité (TABUR)"},
        {Telemecanique, "PRIX.TXT", TariffLine(56).put(1, "LC1D09-123").put(50, "1"),
         "Interface TéléMécanique (TELEMECA)"},
    };
    // Codes hold 20 characters: this prefix makes every code too long.
    reglages.prefixe = QStringLiteral("PREFIXE-TROP-LONG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Several cases use similar file names, and the report must speak of this case's file
        // alone.
        for (const QString& name : QDir(folder()).entryList(QDir::Files))
            QFile::remove(folder() + name);
        file(c.file, {c.line});
        // The counters add up from run to run; without this the checks for exactly one closing and
        // one message would fail from the second case on.
        progress.closed = 0;
        messages.texts.clear();
        run(c.numero);
        EXPECT_TRUE(ran);
        EXPECT_EQ(progress.closed, 1);
        EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join('|').toStdString();
        // The report repeats the file name in the case it was written with, so the expected text
        // is built from the same string.
        EXPECT_TRUE(coded().endsWith(QStringLiteral("1 ligne refusée : %1 ligne 1 (valeur du champ 'CodeElem' refusée "
                                                    "(plus de 20 caractères)).")
                                         .arg(QString::fromLatin1(c.file))))
            << coded().toStdString();
    }
    // Nothing is deleted between cases, so these two counts cover all eight imports at once.
    EXPECT_EQ(count("ElementArt"), 0);
    EXPECT_EQ(count("ElementPrixAchat"), 0);
}
