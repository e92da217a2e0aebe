/*
 * Covers what a transfer relies on besides the copy itself: the database that carries the
 * estimates, the text list that accompanies it, and the named methods kept in the settings. Each
 * test writes through the transfer functions and reads the result back, partly through the
 * matching reader and partly from the raw file, text or stored setting, so that the format is
 * pinned as well as the round trip. The tests share only the fixture, which gives each of them
 * fresh folders and databases.
 */
#include "estimate_tools/transfer/ListeDev.h"
#include "estimate_tools/transfer/TransferDatabase.h"
#include "estimate_tools/transfer/TransferMethods.h"

#include "TransferFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"

#include <QFile>

using namespace transfer;

namespace {

using TransferDatabaseTest = TransferTest;

TEST_F(TransferDatabaseTest, ANewTransferDatabaseHoldsTheNineTablesAsTheCompanyDefinesThem)
{
    const QString file = createTransferDatabase(*office, path(QStringLiteral("tmp")));
    // The intermediate file is gone: only the compacted one is left.
    EXPECT_EQ(QDir(path(QStringLiteral("tmp"))).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QLatin1String("zuv")));

    auto base = dao::OpenDatabase(file);
    const dao::TableDefs tables = base->TableDefs();
    EXPECT_EQ(tables.Count(), 9);
    // Fields are compared by position, so their order counts as well as their name, type and size.
    // The ASSERTs stop the test before a missing table or a shorter field list is indexed.
    for (const QString& name : transferTables()) {
        ASSERT_TRUE(tables.Contains(name)) << name.toStdString();
        const dao::TableDef from = office->TableDefs()[name];
        const dao::TableDef to = tables[name];
        ASSERT_EQ(to.Fields().Count(), from.Fields().Count()) << name.toStdString();
        for (int i = 0; i < from.Fields().Count(); ++i) {
            EXPECT_EQ(to.Fields()[i].Name(), from.Fields()[i].Name());
            EXPECT_EQ(to.Fields()[i].Type(), from.Fields()[i].Type());
            EXPECT_EQ(to.Fields()[i].Size(), from.Fields()[i].Size());
        }
        EXPECT_EQ(to.Indexes().Count(), from.Indexes().Count()) << name.toStdString();
    }
    EXPECT_TRUE(tables[QStringLiteral("DevisLigne")].Indexes()[QStringLiteral("PrimaryKey")].Primary());
    // NomClair is a property attached to the field, not part of its type or size, so the
    // comparison above would not notice its loss.
    EXPECT_EQ(tables[QStringLiteral("ElementArt")].Fields()[QStringLiteral("PA")].Properties()[QStringLiteral("NomClair")]
                  .Value()
                  .toString(),
              QStringLiteral("Déboursé sec"));
    // The settings row is already filled in at creation, with the name and currency of office,
    // before any estimate is exported.
    EXPECT_EQ(value(*base, QStringLiteral("SELECT RS FROM DefSte")).toString(), QStringLiteral("Bâtiments Moreau"));
    EXPECT_TRUE(keepsEuros(*base));

    // Reuse empties the tables but keeps the settings row the other side reads.
    estimate(*base, QStringLiteral("D1"));
    // The estimate just added put one row in Devis and two in DevisLigne, so the zero counts below
    // come from the emptying.
    emptyTransferDatabase(*base);
    EXPECT_EQ(value(*base, QStringLiteral("SELECT Count(*) FROM DevisLigne")).toInt(), 0);
    EXPECT_EQ(value(*base, QStringLiteral("SELECT Count(*) FROM Devis")).toInt(), 0);
    EXPECT_EQ(value(*base, QStringLiteral("SELECT Count(*) FROM DefSte")).toInt(), 1);
}

