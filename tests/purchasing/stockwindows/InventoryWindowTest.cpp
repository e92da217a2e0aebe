/*
 * Drives the inventory list and its window as a user would, then checks the fields, the messages
 * shown and the rows in the database. Opened on one line, the window edits that article and
 * recomputes the linked figures as they are typed; opened on marked lines, it becomes a global
 * update that writes just the fields filled in. SetUp stocks CIMENT and SABLE, and leaves the
 * other articles without a stock row. Messages and their titles collect in texts and titles, so
 * tests clear them before checking a later step.
 */
#include "purchasing/inventorywindow/frmInventaire.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "support/FormTexts.h"
#include "support/RecordFormFixture.h"
#include "lists/engine/ListEngine.h"
#include "lists/window/ListPage.h"

#include <QLabel>

namespace {

// Positions of the fields in the window, passed to field() and type(). They must keep the order in
// which the form numbers its fields.
enum { Appro, Conso, Stock, Pamp, Valeur, Seuil, Normale };

class InventoryWindowTest : public RecordFormFixture<frmInventaire> {
protected:
    // The first list names the tables the tests need, the second fills the company's settings. The
    // three decimal settings of 2 go with the expected texts such as "6,00".
    InventoryWindowTest()
        : RecordFormFixture({"DefSte", "ElementArt", "ElementStock", "ElementMvtStock", "SysPositFiches"},
                            {{"RS", "Bâtiments Moreau"}, {"DecQte", 2}, {"DecPU", 2}, {"DecPTot", 2},
                             {"DossierEuro", true}})
    {
    }
    void SetUp() override
    {
        RecordFormFixture::SetUp();
        // The types matter: POSE is labour ("M") and must stay out of the list, while BETONNIERE,
        // of type "A", belongs in it.
        article("CIMENT", "F", "Ciment gris");
        article("SABLE", "F", "Sable");
        article("POSE", "M", "Pose carrelage");
        article("BETONNIERE", "A", "Bétonnière");
        article("GRAVIER", "F", "Gravier");
        stock("CIMENT", 10, 4, 5, 2, 6);
        stock("SABLE", 2, 5, 3, 1, 4);
    }
    void article(const QString& code, const QString& type, const QString& libelle)
    {
        add("ElementArt", {{"Code", code}, {"Type", type}, {"Libelle", libelle}});
    }
    void stock(const QString& code, double appro, double conso, double pamp, double seuil, double normale)
    {
        add("ElementStock", {{"CodeElem", code}, {"QttAppro", appro}, {"QttConso", conso}, {"PAMP", pamp},
                             {"SeuilSecu", seuil}, {"QteNormale", normale}});
    }
    double state(const QString& code, const char* name)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementStock WHERE CodeElem = '%2'").arg(name, code)).toDouble();
    }
    // Marks the lines of these identifiers.
    void mark(const QVariantList& ids)
    {
        // The line is tested before the first move, so the first one is not skipped; the walk
        // stops when Positionne returns -1. It moves the list's current line, so place the cursor
        // again afterwards if a test depends on it.
        list->Positionne(0, lists::PositFirst);
        do {
            if (ids.contains(list->GetID()))
                list->Sélectionne(false);
        } while (list->Positionne(1, lists::PositRelative) != -1);
    }
    // Returns the identifiers in the order shown. It runs the list to its end, so the current line
    // is lost.
    QStringList listed()
    {
        QStringList codes;
        for (list->MoveFirst(); !list->EOF_(); list->MoveNext())
            codes << list->GetID().toString();
        return codes;
    }
};

TEST_F(InventoryWindowTest, TheListLeavesLabourOut)
{
    ASSERT_TRUE(openList(""));
    EXPECT_EQ(list->windowTitle(), "Inventaire");
    // GRAVIER and BETONNIERE appear although they have no stock row: the list follows the
    // articles, not the stock.
    EXPECT_EQ(listed(), (QStringList{"BETONNIERE", "CIMENT", "GRAVIER", "SABLE"}));
}

TEST_F(InventoryWindowTest, OneArticleRecomputesAndKeepsItsAverageAgainstA0)
{
    ASSERT_TRUE(openList(""));
    goTo(list, "CIMENT");
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Inventaire [Ciment gris]");
    EXPECT_TRUE(form->Panel->text().startsWith("Etat du stock au "));
    // Supplied 10 less consumed 4 gives 6, worth 6 * 5 = 30. Typing a stock of 2 then raises
    // consumed to 8 and brings the value to 2 * 5 = 10.
    EXPECT_EQ(field(Stock)->Text(), "6,00");
    EXPECT_EQ(field(Valeur)->Text(), "30,00");
    type(Stock, "2");
    EXPECT_EQ(field(Conso)->Text(), "8,00");
    EXPECT_EQ(field(Valeur)->Text(), "10,00");
    type(Pamp, "0");
    // A value of 0 is shown as a blank field, not as "0,00".
    EXPECT_TRUE(field(Valeur)->Text().isEmpty());
    f2(Seuil);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), 8);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 10);
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 5) << "a 0 typed leaves the stored average";
    EXPECT_FALSE(form && form->isVisible()) << "Valider closes";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 0);
}

