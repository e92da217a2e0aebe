/*
 * Drives the list of stock entries and exits and its window with keys and clicks, then checks the
 * messages, the journal in ElementMvtStock and the totals and average in ElementStock. A test sets
 * up the stock it needs, opens the list, then inserts, changes, filters or deletes movements.
 * Movements reach the journal in three ways: typed in the window, saved through
 * EnregistreMouvement, or inserted directly by the movement() helper, which leaves the stock
 * untouched. Which way is used decides whether the stock and the journal agree when the window
 * opens.
 */
#include "purchasing/stockwindow/frmGestMvtStock.h"

#include "purchasing/stockmovements/MouvementStock.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"

#include "support/FormTexts.h"
#include "support/RecordFormFixture.h"

namespace {

// Positions of the fields in the window, passed to field() and type(). They must keep the order in
// which the form numbers its fields.
enum { Type, Date, Article, Fournisseur, Quantite, Prix, Info };

class MovementWindowTest : public RecordFormFixture<frmGestMvtStock> {
protected:
    // The tables include ElementPrixAchat and Fournisseur because choosing a supplier reads its
    // name and its tariff.
    MovementWindowTest()
        : RecordFormFixture({"DefSte", "ElementArt", "ElementStock", "ElementMvtStock", "ElementPrixAchat",
                             "Fournisseur", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "SysPositFiches"},
                            {{"RS", "Bâtiments Moreau"}, {"DecQte", 2}, {"DecPU", 2}, {"DecPTot", 2},
                             {"DossierEuro", true}})
    {
    }
    // CIMENT costs 8 as an article, a price kept different from the average of 5 used in the
    // tests, so that an expected price shows where it came from. No stock row is created here;
    // tests that need one call stock().
    void SetUp() override
    {
        RecordFormFixture::SetUp();
        add("ElementArt", {{"Code", "CIMENT"}, {"Type", "F"}, {"Libelle", "Ciment gris"}, {"PA", 8}, {"Pr", 8.8},
                           {"Pv", 12}, {"Fg", 10}, {"coef", 1.5}, {"Unite", "SAC"}});
        add("ElementArt", {{"Code", "POSE"}, {"Type", "M"}, {"Libelle", "Pose"}, {"PA", 20}});
        add("Fournisseur", {{"Code", "DUPONT"}, {"Nom", "Dupont Matériaux"}});
    }
    void stock(double appro, double conso, double pamp)
    {
        add("ElementStock", {{"CodeElem", "CIMENT"}, {"QttAppro", appro}, {"QttConso", conso}, {"PAMP", pamp}});
    }
    double state(const char* name)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementStock WHERE CodeElem = 'CIMENT'").arg(name)).toDouble();
    }
    // Adds a journal row and nothing else: totals and average stay as they were. It returns the
    // number of the new row, read as the highest in the table. A provenance of "M" marks a
    // movement made by hand.
    qint64 movement(const QString& type, double quantite, double prix, const QString& provenance = "M",
                    const QDate& date = QDate(2026, 3, 2))
    {
        add("ElementMvtStock", {{"TypeMvt", type}, {"Date", QDateTime(date, QTime(0, 0))}, {"CodeElem", "CIMENT"},
                                {"Quantite", quantite}, {"PA", prix}, {"Provenance", provenance}});
        return value("SELECT MAX(NumLig) FROM ElementMvtStock").toLongLong();
    }
    // Marks the lines of these identifiers.
    void mark(const QVariantList& ids)
    {
        // The first line is tested before the first move, and the walk ends when Positionne
        // returns -1. The list's current line is moved on the way.
        list->Positionne(0, lists::PositFirst);
        do {
            if (ids.contains(list->GetID()))
                list->Sélectionne(false);
        } while (list->Positionne(1, lists::PositRelative) != -1);
    }
    QStringList listed()
    {
        // Each line's type is looked up in the database from its identifier, so the result does
        // not depend on the columns the list shows. The walk leaves the list at its end.
        QStringList types;
        for (list->MoveFirst(); !list->EOF_(); list->MoveNext())
            types << text(QStringLiteral("SELECT TypeMvt FROM ElementMvtStock WHERE NumLig = %1")
                              .arg(list->GetID().toLongLong()));
        return types;
    }
    ctl::StdCoche* box(int index)
    {
        // The filter boxes belong to the list, not to the window, and share one object name; the
        // Index property tells them apart. The result is null when no box has that index.
        for (ctl::StdCoche* b : list->findChildren<ctl::StdCoche*>(QStringLiteral("Coche")))
            if (b->property("Index").toInt() == index)
                return b;
        return nullptr;
    }
};

