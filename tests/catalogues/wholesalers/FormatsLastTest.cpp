/*
 * Checks the import of wholesaler tariff files from end to end: a test writes small fixed-column
 * files into its folder, enters discounts, runs the import of one wholesaler and queries the
 * database for the result. A table of layouts drives the first test, which clears files and tables
 * between entries so that one wholesaler's data can't answer for another's. The other tests cover
 * what the table doesn't express: a repeated import, the choice of a layout by line length and the
 * wording of the end report. Discounts and settings have to be in place before the run, which
 * works the prices out from them.
 */
#include "TariffFixture.h"
#include "TariffLine.h"

using namespace wholesalers;

namespace {

class FormatsLastTest : public TariffTest {};

// What a layout's fixture gives: one value of one article, or of a table row.
struct Expected {
    QString sql;
    // The type picks the comparison: a double is compared as a number within 1e-9, anything else
    // as text, so a level of 3 is matched as "3". Write an expected price as 10.0 rather than 10.
    QVariant value;
};

// The number picks the wholesaler for the run and also the key its discounts are entered under;
// the name only labels a failure.
struct Layout {
    const char* name;
    int numero;
    QList<std::pair<QString, QStringList>> files;
    // Discount family and percentage. The family is spelled the way the import looks it up, which
    // differs between wholesalers: "R1" as it stands in the line for COMAFRANC, "SIS.01." with
    // prefix and dots for SISCA.
    QList<std::pair<QString, double>> discounts;
    QList<Expected> expected;
};

// Both texts go in through one arg() call, so a "%1" inside one of them would not be replaced in
// turn. The code is put between quotes as it is and must hold no apostrophe.
QString art(const QString& code, const QString& field)
{
    return QStringLiteral("SELECT %1 FROM ElementArt WHERE Code = '%2'").arg(field, code);
}

QString row(const QString& code, const QString& field)
{
    return QStringLiteral("SELECT %1 FROM ElementPrixAchat WHERE CodeElem = '%2'").arg(field, code);
}

// Takes the full stored code, closing dot included, as in "LBA.01.23."; ask for "Niveau" to check
// the depth instead of the label.
QString fam(const QString& code, const QString& field = QStringLiteral("Libelle"))
{
    return QStringLiteral("SELECT %1 FROM FamilleArticle WHERE Code = '%2'").arg(field, code);
}

// The length matters as much as the fields: COMPTOIR DES FERS reads this layout up to 141 columns
// and the one of fers() beyond. With both family parts empty the article falls directly under the
// wholesaler's own family, as 000081 does under "COMAF.".
QString comafranc(const QString& fam, const QString& sub, const QString& ref, const QString& pub, int length)
{
    return TariffLine(length)
        .put(1, fam)
        .put(4, sub)
        .put(11, ref)
        .put(17, "Poutrelle IPN 80")
        .put(67, pub)
        .put(78, "ML")
        .put(82, "R1")
        .put(89, "IPN80-S235")
        .put(124, "ACIER");
}

// Unlike comafranc(), this layout has a net price, at column 78. The table enters no discount for
// "R2", so the net price decides: 20 public and 15 net give a cost of 15 and a discount of 25 %.
// When the public price is 0, the net 15 serves as public price too.
QString fers(const QString& ref, const QString& pub, const QString& net)
{
    return TariffLine(150)
        .put(1, "POU")
        .put(4, "IPN")
        .put(11, ref)
        .put(17, "Poutrelle IPE")
        .put(67, pub)
        .put(78, net)
        .put(89, "ML")
        .put(93, "R2")
        .put(100, "IPE100")
        .put(120, "S235JR")
        .put(135, "IPE");
}

// The list is built at the first call and kept, so the reference stays valid. Expected prices can
// be redone by hand: Rouenel's 25000 is in hundredths, and 250 less 10 % is 225; LBA's 4,75 less
// 10 % is 4.275, rounded to 4.28. A discount of -5 counts as none, which leaves VAILLANT's article
// at 2000.
const QList<Layout>& layouts()
{
    // Family codes are put together from pieces of the lines: LBA takes 01 and 23 from the start
    // of reference 0123ABC, and reads the sub-family code "123" as 01 then 23. The wholesaler's
    // prefix counts as a level, so "LBA.01.23." is at level 3 and "SIS.02.001.003." at level 4.
    static const QList<Layout> list = {
        {"Rouenel",
         Rouenel,
         {{"TARIF1.F01",
           {TariffLine(160)
                .put(1, "R00001")
                .put(7, "Radiateur fonte")
                .put(43, "6 éléments")
                .put(79, "RF-6")
                .num(115, 10, 25000)
                .put(125, "U")
                .put(126, "CHAUF01")
                .put(139, "Stock")
                .put(149, "RAD")}}},
         {{"CHAUF01", 10}},
         {{art("R00001", "libellestd"), "Radiateur fonte\r\n6 éléments"},
          {art("R00001", "Libelle"), "Radiateur fonte"},
          {art("R00001", "MotCle"), "RAD"},
          {art("R00001", "Info"), "Stock"},
          {art("R00001", "SuiteInfo"), "Réf. RF-6"},
          {art("R00001", "Famille"), "ROU.CHAUF01."},
          {art("R00001", "PA"), 225.0}}},
        {"COMAFRANC",
         Comafranc,
         {{"FDBETTI.TXT", {comafranc("POU", "IPN", "000080", "12.5", 140), comafranc("", "", "000081", "10", 150)}}},
         {{"R1", 20}},
         {{art("000080", "PA"), 10.0},
          {art("000080", "Famille"), "COMAF.POU.IPN."},
          {fam("COMAF.POU."), "<Famille COMAFRANC à définir>"},
          {art("000080", "Unite"), "ML"},
          {art("000080", "MotCle"), "ACIER"},
          {row("000080", "RefElemFour"), "IPN80-S235"},
          {art("000081", "Famille"), "COMAF."},
          {art("000081", "PA"), 8.0}}},
        {"COMPTOIR DES FERS",
         ComptoirDesFers,
         {{"fdbetti",
           {comafranc("POU", "IPN", "000080", "12.5", 141), fers("000100", "20,00", "15,00"),
            fers("000101", "0", "15,00")}}},
         {{"R1", 20}},
         {{art("000080", "PA"), 10.0},
          {art("000080", "Famille"), "CDF.POU.IPN."},
          {fam("CDF.POU.IPN."), "<Sous famille COMPTOIR DES FERS à définir>"},
          {art("000100", "PA"), 15.0},
          {row("000100", "RemiseFour"), 25.0},
          {art("000100", "LibelleTec"), "S235JR"},
          {art("000100", "MotCle"), "IPE"},
          {row("000101", "PAPublic"), 15.0}}},
        {"C.C.C.",
         Ccc,
         {{"CCC2001.TXT",
           {TariffLine(80).put(1, "CCC-000001").put(13, "Chaudière murale").put(53, "U").put(66, "1000").put(76, "12.5"),
            TariffLine(80).put(1, "CCC-000002").put(13, "Vase d'expansion").put(53, "U").put(66, "100").put(76, "5")}}},
         {{"CCC", 30}},
         {{art("CCC-000001", "PA"), 700.0}, {art("CCC-000002", "PA"), 70.0}, {art("CCC-000001", "Famille"), "Ccc."}}},
        {"SIDER",
         Sider,
         {{"T2001JAN", {TariffLine(70).put(1, "S00001").put(8, "Tube acier").put(49, "40").put(59, "30"),
                        TariffLine(70).put(1, "S00002").put(8, "Coude acier").put(49, "0").put(59, "12")}}},
         {},
         {{art("S00001", "PA"), 30.0},
          {row("S00001", "RemiseFour"), 25.0},
          {row("S00002", "PAPublic"), 12.0},
          {art("S00002", "Famille"), "SIDER."}}},
        {"LBA Groupe",
         Lba,
         {{"Tarext05.TXT",
           {TariffLine(170).put(11, "0123ABC").put(32, "Collier de serrage").put(102, "4,75").put(158, "BOITE")}},
          {"Tabfam.TXT", {TariffLine().put(1, "01").put(7, "Fixations")}},
          {"Tassfam.TXT", {TariffLine().put(1, "123").put(7, "Colliers"), TariffLine().put(1, "12").put(7, "Illisible")}}},
         {{"01", 10}},
         {{art("0123ABC", "Famille"), "LBA.01.23."},
          {fam("LBA.01."), "Fixations"},
          {fam("LBA.01.23."), "Colliers"},
          {fam("LBA.01.23.", "Niveau"), 3},
          {art("0123ABC", "Unite"), "BOI"},
          {art("0123ABC", "PA"), 4.28}}},
        {"SISCA",
         Sisca,
         {{"FCOMPO0.TXT",
           {TariffLine(115).put(1, "SIS-001").put(14, "Pose de carrelage").put(74, "M2").put(76, "35,5").put(86, "MO").put(88, "01").put(90, "002").put(100, "POSE-CAR"),
            TariffLine(115).put(1, "SIS-002").put(14, "Colle carrelage").put(74, "KG").put(76, "2").put(86, "FO").put(88, "01")}},
          {"FCORPS0.TXT", {TariffLine().put(1, "01").put(3, "Carrelage"), TariffLine().put(1, "01").put(3, "002").put(6, "Pose")}},
          {"FSFAM0.TXT", {TariffLine().put(1, "02").put(3, "001").put(6, "003").put(9, "Joints")}}},
         {{"SIS.01.", 10}},
         {{art("SIS-001", "Type"), "M"},
          {art("SIS-002", "Type"), "F"},
          {art("SIS-001", "Famille"), "SIS.01.002."},
          {fam("SIS.01.002."), "Pose"},
          {art("SIS-001", "PA"), 31.95},
          // Labour has no supplier price nor stock.
          {"SELECT COUNT(*) FROM ElementPrixAchat WHERE CodeElem = 'SIS-001'", 0},
          {"SELECT COUNT(*) FROM ElementStock WHERE CodeElem = 'SIS-001'", 0},
          {row("SIS-002", "PAPublic"), 2.0},
          // The family's own line makes no sub-family of its label.
          {"SELECT COUNT(*) FROM FamilleArticle WHERE Code LIKE 'SIS.01.*'", 2},
          {fam("SIS.02.001.003.", "Niveau"), 4},
          {fam("SIS.02."), "Famille de SISCA"}}},
        {"VAILLANT",
         Vaillant,
         {{"VA_TARIF.TXT", {TariffLine(103).put(1, "0010001").put(9, "Chaudière ecoTEC").put(91, "2000")}}},
         {{"VAI.", -5}},
         {{art("0010001", "PA"), 2000.0}, {row("0010001", "RemiseFour"), 0.0}, {art("0010001", "Famille"), "VAI."}}},
    };
    return list;
}

} // namespace

