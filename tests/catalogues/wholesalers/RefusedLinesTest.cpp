#include "TariffFixture.h"
#include "ShortBatches.h"
#include "TariffLine.h"

#include <QRandomGenerator>

using namespace wholesalers;

namespace {

class RefusedLinesTest : public TariffTest {
protected:
    void SetUp() override
    {
        TariffTest::SetUp();
        reglages.famillesCatelec = "ARTICLE";
    }
};

QString catelecLine(const QString& ref, const QString& label, const QString& euros)
{
    return TariffLine(95).put(1, ref).put(14, label).put(47, "R01").put(51, "U").put(62, "2").put(74, euros).put(88,
                                                                                                              "15032001");
}

} // namespace

// A price that cannot be stored or a control character refuses its line
// alone; the closing message names the first lines refused.
TEST_F(RefusedLinesTest, ALineThatCannotBeStoredIsRefusedTheOthersAreKept)
{
    file("CATELEC.TXT", {catelecLine("LEG4001", "Disjoncteur", "0000001000"),
                         catelecLine("LEG4002", "Disjoncteur", "1E+308    "),
                         catelecLine("LEG4003", QStringLiteral("Disj\x01oncteur"), "0000001000"),
                         catelecLine("LEG4004", "Interrupteur", "0000002000")});
    run(Catelec);
    EXPECT_EQ(ecrits, 2);
    EXPECT_EQ(count("ElementArt"), 2);
    EXPECT_EQ(count("ElementArt", "Code IN ('LEG4001', 'LEG4004')"), 2);
    for (const char* column : {"PAPublic", "PaNet"})
        EXPECT_EQ(count("ElementPrixAchat", QStringLiteral("%1 > 1E+9").arg(column)), 0) << column;
    EXPECT_EQ(coded(), "i#L'intégration est terminée.@2 articles ont été mis à jour.@- 2 lignes refusées : "
                       "CATELEC.TXT ligne 2 (nombre hors limites), CATELEC.TXT ligne 3 (caractère de contrôle).");
}