TEST_F(MovementWindowTest, AMovementOfASupplierOrderOpensLocked)
{
    stock(10, 0, 5);
    // The provenance "C" is what locks the window. The same movement with "M" could be changed.
    const qint64 numero = movement("E", 10, 5, "C");
    ASSERT_TRUE(openList("Complet"));
    goTo(list, numero);
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Entrées/Sorties [Modifier]");
    // The message comes as soon as the window opens, before anything is typed. The window stays
    // open for reading, with its fields and Bouton[1] disabled.
    EXPECT_EQ(texts, QStringList{decoded("i#Vous ne pouvez modifier que les mouvements@créés manuellement (par cette "
                                         "option).")});
    EXPECT_EQ(titles, QStringList{"Information"});
    for (ctl::StdSais* champ : std::as_const(form->Saisie))
        EXPECT_FALSE(champ->isEnabled()) << champ->objectName().toStdString();
    EXPECT_FALSE(form->Bouton[1]->isEnabled());
    EXPECT_EQ(field(Article)->Text(), "CIMENT");
    EXPECT_EQ(form->Label[0]->text(), "SAC");
}

TEST_F(MovementWindowTest, AnExitBeyondTheStockIsRefusedWithTheStockShown)
{
    stock(2, 0, 5);
    ASSERT_TRUE(openList("Complet"));
    ASSERT_TRUE(press(Qt::Key_Insert));
    type(Type, "S");
    // An exit has no supplier, so the field is closed and the label beside it, which names the
    // supplier of an entry, reads "Stock" instead.
    EXPECT_FALSE(field(Fournisseur)->isEnabled());
    EXPECT_EQ(form->Label[2]->text(), "Stock");
    type(Article, "CIMENT");
    // The price is the row's average of 5, not the article's own price of 8.
    EXPECT_EQ(field(Prix)->Text(), "5,00") << "an exit is priced at the average";
    struct Case {
        double appro;  // the stock when saving
        const char* quantite;
        const char* message;
    };
    const Case cases[] = {
        {2, "3", "!#La quantité sortie est supérieure à la@quantité actuelle de ce stock (2,00) !"},
        {0, "1", "!#Vous ne pouvez pas effectuer de@sortie de stock sur cet article.@@La quantité en stock actuelle "
                 "de@cet article est nulle."},
    };
    for (const Case& c : cases) {
        // The stock is changed in the database while the window is open. The second case expects
        // the message for an empty stock, so the check must read the row at the time of saving,
        // not the 2 found when the article was typed.
        base->Execute(QStringLiteral("UPDATE ElementStock SET QttAppro = %1").arg(c.appro));
        type(Quantite, c.quantite, false);
        texts.clear();
        titles.clear();
        f2(Quantite);
        EXPECT_EQ(texts, QStringList{decoded(QString::fromUtf8(c.message))});
        EXPECT_EQ(titles, QStringList{"Entrées/Sorties de stock"});
        // After a refusal the cursor returns to the quantity, and neither a movement nor a stock
        // change is written.
        EXPECT_TRUE(field(Quantite)->hasFocus());
        EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 0);
    }
    // What the stock holds may leave; the average stays.
    base->Execute("UPDATE ElementStock SET QttAppro = 2");
    type(Quantite, "0,5", false);
    f2(Quantite);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock WHERE TypeMvt = 'S' AND Provenance = 'M'"), 1);
    // The exit adds 0.5 to the consumed total; the supplied total and the average are not touched.
    EXPECT_DOUBLE_EQ(state("QttConso"), 0.5);
    EXPECT_DOUBLE_EQ(state("PAMP"), 5);
}

