/*
 * These tests run the tariff readers, the price and discount formulas and the family conversion on
 * small hand-made data. Formulas are called directly with literal numbers. Readers get text files
 * or an SQLite database written into a temporary directory, and what they deliver is flattened to
 * strings, so both kinds of source can be compared line by line. Tests on the company side first
 * create the tables they need from the company schema, insert rows, then call the code that reads
 * or fills them.
 */
#include "catalogues/cletariff/FamillesCle.h"
#include "catalogues/cletariff/PrixCle.h"
#include "catalogues/cletariff/RemisesCle.h"
#include "catalogues/cletariff/SourcesCle.h"
#include "catalogues/cletariff/TarifCle.h"
#include "catalogues/wholesalers/TauxGrossiste.h"

#include "platform/access/AccessReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cletariff;

namespace {

// One product in the two notations a source may use. Both prices of a row must be the same amount,
// since one test expects identical products from both sources: "0000001250" hundredths and "12.5"
// are each 12.5.
struct Fixture {
    const char* id;
    const char* code;
    const char* libelle;
    const char* prixFichier; // hundredths, as the text files give it
    const char* prixCd;      // as the CD's database gives it
    const char* unite;
    const char* taxe;
    const char* remise;
    const char* famille;
};

// The rows vary what the readers must cope with: identifiers of 2, 4 and 1 characters, database
// prices with a point, a comma or no decimals, and a last product with neither discount nor family
// code.
const Fixture kProduits[] = {
    {"12", "DX16A", "DISJONCTEUR 16A", "0000001250", "12.5", "U", "1", "A", "B01"},
    {"1234", "PRISE2P", "PRISE 2P+T", "0000000390", "3,90", "U", "1", "B", "B02"},
    {"7", "GAINE20", "GAINE ICTA 20", "0000012000", "120", "CM", "2", "", ""},
};

// A line of a 73-character tariff file.
QByteArray ligne(const Fixture& f)
{
    // The widths add up to 4+20+24+10+6+2+2+1+1+3 = 73. The last argument of each justification
    // cuts longer values, so a long label cannot shift the columns after it. The line ending is
    // added afterwards and is not part of the 73.
    QString l = QString::fromLatin1(f.id).leftJustified(4, QLatin1Char(' '), true)
                + QString::fromLatin1(f.code).leftJustified(20, QLatin1Char(' '), true)
                + QString::fromLatin1(f.libelle).leftJustified(24, QLatin1Char(' '), true)
                + QString::fromLatin1(f.prixFichier).rightJustified(10, QLatin1Char('0'), true) + QString(6, QLatin1Char(' '))
                + QString::fromLatin1(f.unite).leftJustified(2, QLatin1Char(' '), true)
                + QString::fromLatin1(f.taxe).leftJustified(2, QLatin1Char(' '), true)
                + QString::fromLatin1(f.remise).leftJustified(1, QLatin1Char(' '), true) + QLatin1Char(' ')
                + QString::fromLatin1(f.famille).leftJustified(3, QLatin1Char(' '), true);
    return l.toLatin1() + "\r\n";
}

// Drains a source into one string per product, with the fields joined by bars. A product without a
// price shows "?", which keeps it apart from a price of 0 and avoids reading an empty optional.
QStringList lus(SourceProduits& source)
{
    QStringList out;
    source.lit([&](const ProduitCle& p) {
        out << QStringList{p.identifiant, p.codeProduit, p.libelle, p.prix ? QString::number(*p.prix) : "?", p.unite,
                           p.codeTaxe, p.codeRemise, p.codeFamille}
                   .join(QLatin1Char('|'));
        return true;
    });
    return out;
}

} // namespace

TEST(TarifCleTest, CascadedDiscountsGiveOneEquivalentDiscountAndTheNetPrice)
{
    struct Case {
        double P, R1, R2, D, N;
    };
    // The second rate applies to what the first leaves: 100 less 10% is 90, less 5% is 85.50,
    // hence 14.5 and not 15. With a price of 0 the equivalent discount is 0 too, whatever the
    // rates.
    const Case cases[] = {
        {100.00, 10, 5, 14.5, 85.50},
        {100.00, 10, 0, 10, 90.00},
        {100.00, 0, 5, 5, 95.00},
        {0, 10, 5, 0, 0},
    };
    for (const Case& c : cases) {
        const Remise r = remiseCascade(c.P, c.R1, c.R2, 2);
        EXPECT_DOUBLE_EQ(r.D, c.D) << c.R1 << " " << c.R2;
        EXPECT_DOUBLE_EQ(r.N, c.N) << c.R1 << " " << c.R2;
    }
}