TEST_F(FormatsLastTest, EachLayoutGivesItsArticlesPricesAndFamilies)
{
    for (const Layout& l : layouts()) {
        SCOPED_TRACE(l.name);
        // Files of the previous entry would still be there for the next import; those of COMAFRANC
        // and COMPTOIR DES FERS differ only by case and extension.
        for (const QString& name : QDir(folder()).entryList(QDir::Files))
            QFile::remove(folder() + name);
        for (const auto& [name, lines] : l.files)
            file(name, lines);
        // Two entries share article 000080 and discount family "R1", so leftovers could satisfy
        // the wrong check. ElementStock is not emptied: the count of 0 for SIS-001 holds because
        // no other entry uses that code.
        for (const char* table : {"Grossiste", "ElementArt", "ElementPrixAchat", "FamilleArticle"})
            base->Execute(QStringLiteral("DELETE FROM ") + table);
        // Entered after the deletion, which would otherwise take these rows away with the old
        // ones.
        for (const auto& [famille, remise] : l.discounts)
            discount(grossiste(l.numero).cle, famille, remise);
        // For this wholesaler the setting may name the file itself instead of its folder. The
        // lower-case spelling also checks that CCC2001.TXT is found whatever the case.
        if (l.numero == Ccc)
            reglages.repertoire = folder() + QStringLiteral("ccc2001.txt");
        run(l.numero);
        // Put back at once, or the entries after C.C.C. would look for their files under the name
        // of a file.
        reglages.repertoire = folder();
        EXPECT_TRUE(ran);
        for (const Expected& e : l.expected) {
            const QVariant v = value(e.sql);
            if (e.value.typeId() == QMetaType::Double)
                EXPECT_NEAR(v.toDouble(), e.value.toDouble(), 1e-9) << e.sql.toStdString();
            else
                EXPECT_EQ(v.toString(), e.value.toString()) << e.sql.toStdString();
        }
    }
}

