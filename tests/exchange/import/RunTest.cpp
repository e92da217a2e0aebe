#include "ImportFixture.h"

#include "exchange/import/SourceImport.h"

#include <random>

namespace {

// Catalogue lines of the article model (see the template's rows).
enum { Code = 0, Libelle = 1, Famille = 2, Type = 3, Four = 7, Brut = 9, Remise = 10, Net = 12, Pv = 15 };

const QList<QPair<int, QString>> kArticleColumns = {{Code, "1"}, {Libelle, "2"}, {Famille, "3"}, {Type, "4"},
                                                     {Four, "5"},  {Brut, "6"},    {Remise, "7"},  {Net, "8"},
                                                     {Pv, "9"}};

// Three articles: a supply with all its prices, one with a net price and no
// gross one (and an unknown type), and labour.
const QByteArray kThreeArticles = "art1;Vis inox;01.02.;F;four1;100;10;90;0\r\n"
                                  "art2;Boulon;01.03.;X;four1;;10;90;\r\n"
                                  "art3;Main d'oeuvre;;M;;;;35;\r\n";

class RunTest : public ImportTest {};

TEST_F(RunTest, ThreeArticlesFromCsv)
{
    const QString path = writeFile(QStringLiteral("articles.csv"), kThreeArticles);
    const DefinitionImport def = define(1, path, TypeFichier::Separe, QStringLiteral(";"), kArticleColumns);
    auto run = engine(def.code);
    ASSERT_TRUE(run->lance());
    EXPECT_EQ(status, QStringLiteral("Ajouts ou Modifications : 3, Non traités : 0"));

    EXPECT_EQ(count("ElementArt"), 3);
    EXPECT_EQ(value("SELECT Libelle FROM ElementArt WHERE Code = 'ART1'").toString(), QStringLiteral("Vis inox"));
    // Overheads 10 % and profit 20 % of the company: coef 1.32.
    EXPECT_DOUBLE_EQ(number("SELECT PA FROM ElementArt WHERE Code = 'ART1'"), 90);
    EXPECT_DOUBLE_EQ(number("SELECT Pr FROM ElementArt WHERE Code = 'ART1'"), 99);
    EXPECT_DOUBLE_EQ(number("SELECT Pv FROM ElementArt WHERE Code = 'ART1'"), 118.8);
    EXPECT_DOUBLE_EQ(number("SELECT coef FROM ElementArt WHERE Code = 'ART1'"), 1.32);
    EXPECT_EQ(value("SELECT Type FROM ElementArt WHERE Code = 'ART2'").toString(), QStringLiteral("F"));
    EXPECT_EQ(value("SELECT MotifMAJ FROM ElementArt WHERE Code = 'ART2'").toString(),
              QStringLiteral("Import articles"));

    // Net 90 under 10 %: the gross is 100 and the discount stays 10.
    EXPECT_DOUBLE_EQ(number("SELECT PAPublic FROM ElementPrixAchat WHERE CodeElem = 'ART2'"), 100);
    EXPECT_DOUBLE_EQ(number("SELECT RemiseFour FROM ElementPrixAchat WHERE CodeElem = 'ART2'"), 10);
    EXPECT_DOUBLE_EQ(number("SELECT PaNet FROM ElementPrixAchat WHERE CodeElem = 'ART2'"), 90);
    EXPECT_EQ(value("SELECT NumPA FROM ElementPrixAchat WHERE CodeElem = 'ART1'").toInt(), 1);
    EXPECT_EQ(value("SELECT NumPA FROM ElementArt WHERE Code = 'ART1'").toInt(), 1);
    EXPECT_EQ(value("SELECT CodeFour FROM ElementArt WHERE Code = 'ART1'").toString(), QStringLiteral("FOUR1"));
    EXPECT_EQ(count("ElementPrixAchat"), 2);

    // Stock rows for the supplies only.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementStock WHERE CodeElem IN ('ART1', 'ART2')").toInt(), 2);
    EXPECT_EQ(count("ElementStock"), 2);
    EXPECT_DOUBLE_EQ(number("SELECT PAMP FROM ElementStock WHERE CodeElem = 'ART1'"), 90);

    // Labour: no gross price, no supplier.
    EXPECT_DOUBLE_EQ(number("SELECT PA FROM ElementArt WHERE Code = 'ART3'"), 35);
    EXPECT_EQ(value("SELECT NumPA FROM ElementArt WHERE Code = 'ART3'").toInt(), 0);

    // The families with their parents, the supplier to define.
    EXPECT_EQ(value("SELECT COUNT(*) FROM FamilleArticle WHERE Code IN ('01.', '01.02.', '01.03.')").toInt(), 3);
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = '01.02.'").toString(),
              QStringLiteral("Libellé à définir"));
    EXPECT_EQ(value("SELECT Nom FROM Fournisseur WHERE Code = 'FOUR1'").toString(), QStringLiteral("Nom à définir"));
    EXPECT_EQ(value("SELECT Compte FROM Fournisseur WHERE Code = 'FOUR1'").toString(), QStringLiteral("401000000"));
}

