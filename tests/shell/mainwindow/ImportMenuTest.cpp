#include "MainWindowFixture.h"

#include "security/rights/Works.h"
#include "support/MessageRecorder.h"

#include <QPointer>
#include <QTimer>

namespace {

constexpr int kImports = 98;
constexpr int kBackup = 94;

// The import entries hold the imports' work while their window is open:
// a work asking for the whole company waits, and the entry gives up when
// the imports' work is already held.
TEST_F(MainWindowTest, AnImportEntryHoldsTheImportsWorkUntilItsWindowHasClosed)
{
    frmMenu& w = start();
    closePopups();
    int calls = 0;
    QVariantList seen;
    bool heldWhileOpen = false;
    menus::registerEntryPoint(QStringLiteral("frmImport.ActiveForm"), [&](const menus::EntryCall& c) {
        ++calls;
        seen = c.arguments;
        auto* opened = new BusinessWindow(QStringLiteral("frmImport"));
        opened->setAttribute(Qt::WA_DeleteOnClose);
        OuvreFeuille(c.parent, opened);
        QPointer<BusinessWindow> guard(opened);
        QTimer::singleShot(20, opened, [guard, &heldWhileOpen] {
            MessageRecorder refused;
            heldWhileOpen = !security::AjouteTravail(kBackup, QStringLiteral("{"));
            if (guard)
                guard->close();
        });
    });

    w.menuClick(QStringLiteral("UtilImp"), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, QVariantList{7});
    EXPECT_TRUE(heldWhileOpen);
    // Once the window has closed the registration is gone.
    ASSERT_TRUE(security::AjouteTravail(kBackup, QStringLiteral("{")));
    security::TravailExclusifEnCours(kBackup);

    // Held already: the entry is refused and calls nothing.
    ASSERT_TRUE(security::AjouteTravail(kImports));
    MessageRecorder m;
    w.menuClick(QStringLiteral("UtilImp"), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m.titles, QStringList{QStringLiteral("Accès refusé")});
    security::TravailExclusifEnCours(kImports);
    menus::unregisterEntryPoint(QStringLiteral("frmImport.ActiveForm"));
}

} // namespace
