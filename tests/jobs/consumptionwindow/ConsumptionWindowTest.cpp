#include "jobs/consumptionwindow/frmSuiviConso.h"
#include "jobs/followup/ConsumptionFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

namespace {

// The window over site "CH1": BETON planned 8 on "Gros oeuvre" and 2
// already consumed on the site; every message recorded and answered.
class ConsumptionWindowTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        schema::createTable(*base, *schema::companyDatabase().table(QStringLiteral("Client")));
        planned(grosOeuvre, QStringLiteral("BETON"), 8, 12);
        consumed(0, QStringLiteral("BETON"), 2);
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            static const char* const icons[] = {"!", "i", "?"};
            QString text = r.icon >= 0 && r.icon <= 2 ? QString::fromLatin1(icons[r.icon]) : QString();
            texts << text + QString(r.beeps, QLatin1Char('#')) + r.lines.join(QLatin1Char('@'));
            titles << r.title;
            return answer;
        });
        form = new frmSuiviConso;
        form->show();
    }
    void TearDown() override
    {
        delete form.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        ConsumptionTest::TearDown();
    }

    // The row of `ref` on the grid, -1 when none.
    int row(const QString& ref) const
    {
        for (int r = 0; r < form->Grille->rowCount(); ++r)
            if (form->Grille->item(r, frmSuiviConso::kRef)->text() == ref)
                return r;
        return -1;
    }
    QString cell(int r, int c) const { return form->Grille->item(r, c)->text(); }
    // Types `text` into a cell the way the user does: open it, type, Enter.
    void type(int r, int c, const QString& text)
    {
        form->Grille->setCurrentCell(r, c);
        form->Grille->editItem(form->Grille->item(r, c));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : form->Grille->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the cell queued
    }
    int newRow() const { return form->Grille->rowCount() - 1; }
    void openSite(const QString& code)
    {
        form->Saisie[frmSuiviConso::kCode]->setText(code);
        emit form->Saisie[frmSuiviConso::kCode]->editingFinished();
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
    EXPECT_EQ(cell(r, frmSuiviConso::kLib), QStringLiteral("Béton prêt"));
    EXPECT_EQ(cell(r, frmSuiviConso::kQtePrev), QStringLiteral("8"));
    EXPECT_EQ(cell(r, frmSuiviConso::kQteCons), QStringLiteral("2"));
    EXPECT_EQ(cell(r, frmSuiviConso::kQteSais), QString());

    type(r, frmSuiviConso::kQteSais, QStringLiteral("3"));
    EXPECT_EQ(cell(r, frmSuiviConso::kQteSais), QStringLiteral("3"));
    EXPECT_TRUE(form->modifie());
    form->Saisie[frmSuiviConso::kInfo]->setText(QStringLiteral("Livraison"));
    form->Saisie[frmSuiviConso::kDate]->setText(QStringLiteral("15/03/26"));
    QTest::keyClick(form->Grille, Qt::Key_F2);

    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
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

TEST_F(ConsumptionWindowTest, ReferencesTypedOnANewLine)
{
    openSite(QStringLiteral("CH1"));
    struct Case {
        const char* typed;
        const char* message; // "" when the line is taken
    };
    const Case cases[] = {
        {"BETON", "!#Ce code est déjà présent !"},
        {"MO1", "!#Ce code ne correspond pas à un@article de type Fourniture ou Matériel !"},
        {"ECHAF", ""},
    };
    for (const Case& c : cases) {
        texts.clear();
        type(newRow(), frmSuiviConso::kRef, QString::fromUtf8(c.typed));
        if (*c.message) {
            ASSERT_EQ(texts.size(), 1) << c.typed;
            EXPECT_EQ(texts.first(), QString::fromUtf8(c.message));
            EXPECT_EQ(titles.last(), QStringLiteral("Attention"));
            EXPECT_EQ(cell(newRow(), frmSuiviConso::kRef), QString()) << c.typed;
        } else {
            EXPECT_TRUE(texts.isEmpty()) << c.typed;
            EXPECT_GE(row(QString::fromUtf8(c.typed)), 0);
        }
    }
    EXPECT_EQ(cell(row(QStringLiteral("ECHAF")), frmSuiviConso::kPrix), QStringLiteral("50"));

    // A label without reference becomes the site's next unreferenced supply.
    type(newRow(), frmSuiviConso::kLib, QStringLiteral("Sable"));
    const int r = row(QStringLiteral("(2)"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(cell(r, frmSuiviConso::kLib), QStringLiteral("Sable"));
    EXPECT_EQ(value("SELECT Libelle FROM SuiviConsoLib WHERE CodeSuivi = 'CH1' AND CodeElem = '(2)'").toString(),
              QStringLiteral("Sable"));
}

TEST_F(ConsumptionWindowTest, OrdersOfTheSiteAreTakenInWithF6)
{
    openSite(QStringLiteral("CH1"));
    QTest::keyClick(form->Grille, Qt::Key_F6);
    ASSERT_EQ(texts, QStringList{QStringLiteral("i#Aucune commande ne concerne ce suivi.")});
    EXPECT_EQ(titles.last(), QStringLiteral("Commandes"));

    texts.clear();
    add("CmdFou", {{"Code", "O1"}, {"CalculEuro", true}});
    add("CmdFouLigne", {{"Code", "O1"}, {"NumLig", 1}, {"ID", 7}, {"TypeLig", "F"}, {"CodeElem", "BETON"},
                        {"Libelle", "Béton"}, {"PaNet", 12}, {"Qte", 6}});
    add("CmdFouSuiv", {{"Code", "O1"}, {"ID", 7}, {"CodeSuivi", "CH1"}, {"Qte", 4}, {"QteConso", 0}});
    QTest::keyClick(form->Grille, Qt::Key_F6);
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(cell(row(QStringLiteral("BETON")), frmSuiviConso::kQteSais), QStringLiteral("4"));
    QTest::keyClick(form->Grille, Qt::Key_F2);
    EXPECT_EQ(value("SELECT QteConso FROM CmdFouSuiv WHERE Code = 'O1'").toDouble(), 4);
    EXPECT_EQ(stockOf(QStringLiteral("QttConso")), 4);
}

TEST_F(ConsumptionWindowTest, LeavingAChangedSiteAsksToSave)
{
    for (const int reponse : {2, 1}) {
        texts.clear();
        answer = reponse;
        openSite(QStringLiteral("CH1"));
        type(row(QStringLiteral("BETON")), frmSuiviConso::kQteSais, QStringLiteral("3"));
        openSite(QStringLiteral("CH1*"));
        ASSERT_EQ(texts, QStringList{QStringLiteral("?#Désirez-vous sauvegarder les modifications@apportées au "
                                                    "suivi [CH1] ?")});
        EXPECT_EQ(titles.last(), QStringLiteral("Confirmation"));
        EXPECT_EQ(form->suivi(), QStringLiteral("CH1*"));
        const int histo = reponse == 1 ? 1 : 0;
        EXPECT_EQ(count("SuiviConsoHisto"), histo) << reponse;
        EXPECT_EQ(count("SuiviConsoInfo"), histo) << reponse;
        EXPECT_EQ(stockOf(QStringLiteral("QttConso")), 3 * histo) << reponse;
    }
}

} // namespace