TEST(TarifCleTest, ManufacturerFamiliesKeepFourCharactersButArticleCodesKeepTheIdentifier)
{
    // The family code is padded with zeros on the left to four characters, cut to its last four,
    // and ended by a point. Points already in the input do not count as characters: ".12." gives
    // the same code as "12".
    EXPECT_EQ(FormateCodeConstructeur("12"), "0012.");
    EXPECT_EQ(FormateCodeConstructeur("12345"), "2345.");
    EXPECT_EQ(FormateCodeConstructeur(".12."), "0012.");
    EXPECT_EQ(codeArticle("12345", "PRISE2P"), "12345-PRISE2P");
    // The joined code may have 20 characters at most. Here 4+1+16 makes 21, so the identifier and
    // its hyphen are dropped; below, 3+1+16 makes exactly 20 and the whole is kept.
    EXPECT_EQ(codeArticle("1234", "ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP") << "21 characters joined";
    EXPECT_EQ(codeArticle("123", "ABCDEFGHIJKLMNOP"), "123-ABCDEFGHIJKLMNOP");
}

TEST(TarifCleTest, TheCdPriceIsReadAsADecimalValueAndANonNumberIsRefused)
{
    // Point and comma both serve as decimal sign, but a point followed later by a comma separates
    // thousands: "1.250,00" is 1250. Outer spaces are ignored. "12a" is refused as a whole instead
    // of being read as 12, and an empty text gives no value, not 0.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12.5", 12.5}, {"12,50", 12.5}, {"1.250,00", 1250.0}, {"1250", 1250.0},
        {" 3,9 ", 3.9}, {"abc", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& [texte, attendu] : cases)
        EXPECT_EQ(prixCd(QString::fromLatin1(texte)), attendu) << texte;
}

TEST(TarifCleTest, AFileWhoseFirstLineIsNeither69Nor73LongIsRefusedAndTheNextIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile mauvais(dir.filePath("A.TXT"));
    ASSERT_TRUE(mauvais.open(QIODevice::WriteOnly));
    // A valid product follows the 70-character line. It must not appear in the result, because the
    // first line decides for the whole file.
    mauvais.write(QByteArray(70, 'X') + "\r\n" + ligne(kProduits[0]));
    mauvais.close();
    // The mixed-case extension must still be recognised as a text file.
    QFile bon(dir.filePath("b.Txt"));
    ASSERT_TRUE(bon.open(QIODevice::WriteOnly));
    bon.write(ligne(kProduits[1]));
    bon.close();
    // An empty file with another extension must be passed over silently: the single message
    // expected below is for A.TXT.
    QFile autre(dir.filePath("notes.doc"));
    ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
    autre.close();

    MessageRecorder messages;
    auto source = sourceFichiers(dir.path());
    EXPECT_EQ(lus(*source), QStringList({"1234|PRISE2P|PRISE 2P+T|3.9|U|1|B|B02"}));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("La structure du fichier tarif : A.TXT")));
    EXPECT_EQ(messages.titles[0], "Fichier non traité");
}

