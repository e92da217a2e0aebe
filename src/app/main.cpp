#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include "core/startup/DemarreApplication.h"
#include "core/startup/StartState.h"
#include "dialogs/messages/InstalleFenetresMessages.h"
#include "shell/start/Main.h"
#include "shell/start/OpenFileRequest.h"

namespace {

// The frame stands for the main window until it has its own form: closing
// it closes the company and ends the run.
class Frame : public QMainWindow {
protected:
    void closeEvent(QCloseEvent* e) override
    {
        shell::termineProgramme();
        FermeDossier();
        e->accept();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmarot"));
    InstalleFenetresMessages();
    shell::installeDialogueFichier();
    shell::installeServices();
    startup::setProgramEnd([] { QApplication::quit(); });

    Frame frame;
    frame.setWindowTitle(QStringLiteral("Velmarot"));
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(1024, 768);

    const bool started = Main([&frame] {
        frame.show();
        // The first activation opens the last company or the company list.
        QTimer::singleShot(0, &frame, [&frame] {
            if (!shell::demarreSociete(&frame)) {
                shell::termineProgramme();
                QApplication::exit(1);
            }
        });
    });
    if (!started)
        return 1;
    return app.exec();
}
