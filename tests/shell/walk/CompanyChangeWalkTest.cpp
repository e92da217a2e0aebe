#include "JobSiteFixture.h"
#include "XInput.h"

#include "shell/companyinfo/frmRensGaux.h"
#include "shell/companylist/frmChoixSoc.h"
#include "company/files/DataDirectory.h"
#include "platform/dao/Engine.h"
#include "utilities/reorganisationwindow/frmUtiReorg.h"
#include "utilities/datacopywindow/frmCopyData.h"

#include <QMenuBar>

// Another company chosen in "Général" > "Dossiers" while windows read the
// open one: each goes with the company it read. A list left open kept its
// count timer on the closed file and reported "Objet non valide ou n'est
// plus défini" at every tick, again after each OK.

namespace {

// Answers the creation of a company, the choice to reorganise one that
// failed to open and the reorganisation's confirmation with their first
// button, Esc to anything else; keeps what was said.
class CreationAnswers {
public:
    CreationAnswers()
        : scope_([this](const messages::MessageRequest& r) {
              texts << r.text();
              for (const char* first : {"Confirmez-vous la création", "Choisissez 'Poursuivre'",
                                        "Confirmez-vous la réorganisation"})
                  if (r.text().contains(QString::fromUtf8(first)))
                      return 1;
              return r.escapeIndex() >= 0 ? r.escapeIndex() + 1 : 1;
          })
    {
    }
    QStringList texts;
    QStringList errorReports() const
    {
        QStringList found;
        for (const QString& t : texts)
            if (t.contains(QStringLiteral("Référence :")) || t.contains(QStringLiteral("ne peut être poursuivie")))
                found << t;
        return found;
    }

private:
    modal::ScopedResponder<messages::MessageRequest> scope_;
};

struct OpenedFromMenu {
    const char* array;
    int index;
    const char* what;
};

// A list of each kind: a simple one, a record form's, a list with its own
// buttons, the articles' with their filters; and the company copy window.
const OpenedFromMenu kWindows[] = {
    {"Init", 4, "Lettres-types"},
    {"FicCli", 0, "Clients"},
    {"Stock", 0, "Entrées / Sorties"},
    {"FicArt", 0, "Articles"},
    {"Util", 12, "Copie de dossier"},
};

class CompanyChangeWalkTest : public JobSiteTest {
protected:
    // The windows besides the main one still up.
    QStringList windowsUp() const
    {
        QStringList up;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != window.get() && t->isVisible() && !qobject_cast<QMenu*>(t) && t->windowType() != Qt::ToolTip)
                up << (t->objectName().isEmpty() ? t->windowTitle() : t->objectName());
        return up;
    }

    // "Général" > "Dossiers", then `act` on the company list once it is up.
    void throughCompanyList(const std::function<void(frmChoixSoc*)>& act)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* choix = qobject_cast<frmChoixSoc*>(QApplication::activeModalWidget());
            if (!choix || !choix->isVisible())
                return;
            poll.stop();
            QApplication::setActiveWindow(choix);
            act(choix);
        });
        poll.start(0);
        window->action(QStringLiteral("General"), 0)->trigger();
        settle();
    }

    // A new company, named in its identity window.
    QString createCompany(const QString& name)
    {
        const QString before = currentFolderName();
        throughCompanyList([](frmChoixSoc* choix) { QTest::keyClick(choix->LstSoc, Qt::Key_F9); });
        frmRensGaux* identity = nullptr;
        if (!waitUntil([&] { return (identity = frmRensGaux::current()) && identity->isVisible(); }))
            return {};
        QApplication::setActiveWindow(identity);
        ctl::StdSais* nom = identity->Saisie[1];
        nom->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(nom, name);
        QTest::keyClick(nom, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        settle();
        return currentFolderName() != before ? currentFolderName() : QString();
    }

    // The company of `folder` chosen in the list and validated with Entrée.
    void changeTo(const QString& folder)
    {
        throughCompanyList([folder](frmChoixSoc* choix) {
            for (int i = 0; i < choix->LstSoc->count(); ++i)
                if (choix->LstSoc->item(i)->text().left(8).trimmed() == folder)
                    choix->LstSoc->setCurrentRow(i);
            QTest::keyClick(choix->LstSoc, Qt::Key_Return);
        });
    }

    void open(const OpenedFromMenu& o)
    {
        window->action(QString::fromLatin1(o.array), o.index)->trigger();
        settle();
        QTest::qWait(50);
    }
};

} // namespace

TEST_F(CompanyChangeWalkTest, ChangingCompanyClosesEveryWindowThatReadTheOldOne)
{
    start();
    const QString demo = currentFolderName();
    ASSERT_FALSE(demo.isEmpty());
    CreationAnswers answers;
    ModalCloser closer;
    // The list is open as the company is created, then as each company is
    // chosen again.
    open(kWindows[0]);
    ASSERT_FALSE(windowsUp().isEmpty());
    const QString created = createCompany(QStringLiteral("Seconde"));
    ASSERT_FALSE(created.isEmpty()) << answers.texts.join('|').toStdString();
    closeAllButMain();
    for (const OpenedFromMenu& o : kWindows) {
        for (const QString& folder : {demo, created}) {
            SCOPED_TRACE(std::string(o.what) + " open, then " + folder.toStdString());
            open(o);
            ASSERT_FALSE(windowsUp().isEmpty()) << o.what;
            changeTo(folder);
            ASSERT_EQ(currentFolderName(), folder) << answers.texts.join('|').toStdString();
            // Two ticks of a list's timer and more.
            QTest::qWait(1200);
            EXPECT_TRUE(windowsUp().isEmpty()) << windowsUp().join(',').toStdString();
            EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join('|').toStdString();
            closeAllButMain();
        }
    }
}

