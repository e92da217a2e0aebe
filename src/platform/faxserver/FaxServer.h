#pragma once

#include "platform/fax/WaitingFaxSender.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QLocalServer;
class QLocalSocket;

// The fax server program of a machine: answers the program's calls
// (`InitDonneeFax`, `LanceTimer`, `ActiveFax`, `MiseEnVeille`, `Quit`) and,
// once its timer runs and while it is awake, sends the faxes whose time has
// come. Usable in a program of its own or inside a test.
namespace platformfax {

class FaxServer : public QObject {
    Q_OBJECT
public:
    explicit FaxServer(QObject* parent = nullptr);
    ~FaxServer() override;

    // False when the name is taken by a running server.
    bool listen(const QString& name);

    // The calls; `InitDonneeFax` takes the shared ini, the data directory
    // and the machine's fax settings file.
    bool InitDonneeFax(const QStringList& args);
    void LanceTimer();
    void ActiveFax() { asleep_ = false; }
    void MiseEnVeille() { asleep_ = true; }
    void Quit();

    bool asleep() const { return asleep_; }
    bool timerRunning() const { return timer_.isActive(); }
    const FaxServerFiles& files() const { return files_; }
    // One tick of the timer.
    int tick();

signals:
    void quitRequested();

private:
    void answer(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
    QTimer timer_;
    FaxServerFiles files_;
    bool initialised_ = false;
    bool asleep_ = false;
};

} // namespace platformfax
