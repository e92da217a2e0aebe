/*
 * Tests the update that writes chosen values into many articles or works at once. A catalogue of
 * fields is built from a description string; a test picks fields from it, pairs them with entries,
 * and run walks the records in scope and writes them. The checks read the table back and look at
 * the counts and the report message. The VAT list and the progress factory are global, so TearDown
 * puts them back.
 */
#include "library/globalupdate/GlobalUpdate.h"

#include "company/vat/ListeTva.h"
#include "library/LibraryFixture.h"
#include "library/works/WorkProgress.h"
#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"
#include "support/MessageRecorder.h"

namespace {

// Stops when asked for the step `arret`.
class StoppingProgress : public works::Progress {
public:
    explicit StoppingProgress(int arret) : arret_(arret) {}
    bool start(const QString&, int, const QString&) override { return true; }
    // True means carry on, so the run is told to stop at the first step that reaches arret_.
    bool step(int current, const QString&) override { return current < arret_; }
    void finish() override {}

private:
    int arret_;
};

class GlobalUpdateTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Three VAT codes, 0 to 2. It is set after the base SetUp and replaced again in TearDown.
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
    }
    void TearDown() override
    {
        // Otherwise the stopping progress of the cancel test would still be in place for the next
        // one.
        works::setProgressFactory({});
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }

    // Each article holds accounts "V<code><vat>" / "A<code><vat>" per VAT code.
    void articleTva(const QString& code, int tva)
    {
        // The general accounts carry no VAT code: article A gets "VA" and "AA" here, then "VA0" to
        // "VA5" and "AA0" to "AA5" below. A copy between columns therefore shows which column it
        // came from.
        QVariantMap row{{"Code", code}, {"Type", "F"}, {"CodeTva", tva}, {"CompteVente", "V" + code},
                        {"CompteAchat", "A" + code}, {"DateDernMAJ", QDate(2020, 5, 1)}};
        for (int i = 0; i <= 5; ++i) {
            row.insert(QStringLiteral("CompteVenteTva%1").arg(i), QStringLiteral("V%1%2").arg(code).arg(i));
            row.insert(QStringLiteral("CompteAchatTva%1").arg(i), QStringLiteral("A%1%2").arg(code).arg(i));
        }
        add("ElementArt", row);
    }
    QString text(const QString& code, const QString& name)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementArt WHERE Code = '%2'").arg(name, code)).toString();
    }
    // Names are compared without case, as columns are spelled both CodeTva and CodeTVA here. An
    // unknown name reports a failure and gives an empty field, since an ASSERT cannot be used in a
    // function that returns a value.
    ChampMaj champ(const QString& colonne, const QString& typeListe = "ELEMART")
    {
        const QString t = tableMaj(typeListe);
        for (const ChampMaj& c : construitCatalogue(*base, t, descriptionMaj(typeListe)))
            if (c.colonne.compare(colonne, Qt::CaseInsensitive) == 0)
                return c;
        ADD_FAILURE() << colonne.toStdString();
        return {};
    }
    // With the default scope the whole table is walked. rs is declared before the walk that uses
    // its pointer, so it is destroyed after it.
    BilanMaj run(const QList<ValeurMaj>& valeurs, GlobalUpdateScope portee = {}, const QString& typeListe = "ELEMART")
    {
        auto rs = openTableOnIndex(base.get(), tableMaj(typeListe), QStringLiteral("Code"));
        GlobalUpdateWalk parcours(rs.get(), std::move(portee));
        return majAutomatique(*base, rs.get(), parcours, valeurs, typeListe, QStringLiteral("Modifications"));
    }
    MessageRecorder messages;
};

} // namespace

TEST_F(GlobalUpdateTest, ArticleCatalogueTypesAndLinks)
{
    const QList<ChampMaj> cat = construitCatalogue(*base, "ElementArt", descriptionMaj("ELEMART"));
    // An ASSERT, because at() below needs the entries to exist.
    ASSERT_EQ(cat.size(), 21);
    EXPECT_EQ(cat.at(0).colonne, "Famille");
    EXPECT_EQ(cat.at(0).type, dao::dbText);
    EXPECT_EQ(cat.at(0).format, "R;M");
    EXPECT_EQ(cat.at(0).liste, "FAMART");
    EXPECT_EQ(cat.at(0).tableLiee, "FamilleArticle");
    EXPECT_EQ(cat.at(0).taille, 16);
    EXPECT_EQ(cat.at(0).nom, "Famille");

    const ChampMaj tva = champ("CodeTVA");
    EXPECT_EQ(tva.type, kTypeChoix);
    // The choices are those set in SetUp, without the closing ";#F".
    EXPECT_EQ(tva.format, "&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %");
    EXPECT_EQ(tva.nom, "Code TVA");
    const ChampMaj vente = champ("CompteVente");
    EXPECT_EQ(vente.type, kTypeCompte);
    EXPECT_EQ(vente.format, "7");
    EXPECT_EQ(champ("Note").format, "20;m");
}