TEST_F(InventoryWindowTest, OneArticleRefusesWhatCannotBe)
{
    ASSERT_TRUE(openList(""));
    goTo(list, "GRAVIER");
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_TRUE(field(Appro)->Text().isEmpty()) << "no stock row";
    // With no stock row there is no quantity to divide the value by, so the entry is refused as it
    // is typed and the field is emptied.
    type(Valeur, "50");
    EXPECT_EQ(texts, QStringList{decoded("i#La valeur du stock ne peut être définie si@la quantité en stock n'est pas "
                                         "valorisée.")});
    EXPECT_TRUE(field(Valeur)->Text().isEmpty());
    texts.clear();
    // The threshold of 10 and rolling stock of 5 can each be typed; the pair is refused on saving.
    // Nothing may be written then, not even a new row for GRAVIER. With 12 instead of 5 the same
    // window saves and creates the row.
    type(Seuil, "10");
    type(Normale, "5", false);
    f2(Normale);
    EXPECT_EQ(texts, QStringList{decoded("!#Le stock de roulement ne peut être@inférieur au seuil de sécurité !")});
    EXPECT_EQ(titles.last(), "Stock de roulement");
    EXPECT_TRUE(value("SELECT CodeElem FROM ElementStock WHERE CodeElem = 'GRAVIER'").isNull());
    type(Normale, "12", false);
    f2(Normale);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "SeuilSecu"), 10);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "QteNormale"), 12);
}

TEST_F(InventoryWindowTest, AGlobalUpdateSetsTheMarkedArticles)
{
    ASSERT_TRUE(openList(""));
    // GRAVIER is marked on purpose although it has no stock row, to show that it is passed over
    // and not counted.
    mark({"CIMENT", "SABLE", "GRAVIER"});
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_TRUE(form->global());
    EXPECT_EQ(form->windowTitle(), "Inventaire [Sélection]");
    EXPECT_EQ(form->Panel->text(), "Mise à jour globale");
    // The value depends on each article's own stock and average, so it cannot be typed for several
    // at once. The previous and next buttons have no use here either.
    EXPECT_FALSE(field(Valeur)->isEnabled());
    EXPECT_FALSE(form->PrecSuiv[0]->isVisible());

    // Nothing has been filled in yet, so the update is refused before the confirmation is asked.
    f2(Appro);
    EXPECT_EQ(texts, QStringList{decoded("i#Vous devez définir au moins une valeur à modifier@avant de lancer la mise à "
                                         "jour.@@Note : Pour ré-initialiser une valeur, saisissez 0.")});
    texts.clear();
    // A 0 typed in a blank field shows, so that it is forced.
    type(Stock, "0");
    EXPECT_EQ(field(Stock)->Text(), "0");
    f2(Pamp);
    // Two messages are expected, the question and then the closing count. The count is 2 for three
    // marked articles, since GRAVIER had no stock to set.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], decoded("?#Confirmez-vous la mise à jour@des éléments sélectionnés ?"));
    EXPECT_EQ(texts[1], decoded("i#2 éléments ont été mis à jour."));
    EXPECT_EQ(titles[1], "Mise à jour globale");
    // CIMENT held 10 - 4 = 6, so consumed rises to 10. SABLE held 2 - 5 = -3, so supplied rises to
    // 5. The averages are left alone because that field stayed blank.
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), 10) << "6 more consumed";
    EXPECT_DOUBLE_EQ(state("SABLE", "QttAppro"), 5) << "3 more supplied";
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 5);
    EXPECT_TRUE(value("SELECT CodeElem FROM ElementStock WHERE CodeElem = 'GRAVIER'").isNull());
    EXPECT_FALSE(form && form->isVisible());
}

TEST_F(InventoryWindowTest, TextsFitAtEveryScale)
{
    // The form is built without opening an article, so the title and panel text that opening would
    // give it are set by hand; otherwise their fit would not be checked.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmInventaire"), [] {
        auto* f = new frmInventaire;
        f->setWindowTitle(QStringLiteral("Inventaire [Ciment gris]"));
        f->Panel->setText(QStringLiteral("Etat du stock au 02/03/26"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace

// Every title of the list reads whole over its column, and a stock figure's
// title shows no empty "()" for its table.
TEST_F(InventoryWindowTest, TheListsTitlesReadWhole)
{
    ASSERT_TRUE(openList(""));
    lists::ListPage* page = list->page();
    const QList<QPair<int, int>> spans = page->columnSpans();
    const QList<lists::ListColumn>& columns = list->engine().columns();
    // This must be an assertion that stops the test: the loop below uses the column's index to
    // read spans.
    ASSERT_EQ(spans.size(), columns.size());
    const QFontMetrics fm(page->font());
    // This local list hides the fixture's titles, which holds the titles of message boxes.
    QStringList titles;
    for (int i = 0; i < columns.size(); ++i) {
        titles << columns[i].title;
        EXPECT_FALSE(columns[i].title.contains(QStringLiteral("()"))) << columns[i].title.toStdString();
        // The last column runs to the window's edge.
        if (i + 1 < columns.size()) {
            // The second number of a span is taken as its width, and 8 of it is kept clear of the
            // title's text.
            EXPECT_LE(fm.horizontalAdvance(columns[i].title), spans[i].second - 8) << columns[i].title.toStdString();
        }
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Quantité approvisionnée"))) << titles.join(QLatin1Char('|')).toStdString();
}
