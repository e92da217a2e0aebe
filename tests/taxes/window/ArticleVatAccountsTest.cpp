/*
 * Drives the window of sale and purchase accounts per VAT code the way an article form would. open
 * stores accounts for codes 0 to 5, names the article's code, then shows the window with
 * ActiveForm, so a test that uses the window member must call open first. Results are read from
 * two sides: GetCompte on the window, and the FakeArticle that records what the window reports to
 * its host. The company's rate list and the accounting link are global state, so SetUp installs a
 * known list and TearDown puts the former one back and resets the link.
 */
#include "company/services/AccountingLink.h"
#include "company/vat/ListeTva.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "support/FormTexts.h"
#include "taxes/window/frmElemCompteTVA.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// What the article form is told.
struct FakeArticle : ArticleVatHost {
    // Counts changes to the account of any code, while the two lists below receive only accounts
    // of the article's own code.
    int modifs = 0;
    QStringList ventes;
    QStringList achats;
    void ModifUtil() override { ++modifs; }
    void LetCompteVente(const QString& c) override { ventes << c; }
    void LetCompteAchat(const QString& c) override { achats << c; }
};

// An article of code 2 with its stored accounts, the window open on it, as
// the article form calls it.
class ArticleVatAccountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        formerList = ListeTva();
        // Codes 3 to 5 have no rate in this list, yet open gives them accounts too, and those
        // fields are expected to show and keep them.
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 19,60 %;#F"));
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::processEvents();
        setListeTva(formerList);
        resetAccountingLink();
    }
    void open(const QString& type)
    {
        window = std::make_unique<frmElemCompteTVA>();
        window->SetTypeArticle(type);
        for (int code = 0; code <= 5; ++code) {
            // The last digit is the code, so a value read back tells its row: 706000004 is the
            // sale account of code 4, 601000005 the purchase account of code 5.
            window->SetCompte(0, code, QStringLiteral("70600000%1").arg(code));
            window->SetCompte(1, code, QStringLiteral("60100000%1").arg(code));
        }
        // Code 1 is named first and then replaced by 2, so that a test can see the underline leave
        // Texte[1] as it reaches Texte[2].
        window->SetTvaArticle(1);
        window->SetTvaArticle(2);
        window->ActiveForm(&article);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    // Replaces the field's whole text and leaves it with Tab, because an entry is taken on leaving
    // the field. Short accounts come back filled up to nine digits: 706100 is read back as
    // 706100000.
    void type(ctl::StdSais* f, const QString& text)
    {
        f->setFocus();
        QCoreApplication::processEvents();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    QString formerList;
    FakeArticle article;
    std::unique_ptr<frmElemCompteTVA> window;
};

TEST_F(ArticleVatAccountsTest, OpensOnTheArticlesCodeWithTheCompanyRates)
{
    open(QStringLiteral("F"));
    EXPECT_EQ(window->Texte[2]->text(), QStringLiteral("<u>2</u>"));
    EXPECT_EQ(window->Texte[1]->text(), QStringLiteral("1")); // the former mark is gone
    EXPECT_EQ(window->SaisTva[0]->Text(), QStringLiteral("Aucun"));
    EXPECT_DOUBLE_EQ(window->SaisTva[2]->valeur(), 19.6);
    EXPECT_EQ(QApplication::focusWidget(), window->SaisVente[2]);
    EXPECT_TRUE(window->SaisAchat[3]->isEnabled());
    EXPECT_EQ(window->SaisVente[4]->Text(), QStringLiteral("706000004"));
}

TEST_F(ArticleVatAccountsTest, LabourHasNoPurchaseColumn)
{
    open(QStringLiteral("M"));
    for (ctl::StdSais* f : window->SaisAchat)
        EXPECT_FALSE(f->isEnabled());
    EXPECT_FALSE(window->Titre[3]->isEnabled());
    // The same click on an article of type F leads to SaisAchat[0]; here the focus must be on the
    // sales side instead.
    QTest::mouseClick(window->Titre[3], Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), window->SaisVente[0]);
}

