/*
 * Checks the window that picks the VAT codes of a document's supplies, labour and equipment. The
 * window gets the document's rates and a three-character code text, and compares the rates with
 * the company's list; if they differ it asks whether to update them. Accepted codes and rate
 * updates go back through the VatCodesParent interface. Some tests put a recording parent behind
 * that interface, others open a real header and follow the choice into the document's rules.
 */
#include "documents/header/HeaderWindowFixture.h"

#include "company/vat/ListeTva.h"
#include "documents/engine/VatWindowParents.h"
#include "documents/vatwindow/VatCodeText.h"
#include "documents/vatwindow/VatWindows.h"
#include "documents/vatwindow/frmDFTvaEntete.h"
#include "support/FormTexts.h"

namespace {

// What the header is told.
struct FakeHeader : VatCodesParent {
    QStringList elements;
    int rateUpdates = 0;
    void MajTvaElement(const QString& l) override { elements << l; }
    void MajTauxTva() override { ++rateUpdates; }
};

// Differs from the company's list, which is what makes the window ask its question. It offers
// codes 0 and 1 only.
const QString kOldRates = QStringLiteral("&0 - Aucun;&1 - 5,00 %;#F");

class VatCodesTest : public HeaderWindowTest {
protected:
    void SetUp() override
    {
        HeaderWindowTest::SetUp();
        vatwindows::install();
    }
    void TearDown() override
    {
        // Deletes the window made by openCodes; on a null pointer this does nothing. The list of
        // top-level widgets below is taken afterwards, so it no longer contains this window.
        delete window.data();
        // The codes window goes before the header it is opened over.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmDFTvaEntete*>(w))
                delete w;
        HeaderWindowTest::TearDown();
    }
    // Opens the window over the recording parent. A question about the rates is raised inside
    // ActiveForm, so a test has to set its answer before calling this.
    void openCodes(const QString& typeDF, const QString& rates, const QString& codes)
    {
        window = new frmDFTvaEntete;
        window->ActiveForm(&parent, typeDF, rates, codes);
    }
    static frmDFTvaEntete* shownCodes()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<frmDFTvaEntete*>(w); c && c->isVisible())
                return c;
        return nullptr;
    }

    // The window keeps reporting to this object, which therefore has to outlive it; TearDown
    // deletes the window while the fixture's members still exist.
    FakeHeader parent;
    QPointer<frmDFTvaEntete> window;
};

TEST_F(VatCodesTest, CodeTextsReadAsSuppliesLabourAndEquipment)
{
    // The result has exactly three characters. Blanks, a lowercase b, X and 9 all become B, short
    // texts are filled up with B and a fourth character is dropped: "b9" gives "BBB".
    const struct {
        const char* given;
        const char* read;
    } cases[] = {{"2 X", "2BB"}, {"", "BBB"}, {"05B", "05B"}, {"b9", "BBB"}, {"1234", "123"}};
    for (const auto& c : cases)
        EXPECT_EQ(vatcodes::normalised(QString::fromLatin1(c.given)), QString::fromLatin1(c.read)) << c.given;
}

TEST_F(VatCodesTest, RatesLikeTheCompanysOpenWithoutTheQuestion)
{
    openCodes(QStringLiteral("FACCLI"), ListeTva(), QStringLiteral("2 X"));
    EXPECT_TRUE(texts.isEmpty());
    // Choix follows the order of the code text: supplies, labour, equipment. The blank and the X
    // of "2 X" both show as B, the library's rate.
    EXPECT_EQ(window->Choix[0]->Text(), QStringLiteral("2"));
    EXPECT_EQ(window->Choix[1]->Text(), QStringLiteral("B"));
    EXPECT_EQ(window->Choix[2]->Text(), QStringLiteral("B"));
    EXPECT_TRUE(window->Choix[1]->text().contains(QStringLiteral("Taux de la Bibliothèque")))
        << qPrintable(window->Choix[1]->text());
    QTest::keyClick(window, Qt::Key_F2);
    // F2 reports the normalised text once, "2BB" rather than the "2 X" it was given.
    EXPECT_EQ(parent.elements, QStringList{QStringLiteral("2BB")});
    EXPECT_EQ(parent.rateUpdates, 0);
}

