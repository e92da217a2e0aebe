/*
 * Checks the import of tariff articles into the company database. The same products are written
 * once as fixed-width text and once as a PRODUITS table, and importeArticles() must give the same
 * articles and purchase prices from either source. The sample lines between them cover creation,
 * exclusion, a work's code, a full supplier table and an unreadable price. The other tests cover
 * an interrupted run, the wording of the closing message, and the refresh of an article that an
 * earlier run had written.
 */
#include "catalogues/cletariff/ImportCle.h"
#include "catalogues/cletariff/SourcesCle.h"

#include "platform/access/AccessReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cletariff;

namespace {

// One product in both forms. prixFichier counts hundredths over ten digits, so "0000000390" is
// 3.90, while prixCd is free text that may use a point, a comma or no decimals.
struct Produit {
    const char* id;
    const char* code;
    const char* libelle;
    const char* prixFichier;
    const char* prixCd;
    const char* remise;
    const char* famille;
};

// A usual manufacturer with discounts (12), one that is not (1234), one
// left out of the run (55), a work's code, an article with three other
// suppliers, and a price that is no number.
const Produit kTarif[] = {
    {"12", "DX16A", "DISJONCTEUR 16A", "0000010000", "100.00", "A", "B01"},
    {"12", "DX20A", "DISJONCTEUR 20A", "0000010000", "100", "A", "B02"},
    {"1234", "PRISE2P", "PRISE 2P+T", "0000000390", "3,90", "B", "B02"},
    {"55", "HORS", "NON IMPORTE", "0000000100", "1", "", ""},
    {"12", "OUV1", "CODE D'OUVRAGE", "0000000100", "1", "", ""},
    {"7", "GAINE20", "GAINE ICTA 20", "0000012000", "120", "", ""},
    {"7", "BIZARRE", "PRIX ILLISIBLE", "00000000AB", "1x2", "", ""},
};

// Builds a 73-character record: manufacturer 4, code 20, label 24, price 10, six spaces, "U 1 ",
// discount code 1, a space, family 3. The true argument cuts values that are too long, so a long
// label cannot shift the columns after it, and an empty discount or family still fills its place
// with spaces.
QByteArray ligneImport(const Produit& p)
{
    const QString l = QString::fromLatin1(p.id).leftJustified(4, QLatin1Char(' '), true)
                      + QString::fromLatin1(p.code).leftJustified(20, QLatin1Char(' '), true)
                      + QString::fromLatin1(p.libelle).leftJustified(24, QLatin1Char(' '), true)
                      + QString::fromLatin1(p.prixFichier) + QString(6, QLatin1Char(' ')) + QStringLiteral("U 1 ")
                      + QString::fromLatin1(p.remise).leftJustified(1, QLatin1Char(' '), true) + QLatin1Char(' ')
                      + QString::fromLatin1(p.famille).leftJustified(3, QLatin1Char(' '), true);
    return l.toLatin1() + "\r\n";
}

// Prepares a company in which each tariff line meets a different situation. Manufacturer 7 has no
// ImportCleFamille row, 1234 exists but is not usual, 12-OUV1 is already a work, and 7-GAINE20 is
// an article with its purchase slots taken.
std::unique_ptr<dao::Database> societe(const QString& path)
{
    auto db = dao::CreateDatabase(path);
    const schema::DatabaseDecl company = schema::companyDatabase();
    for (const char* name : {"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "ElementPrixAchat",
                             "ElementStock", "FamilleArticle", "Fournisseur", "ImportCleFamille", "RemiseCle"})
        schema::createTable(*db, *company.table(QString::fromLatin1(name)));
    db->Execute("INSERT INTO ImportCleFamille (CodeFam, NomFam, Visu) VALUES ('12', 'LEGRAND', True)");
    db->Execute("INSERT INTO ImportCleFamille (CodeFam, NomFam, Visu) VALUES ('1234', 'HAGER', False)");
    // Two discounts apply one after the other: 100 less 10% is 90, less 5% is 85.5, which the
    // article stores as a single 14.5. DX20A has family B02, which has no row, so it falls back on
    // the global 10 and costs 90.
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', 'B01', 10, 5)");
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', '', 10, 0)");
    // This 50 must not be applied, because Visu is False for 1234: PRISE2P stays at 3.9 with a
    // discount of 0.
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('1234', '', 50, 0)");
    db->Execute("INSERT INTO ElementOuv (Code) VALUES ('12-OUV1')");
    db->Execute("INSERT INTO ElementArt (Code, Type, NumPA, PA, Fg, coef) VALUES ('7-GAINE20', 'F', 2, 1, 0, 1)");
    // Slots 1 to 3 go to other suppliers, while the article's own NumPA is 2. The import must
    // neither overwrite a slot nor move that number.
    int slot = 1;
    for (const char* four : {"AUTRE1", "AUTRE2", "AUTRE3"})
        db->Execute(QStringLiteral("INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour, PaNet) VALUES "
                                   "('7-GAINE20', %1, '%2', 1)")
                        .arg(slot++)
                        .arg(QString::fromLatin1(four)));
    return db;
}

QStringList lignesImport(dao::Database& db, const QString& sql)
{
    QStringList out;
    for (auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); !rs->Eof(); rs->MoveNext()) {
        QStringList champs;
        for (const QVariant& v : rs->Values())
            champs << v.toString();
        out << champs.join(QLatin1Char('|'));
    }
    return out;
}