TEST_F(RunTest, ModesSkipWhatTheyDoNotTouch)
{
    add("ElementArt", {{"Code", "ART1"}, {"Type", "F"}, {"Libelle", "Ancienne"}, {"libellestd", "Ancienne"}});
    const QString path = writeFile(QStringLiteral("a.csv"), "art1;Nouvelle;;F\r\nart9;Autre;;F\r\n");
    const QList<QPair<int, QString>> columns = {{Code, "1"}, {Libelle, "2"}, {Type, "4"}};

    // "M" on a missing record and "U" on an existing one: not processed.
    auto modify = engine(define(1, path, TypeFichier::Separe, ";", columns, QLatin1Char('M')).code);
    modify->lance();
    EXPECT_EQ(status, QStringLiteral("Modifications : 1, Non traités : 1"));
    EXPECT_EQ(value("SELECT Libelle FROM ElementArt WHERE Code = 'ART1'").toString(), QStringLiteral("Nouvelle"));
    EXPECT_EQ(count("ElementArt"), 1);

    auto addOnly = engine(define(1, path, TypeFichier::Separe, ";", columns, QLatin1Char('U')).code);
    addOnly->lance();
    EXPECT_EQ(status, QStringLiteral("Ajouts : 1, Non traités : 1"));
    EXPECT_EQ(count("ElementArt"), 2);
}

TEST_F(RunTest, ExistingRecordKeepsWhatTheRowLeavesEmpty)
{
    add("ElementArt", {{"Code", "ART1"}, {"Type", "F"}, {"libellestd", "Gardé"}, {"Fg", 5.0}, {"Ben", 0.0}});
    const QString path = writeFile(QStringLiteral("a.csv"), "art1;;;F;;;;50;\r\n");
    run(define(1, path, TypeFichier::Separe, ";", kArticleColumns));
    EXPECT_EQ(value("SELECT libellestd FROM ElementArt WHERE Code = 'ART1'").toString(), QStringLiteral("Gardé"));
    EXPECT_DOUBLE_EQ(number("SELECT Fg FROM ElementArt WHERE Code = 'ART1'"), 5);
    EXPECT_DOUBLE_EQ(number("SELECT Pr FROM ElementArt WHERE Code = 'ART1'"), 52.5);
}

