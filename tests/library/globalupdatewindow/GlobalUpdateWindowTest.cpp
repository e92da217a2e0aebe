#include "library/globalupdatewindow/frmMAJGlobal.h"

#include "company/vat/ListeTva.h"
#include "core/forms/FormTable.h"
#include "library/works/WorkProgress.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace {

// Stops when asked for the step `arret`.
class StoppingProgress : public works::Progress {
public:
    explicit StoppingProgress(int arret) : arret_(arret) {}
    bool start(const QString&, int, const QString&) override { return true; }
    bool step(int current, const QString&) override { return current < arret_; }
    void finish() override {}

private:
    int arret_;
};

class GlobalUpdateWindow : public LibraryTest {
protected:
    GlobalUpdateWindow() : LibraryTest({"SysPositFiches", "FamilleArticle", "FamilleOuvrage"}) {}
    void SetUp() override
    {
        LibraryTest::SetUp();
        lists::CreeTablesVues(base.get());
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        add("ElementArt", {{"Code", "A"}, {"libellestd", "Sable"}, {"Unite", "kg"}, {"CodeTva", 1},
                           {"CompteVenteTva2", "70620"}, {"CompteAchatTva2", "60120"}});
        add("ElementArt", {{"Code", "B"}, {"libellestd", "Ciment"}, {"Unite", "sac"}, {"CodeTva", 1}});
        work("MUR");
        work("DALLE");
    }
    void TearDown() override
    {
        delete window.data();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w))
                delete w;
        works::setProgressFactory({});
        forms::resetFormTable();
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }
    void open(const QString& typeListe = "ELEMART")
    {
        window = new frmMAJGlobal;
        ASSERT_TRUE(window->ActiveForm(typeListe));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    // Selects the list line with that name and presses "Ajouter >>".
    void choose(const QString& nom)
    {
        const QList<QListWidgetItem*> items = window->ListeChmp->findItems(nom, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << nom.toStdString();
        const QRect r = window->ListeChmp->visualItemRect(items.at(0));
        QTest::mouseClick(window->ListeChmp->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseClick(window->Bouton[3], Qt::LeftButton);
    }
    void typeLast(const QString& text)
    {
        ctl::StdSais* f = window->Saisie.last();
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    QString articleText(const QString& code, const QString& name)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementArt WHERE Code = '%2'").arg(name, code)).toString();
    }

    // F4 on the code field, these codes marked in the list, "Valider".
    lists::frmZUVListe* markInList(const QStringList& marks)
    {
        window->CodeSaisi->setFocus();
        QTest::keyClick(window->CodeSaisi, Qt::Key_F4);
        QCoreApplication::processEvents();
        lists::frmZUVListe* list = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
                list = l;
        if (!list)
            return nullptr;
        list->Positionne(0, lists::PositFirst);
        do {
            if (marks.contains(list->GetID().toString()))
                list->Sélectionne(false);
        } while (list->Positionne(1, lists::PositRelative) != -1);
        window->FromZUVListe(list, "ELEMART", 1);
        QCoreApplication::processEvents();
        return list;
    }

    MessageRecorder messages;
    QPointer<frmMAJGlobal> window;
};

} // namespace

TEST_F(GlobalUpdateWindow, AllArticlesAfterConfirmationThenTheWindowCloses)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Modifications globales des articles");
    choose("Unité");
    typeLast("m2");
    QTest::keyClick(window, Qt::Key_F3);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour automatique\nde tous les articles ?");
    EXPECT_EQ(messages.texts.at(1), "2 / 2 articles modifiés.");
    EXPECT_EQ(messages.titles.at(1), "Modifications globales des articles");
    EXPECT_EQ(articleText("A", "Unite"), "m2");
    EXPECT_EQ(articleText("B", "Unite"), "m2");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(GlobalUpdateWindow, VatCodeOfOneCodeBringsItsAccounts)
{
    open();
    QTest::keyClicks(window->CodeSaisi, "A");
    QTest::keyClick(window->CodeSaisi, Qt::Key_Tab);
    EXPECT_EQ(window->LabelCode->text(), "Sable");
    choose("Code TVA");
    EXPECT_EQ(window->Saisie.last()->Text(), "0");  // the company's default code
    typeLast("2");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour automatique\ndu code 'A' ?");
    EXPECT_EQ(messages.texts.at(1), "1 / 1 article modifié.");
    EXPECT_EQ(articleText("A", "CodeTva"), "2");
    EXPECT_EQ(articleText("A", "CompteVente"), "70620");
    EXPECT_EQ(articleText("A", "CompteAchat"), "60120");
    EXPECT_EQ(articleText("B", "CodeTva"), "1");
}

TEST_F(GlobalUpdateWindow, RefusalsLeaveTheItemsAlone)
{
    open("ELEMOUV");
    EXPECT_EQ(window->windowTitle(), "Modifications globales des ouvrages");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(messages.texts,
              QStringList{"Vous devez sélectionner au moins un champ\npour effectuer une mise à jour globale !"});

    // Removing a field that is not chosen, then one that is.
    QTest::mouseClick(window->Bouton[4], Qt::LeftButton);
    EXPECT_EQ(messages.texts.value(1), "Le champs 'Famille' n'est pas présent.");
    EXPECT_EQ(messages.titles.value(1), "Information");
    choose("Mot clé");
    choose("Famille");
    ASSERT_EQ(window->Saisie.size(), 2);
    window->ListeChmp->setCurrentRow(0);
    QTest::mouseClick(window->Bouton[4], Qt::LeftButton);
    ASSERT_EQ(window->Saisie.size(), 1);
    EXPECT_EQ(window->Saisie.at(0)->property("Index").toInt(), 1);

    // "Non" to the confirmation writes nothing and keeps the window.
    typeLast("X");
    messages.texts.clear();
    MessageRecorder non(2);
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(non.texts.size(), 1);
    EXPECT_TRUE(value("SELECT MotCle FROM ElementOuv WHERE MotCle = 'X'").isNull());
    EXPECT_FALSE(window.isNull());
}

TEST_F(GlobalUpdateWindow, MarkedCodesOfTheSelectionListAreUpdated)
{
    for (const char* code : {"C", "D", "E"})
        add("ElementArt", {{"Code", code}, {"Unite", "u"}});
    open();
    lists::frmZUVListe* list = markInList({"A", "C", "D", "E"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "Sélection des articles");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(window->LabelCode->text(), "A, C, D ...");
    EXPECT_TRUE(window->CodeSaisi->Text().isEmpty());
    choose("Unité");
    typeLast("m3");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour automatique\ndes articles sélectionnés ?");
    EXPECT_EQ(messages.texts.at(1), "4 / 4 articles modifiés.");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE Unite = 'm3'").toInt(), 4);
    EXPECT_EQ(articleText("B", "Unite"), "sac");
}

TEST_F(GlobalUpdateWindow, CancelKeepsTheWindowOpen)
{
    for (int i = 0; i < 8; ++i)
        add("ElementArt", {{"Code", QStringLiteral("Z%1").arg(i)}});
    works::setProgressFactory([] { return std::make_unique<StoppingProgress>(3); });
    open();
    choose("Mot clé");
    typeLast("promo");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(messages.texts.value(1), "3 / 10 articles modifiés.");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE MotCle = 'promo'").toInt(), 3);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(GlobalUpdateWindow, FamilyIsCheckedInItsTableWhenLeft)
{
    add("FamilleArticle", {{"Code", "01.02."}, {"Niveau", 1}, {"Libelle", "Parpaings"}});
    open();
    choose("Famille");
    ctl::StdSais* famille = window->Saisie.last();
    EXPECT_TRUE(famille->hasFocus());
    typeLast("ZZ");
    QTest::keyClick(famille, Qt::Key_Tab);

    EXPECT_EQ(messages.texts.value(0),
              "Code inconnu !\n\nAppuyez sur la touche 'F4', ou\ncliquez sur l'icône de recherche\npour consulter la liste.");
    EXPECT_TRUE(famille->Text().isEmpty());

    messages.texts.clear();
    typeLast("01 02");
    QTest::keyClick(famille, Qt::Key_Tab);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(famille->Text(), "01.02.");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(articleText("A", "Famille"), "01.02.");
    EXPECT_EQ(articleText("B", "Famille"), "01.02.");
}