ReglagesImport reglages()
{
    ReglagesImport r;
    // 55 is missing from the list, which is what leaves the article HORS out of the run.
    r.liste = QStringLiteral(";12;1234;7;");
    r.fournisseur = QStringLiteral("CLE");
    r.taux.fg = 10;
    r.taux.fgVide = false;
    r.taux.ben = 20;
    r.taux.benVide = false;
    return r;
}

} // namespace

TEST(ImportCleTest, TheTextFilesAndTheCdDatabaseWriteTheSameArticles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("txt"));
    QFile f(dir.filePath("txt/TARIF.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const Produit& p : kTarif)
        f.write(ligneImport(p));
    // Closing flushes the buffered lines; the source opened on the folder further down could
    // otherwise read an incomplete file.
    f.close();

    auto cd = dao::CreateDatabase(dir.filePath("CDROM.sqlite"));
    cd->Execute("CREATE TABLE PRODUITS (ID_CONSTRUCTEUR TEXT(5), CODE_PRODUIT TEXT(20), LIBELLE_PRODUIT TEXT(50),"
                " PRIX TEXT(20), UNITE_VENTE TEXT(10), CODE_TAXE TEXT(2), CODE_REMISE TEXT(5), CODE_FAMILLE TEXT(5),"
                " INFO TEXT(50), CATEGORIE TEXT(50))");
    // The label "CODE D'OUVRAGE" contains a quote, which has to be doubled inside the SQL literal.
    for (const Produit& p : kTarif)
        cd->Execute(QStringLiteral("INSERT INTO PRODUITS VALUES ('%1', '%2', '%3', '%4', 'U', '1', '%5', '%6', '', '')")
                        .arg(p.id, p.code, QString::fromLatin1(p.libelle).replace("'", "''"), p.prixCd, p.remise,
                             p.famille));

    // Each source gets its own company: a second import into the same one would find the articles
    // there and update them instead of creating them.
    auto parFichiers = societe(dir.filePath("fichiers.mdb"));
    auto parCd = societe(dir.filePath("cd.mdb"));
    auto fichiers = sourceFichiers(dir.filePath("txt"));
    const BilanImport b1 = importeArticles(*fichiers, *parFichiers, reglages());
    auto tables = tablesSqlite(*cd);
    auto produits = sourceTables(*tables);
    const BilanImport b2 = importeArticles(*produits, *parCd, reglages());

    for (const BilanImport& b : {b1, b2}) {
        // The seven lines read split into three created, one work, one without a slot, one refused
        // price, and HORS, which is read but enters none of the other counts.
        EXPECT_EQ(b.lus, 7);
        EXPECT_EQ(b.crees, 3);
        EXPECT_EQ(b.misAJour, 0);
        EXPECT_EQ(b.ouvrages, 1);
        EXPECT_EQ(b.sansEmplacement, 1) << "a fourth supplier never takes the article's own slot";
        EXPECT_EQ(b.prixRefuses, 1);
        EXPECT_FALSE(b.annule);
    }
    const QString articles = "SELECT Code, Famille, NumPA, PA, Fg, Pr, Pv FROM ElementArt ORDER BY Code";
    const QString prix = "SELECT CodeElem, NumPA, CodeFour, RefElemFour, PAPublic, RemiseFour, PaNet"
                         " FROM ElementPrixAchat ORDER BY CodeElem, NumPA";
    EXPECT_EQ(lignesImport(*parFichiers, articles), lignesImport(*parCd, articles));
    EXPECT_EQ(lignesImport(*parFichiers, prix), lignesImport(*parCd, prix));

    // The product family's cascade, the manufacturer's global discount, and
    // none for a manufacturer that is not usual.
    EXPECT_EQ(lignesImport(*parCd, prix).filter("CLE").join(";"),
              "12-DX16A|1|CLE|DX16A|100|14.5|85.5;12-DX20A|1|CLE|DX20A|100|10|90;1234-PRISE2P|1|CLE|PRISE2P|3.9|0|3.9");
    // The article keeps its own purchase slot although the tariff could not be stored for it.
    EXPECT_EQ(lignesImport(*parCd, "SELECT NumPA FROM ElementArt WHERE Code = '7-GAINE20'"), QStringList{"2"});
    EXPECT_EQ(lignesImport(*parCd, "SELECT Famille FROM ElementArt WHERE Code = '12-DX16A'"), QStringList{"0012."});
}

TEST(ImportCleTest, AStopKeepsWhatWasWrittenAndTheClosingMessageCountsEachKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("TARIF.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const Produit& p : kTarif)
        f.write(ligneImport(p));
    f.close();
    auto db = societe(dir.filePath("societe.mdb"));
    auto source = sourceFichiers(dir.path());
    // The callback gets the number of lines read and returns false to stop. It answers true at 1
    // and false at 2, by which time the second article is written, so two articles remain.
    const BilanImport b = importeArticles(*source, *db, reglages(), [](int lus) { return lus < 2; });
    EXPECT_TRUE(b.annule);
    EXPECT_EQ(b.crees, 2);
    EXPECT_EQ(lignesImport(*db, "SELECT Code FROM ElementArt ORDER BY Code").filter("12-"),
              (QStringList{"12-DX16A", "12-DX20A"}));

    // The counts are picked for the wording: 1234 shows the thousands separator, 1 the singular,
    // and 2 and 3 the optional paragraphs on missing slots and unreadable prices.
    BilanImport fin;
    fin.crees = 1234;
    fin.misAJour = 1;
    fin.sansEmplacement = 2;
    fin.prixRefuses = 3;
    EXPECT_TRUE(messageFin(1, fin).startsWith(
        "i#La conversion est terminée.@1 famille d'articles a été créée,@1 234 articles ont été créés,@1 article a été"
        " mis à jour.@@"))
        << messageFin(1, fin).toStdString();
    // With -1 the sentence about article families is left out, and a report with nothing created
    // says so in words.
    EXPECT_TRUE(messageFin(-1, BilanImport{}).startsWith("i#La conversion est terminée.@Aucun article n'a été créé."));
    EXPECT_TRUE(messageFin(0, fin).contains("@@2 article(s) déjà fourni(s) par trois autres fournisseurs"));
    EXPECT_TRUE(messageFin(0, fin).contains("@@3 ligne(s) au prix illisible"));
}

TEST(ImportCleTest, AManufacturerThatIsNotUsualLosesTheDiscountAnEarlierRunLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("TARIF.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ligneImport(kTarif[2])); // 1234, not usual, P 3.90
    f.close();
    auto db = societe(dir.filePath("societe.mdb"));
    db->Execute("INSERT INTO ElementArt (Code, Type, NumPA, PA, Fg, coef) VALUES ('1234-PRISE2P', 'F', 1, 1, 0, 1)");
    // The state left by an earlier run: 3.90 less 20% is 3.12. Since CLE already holds slot 1, the
    // import rewrites that row, giving discount 0 and the full 3.9.
    db->Execute("INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour, RemiseFour, PaNet) VALUES "
                "('1234-PRISE2P', 1, 'CLE', 20, 3.12)");
    auto source = sourceFichiers(dir.path());
    const BilanImport b = importeArticles(*source, *db, reglages());
    EXPECT_EQ(b.misAJour, 1);
    EXPECT_EQ(lignesImport(*db, "SELECT RemiseFour, PaNet FROM ElementPrixAchat WHERE CodeElem = '1234-PRISE2P'"),
              QStringList{"0|3.9"});
}
