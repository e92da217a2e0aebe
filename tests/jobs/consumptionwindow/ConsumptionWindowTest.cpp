/*
 * Plays a user entering consumptions on a site and checks both the grid and the tables written
 * behind it. SetUp seeds planned and consumed quantities, installs a responder that records
 * messages and returns `answer`, then shows the window. Tests load a site with openSite(), fill
 * cells through the grid's single editor with type(), and validate with F2, which writes totals,
 * history and stock, then empties the window. Order lists opened with F6 are separate top-level
 * windows, found again by their type.
 */
#include "jobs/consumptionwindow/frmSuiviConso.h"
#include "jobs/followup/ConsumptionFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/ProchainCode.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The window over site "CH1": BETON planned 8 on "Gros oeuvre" and 2
// already consumed on the site; every message recorded and answered.
class ConsumptionWindowTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        for (const char* table : {"Client", "Fournisseur"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(table)));
        // The two quantities sit at different levels: 8 planned on the tranche, 2 consumed on
        // tranche 0, which stands for the whole site. The site view shows both, the tranche view
        // the first alone.
        planned(grosOeuvre, QStringLiteral("BETON"), 8, 12);
        consumed(0, QStringLiteral("BETON"), 2);
        // A message is flattened to icon sign, one "#" per beep, then its lines joined by "@":
        // icon 0 with one beep gives "!#Ce code...". An icon outside 0 to 2 adds no sign. `answer`
        // is read when the message arrives, so a test can change it between two actions.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            static const char* const icons[] = {"!", "i", "?"};
            QString text = r.icon >= 0 && r.icon <= 2 ? QString::fromLatin1(icons[r.icon]) : QString();
            texts << text + QString(r.beeps, QLatin1Char('#')) + r.lines.join(QLatin1Char('@'));
            titles << r.title;
            return answer;
        });
        // Created last, once the tables and the responder it may need are in place.
        form = new frmSuiviConso;
        form->show();
        QApplication::setActiveWindow(form);
    }
    void TearDown() override
    {
        // Goes first because a list opened by the window is a top-level widget that may still be
        // there, even hidden. The window follows, then the responder, and the database fixture
        // last.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w))
                delete w;
        delete form.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        ConsumptionTest::TearDown();
    }

    // The grid line of `ref`, -1 when none.
    int row(const QString& ref) const
    {
        // Grid lines count from 1, so -1 can't be mistaken for a line.
        for (int r = 1; r <= form->grille().CurMaxLigne(); ++r)
            if (form->grille().DonneeL(r, QStringLiteral("Ref")).toString() == ref)
                return r;
        return -1;
    }
    QString cell(int r, const char* col) const
    {
        return form->grille().DonneeL(r, QString::fromLatin1(col)).toString();
    }
    // Types `text` into a cell the way the user does: the cell entered, the
    // text typed, Tab to leave it.
    void type(int r, const char* col, const QString& text)
    {
        grid::Scroll& g = form->grille();
        g.SetFocus();
        g.MoveCellule(std::min(r, std::max(1, g.CurMaxLigne())), QString::fromLatin1(col));
        // A new line is reached with the arrow, as the user does.
        for (int tries = 0; tries < 3 && g.CurLig() < r && g.CurLig() == g.CurMaxLigne(); ++tries)
            QTest::keyClick(form->SaisScroll, Qt::Key_Down);
        // Set again because the line may have been reached with the arrow since MoveCellule chose
        // the column.
        g.setCurcol(QString::fromLatin1(col));
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the test may come from here.
        ASSERT_EQ(g.CurLig(), r);
        ASSERT_EQ(g.Curcol(), QString::fromLatin1(col));
        form->SaisScroll->selectAll();
        QTest::keyClicks(form->SaisScroll, text);
        QTest::keyClick(form->SaisScroll, Qt::Key_Tab);
    }
    void key(Qt::Key k) { QTest::keyClick(form->SaisScroll, k); }
    // The number of the blank line after the loaded ones. It stays the same after a refused entry
    // and grows by one when a line is taken.
    int newRow() const { return int(form->lignes().size()) + 1; }
    // Loads a site without moving the focus: setText() does not emit editingFinished, so the
    // signal is sent by hand.
    void openSite(const QString& code)
    {
        form->Saisie[frmSuiviConso::kCode]->setText(code);
        emit form->Saisie[frmSuiviConso::kCode]->editingFinished();
    }
    // Returns null when no such list is on screen. Hidden and unloaded lists are skipped, since a
    // list object can outlive its display.
    static lists::frmZUVListe* shownList(const QString& type)
    {
        lists::frmZUVListe* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded()
                                                                  && l->GetType() == type)
                found = l;
        return found;
    }
    // Controls of a group share one object name and differ by their "Index" property. A control
    // without that property reads as index 0.
    static QWidget* listControl(lists::frmZUVListe* l, const char* name, int index)
    {
        for (QWidget* w : l->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->property("Index").toInt() == index)
                return w;
        return nullptr;
    }

    QPointer<frmSuiviConso> form;
    QStringList texts;
    QStringList titles;
    int answer = 1;
};