// A SISCA labour article of 35,50 public, its family 10 % off: it costs
// 31,95 and, with the public-price option, sells at its public price.
TEST_F(FormatsLastTest, SiscaLabourKeepsItsPublicPrice)
{
    reglages.prixPublic = true;
    file("FCOMPO0.TXT", {TariffLine(115).put(1, "SIS-001").put(14, "Pose de carrelage").put(74, "M2").put(76, "35,5")
                             .put(86, "MO").put(88, "01")});
    // The discount hangs on the first-level family, built from the "01" at column 88: 35,5 less 10
    // % is 31,95.
    discount(grossiste(Sisca).cle, "SIS.01.", 10);
    run(Sisca);
    EXPECT_NEAR(article("SIS-001", "PA").toDouble(), 31.95, 1e-9);
    EXPECT_NEAR(article("SIS-001", "Pv").toDouble(), 35.5, 1e-9);
    // Imported again, the existing article keeps the cost, not the public price.
    run(Sisca);
    EXPECT_NEAR(article("SIS-001", "PA").toDouble(), 31.95, 1e-9);
}

TEST_F(FormatsLastTest, ComptoirDesFersLayoutFollowsTheLineLength)
{
    discount("CPT_FERS", "R1", 20);
    discount("CPT_FERS", "R2", 40);
    // Read as layout A, a line of 141 takes "R1" at 82; as layout B, one of
    // 142 takes "R2" at 93.
    const auto line = [](const QString& ref, int length) {
        // The two lengths tested lie on either side of the limit: 141 is the last one read as
        // layout A.
        const bool b = length > 141;
        // Both lines carry 20 at column 67 and 15 at column 78, so only the place and name of the
        // discount family can make their costs differ.
        return TariffLine(length).put(1, "POU").put(11, ref).put(17, "Poutrelle").put(67, "20").put(78, "15")
            .put(b ? 93 : 82, b ? "R2" : "R1");
    };
    file("FDBETTI", {line("000141", 141), line("000142", 142)});
    run(ComptoirDesFers);
    EXPECT_DOUBLE_EQ(article("000141", "PA").toDouble(), 16);
    // 20 less 40 %. Layout B has its net price of 15 at column 78, but a discount entered for the
    // family comes before it.
    EXPECT_DOUBLE_EQ(article("000142", "PA").toDouble(), 12);
}