TEST_F(ArticleVatAccountsTest, TitlesFocusTheirColumnsFirstField)
{
    open(QStringLiteral("F"));
    QTest::mouseClick(window->Titre[3], Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), window->SaisAchat[0]);
    for (int c : {0, 1, 2}) {
        // Moves the focus away before each click; otherwise the second and third titles would pass
        // merely because the first click had left it in SaisVente[0].
        window->SaisAchat[4]->setFocus();
        QTest::mouseClick(window->Titre[size_t(c)], Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), window->SaisVente[0]) << c;
    }
}

TEST_F(ArticleVatAccountsTest, AnotherCodesAccountIsStoredWithoutTouchingTheArticlesOwn)
{
    open(QStringLiteral("F"));
    type(window->SaisVente[1], QStringLiteral("706100"));
    EXPECT_EQ(window->GetCompte(0, 1), QStringLiteral("706100000"));
    EXPECT_EQ(article.modifs, 1);
    EXPECT_TRUE(article.ventes.isEmpty());
    EXPECT_EQ(window->GetCompte(0, 2), QStringLiteral("706000002"));

    // Leaving a field unchanged marks nothing.
    type(window->SaisVente[3], QStringLiteral("706000003"));
    EXPECT_EQ(article.modifs, 1);

    type(window->SaisVente[2], QStringLiteral("706200"));
    EXPECT_EQ(article.ventes, QStringList{QStringLiteral("706200000")});
    type(window->SaisAchat[2], QStringLiteral("601200"));
    EXPECT_EQ(article.achats, QStringList{QStringLiteral("601200000")});
    // One for the sale account of code 1 and one for each account of code 2; the unchanged code 3
    // added none.
    EXPECT_EQ(article.modifs, 3);
}

TEST_F(ArticleVatAccountsTest, ClosingHidesAndKeepsTheAccounts)
{
    open(QStringLiteral("F"));
    type(window->SaisAchat[5], QStringLiteral("6015"));
    // Closing may only hide the window: the accounts live in it, and the test goes on using the
    // same object through its unique_ptr.
    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->GetCompte(1, 5), QStringLiteral("601500000"));
    window->ActiveForm(&article);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->GetCompte(1, 5), QStringLiteral("601500000"));
}

TEST_F(ArticleVatAccountsTest, ALinkedProgramChecksChangedAccountsUnderTheirRate)
{
    QStringList labels;
    // Captured by reference, so the test turns the program's answer from refusal to acceptance
    // without installing another callback.
    bool accept = false;
    accountingLink().programLinked = [] { return true; };
    accountingLink().checkAccount = [&](QObject*, const QString&, const QString& label) {
        labels << label;
        return accept;
    };
    open(QStringLiteral("F"));
    EXPECT_TRUE(window->SaisVente[0]->Format().split(QLatin1Char(';')).contains(QStringLiteral("R")));
    type(window->SaisVente[2], QStringLiteral("706900"));
    // The label joins the column and the rate of the row. After the refusal the field returns to
    // its stored account and the article is told nothing.
    EXPECT_EQ(labels, QStringList{QStringLiteral("Vente T.V.A. 19,60 %")});
    EXPECT_EQ(window->SaisVente[2]->Text(), QStringLiteral("706000002"));
    EXPECT_EQ(window->GetCompte(0, 2), QStringLiteral("706000002"));
    EXPECT_TRUE(article.ventes.isEmpty());

    accept = true;
    type(window->SaisAchat[0], QStringLiteral("6019"));
    // Code 0 shows "Aucun" in its rate field but is named to the program with a rate of 0,00.
    EXPECT_EQ(labels.last(), QStringLiteral("Achat T.V.A. 0,00 %"));
    EXPECT_EQ(window->GetCompte(1, 0), QStringLiteral("601900000"));
}

TEST_F(ArticleVatAccountsTest, TextsFitTheWindow)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmElemCompteTVA"), [] {
        auto* w = new frmElemCompteTVA;
        w->SetTypeArticle(QStringLiteral("F"));
        w->SetTvaArticle(2);
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