// A window that refuses to close (a question answered "Annuler") keeps its
// company open: the list stays and says nothing.
TEST_F(CompanyChangeWalkTest, AWindowThatStaysKeepsTheCompanyOpen)
{
    start();
    const QString demo = currentFolderName();
    CreationAnswers answers;
    ModalCloser closer;
    open(kWindows[2]);
    auto* list = shownList(QStringLiteral("MVTSTO"));
    ASSERT_TRUE(list);
    // Stands for a window that asks and is answered "Annuler".
    struct Refuse : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::Close)
                return false;
            e->ignore();
            return true;
        }
    } refuse;
    list->installEventFilter(&refuse);
    bool listLeft = false;
    throughCompanyList([&](frmChoixSoc* choix) {
        QTest::keyClick(choix->LstSoc, Qt::Key_Return);
        listLeft = choix->isVisible();
        QTest::keyClick(choix->LstSoc, Qt::Key_Escape);
    });
    list->removeEventFilter(&refuse);
    EXPECT_TRUE(listLeft) << "the company list stays for another choice";
    EXPECT_EQ(currentFolderName(), demo);
    EXPECT_TRUE(companyDatabase() && companyDatabase()->IsOpen());
    EXPECT_TRUE(list->isVisible());
    QTest::qWait(700);
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join('|').toStdString();
}

// A company that fails to open, chosen in the list: "Poursuivre" opens its
// reorganisation over the restricted menus, and once it has run the menus
// come back. "Poursuivre" started nothing and said nothing.
TEST_F(CompanyChangeWalkTest, ContinuingToReorganiseADamagedCompanyRunsItsReorganisation)
{
    start();
    const QString demo = currentFolderName();
    CreationAnswers answers;
    ModalCloser closer;
    const QString damaged = createCompany(QStringLiteral("Abîmée"));
    ASSERT_FALSE(damaged.isEmpty()) << answers.texts.join('|').toStdString();
    closeAllButMain();
    changeTo(demo);
    ASSERT_EQ(currentFolderName(), demo);
    {
        auto db = dao::OpenDatabase(company::fileIn(company::companyFolderPath(damaged), QStringLiteral("Pradel.mdb")));
        db->Execute(QStringLiteral("DROP TABLE DefStePaye"));
        db->Close();
    }
    answers.texts.clear();
    changeTo(damaged);
    ASSERT_TRUE(answers.texts.join('|').contains(QStringLiteral("Choisissez 'Poursuivre'")))
        << answers.texts.join('|').toStdString();
    frmUtiReorg* reorg = shown<frmUtiReorg>();
    ASSERT_TRUE(reorg) << windowsUp().join(',').toStdString();
    EXPECT_FALSE(window->action(QStringLiteral("main"), 1001)->isEnabled()) << "restricted while it is not done";
    QApplication::setActiveWindow(reorg);
    QTest::mouseClick(reorg->Bouton[1], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return reorg->Bouton[0]->isEnabled() && !reorg->running(); }, 60000));
    EXPECT_EQ(reorg->Avancement->text(), QStringLiteral("Procédure terminée")) << answers.texts.join('|').toStdString();
    QTest::mouseClick(reorg->Bouton[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(currentFolderName(), damaged);
    ASSERT_TRUE(companyDatabase());
    EXPECT_TRUE(companyDatabase()->TableDefs().Contains(QStringLiteral("DefStePaye")));
    EXPECT_TRUE(window->action(QStringLiteral("main"), 1001)->isEnabled()) << "the menus come back";
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join('|').toStdString();
}

// Right after a company was created, and after another was chosen, no menu
// is down and one click on a title of the menu bar opens its menu. The menu
// the list reopened took that first click only to close (4 times of 5).
TEST_F(CompanyChangeWalkTest, TheFirstClickOnTheMenuBarAfterAChangeOfCompanyOpensItsMenuUnderAWindowManager)
{
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    XInput input;
    start();
    const QString demo = currentFolderName();
    CreationAnswers answers;
    const auto firstClickOpens = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(window->reopenedEntry(), nullptr);
        if (!x11)
            return;
        ASSERT_TRUE(input.ready());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000));
        QTest::qWait(300);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QMenu* files = window->menu(QStringLiteral("Fic"));
        input.click(window->menuBar()->mapToGlobal(window->menuBar()->actionGeometry(files->menuAction()).center()));
        EXPECT_TRUE(waitUntil([&] { return files->isVisible(); }, 2000));
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    };
    const QString created = createCompany(QStringLiteral("Seconde"));
    ASSERT_FALSE(created.isEmpty()) << answers.texts.join('|').toStdString();
    closeAllButMain();
    firstClickOpens("created");
    changeTo(demo);
    ASSERT_EQ(currentFolderName(), demo);
    firstClickOpens("changed");
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join('|').toStdString();
}