TEST_F(RunTest, RejectedRowsWriteNothing)
{
    const QString path = writeFile(QStringLiteral("a.csv"),
                                   // A key outside the bounds; a discount of 100 % with no gross price.
                                   "zz1;Hors;;F;;;;10;\r\n"
                                   "art2;Boulon;;F;four1;;100;90;\r\n"
                                   "art3;Bon;;F;;;;10;\r\n");
    DefinitionImport def;
    def.libelle = "Bornes";
    def.modele = 1;
    def.type = TypeFichier::Separe;
    def.chemin = path;
    def.longEnrg = ";";
    CatalogueImport cat = chargeCatalogue(*base, 1);
    for (const auto& [line, position] : kArticleColumns)
        cat.lignes[line].position = position;
    cat.lignes[Code].fin = QStringLiteral("B");
    enregistreDefinition(*base, def, cat);
    auto e = engine(def.code);
    e->lance();
    EXPECT_EQ(e->compte().traites, 1);
    EXPECT_EQ(e->compte().nonTraites, 2);
    EXPECT_EQ(count("ElementArt"), 1);
    EXPECT_EQ(count("ElementPrixAchat"), 0);
    EXPECT_EQ(count("Fournisseur"), 0);
}

// A fourth supplier of an article has no slot: the original wrote it as
// number 0, over the article's own price row.
TEST_F(RunTest, FourthSupplierIsSkippedAndCounted)
{
    add("ElementArt", {{"Code", "ART1"}, {"Type", "F"}, {"NumPA", 1}, {"CodeFour", "F1"}});
    for (int n = 1; n <= 3; ++n)
        add("ElementPrixAchat", {{"CodeElem", "ART1"}, {"NumPA", n}, {"CodeFour", QStringLiteral("F%1").arg(n)},
                                 {"PaNet", 10.0 * n}});
    const QString path = writeFile(QStringLiteral("a.csv"), "art1;Vis;;F;f4;20;0;20;\r\nart1;Vis;;F;f2;30;0;25;\r\n");
    auto e = engine(define(1, path, TypeFichier::Separe, ";", kArticleColumns).code);
    e->lance();
    EXPECT_EQ(e->compte().traites, 1);
    EXPECT_EQ(e->compte().nonTraites, 1);
    EXPECT_EQ(count("ElementPrixAchat"), 3);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementPrixAchat WHERE NumPA = 0").toInt(), 0);
    // The known supplier's row is updated in its own slot.
    EXPECT_DOUBLE_EQ(number("SELECT PaNet FROM ElementPrixAchat WHERE CodeElem = 'ART1' AND NumPA = 2"), 25);
}

TEST_F(RunTest, TariffOfAnotherSupplierLeavesTheArticle)
{
    add("ElementArt", {{"Code", "ART1"}, {"Type", "F"}, {"NumPA", 1}, {"PA", 10.0}, {"Fg", 10.0}, {"Ben", 20.0}});
    add("ElementPrixAchat", {{"CodeElem", "ART1"}, {"NumPA", 1}, {"CodeFour", "F1"}, {"PaNet", 10.0}});
    add("ElementPrixAchat", {{"CodeElem", "ART1"}, {"NumPA", 2}, {"CodeFour", "F2"}, {"PaNet", 12.0}});
    const QString path = writeFile(QStringLiteral("t.csv"), "F2;ART1;20;10\r\nF1;ART1;50;10\r\nF3;ART1;9;0\r\n");
    auto e = engine(define(7, path, TypeFichier::Separe, ";", {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}}).code);
    e->lance();
    EXPECT_EQ(status, QStringLiteral("Modifications : 2, Non traités : 1"));
    EXPECT_DOUBLE_EQ(number("SELECT PaNet FROM ElementPrixAchat WHERE NumPA = 2"), 18);
    // F1 is the article's main price: the article follows it.
    EXPECT_DOUBLE_EQ(number("SELECT PaNet FROM ElementPrixAchat WHERE NumPA = 1"), 45);
    EXPECT_DOUBLE_EQ(number("SELECT PA FROM ElementArt"), 45);
    EXPECT_NEAR(number("SELECT Pv FROM ElementArt"), 59.4, 1e-9);
    EXPECT_EQ(value("SELECT MotifMAJ FROM ElementArt").toString(), QStringLiteral("Tarifs articles"));
}