// The exit being changed is checked against the stock it left, not the
// stock once it was taken.
TEST_F(MovementWindowTest, AChangedExitCountsWhatItTookAlready)
{
    stock(2, 0, 5);
    // This exit takes the whole stock: 2 supplied less 2 consumed leaves 0. It goes through
    // EnregistreMouvement so that the stock really reflects it before the window opens.
    purchasing::Mouvement sortie{"S", QDate(2026, 3, 2), "CIMENT", "", 2, 5, "", ""};
    ASSERT_TRUE(purchasing::EnregistreMouvement(*base, sortie));
    ASSERT_TRUE(openList("Complet"));
    list->MoveFirst();
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_FALSE(field(Type)->isEnabled()) << "the type stays";
    // A check against the present stock of 0 would refuse 1.5. The 2 already taken are added back
    // first, so 1.5 out of 2 is accepted and consumed ends at 1.5.
    type(Quantite, "1,5", false);
    f2(Quantite);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_DOUBLE_EQ(state("QttConso"), 1.5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 1);
    EXPECT_FALSE(form && form->isVisible()) << "a changed movement closes";

    list->MoveFirst();
    ASSERT_TRUE(press(Qt::Key_Return));
    // The stock now stands at 0.5 and this exit holds 1.5, so 2 are available. A quantity of 2.5
    // exceeds that, the message quotes 2,00, and consumed stays at 1.5.
    type(Quantite, "2,5", false);
    f2(Quantite);
    EXPECT_EQ(texts, QStringList{decoded("!#La quantité sortie est supérieure à la@quantité actuelle de ce stock (2,00) !")});
    EXPECT_DOUBLE_EQ(state("QttConso"), 1.5);
}

// The date field shows two digits of the year: a movement of 2031 changed
// for its quantity, and one typed in 2031, are both saved in 2031.
TEST_F(MovementWindowTest, ADatePast2029IsSavedWithItsCentury)
{
    stock(10, 0, 5);
    // The number is kept so that the later query can tell this movement from the one typed in.
    const qint64 id = movement("E", 10, 5, "M", QDate(2031, 3, 15));
    ASSERT_TRUE(openList("Complet"));
    list->MoveFirst();
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(field(Date)->Text(), "15/03/31");
    // Only the quantity is typed, so the date must survive a field that reads "15/03/31". Those
    // two digits alone do not tell 1931 from 2031.
    type(Quantite, "12", false);
    f2(Quantite);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Date FROM ElementMvtStock WHERE NumLig = %1").arg(id)).toDate(),
              QDate(2031, 3, 15));

    ASSERT_TRUE(press(Qt::Key_Insert));
    // Here the year is typed with four digits and the field shortens it on display. The full year
    // must still be the one saved.
    type(Date, "16/03/2031");
    EXPECT_EQ(field(Date)->Text(), "16/03/31");
    type(Article, "CIMENT");
    type(Quantite, "1", false);
    f2(Quantite);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    // The journal holds two rows by now; leaving out the first number selects the new one.
    EXPECT_EQ(value(QStringLiteral("SELECT Date FROM ElementMvtStock WHERE NumLig <> %1").arg(id)).toDate(),
              QDate(2031, 3, 16));
}

