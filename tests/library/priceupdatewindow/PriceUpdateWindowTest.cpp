#include "library/priceupdatewindow/frmMAJTarifs.h"
#include "library/priceupdatewindow/frmMAJTarifs1.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

class PriceUpdateWindow : public LibraryTest {
protected:
    PriceUpdateWindow() : LibraryTest({"ElementPrixAchat", "Fournisseur"}) {}

    void TearDown() override
    {
        delete window.data();
        LibraryTest::TearDown();
    }
    // PA 10, Fg 20, Ben 25, coef 1.5, Pv 15.
    void priced(const QString& code, const QString& type = "F")
    {
        add("ElementArt", {{"Code", code}, {"Type", type}, {"libellestd", "Article " + code}, {"PA", 10.0},
                           {"Fg", 20.0}, {"Pr", 12.0}, {"Ben", 25.0}, {"coef", 1.5}, {"Pv", 15.0}});
    }
    bool open()
    {
        window = new frmMAJTarifs;
        if (!window->ActiveForm())
            return false;
        return QTest::qWaitForWindowActive(window);
    }
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = window->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }

    MessageRecorder messages;
    QPointer<frmMAJTarifs> window;
};

} // namespace

TEST_F(PriceUpdateWindow, NoArticleNoWindow)
{
    EXPECT_FALSE(open());
    EXPECT_EQ(messages.texts, QStringList{"Mise à jour impossible : aucun article n'a été défini."});
    EXPECT_EQ(messages.titles, QStringList{"Tarifs des articles"});
}

TEST_F(PriceUpdateWindow, ChangeCodeSetsTheFields)
{
    priced("A");
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), "Mise à jour des tarifs des articles");
    EXPECT_EQ(window->Label[2]->text(), "Fournisseur par défaut");
    EXPECT_TRUE(window->Coche->isVisible());
    type(1, "b");
    EXPECT_EQ(window->Saisie[1]->Text(), "B");
    EXPECT_FALSE(window->Coche->isVisible());
    EXPECT_TRUE(window->Texte[5]->isVisible());
    EXPECT_FALSE(window->Saisie[2]->isVisible());
    EXPECT_FALSE(window->Saisie[4]->isEnabled());
    EXPECT_EQ(window->Saisie[4]->Text(), "N");
    type(1, "r");
    EXPECT_TRUE(window->Saisie[2]->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->Saisie[2]);
}

TEST_F(PriceUpdateWindow, UnknownArticleCodeIsRefused)
{
    priced("A");
    ASSERT_TRUE(open());
    type(0, "ZZZ");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.titles.at(0), "Article");
    EXPECT_EQ(window->Saisie[0]->Text(), "");
    type(0, "A");
    EXPECT_EQ(window->Label[0]->text(), "Article A");
}

TEST_F(PriceUpdateWindow, AutomaticOnAllArticlesAfterConfirmation)
{
    priced("A");
    priced("B");
    work("MUR");
    line("MUR", 1, "A", 2);
    ASSERT_TRUE(open());
    type(4, "N");
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour\nde tous les articles ?");
    EXPECT_EQ(messages.texts.at(1), "2 / 2 éléments modifiés.");
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 11);
    EXPECT_DOUBLE_EQ(field("ElementArt", "B", "Pv"), 16.5);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 22);
    EXPECT_TRUE(queued().isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(PriceUpdateWindow, ValueOfZero)
{
    priced("A");
    ASSERT_TRUE(open());
    // By hand, the value is required.
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts, QStringList{"La valeur de modification doit être renseignée !"});
    EXPECT_TRUE(window->findChildren<QWidget*>("frmMAJTarifs1").isEmpty());
    // At once, "Non" to recalculating leaves everything.
    {
        MessageRecorder non(2);
        QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
        EXPECT_EQ(non.texts.size(), 1);
        EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE MotifMAJ = 'Tarifs articles'").toInt(), 0);
        EXPECT_FALSE(window.isNull());
    }
}

TEST_F(PriceUpdateWindow, ManualOpensTheArticleByArticleWindow)
{
    priced("A");
    priced("B");
    ASSERT_TRUE(open());
    type(0, "B");
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    const QList<QWidget*> manuelles = window->findChildren<QWidget*>("frmMAJTarifs1");
    ASSERT_EQ(manuelles.size(), 1);
    auto* manuelle = static_cast<frmMAJTarifs1*>(manuelles.at(0));
    EXPECT_EQ(manuelle->Saisie[0]->Text(), "B");
    EXPECT_EQ(manuelle->Saisie[14]->Text(), "11,00");
}
