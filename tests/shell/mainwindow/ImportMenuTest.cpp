#include "MainWindowFixture.h"

#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "security/rights/Works.h"
#include "support/MessageRecorder.h"

#include <QPointer>
#include <QTimer>

namespace {

constexpr int kImports = 98;
constexpr int kBackup = 94;

// The import entries hold the imports' work while their window is open:
// another workstation's work waits for it, and the entry gives up when
// another workstation holds the imports' work.
using ImportMenuTest = MainWindowTest;

TEST_F(ImportMenuTest, AnImportEntryHoldsTheImportsWorkUntilItsWindowHasClosed)
{
    frmMenu& w = start();
    closePopups();
    TaskFileContext other;
    other.directory = taskContext().directory;
    const QString company = taskContext().company;
    {
        ScopedTaskContext as(other);
        ASSERT_TRUE(InscritUtilisateur(26));
        DefinitDossierTaches(company);
    }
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
        QTimer::singleShot(20, opened, [guard, &heldWhileOpen, &other] {
            MessageRecorder refused;
            ScopedTaskContext as(other);
            heldWhileOpen = !security::AjouteTravail(kBackup);
            if (guard)
                guard->close();
        });
    });

    w.menuClick(QStringLiteral("UtilImp"), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, QVariantList{7});
    EXPECT_TRUE(heldWhileOpen);
    {
        // Once the window has closed the registration is gone.
        ScopedTaskContext as(other);
        ASSERT_TRUE(security::AjouteTravail(kBackup));
        security::TravailExclusifEnCours(kBackup);
        // Held already by another workstation: the entry is refused and
        // calls nothing.
        ASSERT_TRUE(security::AjouteTravail(kImports));
    }
    MessageRecorder m;
    w.menuClick(QStringLiteral("UtilImp"), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m.titles, QStringList{QStringLiteral("Accès refusé")});
    ScopedTaskContext as(other);
    security::TravailExclusifEnCours(kImports);
    FermeFichierTaches();
    menus::unregisterEntryPoint(QStringLiteral("frmImport.ActiveForm"));
}

} // namespace
