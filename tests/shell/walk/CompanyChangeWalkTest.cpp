#include "JobSiteFixture.h"
#include "XInput.h"

#include "shell/companyinfo/frmRensGaux.h"
#include "shell/companylist/frmChoixSoc.h"
#include "company/files/DataDirectory.h"
#include "platform/dao/Engine.h"
#include "utilities/reorganisationwindow/frmUtiReorg.h"
#include "utilities/datacopywindow/frmCopyData.h"
#include "dialogs/messages/MessageWindows.h"
#include "dialogs/messages/frmMessage.h"
#include "WindowChecks.h"

#include <QLabel>
#include <QMenuBar>

// Another company chosen in "Général" > "Dossiers" while windows read the
// open one: each goes with the company it read. A list left open kept its
// count timer on the closed file and reported "Objet non valide ou n'est
// plus défini" at every tick, again after each OK.

// Named apart: the unity build may put other walks' helpers in the same unit.
namespace companychange {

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
// buttons, the articles' with their filters. (While "Copie de dossier" is
// open, its exclusive work refuses the company list itself.)
const OpenedFromMenu kWindows[] = {
    {"Init", 4, "Lettres-types"},
    {"FicCli", 0, "Clients"},
    {"Stock", 0, "Entrées / Sorties"},
    {"FicArt", 0, "Articles"},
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

    // "Général" > "Dossiers", then `act` on the company list once it is up;
    // the entry chosen with the mouse, or as the keyboard chooses it.
    void throughCompanyList(const std::function<void(frmChoixSoc*)>& act, bool mouse = false)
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
        if (!mouse) {
            window->action(QStringLiteral("General"), 0)->trigger();
            settle();
            return;
        }
        QMenu* general = window->menu(QStringLiteral("General"));
        QAction* entry = window->action(QStringLiteral("General"), 0);
        QApplication::setActiveWindow(window.get());
        QTest::mouseClick(window->menuBar(), Qt::LeftButton, {},
                          window->menuBar()->actionGeometry(general->menuAction()).center());
        ASSERT_TRUE(waitUntil([&] { return general->isVisible(); }));
        QTest::mouseMove(general, general->actionGeometry(entry).center());
        QTest::mouseClick(general, Qt::LeftButton, {}, general->actionGeometry(entry).center());
        settle();
    }

    // A new company, named in its identity window.
    QString createCompany(const QString& name, bool mouse = false)
    {
        const QString before = currentFolderName();
        throughCompanyList([](frmChoixSoc* choix) { QTest::keyClick(choix->LstSoc, Qt::Key_F9); }, mouse);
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

    // The company of `folder` chosen in the list and validated.
    void changeTo(const QString& folder, bool mouse = false)
    {
        throughCompanyList([folder](frmChoixSoc* choix) {
            for (int i = 0; i < choix->LstSoc->count(); ++i)
                if (choix->LstSoc->item(i)->text().left(8).trimmed() == folder)
                    choix->LstSoc->setCurrentRow(i);
            QTest::mouseClick(choix->Bouton[1], Qt::LeftButton);
        }, mouse);
    }

    void open(const OpenedFromMenu& o)
    {
        window->action(QString::fromLatin1(o.array), o.index)->trigger();
        settle();
        QTest::qWait(50);
    }
};

} // namespace companychange

using companychange::CompanyChangeWalkTest;
using companychange::CreationAnswers;
using companychange::kWindows;

TEST_F(CompanyChangeWalkTest, ChangingCompanyClosesEveryWindowThatReadTheOldOne)
{
    start();
    const QString demo = currentFolderName();
    ASSERT_FALSE(demo.isEmpty());
    CreationAnswers answers;
    // The list is open as the company is created, then as each company is
    // chosen again.
    open(kWindows[0]);
    ASSERT_FALSE(windowsUp().isEmpty());
    const QString created = createCompany(QStringLiteral("Seconde"));
    ASSERT_FALSE(created.isEmpty()) << answers.texts.join('|').toStdString();
    closeAllButMain();
    for (const companychange::OpenedFromMenu& o : kWindows) {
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
        QTest::mouseClick(choix->Bouton[1], Qt::LeftButton);
        listLeft = choix->isVisible();
        QTest::mouseClick(choix->Bouton[0], Qt::LeftButton);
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
    const QString damaged = createCompany(QStringLiteral("Abimee"));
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
        EXPECT_EQ(window->reopenedEntry(), nullptr)
            << (window->reopenedEntry() ? window->reopenedEntry()->text().toStdString() : std::string());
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
    const QString created = createCompany(QStringLiteral("Seconde"), true);
    ASSERT_FALSE(created.isEmpty()) << answers.texts.join('|').toStdString();
    closeAllButMain();
    firstClickOpens("created");
    changeTo(demo, true);
    ASSERT_EQ(currentFolderName(), demo);
    firstClickOpens("changed");
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join('|').toStdString();
}

// The copy of another company's data: its questions and its end message
// belong to the copy window, which is still open; the end message went to
// the main window once the progress window had gone.
TEST_F(CompanyChangeWalkTest, TheEndOfACopyBelongsToTheCopyWindowUnderAWindowManager)
{
    start();
    const QString demo = currentFolderName();
    {
        CreationAnswers answers;
        ASSERT_FALSE(createCompany(QStringLiteral("Copie")).isEmpty()) << answers.texts.join('|').toStdString();
        closeAllButMain();
    }
    window->action(QStringLiteral("Util"), 12)->trigger();
    settle();
    QPointer<frmCopyData> copy = shown<frmCopyData>();
    ASSERT_TRUE(copy);
    QApplication::setActiveWindow(copy);
    typeIn(copy->Saisie, demo);
    QTest::keyClick(copy->Tables, Qt::Key_F7);
    // The program's own message windows, each answered by its first button
    // once it is up; what the window system was told of its owner is read.
    modal::Seam<messages::MessageRequest>::installWindow(&messages::showMessageWindow);
    QStringList texts;
    QStringList faults;
    QList<QPointer<frmMessage>> answered;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<frmMessage*>(t);
            if (!message || !message->isVisible() || message->cmd.isEmpty() || answered.contains(message))
                continue;
            answered << message;
            texts << message->lbl->text();
            faults << walk::placeFaults(message, copy);
            message->cmd.first()->click();
        }
    });
    answer.start(20);
    QApplication::setActiveWindow(copy);
    QTest::keyClick(copy->Tables, Qt::Key_F2);
    const bool ended = waitUntil([&] { return texts.join('|').contains(QStringLiteral("est terminée")); }, 60000);
    answer.stop();
    modal::Seam<messages::MessageRequest>::installWindow({});
    ASSERT_TRUE(ended) << texts.join('|').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char(0x7c)).toStdString() << " / " << texts.join(QLatin1Char(0x7c)).toStdString();
}
