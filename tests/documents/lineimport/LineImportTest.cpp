/*
 * Runs the line file and survey imports from files on disk to the pasted lines, and LibraryLines
 * alone for the pricing of articles and works. An import reads its files, turns their entries into
 * document lines with the help of the library, places them on the clipboard and calls the paste
 * callback; the files are renamed to OLD only if the paste accepts. The tests therefore look at
 * the lines the callback saw, the clipboard after the call and the files left in the folder. A
 * failure must leave the files in place and the clipboard empty.
 */
#include "ImportFixture.h"
#include "ZuvFixture.h"

#include "documents/lineimport/ImportRun.h"
#include "documents/lineimport/LibraryLines.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace lineimport;

namespace {

// Gives 88 characters when nothing overflows: the code at offset 0, the designation at 20 and the
// quantity in the last 8. leftJustified() pads but does not cut, so a longer code would shift the
// rest.
QString vlmElement(const QString& code, const QString& designation, const QString& quantite)
{
    return code.leftJustified(20) + designation.leftJustified(60) + quantite.rightJustified(8);
}

// Puts a marker line and a header line in front. `corps` should open with a section title, since a
// line before the first section counts as preamble and yields no document line.
QByteArray vlm(const QStringList& corps)
{
    QStringList lines{QStringLiteral("PLOMBIER"), QStringLiteral("01/02/2024").leftJustified(30) + QStringLiteral("Martin")};
    lines += corps;
    return lines.join(QStringLiteral("\r\n")).toLatin1();
}

} // namespace

class LineImportFileImportTest : public ImportTest {};

TEST_F(LineImportFileImportTest, SectionsWorksArticlesAndUnknownCodesWithTheUnitRule)
{
    article(QStringLiteral("GAI16"), QStringLiteral("F"), 0.4, 10, 0.9, {{"Unite", "ML"}});
    article(QStringLiteral("PRISE"), QStringLiteral("F"), 3, 10, 8);
    article(QStringLiteral("POSE"), QStringLiteral("M"), 30, 20, 45);
    work(QStringLiteral("TRANCH"), {QStringLiteral("POSE")});
    // COURT has 5 characters, fewer than the 8 of the quantity field, and the last PRISE has no
    // designation.
    write(QStringLiteral("plan.Vlm"),
          vlm({QStringLiteral("[Gaines]"), vlmElement(QStringLiteral("GAI16"), QStringLiteral("Gaine"), QStringLiteral("12500")),
               vlmElement(QStringLiteral("TRANCH"), QStringLiteral("Tranchée du jardin"), QStringLiteral("2000")),
               vlmElement(QStringLiteral("INCONNU"), QStringLiteral("Fil inconnu"), QStringLiteral("3000")),
               QStringLiteral("[Appareillage]"), vlmElement(QStringLiteral("PRISE"), QStringLiteral("Prise"), QStringLiteral("7")),
               QStringLiteral("COURT"), vlmElement(QStringLiteral("PRISE"), QString(), QStringLiteral("2"))}));
    importLineFile(*base, nullptr, path(QStringLiteral("plan.Vlm")), recordPaste());

    // Eight body lines give nine document lines, because the work TRANCH brings its component
    // POSE.
    ASSERT_EQ(pasted.size(), 9u);
    QString types;
    for (const LigneDocument& l : pasted)
        types += l.Type;
    EXPECT_EQ(types, QStringLiteral("TFOMFTFFF"));
    EXPECT_EQ(pasted[0].Libelle, QStringLiteral("Gaines"));
    // A library unit starting with M stays; the quantity comes in metres.
    EXPECT_EQ(pasted[1].Unite, QStringLiteral("ML"));
    // 12500 / 1000, a scale that comes from the section title Gaines.
    EXPECT_DOUBLE_EQ(pasted[1].Qte, 12.5);
    EXPECT_EQ(pasted[1].Libelle, QStringLiteral("Article GAI16"));
    // The work takes the file's designation, a unit of metres and its
    // components follow.
    EXPECT_EQ(pasted[2].Libelle, QStringLiteral("Tranchée du jardin"));
    EXPECT_EQ(pasted[2].Unite, QStringLiteral("M2"));
    EXPECT_DOUBLE_EQ(pasted[2].Qte, 2);
    EXPECT_EQ(pasted[3].CodeElem, QStringLiteral("POSE"));
    EXPECT_EQ(pasted[3].NivOuv, 1);
    // An unknown code is a supply line without a price.
    EXPECT_EQ(pasted[4].CodeElem, QStringLiteral("INCONNU"));
    EXPECT_EQ(pasted[4].Libelle, QStringLiteral("Fil inconnu"));
    EXPECT_EQ(pasted[4].Unite, QStringLiteral("M"));
    EXPECT_DOUBLE_EQ(pasted[4].Qte, 3);
    EXPECT_DOUBLE_EQ(pasted[4].Prix.Pv, 0);
    // In "Appareillage": units, the quantity as written.
    EXPECT_EQ(pasted[6].Unite, QStringLiteral("U"));
    EXPECT_DOUBLE_EQ(pasted[6].Qte, 7);
    // The short line came with quantity 0 and the file went on.
    EXPECT_EQ(pasted[7].CodeElem, QStringLiteral("COURT"));
    EXPECT_DOUBLE_EQ(pasted[7].Qte, 0);
    // A line file leaves the section identifier empty, whereas a survey import gives its first
    // section "00".
    EXPECT_EQ(pasted[6].IdTranche, QString());
    // The import empties the clipboard after the paste; the checks above read the copy made by the
    // callback.
    EXPECT_TRUE(PressePapierLignes().empty());
}