// Random bytes offered as a tariff: every line is refused, nothing is
// written, and the run says the file is not of the format.
TEST_F(RefusedLinesTest, AFileOfNoLineOfTheFormatIsRefusedWhole)
{
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    QRandomGenerator random(195);
    for (char& b : bytes)
        b = char(random.bounded(256));
    QFile f(folder() + "CATELEC.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    run(Catelec);
    EXPECT_EQ(count("ElementArt"), 0);
    EXPECT_EQ(count("ElementPrixAchat"), 0);
    EXPECT_EQ(count("ElementStock"), 0);
    EXPECT_EQ(count("FamilleArticle"), 0);
    EXPECT_TRUE(coded().startsWith("!#Le fichier CATELEC.TXT ne correspond pas au format attendu :@aucune de ses "
                                   "lignes n'a été intégrée.@"))
        << coded().toStdString();
}

// Damaged records of a fixed layout are refused, each named with its line
// number; the article the cut line names keeps the price it had.
TEST_F(RefusedLinesTest, RecordsCutLengthenedOrHoldingANulAreRefused)
{
    const QString good = catelecLine("LEG4001", "Disjoncteur", "0000001000");
    file("CATELEC.TXT", {good,
                         catelecLine("LEG4001", "Disjoncteur", "0000001250").left(60),
                         catelecLine("LEG4003", "Interrupteur", "0000002000") + "0000",
                         catelecLine(QStringLiteral("LEG") + QChar(0) + "4004", "Prise", "0000003000"),
                         catelecLine("LEG4005", "Prise", "0000004000"),
                         catelecLine("LEG4006", "Fusible", "0000005000")});
    run(Catelec);
    EXPECT_EQ(ecrits, 3);
    EXPECT_EQ(count("ElementArt"), 3);
    EXPECT_EQ(count("ElementArt", "Code IN ('LEG4001', 'LEG4005', 'LEG4006')"), 3);
    EXPECT_DOUBLE_EQ(priceRow("LEG4001", "PAPublic").toDouble(), 10);
    EXPECT_EQ(coded().toStdString(),
              "i#L'intégration est terminée.@3 articles ont été mis à jour.@- 3 lignes refusées : "
              "CATELEC.TXT ligne 2 (ligne incomplète), CATELEC.TXT ligne 3 (ligne trop longue), "
              "CATELEC.TXT ligne 4 (caractère de contrôle).");
}

// A line far longer than any record is refused before it is read, however
// it starts.
TEST_F(RefusedLinesTest, ATenMegabyteLineIsNoArticle)
{
    file("CATELEC.TXT", {QString(10 * 1024 * 1024, QLatin1Char('A')),
                         catelecLine("LEG4001", "Disjoncteur", "0000001000"),
                         catelecLine("LEG4002", "Disjoncteur", "0000002000")});
    run(Catelec);
    EXPECT_EQ(count("ElementArt"), 2);
    EXPECT_EQ(count("ElementArt", "Code LIKE 'AAA%'"), 0);
    EXPECT_TRUE(coded().endsWith("CATELEC.TXT ligne 1 (ligne trop longue).")) << coded().toStdString();
}

// A file most of whose lines are refused is not of the format: the lines it
// had right are not written either.
TEST_F(RefusedLinesTest, AFileMostlyRefusedIsRefusedWhole)
{
    file("CATELEC.TXT", {catelecLine("LEG4001", "Disjoncteur", "0000001000"),
                         catelecLine("LEG4002", "Disjoncteur", "0000002000").left(70),
                         catelecLine("LEG4003", "Disjoncteur", "0000003000").left(80)});
    run(Catelec);
    EXPECT_EQ(count("ElementArt"), 0);
    EXPECT_EQ(count("ElementPrixAchat"), 0);
    EXPECT_TRUE(coded().startsWith("!#Le fichier CATELEC.TXT ne correspond pas au format attendu :@"))
        << coded().toStdString();
    EXPECT_TRUE(coded().contains("2 lignes refusées")) << coded().toStdString();
}

// Good lines first and damaged ones after: what the first batches wrote is
// not kept, nor the article a status "A" line deleted, once most lines turn
// out refused. The same file with its damage a minority is kept.
TEST_F(RefusedLinesTest, AFileGoodAtFirstAndMostlyRefusedLaterKeepsNothing)
{
    const ShortBatches shortBatches;
    add("ElementArt", {{"Code", "LEG9"}, {"Type", "F"}, {"Libelle", "Ancien"}});
    QString deletion = catelecLine("LEG9", "Ancien", "0000001000");
    deletion[62] = QLatin1Char('A');
    const QStringList head{catelecLine("LEG4001", "Disjoncteur", "0000001000"), deletion};
    const QStringList damaged{catelecLine("LEG4002", "Disjoncteur", "0000002000").left(70),
                              catelecLine("LEG4003", "Disjoncteur", "0000003000").left(80),
                              catelecLine("LEG4004", "Disjoncteur", "0000004000").left(60)};
    file("CATELEC.TXT", head + damaged);
    run(Catelec);
    EXPECT_EQ(count("ElementArt"), 1);
    EXPECT_EQ(count("ElementArt", "Code = 'LEG9'"), 1);
    EXPECT_EQ(count("ElementPrixAchat"), 0);
    EXPECT_TRUE(coded().startsWith("!#Le fichier CATELEC.TXT ne correspond pas au format attendu :@"))
        << coded().toStdString();

    file("CATELEC.TXT", head + head + damaged.mid(0, 2) + head);
    run(Catelec);
    EXPECT_EQ(count("ElementArt", "Code = 'LEG4001'"), 1);
    EXPECT_EQ(count("ElementArt", "Code = 'LEG9'"), 0);
    EXPECT_TRUE(coded().contains("2 lignes refusées")) << coded().toStdString();
}

// Each fixed layout: a line may end after its last non-blank field, but not
// inside its price (the digits left would be another price), nor go on past
// the layout with anything but blanks.
TEST_F(RefusedLinesTest, EveryFixedLayoutRefusesAPriceCutShortAndALineLongerThanItself)
{
    struct Case {
        int numero;
        const char* file;
        int ref, label, price, width, end;
    } cases[] = {
        {Anconetti, "ANCOTARIF.PRN", 1, 8, 43, 9, 51},  {BrossetteBTI, "EXTARIF.DAT", 1, 7, 49, 9, 76},
        {Hammel, "HARTASCI.DAT", 1, 16, 56, 8, 63},     {Legallais, "TARIF.TXT", 3, 25, 11, 12, 54},
        {Oeso, "TARIF.JPM", 5, 15, 48, 8, 55},          {Telemecanique, "PRIX.TXT", 1, 16, 50, 7, 56},
        {Sider, "T2001JAN", 1, 8, 49, 9, 67},           {Vaillant, "VA_TARIF.TXT", 1, 9, 91, 13, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const QString& name : QDir(folder()).entryList(QDir::Files))
            QFile::remove(folder() + name);
        for (const char* table : {"ElementArt", "ElementPrixAchat"})
            base->Execute(QStringLiteral("DELETE FROM ") + table);
        const auto line = [&](const char* code) {
            return QString(TariffLine().put(c.ref, code).put(c.label, "Article").num(c.price, c.width, 1000));
        };
        file(c.file, {line("ART1"), line("ART2"), line("ART3"), line("ART4").left(c.price + 1),
                      QString(line("ART5")).leftJustified(c.end) + "XYZ"});
        run(c.numero);
        EXPECT_EQ(count("ElementArt"), 3);
        EXPECT_EQ(count("ElementArt", "Code IN ('ART4', 'ART5')"), 0);
        EXPECT_TRUE(coded().endsWith(QStringLiteral("%1 ligne 4 (ligne incomplète), %1 ligne 5 (ligne trop longue).")
                                         .arg(QString::fromLatin1(c.file))))
            << coded().toStdString();
    }
}

// A code too long for its field among good lines: its line alone is refused
// and named, nothing of it is written, the lines around it are kept, and no
// message stops the run on the way.
TEST_F(RefusedLinesTest, ACodeTooLongRefusesItsLineAloneWithoutAMessageOnTheWay)
{
    reglages.prefixe = QStringLiteral("PREFIXE-");
    const auto line = [](const char* ref) { return QString(TariffLine(63).put(1, ref).put(16, "Câble").num(56, 8, 12)); };
    file("TARIFTE.TXT", {line("H1"), line("HAM-1234567890X"), line("H3"), line("H5")});
    run(Hammel);
    EXPECT_EQ(ecrits, 3);
    EXPECT_EQ(count("ElementArt", "Code IN ('PREFIXE-H1', 'PREFIXE-H3', 'PREFIXE-H5')"), 3);
    for (const char* table : {"ElementArt", "ElementPrixAchat", "ElementStock"})
        EXPECT_EQ(count(table), 3) << table;
    EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join('|').toStdString();
    EXPECT_EQ(coded().toStdString(),
              "i#L'intégration est terminée.@3 articles ont été mis à jour.@- 1 ligne refusée : TARIFTE.TXT ligne 2 "
              "(valeur du champ 'CodeElem' refusée (plus de 20 caractères)).");
}

// Formats that read their prices in their own code: a line cut inside its
// price is refused there too.
TEST_F(RefusedLinesTest, AFormatOfItsOwnRefusesAPriceCutShort)
{
    struct Case {
        int numero;
        const char* file;
        std::function<QString(const QString& ref)> line;
        int cutAt;  // characters kept, ending inside the price
        std::function<void()> prepare = [] {};
    } cases[] = {
        {Cedeo, "CEDEOPRO.PRN",
         [](const QString& ref) {
             return TariffLine(148).put(2, ref).put(8, "Radiateur acier").put(43, "FR-" + ref).put(63, "Chauffage")
                 .put(83, "U").put(85, "9999000").put(92, "Radiateurs").num(54, 7, 20000).num(130, 7, 15000);
         },
         133},
        {Comafranc, "FDBETTI.TXT",
         [](const QString& ref) {
             return TariffLine(140).put(1, "POU").put(4, "IPN").put(11, ref).put(17, "Poutrelle IPN 80")
                 .put(67, "12.5");
         },
         68},
        {Facen, "TARIF.TXT",
         [](const QString& ref) {
             return TariffLine(80).put(1, "0001").put(12, "Prise 2P+T").put(46, "F01").num(49, 8, 1500).put(57, "U")
                 .put(58, "LEGR").put(62, "LEG-" + ref);
         },
         52, [this] { QDir(folder()).mkdir("Catalogue"); }},
        {Lba, "Tarext05.TXT",
         [](const QString& ref) {
             return TariffLine(170).put(11, "01" + ref).put(32, "Collier de serrage").put(102, "4,75")
                 .put(158, "BOITE");
         },
         104},
        {Sisca, "FCOMPO0.TXT",
         [](const QString& ref) {
             return TariffLine(115).put(1, "SIS-" + ref).put(14, "Colle carrelage").put(74, "KG").put(76, "2,5")
                 .put(86, "FO").put(88, "01");
         },
         77, [this] { discount(grossiste(Sisca).cle, "SIS.01.", 10); }},
        {Ceim, "ARTCEIM.TXT",
         [](const QString& ref) {
             return TariffLine(70).put(1, "HAG").put(4, ref).put(19, "Disjoncteur").put(56, "00000005000").put(67, "3");
         },
         60},
        {Revimex, "FBRDIS.TXT",
         [](const QString& ref) {
             return TariffLine(80).put(6, "GROH").put(10, ref).put(22, "00004990").put(30, "Mitigeur").put(74, "PCE");
         },
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const QString& name : QDir(folder()).entryList(QDir::Files))
            QFile::remove(folder() + name);
        for (const char* table : {"ElementArt", "ElementPrixAchat"})
            base->Execute(QStringLiteral("DELETE FROM ") + table);
        c.prepare();
        file(c.file, {c.line("R1"), c.line("R2"), c.line("R3"), c.line("R4").left(c.cutAt)});
        run(c.numero);
        EXPECT_EQ(count("ElementArt"), 3);
        EXPECT_TRUE(coded().endsWith(QStringLiteral("%1 ligne 4 (ligne incomplète).").arg(QString::fromLatin1(c.file))))
            << coded().toStdString();
    }
}