TEST_F(GlobalUpdateTest, WorkCatalogueTakesItsExtraFields)
{
    addExtraField("ElementOuv", "Chantier", dao::dbText, 100, "30;m");
    addExtraField("ElementOuv", "Garanti", dao::dbText, 1, "&Oui;&Non");
    addExtraField("ElementOuv", "Livraison", dao::dbDate, 8, "F");
    QString description = descriptionMaj("ELEMOUV");
    // Adds the extra fields to the end of the description, as "name|format/" entries.
    LitRubSup(*base, "ElementOuv", description);
    EXPECT_TRUE(description.endsWith("Note|20;m/Chantier|30;m/Garanti|&Oui;&Non\\M/Livraison|F/"));
    const QList<ChampMaj> cat = construitCatalogue(*base, "ElementOuv", description);
    // Five fields of the table's own and the three added above, which therefore sit at 5, 6 and 7.
    ASSERT_EQ(cat.size(), 8);
    EXPECT_EQ(cat.at(0).liste, "FAMOUV");
    EXPECT_EQ(cat.at(5).nom, "Chantier");
    EXPECT_EQ(cat.at(5).type, dao::dbText);
    EXPECT_EQ(cat.at(6).type, kTypeChoix);
    // The "\M" that follows the choices in the description is not part of the format.
    EXPECT_EQ(cat.at(6).format, "&Oui;&Non");
    EXPECT_EQ(cat.at(7).type, dao::dbDate);

    work("MUR");
    work("DALLE");
    // The choice is given by its letter, "O" for "Oui", which fits the one-character column.
    const BilanMaj b = run({{cat.at(5), "Lot 3"}, {cat.at(6), "O"}}, {}, "ELEMOUV");
    EXPECT_EQ(b.faits, 2);
    EXPECT_EQ(value("SELECT Chantier FROM ElementOuv WHERE Code = 'DALLE'").toString(), "Lot 3");
    EXPECT_EQ(value("SELECT Garanti FROM ElementOuv WHERE Code = 'MUR'").toString(), "O");
    EXPECT_EQ(messages.texts.value(0), "2 / 2 ouvrages modifiés.");
}

TEST_F(GlobalUpdateTest, CatalogueStopsAtFifty)
{
    QString d;
    // Sixty entries for the same column: repeats are not merged, so only the limit can shorten the
    // list.
    for (int i = 0; i < 60; ++i)
        d += "MotCle|20/";
    EXPECT_EQ(construitCatalogue(*base, "ElementArt", d).size(), kChampsMaj);
}

TEST_F(GlobalUpdateTest, VatCodeBringsTheAccountsStoredForIt)
{
    articleTva("A", 1);
    articleTva("B", 2);
    // A goes from code 1 to 2 and its sales account from "VA" to "VA2". B already has code 2, yet
    // its account still changes from "VB" to "VB2": the copy does not depend on the code changing.
    const BilanMaj b = run({{champ("CodeTVA"), "2"}});
    EXPECT_EQ(b.faits, 2);
    for (const QString code : {"A", "B"}) {
        EXPECT_EQ(text(code, "CodeTva"), "2");
        EXPECT_EQ(text(code, "CompteVente"), "V" + code + "2");
        EXPECT_EQ(text(code, "CompteAchat"), "A" + code + "2");
    }
}

