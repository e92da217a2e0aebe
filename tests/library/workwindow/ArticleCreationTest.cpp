/*
 * Checks what happens when a code typed on a work's line matches neither an article nor a work,
 * and the user is offered the creation of an article. The fixture opens a WorkEditor on MUR with
 * SUP on its first line and gives it CreeArticle as its article creator. ControleComposante then
 * waits while the article form is shown, so a test arms whenFormShows beforehand to act on the
 * form from a timer. The outcome is read from the editor's line and from the ElementArt table.
 */
#include "library/workwindow/CreationArticle.h"

#include "library/articlewindow/frmElemArt.h"
#include "library/workrecord/WorkEditor.h"

#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "core/forms/FormTable.h"
#include "core/records/RecordForms.h"
#include "lists/views/SavedViews.h"
#include "platform/ctl/StdSais.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class ArticleCreationTest : public LibraryTest {
protected:
    ArticleCreationTest() : LibraryTest({"ElementPrixAchat", "FamilleArticle", "Fournisseur"}) {}
    void SetUp() override
    {
        LibraryTest::SetUp();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        // deleteLater postpones the deletion to the event loop, because the last reference may be
        // dropped while the form is still handling the key that closes it.
        records::setRecordFormMaker(QStringLiteral("ElementArt"), [] {
            return std::shared_ptr<RecordForm>(new frmElemArt, [](RecordForm* f) {
                static_cast<frmElemArt*>(f)->deleteLater();
            });
        });
        article(QStringLiteral("SUP"), QStringLiteral("F"), 100, 110, 130);
        work(QStringLiteral("MUR"));
        caller.show();
        editor = std::make_unique<works::WorkEditor>(QStringLiteral("Fiche Ouvrage"));
        editor->charge(QStringLiteral("MUR"));
        editor->setArticleCreator([this](const QString& code) { return CreeArticle(&caller, code); });
        // SUP is the code that a refused or abandoned entry must put back.
        ASSERT_TRUE(editor->ControleComposante(0, QStringLiteral("SUP")));
    }
    void TearDown() override
    {
        // The editor goes first: its creator lambda uses the fixture and the caller, and it works
        // on the database closed below.
        editor.reset();
        // Forms given to deleteLater may still exist if no event loop has run since, so they are
        // deleted here while the database is open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmElemArt*>(w))
                delete w;
        records::setRecordFormMaker(QStringLiteral("ElementArt"), {});
        forms::resetFormTable();
        resetCompanyServices();
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }
    static frmElemArt* shownForm()
    {
        // A closed form may still await deletion, so visibility decides and not mere existence.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmElemArt*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    // Once the article form shows, `fill` acts on it; the editor is waiting meanwhile.
    void whenFormShows(std::function<void(frmElemArt*)> fill)
    {
        // Must be called before the step that opens the form. The timer arms itself again until
        // the form is visible; with caller as its context, it dies with that widget.
        QTimer::singleShot(0, &caller, [this, fill] {
            QPointer<frmElemArt> form = shownForm();
            if (!form) {
                whenFormShows(fill);
                return;
            }
            // Fields are checked as they lose the focus: the form must be the active window.
            QApplication::setActiveWindow(form);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
            // Title and code are noted before fill runs, since fill may close the form.
            seen = form->windowTitle();
            seenCode = form->Saisie[0]->Text();
            fill(form);
        });
    }
    static void type(frmElemArt* form, int field, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(field)];
        f->setFocus();
        // Selecting everything makes the typed text replace the old one, and Tab triggers the
        // field's check.
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }

    QWidget caller;
    std::unique_ptr<works::WorkEditor> editor;
    QString seen;
    QString seenCode;
};

TEST_F(ArticleCreationTest, YesCreatesTheArticleThatFillsTheLine)
{
    MessageRecorder messages(1);  // "Oui"
    // The 8 typed in field 2 must come back as the line's deb and the work's PA, and F2 saves the
    // form.
    whenFormShows([](frmElemArt* form) {
        form->Libelle->setFocus();
        QTest::keyClicks(form->Libelle, QStringLiteral("Pose de plinthe"));
        QTest::keyClick(form->Libelle, Qt::Key_Tab);
        type(form, 2, QStringLiteral("8"));
        QTest::keyClick(form->Saisie[2], Qt::Key_F2);
    });
    // The code is typed in lower case, and both the form and the line get it in capitals.
    EXPECT_TRUE(editor->ControleComposante(0, QStringLiteral("plinthe")));
    EXPECT_EQ(seen, "Fiche Article [Créer]");
    EXPECT_EQ(seenCode, "PLINTHE");
    EXPECT_EQ(messages.texts, QStringList{"Ce code ne fait référence ni à un article,\nni à un ouvrage de la "
                                          "bibliothèque.\n\nSouhaitez-vous créer un nouvel article ?"});
    EXPECT_EQ(value("SELECT Libelle FROM ElementArt WHERE Code = 'PLINTHE'").toString(), "Pose de plinthe");
    const works::LigneComposante& l = editor->lignes()[0];
    EXPECT_EQ(l.code, "PLINTHE");
    EXPECT_EQ(l.libelle, "Pose de plinthe");
    EXPECT_DOUBLE_EQ(l.deb, 8);
    EXPECT_DOUBLE_EQ(editor->prix().PA, 8);
    EXPECT_EQ(shownForm(), nullptr);
}

TEST_F(ArticleCreationTest, AFormLeftWithoutSavingPutsBackThePreviousCode)
{
    MessageRecorder messages(1);
    // Escape closes the form without a record, so ControleComposante answers false and SUP remains
    // the one article stored.
    whenFormShows([](frmElemArt* form) { QTest::keyClick(form->Saisie[0], Qt::Key_Escape); });
    EXPECT_FALSE(editor->ControleComposante(0, QStringLiteral("PLINTHE")));
    EXPECT_EQ(seenCode, "PLINTHE");
    EXPECT_EQ(editor->lignes()[0].code, "SUP");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt").toInt(), 1);
}

TEST_F(ArticleCreationTest, NoOpensNoForm)
{
    // Answer 2 is "Non". No timer is armed, as no form is expected.
    MessageRecorder messages(2);
    EXPECT_FALSE(editor->ControleComposante(0, QStringLiteral("PLINTHE")));
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(shownForm(), nullptr);
    EXPECT_EQ(editor->lignes()[0].code, "SUP");
}

} // namespace