TEST_F(RunTest, EscThenCancelGoesOnAndInterruptStops)
{
    const QString path = writeFile(QStringLiteral("articles.csv"), kThreeArticles);
    const DefinitionImport def = define(1, path, TypeFichier::Separe, ";", kArticleColumns);
    auto e = engine(def.code);
    int polls = 0;
    e->arretDemande = [&polls] { return ++polls == 2; };
    answer = 2;  // "Annuler"
    EXPECT_TRUE(e->lance());
    EXPECT_EQ(shown, QStringList{"Souhaitez-vous interrompre l'import ?"});
    EXPECT_EQ(count("ElementArt"), 3);

    base->Execute("DELETE FROM ElementArt");
    polls = 0;
    answer = 1;  // "Interrompre" before the second row
    EXPECT_FALSE(e->lance());
    EXPECT_TRUE(e->interrompu());
    EXPECT_EQ(count("ElementArt"), 1);
}

TEST_F(RunTest, ValueThatDoesNotFitStopsTheRun)
{
    addExtraField("ElementArt", "DateTarif", dao::dbDate, 8);
    const QString path = writeFile(QStringLiteral("a.csv"), "art1;Vis;01/02/2024;F\r\nart2;Vis;bientot;F\r\nart3;Vis;;F\r\n");
    CatalogueImport cat = chargeCatalogue(*base, 1);
    const int extra = cat.ligne("DateTarif");
    ASSERT_GT(extra, 0);
    auto e = engine(define(1, path, TypeFichier::Separe, ";", {{Code, "1"}, {Type, "4"}, {extra, "3"}}).code);
    EXPECT_FALSE(e->lance());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("La valeur affectée au champ 'DateTarif'")) << shown[0].toStdString();
    // The rows before stay; the faulty one and those after are not written.
    EXPECT_EQ(count("ElementArt"), 1);
    EXPECT_EQ(value("SELECT DateTarif FROM ElementArt").toDate(), QDate(2024, 2, 1));
}

TEST_F(RunTest, SampleShowsConvertedRowsAndWritesNothing)
{
    QByteArray many;
    for (int i = 0; i < 30; ++i)
        many += QStringLiteral("a%1;Vis;;F\r\n").arg(i).toLatin1();
    const QString path = writeFile(QStringLiteral("a.csv"), many);
    auto e = engine(define(1, path, TypeFichier::Separe, ";", {{Code, "1"}, {Libelle, "2"}, {Type, "4"}}).code);
    const QList<QStringList> rows = e->echantillon();
    ASSERT_EQ(rows.size(), 19);
    EXPECT_EQ(rows[0][Code], QStringLiteral("A0"));
    EXPECT_EQ(rows[0][Libelle], QStringLiteral("Vis"));
    EXPECT_EQ(count("ElementArt"), 0);
}

TEST_F(RunTest, DeletingADefinitionTakesItsLinesAndTranslations)
{
    const QString path = writeFile(QStringLiteral("a.csv"), kThreeArticles);
    const DefinitionImport def = define(1, path, TypeFichier::Separe, ";", kArticleColumns);
    add("ImportCorresp", {{"Code", def.code}, {"Ordre", 3}, {"DonneeBrute", "X"}, {"Correspondance", "F"}});
    EXPECT_EQ(count("ImportLig"), kArticleColumns.size());
    supprimeDefinition(*base, def.code);
    EXPECT_EQ(count("ImportDef"), 0);
    EXPECT_EQ(count("ImportLig"), 0);
    EXPECT_EQ(count("ImportCorresp"), 0);
}

} // namespace