TEST_F(LineImportFileImportTest, TheFileIsRenamedOldAndAnOlderOneReplaced)
{
    write(QStringLiteral("plan.Vlm"), vlm({QStringLiteral("[S]"), vlmElement(QStringLiteral("X"), QStringLiteral("x"), "1")}));
    // QFile::rename() refuses an existing target, so a plain rename would fail with this file in
    // the way.
    write(QStringLiteral("plan.OLD"), "ancien");
    importLineFile(*base, nullptr, path(QStringLiteral("plan.Vlm")), recordPaste());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("plan.Vlm"))));
    QFile old(path(QStringLiteral("plan.OLD")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The marker comes from plan.Vlm; the older file would still read "ancien".
    EXPECT_TRUE(old.readAll().startsWith("PLOMBIER"));
}

TEST_F(LineImportFileImportTest, APasteRefusedByTheBodyKeepsTheFile)
{
    write(QStringLiteral("plan.Vlm"), vlm({QStringLiteral("[S]")}));
    importLineFile(*base, nullptr, path(QStringLiteral("plan.Vlm")), recordPaste(false));
    // The one section line shows that the callback did run, so it is its refusal that keeps the
    // file.
    EXPECT_EQ(pasted.size(), 1u);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("plan.Vlm"))));
}

TEST_F(LineImportFileImportTest, AFailedPasteEmptiesTheClipboardAndKeepsTheFile)
{
    write(QStringLiteral("plan.Vlm"), vlm({QStringLiteral("[S]")}));
    // The callback's error has to reach the caller, yet the clipboard must be emptied on the way
    // out; otherwise the lines of the failed import would still be there for a later paste.
    EXPECT_THROW(importLineFile(*base, nullptr, path(QStringLiteral("plan.Vlm")),
                                []() -> bool { throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours.")); }),
                 runtime::RuntimeError);
    EXPECT_TRUE(PressePapierLignes().empty());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("plan.Vlm"))));
}

class LineImportArticleAdditionTest : public ImportTest {};

TEST_F(LineImportArticleAdditionTest, AEuroCompanyKeepsTheLibraryPriceInEuros)
{
    for (const bool euro : {false, true}) {
        mode(QStringLiteral("D"), euro);
        // The second pass adds PRISE again, with the same code, so the first one has to go.
        base->Execute(QStringLiteral("DELETE FROM ElementArt"));
        article(QStringLiteral("PRISE"), QStringLiteral("F"), 4, 25, 8);
        LibraryLines lib(*base, nullptr, LigneDocument());
        // addArticle() returns the index of its new line in lines().
        const LigneDocument& l = lib.lines()[lib.addArticle(QStringLiteral("PRISE"), ImportRecord())];
        EXPECT_DOUBLE_EQ(euro ? l.Prix.PvEuro : l.Prix.Pv, 8) << euro;
        // The other currency is converted at 6.55957 and rounded to 2 decimals: 8 × 6.55957 =
        // 52.48 francs for a euro company, 8 / 6.55957 = 1.22 euros for a company in francs.
        EXPECT_DOUBLE_EQ(euro ? l.Prix.Pv : l.Prix.PvEuro, euro ? 52.48 : 1.22) << euro;
        // The cost is 4 × 1.25 = 5 and the profit is worked back from the price: (8 - 5) / 5 = 60
        // %. Neither depends on the currency.
        EXPECT_DOUBLE_EQ(l.Prix.Pr, 5);
        EXPECT_DOUBLE_EQ(l.Prix.Ben, 60);
        EXPECT_DOUBLE_EQ(l.Prix.FgF, 25);
        // The coefficient stored with the article is kept; 8 / 5 would give 1.6.
        EXPECT_DOUBLE_EQ(l.Prix.coef, 1.5);
        EXPECT_EQ(l.Compte, QStringLiteral("706100"));
        EXPECT_EQ(l.Tva, 2);
    }
}