TEST(TarifCleTest, TheTextFilesAndTheDatabaseOfTheCdGiveTheSameProducts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("TARIF.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const Fixture& p : kProduits)
        f.write(ligne(p));
    f.close();

    // The database lies in the same directory as the text file, so the file source also has to
    // leave it alone.
    auto db = dao::CreateDatabase(dir.filePath("CDROM.sqlite"));
    db->Execute("CREATE TABLE PRODUITS (ID_CONSTRUCTEUR TEXT(5), CODE_PRODUIT TEXT(20), LIBELLE_PRODUIT TEXT(50),"
                " PRIX TEXT(20), UNITE_VENTE TEXT(10), CODE_TAXE TEXT(2), CODE_REMISE TEXT(5), CODE_FAMILLE TEXT(5),"
                " INFO TEXT(50), CATEGORIE TEXT(50))");
    for (const Fixture& p : kProduits)
        db->Execute(QStringLiteral("INSERT INTO PRODUITS VALUES ('%1', '%2', '%3', '%4', '%5', '%6', '%7', '%8', '', '')")
                        .arg(p.id, p.code, p.libelle, p.prixCd, p.unite, p.taxe, p.remise, p.famille));
    // CODE_PRODUIT stays null in this row. If it were delivered, the database would give four
    // products against three.
    db->Execute("INSERT INTO PRODUITS (ID_CONSTRUCTEUR, LIBELLE_PRODUIT, PRIX) VALUES ('7', 'SANS CODE', '1')");

    // Each object is declared after the one it is built from, so destruction in reverse order
    // never leaves a source without its tables or database.
    auto tables = tablesSqlite(*db);
    auto cd = sourceTables(*tables);
    auto fichiers = sourceFichiers(dir.path());
    const QStringList attendus = lus(*fichiers);
    // Checked on its own, because two empty lists would also compare equal.
    ASSERT_EQ(attendus.size(), 3);
    EXPECT_EQ(lus(*cd), attendus) << "a product without code is left out";
    EXPECT_EQ(attendus[0], "12|DX16A|DISJONCTEUR 16A|12.5|U|1|A|B01");
}

TEST(TarifCleTest, OnlyUsualManufacturersGetTheirProductFamilyDiscountFamilyOrGlobalDiscount)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = dao::CreateDatabase(dir.filePath("Pradel.mdb"));
    const schema::DatabaseDecl company = schema::companyDatabase();
    for (const char* name : {"ImportCleFamille", "RemiseCle"})
        schema::createTable(*db, *company.table(QString::fromLatin1(name)));
    db->Execute("INSERT INTO ImportCleFamille (CodeFam, NomFam, Visu) VALUES ('12', 'LEGRAND', True)");
    db->Execute("INSERT INTO ImportCleFamille (CodeFam, NomFam, Visu) VALUES ('99', 'HAGER', False)");
    // CodeRem holds three kinds of key for a manufacturer: a product family such as B01, a
    // discount family such as A, or an empty text for the global discount.
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', 'B01', 10, 5)");
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', 'A', 8, 0)");
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', '', 3, 0)");
    // A high rate on a manufacturer whose Visu is False: it would show at once if that flag were
    // ignored.
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('99', '', 50, 0)");
    const RemisesCle remises(*db);
    struct Case {
        const char* id;
        const char* famille;
        const char* remise;
        double R1, R2;
    };
    // The first case matches both B01 and A, which proves the order of the search. ZZZ and C have
    // no row, so those cases fall through to the next level.
    const Case cases[] = {
        {"12", "B01", "A", 10, 5}, // the product family first
        {"12", "ZZZ", "A", 8, 0},  // then the discount family
        {"12", "", "C", 3, 0},     // then the global discount
        {"99", "", "", 0, 0},      // not usual: none, whatever its rows
    };
    for (const Case& c : cases) {
        ProduitCle p;
        p.identifiant = QString::fromLatin1(c.id);
        p.codeFamille = QString::fromLatin1(c.famille);
        p.codeRemise = QString::fromLatin1(c.remise);
        const RemisesProduit r = remises.pour(p);
        EXPECT_EQ(r.R1, c.R1) << c.id << " " << c.famille;
        EXPECT_EQ(r.R2, c.R2) << c.id << " " << c.famille;
    }
}

TEST(TarifCleTest, TheTariffPriceIsTheCostOrTheSalePriceOnlyWhenItsRateWasLeftEmpty)
{
    // P 100, N 80 (a discount of 20), 2 decimals.
    TauxImport cout;
    // Only the profit is given. The cost price takes the tariff's 100, so overheads come out as
    // 100/80 = 1.25, or 25%. The sale price is 100 × 1.25 = 125, and the coefficient is sale over
    // net, 125/80 = 1.5625.
    cout.ben = 25;
    cout.benVide = false;
    const PrixArticle a = prixNouvelArticle(100, 80, cout, 2);
    EXPECT_DOUBLE_EQ(a.Pr, 100) << "the tariff price is the cost price";
    EXPECT_DOUBLE_EQ(a.Fg, 25) << "overheads are what lies between net and cost";
    EXPECT_DOUBLE_EQ(a.Pv, 125);
    EXPECT_DOUBLE_EQ(a.coef, 1.5625);

    // Only overheads are given: cost is 80 × 1.10 = 88, and the sale price takes the tariff's 100.
    // Profit is 100/88 - 1, or 13.6364%, kept to four decimals although prices have two.
    TauxImport vente;
    vente.prixVente = true;
    vente.fg = 10;
    vente.fgVide = false;
    const PrixArticle b = prixNouvelArticle(100, 80, vente, 2);
    EXPECT_DOUBLE_EQ(b.Pr, 88);
    EXPECT_DOUBLE_EQ(b.Pv, 100) << "the tariff price is the sale price";
    EXPECT_DOUBLE_EQ(b.Ben, 13.6364);
    EXPECT_DOUBLE_EQ(b.coef, 1.25);

    // With both rates given, the tariff price fixes neither result: 80 × 1.10 = 88, then 88 × 1.20
    // = 105.6.
    TauxImport taux{10, 20, false, false, true};
    const PrixArticle c = prixNouvelArticle(100, 80, taux, 2);
    EXPECT_DOUBLE_EQ(c.Pr, 88);
    EXPECT_DOUBLE_EQ(c.Pv, 105.6) << "a profit given wins over the tariff's sale price";
    EXPECT_DOUBLE_EQ(prixNouvelArticle(100, 0, cout, 2).coef, 1) << "no net price";

    // The coefficient applies to the net price and not to the cost: 80 × 1.5 = 120, where 88 × 1.5
    // would be 132.
    const PrixArticle d = prixArticleExistant(80, 10, 1.5, 2);
    EXPECT_DOUBLE_EQ(d.Pr, 88);
    EXPECT_DOUBLE_EQ(d.Pv, 120);
}