// A number that cannot be stored or a text with a control character refuses
// its row alone, named with its line number; a file none of whose rows fits
// is refused whole, with nothing written.
TEST_F(RunTest, RowsWithValuesThatCannotBeStoredAreRefusedOneByOne)
{
    const QList<QPair<int, QString>> columns = {{Code, "1"}, {Libelle, "2"}, {Type, "3"}, {Brut, "4"}};
    const QString path = writeFile(QStringLiteral("a.csv"), "art1;Vis;F;100\r\n"
                                                            "art2;Vis;F;1E+308\r\n"
                                                            "art3;Vis\x01plate;F;10\r\n"
                                                            "art4;Vis;F;-1E+20\r\n"
                                                            "art5;Boulon;F;12,5\r\n"
                                                            "art6;Clou;F;1\r\n"
                                                            "art7;Pointe;F;2\r\n");
    auto e = engine(define(1, path, TypeFichier::Separe, ";", columns).code);
    EXPECT_TRUE(e->lance());
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE Code IN ('ART1', 'ART5', 'ART6', 'ART7')").toInt(), 4);
    EXPECT_EQ(count("ElementArt"), 4);
    EXPECT_EQ(e->compte().nonTraites, 3);
    EXPECT_EQ(e->refusees().count(), 3);
    const QString message = e->messageRefus();
    EXPECT_TRUE(message.startsWith("!#3 lignes refusées : ligne 2 (nombre hors limites")) << message.toStdString();
    EXPECT_TRUE(message.contains("ligne 3 (caractère de contrôle")) << message.toStdString();
    EXPECT_TRUE(message.contains("ligne 4 (nombre hors limites")) << message.toStdString();
    // Named as the definition's grid names them, not by their columns.
    EXPECT_TRUE(message.contains("hors limites dans 'PA Public'")) << message.toStdString();
    EXPECT_TRUE(message.contains("caractère de contrôle dans 'Libellé'")) << message.toStdString();

    const QString garbage = writeFile(QStringLiteral("b.csv"), "\x02\x03;\x7f;F;1\r\n\x1b;x;F;1e300\r\n");
    auto whole = engine(define(1, garbage, TypeFichier::Separe, ";", columns).code);
    whole->lance();
    EXPECT_EQ(count("ElementArt"), 4);
    EXPECT_TRUE(whole->messageRefus().startsWith("!#Aucune ligne du fichier ne correspond"))
        << whole->messageRefus().toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
}