TEST_F(LineImportArticleAdditionTest, ComponentsOfAWorkTakeItsRatesOutsideModeS)
{
    article(QStringLiteral("POSE"), QStringLiteral("M"), 30, 99, 99);
    article(QStringLiteral("ECHAF"), QStringLiteral("A"), 10, 99, 99);
    article(QStringLiteral("VIS"), QStringLiteral("F"), 1, 99, 99, {{"NumPA", 2}});
    add("ElementPrixAchat", {{"CodeElem", "VIS"}, {"NumPA", 2}, {"CodeFour", "FOUR01"}});
    LibraryLines lib(*base, nullptr, LigneDocument());
    ImportRecord r;
    // At level 1 the rates come from the record and not from the article, whose values of 99 would
    // show in a result that used them.
    r.niveau = 1;
    r.FgMO = 20;
    r.Ben = 10;
    const LigneDocument pose = lib.lines()[lib.addArticle(QStringLiteral("POSE"), r)];
    EXPECT_DOUBLE_EQ(pose.Prix.FgMO, 20);
    // 30 × 1.20 = 36 with the record's rate, then 36 × 1.10 = 39.6 with its profit; the
    // coefficient is 39.6 / 30 = 1.32.
    EXPECT_DOUBLE_EQ(pose.Prix.Pr, 36);
    EXPECT_DOUBLE_EQ(pose.Prix.Pv, 39.6);
    EXPECT_DOUBLE_EQ(pose.Prix.coef, 1.32);
    EXPECT_DOUBLE_EQ(pose.Temps, 1);
    // No rate for equipment and no profit: the company's defaults.
    r.Ben = 0;
    const LigneDocument echaf = lib.lines()[lib.addArticle(QStringLiteral("ECHAF"), r)];
    // The record has no FgMat, so the 30 set by mode() applies: 10 × 1.30 = 13, then 13 × 1.15 =
    // 14.95 with the company's profit.
    EXPECT_DOUBLE_EQ(echaf.Prix.Fg, 30);
    EXPECT_DOUBLE_EQ(echaf.Prix.Ben, 15);
    EXPECT_DOUBLE_EQ(echaf.Prix.Pv, 14.95);
    EXPECT_DOUBLE_EQ(echaf.Temps, 0);
    // The supplier is found through the purchase price row whose CodeElem and NumPA both match the
    // article's.
    const LigneDocument vis = lib.lines()[lib.addArticle(QStringLiteral("VIS"), r)];
    EXPECT_EQ(vis.FourSsTrait, QStringLiteral("FOUR01"));
}

TEST_F(LineImportArticleAdditionTest, AWorkBringsItsComponentsAndOneLevelOfSubWorks)
{
    article(QStringLiteral("POSE"), QStringLiteral("M"), 30, 20, 45);
    // BOUCLE lists itself as a component, which would never end if sub-works were followed at
    // every depth.
    work(QStringLiteral("BOUCLE"), {QStringLiteral("POSE"), QStringLiteral("BOUCLE")}, {{"SsTrait", "ST01"}});
    work(QStringLiteral("MUR"), {QStringLiteral("POSE"), QStringLiteral("BOUCLE"), QStringLiteral("ABSENT")});
    LibraryLines lib(*base, nullptr, LigneDocument());
    ImportRecord r;
    r.niveau = 1;
    r.quantite = 4;
    lib.addWork(QStringLiteral("MUR"), r);
    QStringList got;
    for (const LigneDocument& l : lib.lines())
        got << QStringLiteral("%1 %2 %3 %4").arg(l.Type).arg(l.CodeElem).arg(l.NivOuv).arg(l.Qte);
    // Component quantities stay those of the library and are not multiplied by the 4 of MUR. The
    // sub-work gets a small "o" and level 2, as does its POSE; the BOUCLE inside BOUCLE and the
    // unknown ABSENT leave no line.
    EXPECT_EQ(got, (QStringList{"O MUR 1 4", "M POSE 1 1", "o BOUCLE 2 1.5", "M POSE 2 1"}));
    EXPECT_DOUBLE_EQ(lib.lines()[0].Prix.FgF, 5);
    // The record gave no rate, so POSE takes the 6 of MUR and neither its own 20 nor the
    // company's.
    EXPECT_DOUBLE_EQ(lib.lines()[1].Prix.FgMO, 6) << "the work's rate";
    // The library gives BOUCLE ST01, while the record names no sub-contractor, so the field stays
    // empty.
    EXPECT_EQ(lib.lines()[2].FourSsTrait, QString()) << "a sub-work takes the record's sub-contractor";
}