TEST(TarifCleTest, RatesAndCurrency)
{
    // The two functions are inverses: 1.10 × 1.20 = 1.32, and 1.32 / 1.10 = 1.20 gives back the
    // 20%.
    EXPECT_DOUBLE_EQ(wholesalers::coefficientDe(10, 20), 1.32);
    EXPECT_DOUBLE_EQ(wholesalers::beneficeDe(1.32, 10), 20);
    // Flags true then false multiply by the rate, 65.5957 rounded to 65.60; false then true divide
    // by it. With equal flags there is no rounding either: 12.345 keeps its third decimal.
    EXPECT_DOUBLE_EQ(enMonnaieSociete(10, true, false, 6.55957, 2), 65.60);
    EXPECT_DOUBLE_EQ(enMonnaieSociete(65.60, false, true, 6.55957, 2), 10.00);
    EXPECT_DOUBLE_EQ(enMonnaieSociete(12.345, true, true, 6.55957, 2), 12.345) << "same currency: unchanged";
}

TEST(TarifCleTest, EachManufacturerToImportGetsItsFamilyOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto societe = dao::CreateDatabase(dir.filePath("Pradel.mdb"));
    schema::createTable(*societe, *schema::companyDatabase().table(QStringLiteral("FamilleArticle")));
    // This family has a label of its own, which the conversion must not overwrite with the name
    // from the CD.
    societe->Execute("INSERT INTO FamilleArticle (Code, Libelle, Niveau) VALUES ('0007.', 'Gardée', 1)");
    auto cd = dao::CreateDatabase(dir.filePath("CDROM.sqlite"));
    cd->Execute("CREATE TABLE CONSTRUCTEURS (ID_CONSTRUCTEUR TEXT(5), CONSTRUCTEUR TEXT(50))");
    cd->Execute("INSERT INTO CONSTRUCTEURS VALUES ('12', 'LEGRAND')");
    cd->Execute("INSERT INTO CONSTRUCTEURS VALUES ('7', 'HAGER')");
    cd->Execute("INSERT INTO CONSTRUCTEURS VALUES ('12345', 'SCHNEIDER')");
    auto tables = tablesSqlite(*cd);

    // The identifiers in the filter are enclosed in semicolons. 12345 starts with the same digits
    // as 12 but is not taken.
    EXPECT_EQ(convertitFamilles(*tables, *societe, QStringLiteral(";12;")), 1) << "only the manufacturer listed";
    EXPECT_EQ(convertitFamilles(*tables, *societe, QString()), 1) << "all: 0007. was there, 0012. made already";
    // Running again creates nothing, so repeated imports do not duplicate families.
    EXPECT_EQ(convertitFamilles(*tables, *societe, QString()), 0);
    QStringList familles;
    for (auto rs = societe->OpenRecordset("SELECT Code, Libelle FROM FamilleArticle ORDER BY Code", dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        familles << rs->Fields(0).Value().toString() + " " + rs->Fields(1).Value().toString();
    EXPECT_EQ(familles, QStringList({"0007. Gardée", "0012. LEGRAND", "2345. SCHNEIDER"}));
    // A callback that returns false stops the conversion, reported as -1 so that a caller can tell
    // it from 0, nothing to create.
    EXPECT_EQ(convertitFamilles(*tables, *societe, QString(), [](int) { return false; }), -1);
}