TEST_F(MovementWindowTest, AnEntryTypedInMovesTheAverage)
{
    stock(10, 0, 5);
    ASSERT_TRUE(openList("Complet"));
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), "Entrées/Sorties [Créer]");
    EXPECT_EQ(field(Type)->Text(), "E");
    EXPECT_EQ(field(Date)->Text(), QDate::currentDate().toString("dd/MM/yy"));
    type(Article, "CIMENT");
    // No supplier has been chosen, so the price proposed is that of the article.
    EXPECT_EQ(field(Prix)->Text(), "8,00") << "the article's price";
    type(Quantite, "10");
    type(Info, "Retour chantier", false);
    // Return in the last field saves the movement. The average becomes (10 * 5 + 10 * 8) / 20 =
    // 6.5.
    QTest::keyClick(field(Info), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(state("PAMP"), 6.5);
    EXPECT_DOUBLE_EQ(state("QttAppro"), 20);
    EXPECT_EQ(text("SELECT Provenance FROM ElementMvtStock"), "M");
    EXPECT_EQ(text("SELECT Info FROM ElementMvtStock"), "Retour chantier");
    // Unlike a changed movement, which closes the window, a new one leaves it open and emptied for
    // the next entry.
    EXPECT_TRUE(form->isVisible()) << "a new movement is prepared";
    EXPECT_TRUE(field(Article)->Text().isEmpty());

    // Labour is not stocked.
    texts.clear();
    // The refusal comes when the article is typed, not on saving, and the field is cleared so that
    // the code cannot be kept.
    type(Article, "POSE");
    EXPECT_EQ(texts, QStringList{decoded("!#Les mouvements de stocks ne concernent que les@articles de type Fourniture !")});
    EXPECT_TRUE(field(Article)->Text().isEmpty());
}

TEST_F(MovementWindowTest, TheTypeBoxesFilterTheList)
{
    // Two entries and one exit are enough to tell the filters apart by count. The stock plays no
    // part, so no stock row is needed.
    movement("E", 10, 5);
    movement("S", 2, 5);
    movement("E", 1, 5);
    ASSERT_TRUE(openList("Complet"));
    ASSERT_TRUE(box(6) && box(7));
    EXPECT_EQ(listed().size(), 3) << "both ticked";
    // Both boxes start ticked. This click unticks 7 and leaves the entries, the next unticks 6 as
    // well, and the last ticks 7 again and leaves the exit. With neither ticked the list shows
    // everything, the same as with both, instead of coming up empty.
    QTest::mouseClick(box(7), Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"E", "E"})) << "entries only";
    QTest::mouseClick(box(6), Qt::LeftButton);
    EXPECT_EQ(listed().size(), 3) << "neither ticked";
    QTest::mouseClick(box(7), Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList{"S"}) << "exits only";
}

TEST_F(MovementWindowTest, DeletingMarkedMovementsTakesThemOutOfTheStock)
{
    stock(10, 0, 5);
    // 10 at 5.00, then 10 at 8.00 (6.50), then 10 at 9.50 (7.50).
    purchasing::Mouvement premiere{"E", QDate(2026, 3, 2), "CIMENT", "DUPONT", 10, 8, "", ""};
    purchasing::Mouvement seconde{"E", QDate(2026, 3, 3), "CIMENT", "DUPONT", 10, 9.5, "", ""};
    ASSERT_TRUE(purchasing::EnregistreMouvement(*base, premiere));
    ASSERT_TRUE(purchasing::EnregistreMouvement(*base, seconde));
    // Inserted straight into the journal, this entry never counted in the totals. It is there to
    // show that deleting the marked lines leaves the others alone.
    movement("E", 1, 1, "M", QDate(2026, 3, 4));  // stays, and is not in the stock
    // The two saved entries give (50 + 80 + 95) / 30 = 7.5.
    ASSERT_DOUBLE_EQ(state("PAMP"), 7.5);
    ASSERT_TRUE(openList("Complet"));
    // The two saved entries are numbered 1 and 2 because the journal was empty before them.
    mark({1, 2});
    ASSERT_EQ(list->NbrSelect(), 2);
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(texts, QStringList{decoded("?#Attention : la suppression implique@la mise à jour du stock correspondant."
                                         "@@(Pour ne pas mettre à jour le stock, utiliser le module de purge)")});
    EXPECT_EQ(titles, QStringList{"Suppression"}) << texts.join("|").toStdString();
    EXPECT_EQ(buttons, QStringList{"&Supprimer;+-&Quitter;Aide"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 1);
    // Both entries must come out of the average as well as the total: (225 - 80 - 95) / 10 = 5,
    // back to the starting stock of 10. Entries are undone by lowering the supplied total, so
    // consumed stays at 0.
    EXPECT_DOUBLE_EQ(state("QttAppro"), 10);
    EXPECT_DOUBLE_EQ(state("QttConso"), 0);
    EXPECT_DOUBLE_EQ(state("PAMP"), 5);
    EXPECT_EQ(listed(), QStringList{"E"});

    // Quitter deletes nothing.
    answer = [](const QString&) { return 2; };
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 1);
}