TEST_F(ConsumptionWindowTest, QuantityTypedAndValidatedWithF2WritesTotalsHistoryAndStock)
{
    openSite(QStringLiteral("CH1"));
    ASSERT_EQ(form->suivi(), QStringLiteral("CH1"));
    const int r = row(QStringLiteral("BETON"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(cell(r, "Lib"), QStringLiteral("Béton prêt"));
    EXPECT_EQ(cell(r, "QtePrev"), QStringLiteral("8"));
    EXPECT_EQ(cell(r, "QteCons"), QStringLiteral("2"));
    // Nothing typed yet is an empty cell, not a zero.
    EXPECT_EQ(cell(r, "QteSais"), QString());

    type(r, "QteSais", QStringLiteral("3"));
    EXPECT_EQ(cell(r, "QteSais"), QStringLiteral("3"));
    EXPECT_TRUE(form->modifie());
    form->Saisie[frmSuiviConso::kInfo]->setText(QStringLiteral("Livraison"));
    form->Saisie[frmSuiviConso::kDate]->setText(QStringLiteral("15/03/26"));
    key(Qt::Key_F2);

    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    // The total adds the 3 typed to the 2 already consumed. History and stock below take just the
    // 3, as the seeded 2 left no trace in either.
    EXPECT_EQ(value("SELECT Quantite FROM SuiviConso WHERE CodeSuivi = 'CH1' AND Tranche = 0").toDouble(), 5);
    EXPECT_EQ(count("SuiviConsoHisto WHERE CodeSuivi = 'CH1' AND Quantite = 3"), 1);
    EXPECT_EQ(value("SELECT Date FROM SuiviConsoHisto WHERE CodeSuivi = 'CH1'").toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(count("SuiviConsoInfo WHERE Info = 'Livraison'"), 1);
    EXPECT_EQ(count("SuiviConsoInfo"), 1);
    EXPECT_EQ(stockOf(QStringLiteral("QttConso")), 3);
    EXPECT_EQ(count("ElementMvtStock WHERE TypeMvt = 'S' AND Provenance = 'S' AND Quantite = 3"), 1);
    // The window is emptied for the next site.
    EXPECT_TRUE(form->suivi().isEmpty());
    EXPECT_FALSE(form->modifie());
}

// The date field shows "15/03/31" once left: the consumption is dated 2031.
TEST_F(ConsumptionWindowTest, ADateTypedPast2029DatesTheConsumptionWithItsCentury)
{
    openSite(QStringLiteral("CH1"));
    const int r = row(QStringLiteral("BETON"));
    ASSERT_GE(r, 0);
    type(r, "QteSais", QStringLiteral("3"));
    // Typed with real keys, unlike the date in the test above, because leaving the field is what
    // shortens the year to two digits.
    ctl::StdSais* date = form->Saisie[frmSuiviConso::kDate];
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("15/03/2031"));
    QTest::keyClick(date, Qt::Key_Tab);
    // The shown text no longer tells 2031 from 1931, so the century checked at the end can't come
    // from this text alone.
    EXPECT_EQ(date->Text(), QStringLiteral("15/03/31"));
    key(Qt::Key_F2);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value("SELECT Date FROM SuiviConsoHisto WHERE CodeSuivi = 'CH1'").toDate(), QDate(2031, 3, 15));
}

TEST_F(ConsumptionWindowTest, ReferencesTypedOnANewLine)
{
    openSite(QStringLiteral("CH1"));
    struct Case {
        const char* typed;
        const char* message; // "" when the line is taken
    };
    // The order counts: both refusals leave the new line blank for the next case, while ECHAF
    // fills it and moves newRow() on by one.
    const Case cases[] = {
        {"BETON", "!#Ce code est déjà présent !"},
        {"MO1", "!#Ce code ne correspond pas à un@article de type Fourniture ou Matériel !"},
        {"ECHAF", ""},
    };
    for (const Case& c : cases) {
        texts.clear();
        type(newRow(), "Ref", QString::fromUtf8(c.typed));
        if (*c.message) {
            ASSERT_EQ(texts.size(), 1) << c.typed;
            EXPECT_EQ(texts.first(), QString::fromUtf8(c.message));
            EXPECT_EQ(titles.last(), QStringLiteral("Attention"));
            // After a refusal the cell is emptied and the line is not added, so newRow() still
            // points to it.
            EXPECT_EQ(cell(newRow(), "Ref"), QString()) << c.typed;
        } else {
            EXPECT_TRUE(texts.isEmpty()) << c.typed;
            EXPECT_GE(row(QString::fromUtf8(c.typed)), 0);
        }
    }
    // The price was not typed; it came with the reference.
    EXPECT_EQ(cell(row(QStringLiteral("ECHAF")), "Prix"), QStringLiteral("50"));

    // A label without reference becomes the site's next unreferenced supply.
    type(newRow(), "Lib", QStringLiteral("Sable"));
    // The generated reference is a number in parentheses. Its label is kept in SuiviConsoLib under
    // the site and that reference, as there is no article to take it from.
    const int r = row(QStringLiteral("(2)"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(cell(r, "Lib"), QStringLiteral("Sable"));
    EXPECT_EQ(value("SELECT Libelle FROM SuiviConsoLib WHERE CodeSuivi = 'CH1' AND CodeElem = '(2)'").toString(),
              QStringLiteral("Sable"));
}

TEST_F(ConsumptionWindowTest, OrdersOfTheSiteAreChosenInTheirListWithF6)
{
    openSite(QStringLiteral("CH1"));
    key(Qt::Key_F6);
    ASSERT_EQ(texts, QStringList{QStringLiteral("i#Aucune commande ne concerne ce suivi.")});
    EXPECT_EQ(titles.last(), QStringLiteral("Commandes"));
    EXPECT_EQ(shownList(QStringLiteral("SUIVICDE")), nullptr);

    texts.clear();
    add("CmdFou", {{"Code", "O1"}, {"CalculEuro", true}});
    add("CmdFouLigne", {{"Code", "O1"}, {"NumLig", 1}, {"ID", 7}, {"TypeLig", "F"}, {"CodeElem", "BETON"},
                        {"Libelle", "Béton"}, {"PaNet", 12}, {"Qte", 6}});
    // The order line is for 6, of which 4 are meant for CH1. It is this share, not the 6, that
    // ends up in the grid.
    add("CmdFouSuiv", {{"Code", "O1"}, {"ID", 7}, {"CodeSuivi", "CH1"}, {"Qte", 4}, {"QteConso", 0}});
    // A site whose code would match as a pattern shares nothing with CH1.
    add("CmdFouLigne", {{"Code", "O1"}, {"NumLig", 2}, {"ID", 8}, {"TypeLig", "F"}, {"CodeElem", "ECHAF"},
                        {"Libelle", "Echafaudage"}, {"PaNet", 50}, {"Qte", 1}});
    add("CmdFouSuiv", {{"Code", "O1"}, {"ID", 8}, {"CodeSuivi", "CH1*"}, {"Qte", 1}, {"QteConso", 0}});
    key(Qt::Key_F6);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    lists::frmZUVListe* list = shownList(QStringLiteral("SUIVICDE"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Liste des commandes générées pour le suivi - Articles à intégrer"));
    EXPECT_EQ(list->NbrTotal(), 1);
    auto* valider = qobject_cast<QAbstractButton*>(listControl(list, "Bouton", 1));
    ASSERT_NE(valider, nullptr);
    // Validating copies the listed share into `QteSais`; the order is not marked as taken until F2
    // saves the site.
    QTest::mouseClick(valider, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cell(row(QStringLiteral("BETON")), "QteSais"), QStringLiteral("4"));
    // ECHAF was ordered for "CH1*". It would appear here if the site code were compared as a
    // pattern instead of as plain text.
    EXPECT_EQ(row(QStringLiteral("ECHAF")), -1);
    key(Qt::Key_F2);
    EXPECT_EQ(value("SELECT QteConso FROM CmdFouSuiv WHERE Code = 'O1' AND ID = 7").toDouble(), 4);
    EXPECT_EQ(stockOf(QStringLiteral("QttConso")), 4);

    // Taken in once, the line is no longer among those "A intégrer".
    openSite(QStringLiteral("CH1"));
    key(Qt::Key_F6);
    list = shownList(QStringLiteral("SUIVICDE"));
    ASSERT_NE(list, nullptr);
    // The list opens with the line still in it although 4 of 4 are taken; ticking "A intégrer" is
    // what filters it out.
    EXPECT_EQ(list->NbrTotal(), 1);
    auto* aIntegrer = qobject_cast<QAbstractButton*>(listControl(list, "Coche", 2));
    ASSERT_NE(aIntegrer, nullptr);
    EXPECT_EQ(aIntegrer->text(), QStringLiteral("A intégrer"));
    QTest::mouseClick(aIntegrer, Qt::LeftButton);
    EXPECT_EQ(list->NbrTotal(), 0);
}

// The list's standard view is stored once for the company; each site's list
// must still run its own query.
TEST_F(ConsumptionWindowTest, OrdersListOfASecondSiteShowsOnlyThatSitesOrders)
{
    add("Suivi", {{"Code", "CH2"}, {"Libelle", "Chantier 2"}, {"TypeSupport", "D"}});
    add("CmdFou", {{"Code", "O1"}, {"CalculEuro", true}});
    add("CmdFouLigne", {{"Code", "O1"}, {"NumLig", 1}, {"ID", 7}, {"TypeLig", "F"}, {"CodeElem", "BETON"},
                        {"Libelle", "Béton"}, {"PaNet", 12}, {"Qte", 6}});
    add("CmdFouSuiv", {{"Code", "O1"}, {"ID", 7}, {"CodeSuivi", "CH1"}, {"Qte", 4}, {"QteConso", 0}});
    add("CmdFouLigne", {{"Code", "O1"}, {"NumLig", 2}, {"ID", 8}, {"TypeLig", "F"}, {"CodeElem", "ECHAF"},
                        {"Libelle", "Echafaudage"}, {"PaNet", 50}, {"Qte", 1}});
    add("CmdFouSuiv", {{"Code", "O1"}, {"ID", 8}, {"CodeSuivi", "CH2"}, {"Qte", 1}, {"QteConso", 0}});
    // Walks the list from its first line to the end and gives the article codes in list order,
    // which leaves the list's current line past the last one.
    auto shownElements = [](lists::frmZUVListe* list) {
        QStringList codes;
        for (list->MoveFirst(); !list->EOF_(); list->MoveNext())
            codes << list->valeur(QStringLiteral("CodeElem")).toString();
        return codes.join(QLatin1Char(' ')).toStdString();
    };

    openSite(QStringLiteral("CH1"));
    key(Qt::Key_F6);
    lists::frmZUVListe* list = shownList(QStringLiteral("SUIVICDE"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shownElements(list), "BETON");
    QTest::keyClick(list, Qt::Key_Escape);
    // Runs the pending deletions so that the first list is really gone; otherwise the search for
    // the second site's list could find the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(shownList(QStringLiteral("SUIVICDE")), nullptr);

    openSite(QStringLiteral("CH2"));
    key(Qt::Key_F6);
    list = shownList(QStringLiteral("SUIVICDE"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shownElements(list), "ECHAF");
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(ConsumptionWindowTest, F11InTheCodeFieldGivesTheFirstFreeSiteCode)
{
    for (const char* code : {"CH00009", "CH00010"})
        add("Suivi", {{"Code", code}, {"Libelle", "Chantier"}, {"TypeSupport", "A"}});
    ctl::StdSais* champ = form->Saisie[frmSuiviConso::kCode];
    // Codes ending without digits have no successor: nothing is proposed.
    champ->setFocus();
    // Nothing is proposed although CH00009 and CH00010 exist: the proposal starts from the last
    // code recorded, not from the highest one in the table.
    QTest::keyClick(champ, Qt::Key_F11);
    EXPECT_EQ(champ->Text(), QString());
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();

    // The code after the last one given to a site.
    EcritDernierCode(QStringLiteral("Suivi"), QStringLiteral("CH00010"));
    // CH00010 gives CH00011: the number goes up by one and keeps its five digits.
    QTest::keyClick(champ, Qt::Key_F11);
    EXPECT_EQ(champ->Text(), QStringLiteral("CH00011"));
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();

    // Over a loaded site F11 still proposes a code, and elsewhere opens the tranches.
    openSite(QStringLiteral("CH1"));
    champ->setFocus();
    QTest::keyClick(champ, Qt::Key_F11);
    // The same code as before, since proposing it does not use it up. The null tree below shows
    // that F11 in this field did not open the tranches.
    EXPECT_EQ(champ->Text(), QStringLiteral("CH00011"));
    EXPECT_EQ(form->arbreTranches(), nullptr);
}

TEST_F(ConsumptionWindowTest, LeavingAChangedSiteAsksToSave)
{
    // Answer 2, which discards, must run first: it leaves the tables empty, so the counts after
    // answer 1 are exactly 1. The other way round, the saved row would spoil the expected 0.
    for (const int reponse : {2, 1}) {
        texts.clear();
        answer = reponse;
        openSite(QStringLiteral("CH1"));
        type(row(QStringLiteral("BETON")), "QteSais", QStringLiteral("3"));
        // Moving to another site is what raises the question. The new site is loaded whichever
        // answer is given; the answer decides whether CH1 is written first.
        openSite(QStringLiteral("CH1*"));
        ASSERT_EQ(texts, QStringList{QStringLiteral("?#Désirez-vous sauvegarder les modifications@apportées au "
                                                    "suivi [CH1] ?")});
        EXPECT_EQ(titles.last(), QStringLiteral("Confirmation"));
        EXPECT_EQ(form->suivi(), QStringLiteral("CH1*"));
        // One history row and one information row when saved, none when discarded; the stock
        // follows with 3 or 0.
        const int histo = reponse == 1 ? 1 : 0;
        EXPECT_EQ(count("SuiviConsoHisto"), histo) << reponse;
        EXPECT_EQ(count("SuiviConsoInfo"), histo) << reponse;
        EXPECT_EQ(stockOf(QStringLiteral("QttConso")), 3 * histo) << reponse;
    }
}

} // namespace

namespace {

TEST_F(ConsumptionWindowTest, ATrancheShowsItsNameAndOnlyWhatWasBookedUnderIt)
{
    openSite(QStringLiteral("CH1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Suivi des consommations"));
    EXPECT_EQ(form->Saisie[frmSuiviConso::kSupport]->Text(), QStringLiteral("Aucun"));
    form->choisitTranche(grosOeuvre);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Suivi des consommations [Gros oeuvre]"));
    const int r = row(QStringLiteral("BETON"));
    ASSERT_GE(r, 1);
    EXPECT_EQ(cell(r, "QtePrev"), QStringLiteral("8"));
    EXPECT_EQ(cell(r, "QteCons"), QString()) << "booked on the whole site, not on the tranche";
    EXPECT_FALSE(form->Bouton[frmSuiviConso::kCommandes]->isEnabled());
    // On a tranche the key does nothing, like its disabled button: not even the message that no
    // order concerns the site.
    key(Qt::Key_F6);
    EXPECT_TRUE(texts.isEmpty());

    // A return larger than what was consumed is refused; the cell goes back.
    form->choisitTranche(0);
    type(row(QStringLiteral("BETON")), "QteSais", QStringLiteral("-3"));
    // Just 2 were consumed on the whole site, so giving back 3 would leave -1. The refused entry
    // does not count as a change either, which is why modifie() stays false.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("!#Quantité saisie non valide !"))) << texts.first().toStdString();
    EXPECT_EQ(cell(row(QStringLiteral("BETON")), "QteSais"), QString());
    EXPECT_FALSE(form->modifie());
}

} // namespace

namespace {

TEST_F(ConsumptionWindowTest, TextsFitTheWindow)
{
    // SetUp has already opened a window; it is removed so that the one being checked is built by
    // the callback. That one is stored in `form`, so TearDown can delete it if it still exists.
    delete form.data();
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmSuiviConso"), [this] {
        form = new frmSuiviConso;
        return form.data();
    });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