TEST_F(VatCodesTest, OutdatedRatesAskAndOuiTakesTheCompanysRates)
{
    // The answer is the number of the button: 1 is Oui, 2 is Non.
    answer = [](const QString&) { return 1; };
    openCodes(QStringLiteral("DEVCLI"), kOldRates, QStringLiteral("1B0"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(titles[0], QStringLiteral("Taux de référence"));
    EXPECT_EQ(texts[0], decoded(QStringLiteral(
                            "?#Les taux de ce devis ne tiennent pas compte des@dernières mises à jour des taux de "
                            "référence du@dossier courant.@@Voulez-vous mettre à jour les taux de TVA de@ce devis "
                            "selon les taux de référence du dossier ?")));
    // The parent is told about the rates during opening, before any code is accepted. Escape later
    // withholds only the codes.
    EXPECT_EQ(parent.rateUpdates, 1);
    EXPECT_TRUE(window->Choix[0]->Format().contains(ListeTva())) << qPrintable(window->Choix[0]->Format());
    EXPECT_EQ(window->codes(), QStringLiteral("1B0"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(parent.elements.isEmpty()) << "quitting changes nothing";
}

TEST_F(VatCodesTest, NonKeepsTheDocumentsRates)
{
    answer = [](const QString&) { return 2; };
    openCodes(QStringLiteral("FACCLI"), kOldRates, QStringLiteral("1B0"));
    ASSERT_EQ(texts.size(), 1);
    // The question names the kind of document, an invoice here and an estimate in the test above.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("cette facture")));
    EXPECT_EQ(parent.rateUpdates, 0);
    EXPECT_TRUE(window->Choix[0]->Format().contains(kOldRates));
}

TEST_F(VatCodesTest, TheHeadersF8OpensTheCodesAndTheirChoiceReachesTheDocument)
{
    ASSERT_TRUE(open(QStringLiteral("DEVCLI")));
    QTest::keyClick(form, Qt::Key_F8);
    frmDFTvaEntete* codes = shownCodes();
    ASSERT_TRUE(codes);
    EXPECT_TRUE(texts.isEmpty()) << "a new document has the company's rates";
    EXPECT_EQ(codes->codes(), QStringLiteral("BBB"));
    // Only the middle character changes, so "BBB" reaches the document as "B0B".
    codes->Choix[1]->SetText(QStringLiteral("0"));
    QTest::keyClick(codes, Qt::Key_F2);
    EXPECT_EQ(form->rules()->listeTvaElement(), QStringLiteral("B0B"));
}

TEST_F(VatCodesTest, OuiBringsTheHeadersRatesUpToTheCompanys)
{
    ASSERT_TRUE(open(QStringLiteral("DEVCLI")));
    const QString former = ListeTva();
    // The company's rates change while the document is open.
    const QString newer = QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 21,00 %;#F");
    // The header is already open and holds the former rates, so from here on they differ from the
    // company's and F8 has to ask.
    setListeTva(newer);
    answer = [](const QString&) { return 1; };
    QTest::keyClick(form, Qt::Key_F8);
    ASSERT_TRUE(shownCodes());
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(form->rules()->listeTva(), newer);
    shownCodes()->Bouton_Click(0);
    // The company's list is shared beyond this test, so the former one is put back for those that
    // follow.
    setListeTva(former);
}

TEST_F(VatCodesTest, TextsFitTheWindow)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFTvaEntete"), [] {
        auto* w = new frmDFTvaEntete;
        // No parent is given. The rates are the company's own, so no question interrupts the
        // rendering.
        w->ActiveForm(nullptr, QStringLiteral("FACCLI"), ListeTva(), QStringLiteral("BBB"));
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
