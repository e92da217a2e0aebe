/*
 * Shows the splash while the program starts and finds the data directory on the way.
 * AfficheEcranAccueil creates the window, lets Charge resolve the directory and set the picture,
 * then draws it at once and starts the timer. One guarded pointer, splash(), holds the window;
 * FermeEcranAccueil closes it through that pointer, also for the timer and the double click.
 */
#include "shell/start/frmSplashScreen.h"

#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "company/files/DataDirectory.h"
#include "shell/start/ChercheRepertoireDonnees.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPointer<frmSplashScreen>& splash()
{
    static QPointer<frmSplashScreen> s;
    return s;
}

} // namespace

frmSplashScreen::frmSplashScreen(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    setAttribute(Qt::WA_DeleteOnClose);
    PicZuv = new QLabel(this);
    PicZuv->setObjectName(QStringLiteral("PicZuv"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PicZuv);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, [this] { Timer_Timer(); });
}

bool frmSplashScreen::Charge()
{
    m_drawn = false;
    if (!ChercheRepertoireDonnees())
        return false;
    const QPixmap picture = shell::splashImage();
    PicZuv->setPixmap(picture);
    // Two pixels smaller than the picture each way: 480 x 300 gives a window of 478 x 298.
    setFixedSize(picture.size() - QSize(2, 2));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    return true;
}

void frmSplashScreen::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    m_drawn = true;
}

void frmSplashScreen::mouseDoubleClickEvent(QMouseEvent*)
{
    FermeEcranAccueil();
}

void frmSplashScreen::Timer_Timer()
{
    QWidget* active = QApplication::activeWindow();
    // With no active window in this program the splash stays, as it does while the main window is
    // the active one.
    if (!active || active == this)
        return;
    if (active != forms::mainWindow())
        FermeEcranAccueil();
}

bool AfficheEcranAccueil()
{
    auto* s = new frmSplashScreen;
    if (!s->Charge()) {
        // It was never shown or closed, so WA_DeleteOnClose will not free it.
        delete s;
        return false;
    }
    splash() = s;
    s->setWindowFlag(Qt::WindowStaysOnTopHint);
    s->setAttribute(Qt::WA_ShowWithoutActivating);
    s->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    s->repaint();
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    s->Timer->start();
    return true;
}

void FermeEcranAccueil()
{
    if (splash())
        splash()->close();
    // The deletion after close() is deferred, so the pointer is cleared by hand for
    // splashScreenShown to answer false at once.
    splash() = nullptr;
}

bool splashScreenShown()
{
    return !splash().isNull();
}

namespace shell {

QPixmap splashImage()
{
    QPixmap picture(480, 300);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 0, picture.height());
    g.setColorAt(0, QColor(0, 51, 102));
    g.setColorAt(1, QColor(0, 102, 153));
    p.fillRect(picture.rect(), g);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(28);
    title.setBold(true);
    p.setFont(title);
    // Centred in the upper 240 pixels, so around y = 120; the line below it is centred between 120
    // and 300, around y = 210.
    p.drawText(picture.rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, company::programTitle());
    QFont small = p.font();
    small.setPointSize(10);
    small.setBold(false);
    p.setFont(small);
    p.drawText(picture.rect().adjusted(0, 120, 0, 0), Qt::AlignCenter,
               QStringLiteral("Gestion des entreprises du bâtiment"));
    return picture;
}

} // namespace shell