namespace {

// Lines the definition cannot read: a row that stops before its last
// field is refused rather than stored with empty values (a price of 0),
// and a component taken back out of its work (a negative quantity) too.
TEST_F(RunTest, IncompleteRowsAndNegativeComponentQuantitiesAreRefused)
{
    const QList<QPair<int, QString>> columns = {{Code, "1"}, {Libelle, "2"}, {Type, "3"}, {Brut, "4"}};
    const QString articles = writeFile(QStringLiteral("a.csv"), "art1;Vis;F;100\r\nart2;Bou\r\nart3;Ecrou;F;10\r\n");
    auto e = engine(define(1, articles, TypeFichier::Separe, ";", columns).code);
    EXPECT_TRUE(e->lance());
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE Code IN ('ART1', 'ART3')").toInt(), 2);
    EXPECT_EQ(count("ElementArt"), 2);
    EXPECT_EQ(e->messageRefus(),
              QStringLiteral("!#1 ligne refusée : ligne 2 (ligne incomplète).@Les autres lignes ont été importées."));

    add("ElementOuv", {{"Code", "OUV1"}});
    const QString components = writeFile(QStringLiteral("o.csv"), "ouv1;art1;2\r\nouv1;art2;-5\r\nouv1;art3;1\r\n");
    auto c = engine(define(6, components, TypeFichier::Separe, ";", {{0, "1"}, {1, "2"}, {2, "3"}}).code);
    EXPECT_TRUE(c->lance());
    EXPECT_EQ(count("ElementCompo"), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementCompo WHERE Quantite < 0").toInt(), 0);
    EXPECT_TRUE(c->messageRefus().contains(QStringLiteral("ligne 2 (nombre hors limites dans 'Quantite')")))
        << c->messageRefus().toStdString();
}

// A file most of whose rows are refused is not of the definition: the few
// rows that passed by chance are not stored, even when they came first and
// filled a batch of their own.
TEST_F(RunTest, AFileMostlyRefusedStoresNothing)
{
    std::mt19937 random(7);
    QByteArray noise(1024 * 1024, '\0');
    for (char& b : noise)
        b = char(random() & 0xFF);
    QByteArray goodThenBad;
    for (int i = 0; i < 2000; ++i)
        goodThenBad += QStringLiteral("a%1;Vis;01.;F;four1;10;0;10;0\r\n").arg(i).toLatin1();
    for (int i = 0; i < 2001; ++i)
        goodThenBad += "a;\x01;\r\n";
    for (const QByteArray& bytes : {noise, goodThenBad}) {
        const QString path = writeFile(QStringLiteral("junk.csv"), bytes);
        auto e = engine(define(1, path, TypeFichier::Separe, ";", kArticleColumns).code);
        e->lance();
        for (const char* table : {"ElementArt", "ElementPrixAchat", "ElementStock", "FamilleArticle", "Fournisseur"})
            EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
        EXPECT_EQ(e->compte().traites, 0);
        EXPECT_TRUE(e->messageRefus().contains(QStringLiteral("rien n'a été importé"))) << e->messageRefus().toStdString();
    }
}

// A line of 10 MB of separators is read once, not once per field: the run
// ends, and stores nothing of a row without a code.
TEST_F(RunTest, ATenMegabyteLineOfSeparatorsEnds)
{
    const QString path = writeFile(QStringLiteral("long.csv"), QByteArray(10 * 1024 * 1024, ';') + "\r\n");
    auto e = engine(define(1, path, TypeFichier::Separe, ";", kArticleColumns).code);
    EXPECT_TRUE(e->lance());
    EXPECT_EQ(count("ElementArt"), 0);
    EXPECT_EQ(e->compte().nonTraites, 1);
}

} // namespace

namespace {

// A text its format makes longer than its field ("ß" in capitals) refuses
// its row when the article is saved, named by its line; the row adds no
// supplier price nor stock row, and the rows after it are imported whole.
TEST_F(RunTest, ATextLongerThanItsFieldAfterItsFormatRefusesItsRowAlone)
{
    enum { MotCle = 5 };
    const QList<QPair<int, QString>> columns = {{Code, "1"}, {Libelle, "2"}, {Type, "3"}, {Four, "4"},
                                                {Net, "5"},  {MotCle, "6"}};
    const QString path = writeFile(QStringLiteral("a.csv"), QStringLiteral("art1;Vis;F;four1;10;straßeabcdefghijklmn\r\n"
                                                                           "art2;Clou;F;four1;12;\r\n"
                                                                           "art3;Pointe;F;four1;14;pointe\r\n")
                                                                .toUtf8());
    auto e = engine(define(1, path, TypeFichier::Separe, ";", columns).code);
    EXPECT_TRUE(e->lance());
    EXPECT_EQ(e->compte().traites, 2);
    EXPECT_EQ(e->compte().nonTraites, 1);
    EXPECT_TRUE(e->messageRefus().contains(QStringLiteral("ligne 1 (plus de 20 caractères dans '")))
        << e->messageRefus().toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE Code IN ('ART2', 'ART3')").toInt(), 2);
    EXPECT_EQ(count("ElementArt"), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementPrixAchat WHERE CodeElem = 'ART1'").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementStock WHERE CodeElem = 'ART1'").toInt(), 0);
    // What the refused row set is not carried to the next one.
    EXPECT_EQ(value("SELECT MotCle FROM ElementArt WHERE Code = 'ART2'").toString(), QString());
    EXPECT_EQ(value("SELECT MotCle FROM ElementArt WHERE Code = 'ART3'").toString(), QStringLiteral("POINTE"));
    EXPECT_DOUBLE_EQ(number("SELECT PaNet FROM ElementPrixAchat WHERE CodeElem = 'ART2'"), 12);
}

} // namespace