TEST_F(GlobalUpdateTest, AccountRulesFollowEachArticlesVatCode)
{
    struct Case {
        const char* colonne;
        const char* changed;    // written with the entry on A (VAT 2) only
        const char* untouched;  // the same column on B (VAT 1) keeps its value
    };
    // The link works both ways. An entry in the account of code 2 also reaches the general account
    // of an article whose code is 2, and an entry in the general account reaches the account of
    // the article's own code.
    const Case cases[] = {
        {"CompteVenteTva2", "CompteVente", "CompteVente"},
        {"CompteAchatTva2", "CompteAchat", "CompteAchat"},
        {"CompteVente", "CompteVenteTva2", "CompteVenteTva2"},
        {"CompteAchat", "CompteAchatTva2", "CompteAchatTva2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colonne);
        // Each case starts from fresh rows, as the entry of the case before would otherwise still
        // be there.
        base->Execute("DELETE FROM ElementArt");
        articleTva("A", 2);
        articleTva("B", 1);
        run({{champ(c.colonne), "706NEW"}});
        EXPECT_EQ(text("A", c.colonne), "706NEW");
        EXPECT_EQ(text("B", c.colonne), "706NEW");
        EXPECT_EQ(text("A", c.changed), "706NEW");
        EXPECT_NE(text("B", c.untouched), "706NEW");
    }
    // The account of B's own code follows its general account.
    EXPECT_EQ(text("B", "CompteAchatTva1"), "706NEW");
}

TEST_F(GlobalUpdateTest, EntriesWrittenByType)
{
    // Not offered by the catalogue; built by hand.
    ChampMaj jour{"DateDernMAJ", dao::dbDate, "Date", "", {}, {}, 0};
    // The same date column with another format: an empty entry then clears the date, while with
    // the blank format it writes today's.
    ChampMaj jourEfface = jour;
    jourEfface.format = "f";
    ChampMaj prix{"PA", dao::dbDouble, "PA", "8.2", {}, {}, 0};
    articleTva("A", 1);

    // The decimal comma is accepted: "12,5" is stored as 12.5.
    run({{jour, ""}, {prix, "12,5"}});
    EXPECT_EQ(value("SELECT DateDernMAJ FROM ElementArt").toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 12.5);

    // Day first, with a two-digit year: "03/04/21" is 3 April 2021.
    run({{jour, "03/04/21"}});
    EXPECT_EQ(value("SELECT DateDernMAJ FROM ElementArt").toDate(), QDate(2021, 4, 3));

    // What the window hands over for a date past 2029: its four digits.
    run({{jour, "15/03/2031"}});
    EXPECT_EQ(value("SELECT DateDernMAJ FROM ElementArt").toDate(), QDate(2031, 3, 15));

    run({{jourEfface, ""}});
    EXPECT_TRUE(value("SELECT DateDernMAJ FROM ElementArt").isNull());
}

TEST_F(GlobalUpdateTest, ScopesAndReports)
{
    for (const QString code : {"A", "B", "C", "D", "E", "F"})
        articleTva(code, 1);
    const ChampMaj motCle = champ("MotCle");

    GlobalUpdateScope one{GlobalUpdateScope::Code, "C", {}};
    // Only C gets "un", and the later runs rely on it to show whether C was touched.
    BilanMaj b = run({{motCle, "un"}}, one);
    EXPECT_EQ(b.faits, 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE MotCle = 'un'").toInt(), 1);
    EXPECT_EQ(messages.texts.value(0), "1 / 1 article modifié.");
    EXPECT_EQ(messages.titles.value(0), "Modifications");

    // The codes are deliberately out of order; all four are still found and counted.
    GlobalUpdateScope selection{GlobalUpdateScope::Selection, {}, {"E", "B", "F", "A"}};
    b = run({{motCle, "sel"}}, selection);
    EXPECT_EQ(b.faits, 4);
    EXPECT_EQ(b.total, 4);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE MotCle = 'sel'").toInt(), 4);
    EXPECT_EQ(text("C", "MotCle"), "un");

    // A Null identifier or a vanished code ends the run.
    GlobalUpdateScope broken{GlobalUpdateScope::Selection, {}, {"D", "ZZ", "C"}};
    // D is written, then "ZZ" is not found and the walk ends, so C keeps its "un" although it is
    // in the selection.
    b = run({{motCle, "cut"}}, broken);
    EXPECT_EQ(b.faits, 1);
    EXPECT_EQ(text("C", "MotCle"), "un");

    GlobalUpdateScope missing{GlobalUpdateScope::Code, "ZZ", {}};
    messages.texts.clear();
    b = run({{motCle, "x"}}, missing);
    // Nothing was in scope, so a single message replaces the usual count.
    EXPECT_TRUE(b.aucun);
    EXPECT_EQ(messages.texts, QStringList{"Aucun enregistrement à modifier n'est valable !"});
}

TEST_F(GlobalUpdateTest, CancelLeavesTheRestAndReportsWhatWasDone)
{
    for (int i = 0; i < 10; ++i)
        articleTva(QStringLiteral("A%1").arg(i), 1);
    works::setProgressFactory([] { return std::make_unique<StoppingProgress>(3); });
    const BilanMaj b = run({{champ("Unite"), "m2"}});
    EXPECT_TRUE(b.arrete);
    // The three records already written stay written; cancelling does not take them back.
    EXPECT_EQ(b.faits, 3);
    EXPECT_EQ(messages.texts.value(0), "3 / 10 articles modifiés.");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE Unite = 'm2'").toInt(), 3);
}

TEST(GlobalUpdateReportTest, SingularForNoneAndOne)
{
    // The noun is passed in the plural, and both it and the participle lose their "s" for 0 and 1.
    // The total plays no part: 0 of 3 is still singular.
    EXPECT_EQ(RapportMaj(0, 3, "articles"), "i#0 / 3 article modifié.");
    EXPECT_EQ(RapportMaj(1, 1, "ouvrages"), "i#1 / 1 ouvrage modifié.");
    EXPECT_EQ(RapportMaj(2, 2, "ouvrages"), "i#2 / 2 ouvrages modifiés.");
}

TEST(GlobalUpdateScopeTest, ScopeFollowsTheCodeAndTheSelectionLabel)
{
    // A code decides first, even when the label has text. Without a code, an empty label means
    // every record and a filled one means the selection.
    EXPECT_EQ(genrePortee("A", "Sable fin"), GlobalUpdateScope::Code);
    EXPECT_EQ(genrePortee("", ""), GlobalUpdateScope::Tous);
    EXPECT_EQ(genrePortee("", "A, B, C ..."), GlobalUpdateScope::Selection);
}
