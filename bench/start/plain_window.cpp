// An empty main window that says when it is shown, as the program does with
// VELMAROT_START_REPORT, then waits to be stopped.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &window, [] {
        std::printf("velmarot: main window shown with company (empty window)\n");
        std::fflush(stdout);
    });
    return app.exec();
}