class LineImportSurveyImportTest : public ImportTest {};

TEST_F(LineImportSurveyImportTest, EachExportIsASectionOfWorksCreatedWhenMissing)
{
    using namespace zuvfixture;
    work(QStringLiteral("CLO72"), {});
    // The third quantity and the measures agree here: 2 × 3 × 2 = 12.
    write(QStringLiteral("a.ZUV"), header(QStringLiteral("Chantier"), QString(), QStringLiteral("Cloisons"))
                                       + element(QStringLiteral("CLO72"), QStringLiteral("Cloison"), 1, 0, 0, 12)
                                       + detail(QStringLiteral("Mur"), {2, 0, 3, 2, 0, 0}));
    // No quantity is given, so it comes from the measures, 1 × 4 × 5 = 20. PEINT is not in the
    // library and has to be created.
    write(QStringLiteral("b.ZUV"), header(QStringLiteral("Chantier"), QString(), QStringLiteral("Peinture"))
                                       + element(QStringLiteral("PEINT"), QStringLiteral("Peinture\r\nacrylique mate"), 1)
                                       + detail(QStringLiteral("Plafond"), {1, 0, 4, 5, 0, 0}));
    RecordingSurvey survey;
    importSurveyExports(*base, &survey,
                        {path(QStringLiteral("a.ZUV")), path(QStringLiteral("b.ZUV"))}, recordPaste());
    // recordPaste() keeps only its last call, so finding both sections here proves that the two
    // files were pasted together.
    ASSERT_EQ(pasted.size(), 4u);
    EXPECT_EQ(pasted[0].Type, QLatin1Char('T'));
    EXPECT_EQ(pasted[0].Libelle, QStringLiteral("Cloisons"));
    EXPECT_EQ(pasted[0].IdTranche, QStringLiteral("00"));
    EXPECT_EQ(pasted[1].Type, QLatin1Char('O'));
    EXPECT_DOUBLE_EQ(pasted[1].Qte, 12) << "the import's quantity, not the calculator's";
    // The capitals come from RecordingSurvey::Formules(): the line holds the formula as the
    // calculator gives it back, not the text that was sent to it.
    EXPECT_EQ(pasted[1].FormuleMetre, QStringLiteral("MUR : 2") + QChar(0xD7) + "3" + QChar(0xD7) + "2\r\nTOTAL =");
    EXPECT_EQ(pasted[1].ResultatMetre, QStringLiteral("2 lignes"));
    EXPECT_EQ(pasted[2].Libelle, QStringLiteral("Peinture"));
    EXPECT_EQ(pasted[3].CodeElem, QStringLiteral("PEINT"));
    EXPECT_DOUBLE_EQ(pasted[3].Qte, 20);
    // The missing work was made with the company's rates.
    EXPECT_EQ(value("SELECT Libelle FROM ElementOuv WHERE Code = 'PEINT'").toString(),
              QStringLiteral("Peintureacrylique mate"));
    EXPECT_DOUBLE_EQ(value("SELECT FgMO FROM ElementOuv WHERE Code = 'PEINT'").toDouble(), 20);
    // The document line keeps the line break, which the library label above has lost.
    EXPECT_EQ(pasted[3].Libelle, QStringLiteral("Peinture\r\nacrylique mate"));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a.OLD"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("b.OLD"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.ZUV"))));
}

TEST_F(LineImportSurveyImportTest, AFailureLeavesFilesLibraryAndClipboardAsTheyWere)
{
    using namespace zuvfixture;
    write(QStringLiteral("a.ZUV"), header(QString(), QString(), QStringLiteral("A"))
                                       + element(QStringLiteral("NEUF"), QStringLiteral("Neuf"), 0));
    bool pasteCalled = false;
    // The first file can be read and holds a work the library lacks; the error comes with the
    // second. Nothing done for the first may remain, although it was fine by itself.
    EXPECT_THROW(importSurveyExports(*base, nullptr, {path(QStringLiteral("a.ZUV")), path(QStringLiteral("absent.ZUV"))},
                                     [&] { return pasteCalled = true; }),
                 runtime::RuntimeError);
    EXPECT_FALSE(pasteCalled);
    EXPECT_TRUE(PressePapierLignes().empty());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a.ZUV"))));
    // Holds whether the creation is undone or was not yet written when absent.ZUV failed.
    EXPECT_TRUE(value("SELECT Code FROM ElementOuv WHERE Code = 'NEUF'").isNull());
}

TEST(LineImportRenameToOldTest, NamesEndingInOldAreKept)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("x.old"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Where file names ignore case, x.old would be its own target, and clearing the target first
    // would delete the file itself.
    renameToOld(p);
    EXPECT_TRUE(QFile::exists(p));
}