TEST_F(TransferDatabaseTest, TheListOfEstimatesRoundTripsQuotesCommasAndAccentsInTheExchangeCodePage)
{
    const QString file = path(QStringLiteral("out/ListeDev.DAT"));
    const QDateTime when(QDate(2026, 3, 2), QTime(9, 5, 7));
    const LigneListe first{1, when, QStringLiteral("D1"), QDate(2026, 2, 1), QStringLiteral("SARL \"LE TOIT\""),
                           QStringLiteral("Toiture, zinc")};
    const LigneListe second{2, when, QStringLiteral("D2"), QDate(2026, 2, 3), QStringLiteral("Écoles"), QString()};
    // A subject on several lines would split the estimate's line in two.
    const LigneListe third{3, when, QStringLiteral("D3"), QDate(2026, 2, 4), QStringLiteral("Martin"),
                           QStringLiteral("Salle de bains\r\nCarrelage")};
    // Numbers stand bare, texts and dates are quoted, and dates put the day first. A quote inside
    // a text is doubled, and the comma in the subject stays within its quotes, so neither splits a
    // field.
    EXPECT_EQ(ligneListe(first),
              QStringLiteral("1,\"02/03/2026 09:05:07\",\"D1\",\"01/02/2026\",\"SARL \"\"LE TOIT\"\"\",\"Toiture, zinc\""));
    // The out folder holds no list yet: the first call creates it and the next ones append.
    ASSERT_TRUE(addToList(file, first));
    ASSERT_TRUE(addToList(file, second));
    ASSERT_TRUE(addToList(file, third));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The literal is cut after \xC9 because the c of "coles" is a hexadecimal digit and would be
    // read as part of the escape. An empty subject is still written, as a pair of quotes.
    EXPECT_TRUE(raw.readAll().contains("\"\xC9" "coles\",\"\"\r\n")) << "written in Windows-1252 with CRLF";

    QList<LigneListe> read = litListe(file);
    ASSERT_EQ(read.size(), 3);
    // The CR LF pair comes back as one space, not two.
    EXPECT_EQ(read.at(2).sujet, QStringLiteral("Salle de bains Carrelage"));
    EXPECT_EQ(read.at(0).nom, first.nom);
    EXPECT_EQ(read.at(0).sujet, first.sujet);
    EXPECT_EQ(read.at(0).export_, when);
    EXPECT_EQ(read.at(1).nom, QStringLiteral("Écoles"));

    // Removal goes by estimate code. D2 moves up to first place, and no temporary copy of the list
    // may stay beside it.
    ASSERT_TRUE(removeFromList(file, QStringLiteral("D1")));
    read = litListe(file);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).code, QStringLiteral("D2"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/ListeDev.TMP"))));
}

TEST_F(TransferDatabaseTest, MethodsAreKeptByNameWithTheirValuesSeparatedBySpaceComma)
{
    // The folder contains the separator " ," on purpose. Being the last value, it must be read
    // back as the whole rest of the text and not be cut at "/mnt/cle".
    Methode chantier{QStringLiteral("Chantier"), true, false, true, QLatin1Char('T'), QLatin1Char('M'),
                     QStringLiteral("/mnt/cle ,usb")};
    EXPECT_EQ(texteMethode(chantier), QStringLiteral("Chantier ,1 ,0 ,1 ,T ,M ,/mnt/cle ,usb"));
    enregistreMethode(chantier);
    Methode bureau;
    bureau.nom = QStringLiteral("Bureau");
    enregistreMethode(bureau);
    chantier.suppression = false;
    enregistreMethode(chantier); // replaces, keeps its number
    choisitMethodeDefaut(QStringLiteral("Bureau"));

    const QList<Methode> all = litMethodes();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(0).nom, QStringLiteral("Chantier"));
    EXPECT_FALSE(all.at(0).suppression);
    EXPECT_EQ(all.at(0).dossier, QStringLiteral("/mnt/cle ,usb"));
    EXPECT_EQ(all.at(0).renumerotation, QLatin1Char('T'));
    EXPECT_EQ(all.at(0).mode, QLatin1Char('M'));
    // Bureau was saved second, hence the key ending in 2, and saving Chantier again did not shift
    // it. The text also shows the defaults of a new Methode: no deletion, S, A and an empty folder
    // after the last separator.
    EXPECT_EQ(LitParametre(QStringLiteral("Transfert des devis"), QStringLiteral("Méthode 2")),
              QStringLiteral("Bureau ,0 ,1 ,1 ,S ,A ,"));
    EXPECT_EQ(methodeDefaut(), QStringLiteral("Bureau"));
    // The name is found whatever its case.
    EXPECT_TRUE(chercheMethode(QStringLiteral("chantier")).has_value());
    EXPECT_FALSE(chercheMethode(QStringLiteral("Autre")).has_value());
    // Unknown letters fall back to the defaults.
    const auto odd = litTexteMethode(QStringLiteral("X ,oui ,non ,1 ,z ,q"));
    // A text that stops before the folder is still accepted, and "oui" and "non" are read like 1
    // and 0.
    ASSERT_TRUE(odd.has_value());
    EXPECT_TRUE(odd->suppression);
    EXPECT_FALSE(odd->client);
    EXPECT_EQ(odd->renumerotation, QLatin1Char('S'));
    EXPECT_EQ(odd->mode, QLatin1Char('A'));
}

} // namespace
