#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;

// The splash window: loading it resolves the data directory; it closes
// itself when another window than the main window becomes active, or on a
// double click.
class frmSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit frmSplashScreen(QWidget* parent = nullptr);

    // False when no data directory could be found.
    bool Charge();
    bool isDrawn() const { return m_drawn; }

    QLabel* PicZuv = nullptr;
    QTimer* Timer = nullptr;
    // Every 500 ms.
    void Timer_Timer();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool m_drawn = false;
};

// Loads and shows the splash; returns once it is drawn. False when the
// data directory could not be found (the program must end).
bool AfficheEcranAccueil();
// Unloads the splash when it is shown.
void FermeEcranAccueil();
bool splashScreenShown();

namespace shell {
// The picture shown, at most 800 x 600 pixels.
QPixmap splashImage();
} // namespace shell