TEST_F(FormatsLastTest, LbaUnreadableSubFamilyCodesAreCounted)
{
    // No article at all: the sub-families are still imported and the run still ends with its
    // report.
    file("Tarext05.TXT", {});
    // "123" splits into family 01 and sub-family 23. "12" and "1" are too short for that split and
    // make up the 2 of the report.
    file("Tassfam.TXT", {TariffLine().put(1, "123").put(7, "Colliers"), TariffLine().put(1, "12").put(7, "Deux"),
                         TariffLine().put(1, "1").put(7, "Un")});
    run(Lba);
    EXPECT_TRUE(familyExists("LBA.01.23."));
    EXPECT_EQ(count("FamilleArticle", "Code LIKE 'LBA.12*'"), 0);
    EXPECT_EQ(coded(), "i#L'intégration est terminée.@0 articles ont été mis à jour."
                       "@- 2 sous-familles au code illisible n'ont pas été intégrées.");
}

TEST_F(FormatsLastTest, LbaReferencesLongerThanACodeAreNamedNotMerged)
{
    // Two 21-character references alike in their first 20: cut, they would
    // be one article with the second's price.
    const auto lba = [](const QString& ref, const QString& price) {
        // The reference has columns 11 to 31, 21 characters, which is one more than an article
        // code can hold.
        return TariffLine(170).put(11, ref).put(32, "Cheville").put(102, price);
    };
    file("Tarext05.TXT", {lba("0123456789ABCDEFGHIJ1", "1,00"), lba("0123456789ABCDEFGHIJ2", "2,00"),
                          lba("0123456789ABCDEFGHIJ", "3,00")});
    run(Lba);
    // Exactly 20 characters is still accepted, so only the third line is written, at its own price
    // of 3.
    EXPECT_EQ(count("ElementArt"), 1);
    EXPECT_DOUBLE_EQ(article("0123456789ABCDEFGHIJ", "PA").toDouble(), 3);
    // Refused references are given in full and in file order, and are left out of the count of
    // updated articles.
    EXPECT_EQ(coded(), "i#L'intégration est terminée.@1 articles ont été mis à jour."
                       "@- 2 articles à la référence de plus de 20 caractères n'ont pas été intégrés : "
                       "0123456789ABCDEFGHIJ1, 0123456789ABCDEFGHIJ2.");
}
