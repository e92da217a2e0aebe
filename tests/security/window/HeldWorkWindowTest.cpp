/*
 * Checks that a window holding a work keeps it in the task file for as long as the window lives,
 * and no longer. A small window class exposes holding and running to the tests, and a fixture sets
 * up one station with its company open. The tests then read the file itself after closing,
 * refusing or running, so they see the entry and not the window's own idea of it.
 */
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "security/window/HeldWorkWindow.h"
#include "support/MessageRecorder.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace security;

namespace {

constexpr int kWork = 100;

// Gives the tests access to the base class's holding and running. It deletes itself once closed,
// which is why the tests keep it in a QPointer that turns null.
class Importer : public HeldWorkWindow {
public:
    Importer() : HeldWorkWindow(QStringLiteral("Importer"), QStringLiteral("Import"), nullptr)
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }
    bool hold() { return holdWork(kWork, QStringLiteral("{")); }
    template <class Body>
    void run(Body&& body)
    {
        // The run lasts as long as this object, so it ends when `body` returns or throws.
        const Run running(*this);
        body();
    }
};

// One workstation with company SOC01 open on the task file.
class HeldWorkWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LibereDroits();
        station.directory = dir.path() + QLatin1Char('/');
        // An optional lets the context be entered here and left at a chosen point of TearDown,
        // after the file is closed and before `station` is destroyed.
        use.emplace(station);
        ASSERT_TRUE(InscritUtilisateur(26));
        taskfile::writeUserLog(station.own.letter, QStringLiteral("Atelier"));
        DefinitDossierTaches(QStringLiteral("SOC01"));
        ASSERT_TRUE(AjouteTravail(-1));
    }
    void TearDown() override
    {
        // Windows left over by a failed test go first, while the context and the file they may
        // need to give back a work are still there.
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
        FermeFichierTaches();
        use.reset();
        LibereDroits();
    }
    bool workHeld() const
    {
        QFile f(dir.filePath(QStringLiteral("TacheRes.Dat")));
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(workKey(kWork).toLatin1());
    }

    QTemporaryDir dir;
    TaskFileContext station;
    std::optional<ScopedTaskContext> use;
};

TEST_F(HeldWorkWindowTest, NoCloseEndsTheRunAndTheWorkIsHeldUntilTheWindowGoes)
{
    QPointer<Importer> window = new Importer;
    ASSERT_TRUE(window->hold());
    window->show();
    EXPECT_TRUE(workHeld());
    window->run([&] {
        EXPECT_TRUE(window->enCours());
        // During a run close() is refused: the window stays visible, is not deleted and keeps its
        // work.
        EXPECT_FALSE(window->close());
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(workHeld());
    });
    EXPECT_FALSE(window->enCours());
    EXPECT_TRUE(window->close());
    // Deletion on close is deferred to the event loop, so the test waits for the pointer to turn
    // null.
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_FALSE(workHeld());
}

// A window refused its work must not give back the work another one holds.
TEST_F(HeldWorkWindowTest, ARefusedWindowLeavesTheHolderItsWork)
{
    MessageRecorder m;
    QPointer<Importer> first = new Importer;
    ASSERT_TRUE(first->hold());
    QPointer<Importer> second = new Importer;
    EXPECT_FALSE(second->hold());
    EXPECT_EQ(m.texts.size(), 1);
    // The refused window never got the work, so closing it must not remove the entry of the first
    // one.
    second->close();
    EXPECT_TRUE(workHeld());
    first->close();
    EXPECT_FALSE(workHeld());
    // Proves that the work is really free again after the first window has closed, and not just
    // missing from the file.
    QPointer<Importer> third = new Importer;
    EXPECT_TRUE(third->hold());
    third->close();
}

} // namespace
