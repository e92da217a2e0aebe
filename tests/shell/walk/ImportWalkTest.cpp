/*
 * Opens the article import from its menu, creates a definition and leaves it, and reads at each
 * stage whether the import's work is held. A timer started before the menu call does this while
 * the list is up and only records flags; the checks come after the call has returned.
 */
#include "WalkFixture.h"

#include "core/taskfile/TaskContext.h"
#include "exchange/importwindow/frmImport.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"

namespace {

template <class W>
W* visibleWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Skips the first eight characters of each used entry and compares what follows; a shorter entry
// leaves an empty string and does not match.
bool importWorkHeld()
{
    for (const QString& e : taskContext().active().usedEntries())
        if (e.mid(8).startsWith(QLatin1String("X 98 ")))
            return true;
    return false;
}

} // namespace

// "Utilitaires" > "Import" > "Articles" on a fresh start: the definitions
// list opens (this workstation's own import work does not refuse it), a
// definition is created and left, and the import's work stays held until
// the list itself is closed.
using ImportWalkTest = WalkTest;

TEST_F(ImportWalkTest, TheArticleImportOpensItsListAndHoldsItsWorkUntilTheListCloses)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    bool listShown = false;
    bool definitionShown = false;
    bool heldWithList = false;
    bool heldAfterDefinition = false;
    QTimer drive;
    int ticks = 0;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        auto* list = visibleWindow<lists::frmZUVListe>();
        // Gives up after 200 ticks of 10 ms, about two seconds; the flags then stay false and the
        // checks below fail.
        if (!list && ++ticks < 200)
            return;
        drive.stop();
        listShown = list != nullptr;
        heldWithList = importWorkHeld();
        if (!list)
            return;
        QTest::keyClick(list->page(), Qt::Key_Insert);
        auto* form = visibleWindow<frmImport>();
        definitionShown = form != nullptr;
        if (form)
            QTest::keyClick(form, Qt::Key_Escape);
        // Lets the definition's closing finish first, so that a release it wrongly caused would be
        // seen.
        QCoreApplication::processEvents();
        heldAfterDefinition = importWorkHeld();
        // Closing the list ends the wait of the menu call.
        if (QPointer<lists::frmZUVListe> back = visibleWindow<lists::frmZUVListe>())
            back->close();
    });
    drive.start(10);
    w.menuClick(QStringLiteral("UtilImp"), 0);
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(heldWithList);
    EXPECT_TRUE(definitionShown);
    EXPECT_TRUE(heldAfterDefinition);
    // Read after the menu call has returned, hence with the list closed.
    EXPECT_FALSE(importWorkHeld());
    EXPECT_TRUE(answers.texts.filter(QStringLiteral("Accès refusé")).isEmpty()
                && answers.texts.filter(QStringLiteral("Import de données en cours")).isEmpty())
        << answers.texts.join(QLatin1Char('|')).toStdString();
}