TEST_F(MovementWindowTest, ATariffWithAFullDiscountTakesTheNetPriceTyped)
{
    // With a discount of 100 the net price is 40 * 0 = 0 whatever the public price, so a typed net
    // price cannot be turned back into a public one.
    add("ElementPrixAchat", {{"CodeElem", "CIMENT"}, {"NumPA", 1}, {"CodeFour", "DUPONT"}, {"PAPublic", 40},
                             {"RemiseFour", 100}, {"PaNet", 0}});
    // Ties the article's own purchase price to this tariff, which is why PA is expected to follow
    // further down.
    base->Execute("UPDATE ElementArt SET NumPA = 1");
    ASSERT_TRUE(openList("Complet"));
    ASSERT_TRUE(press(Qt::Key_Insert));
    type(Article, "CIMENT");
    type(Fournisseur, "DUPONT");
    EXPECT_EQ(form->Label[2]->text(), "Dupont Matériaux");
    // The tariff's 0 replaces the 8 proposed for the article, and a 0 shows as a blank field.
    EXPECT_TRUE(field(Prix)->Text().isEmpty()) << "the supplier's net price, 0";
    type(Quantite, "5");
    type(Prix, "6");
    // The question appears on leaving the price, because 6 differs from the tariff's 0. It must
    // not come back on saving, as the count of 1 below checks.
    EXPECT_EQ(texts, QStringList{decoded("?#Souhaitez-vous mettre à jour le tarif@de cet article chez ce fournisseur ?")});
    f2(Info);
    EXPECT_EQ(texts.size(), 1) << texts.join('|').toStdString();
    // The net price takes the typed 6 while the public price stays at 40, and the article's price
    // follows to 6.
    EXPECT_DOUBLE_EQ(value("SELECT PaNet FROM ElementPrixAchat").toDouble(), 6);
    EXPECT_DOUBLE_EQ(value("SELECT PAPublic FROM ElementPrixAchat").toDouble(), 40);
    EXPECT_DOUBLE_EQ(value("SELECT PA FROM ElementArt WHERE Code = 'CIMENT'").toDouble(), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock WHERE Fournisseur = 'DUPONT' AND PA = 6"), 1);
    // There was no stock row before this entry. One is created, and with nothing else in it the
    // average is simply the price of 6.
    EXPECT_DOUBLE_EQ(state("PAMP"), 6);
}

TEST_F(MovementWindowTest, TextsFitAtEveryScale)
{
    // The window is built without a movement, so the title, the unit and the supplier's name that
    // a record would bring are set by hand; otherwise the check would miss them.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmGestMvtStock"), [] {
        auto* f = new frmGestMvtStock;
        f->setWindowTitle(QStringLiteral("Entrées/Sorties [Modifier]"));
        f->Label[0]->setText(QStringLiteral("SAC"));
        f->Label[2]->setText(QStringLiteral("Dupont Matériaux"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
