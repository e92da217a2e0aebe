#include <QApplication>

#include <memory>

#include "core/errors/HandleErrors.h"
#include "core/forms/InstallWindowHooks.h"
#include "core/startup/StartState.h"
#include "dialogs/input/frmMemo.h"
#include "dialogs/messages/MessageWindows.h"
#include "distributor/CsoCompany.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/mainwindow/frmMenu.h"
#include "shell/start/Main.h"
#include "shell/start/OpenFileDialog.h"
#include "shell/start/Translations.h"
#include "utilities/backup/BackupRun.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    IconBar::prepareImages();
    QApplication::setApplicationName(QStringLiteral("Velmarot"));
    shell::installFrenchTranslations();
    installWindowHooks();
    installMessageWindows();
    frmMemo::installWindow();
    shell::installFileDialog();
    shell::installServices();
    mainWindowHooks().csoNewsAvailable = distributor::csoMenuActive;
    mainWindowHooks().proposeSauvegarde = [] { handleErrors(QStringLiteral("Sauvegarde (PS)"), [] { backup::ProposeSauvegarde(); }); };
    backup::installBackupInfoReader();
    startup::setProgramEnd([] { QApplication::quit(); });

    // The main window's first activation opens the last company or the
    // company list; its exit closes everything and ends the run.
    std::unique_ptr<frmMenu> fenetre;
    try {
        const bool started = Main([&fenetre] {
            fenetre = std::make_unique<frmMenu>();
            fenetre->show();
        });
        if (!started)
            return 1;
    } catch (...) {
        // The main window told why it could not be built: the run ends.
        return 1;
    }
    return app.exec();
}
