/*
 * Answers line-based calls on a local socket and sends due faxes on a timer. listen() takes the
 * name and ties each connection to answer(), which turns a line into a method call and writes the
 * result back. The timer does nothing useful until InitDonneeFax has given the file locations, and
 * LanceTimer must start it; MiseEnVeille makes the ticks pass without sending.
 */
#include "platform/faxserver/FaxServer.h"

#include "platform/fax/FaxServerLink.h"

#include <QDateTime>
#include <QLocalServer>
#include <QLocalSocket>

namespace platformfax {

namespace {

constexpr int kTickMs = 15000;

} // namespace

FaxServer::FaxServer(QObject* parent) : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

FaxServer::~FaxServer() = default;

bool FaxServer::listen(const QString& name)
{
    server_ = new QLocalServer(this);
    if (!server_->listen(name)) {
        // A socket file left by a server that died holds the name.
        QLocalSocket probe;
        // A server that takes this connection is alive and keeps the name; otherwise the file is
        // removed and listening tried once more.
        probe.connectToServer(name);
        if (probe.waitForConnected(200))
            return false;
        QLocalServer::removeServer(name);
        if (!server_->listen(name))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

bool FaxServer::InitDonneeFax(const QStringList& args)
{
    if (args.size() < 3)
        return false;
    files_ = FaxServerFiles{args.at(0), args.at(1), args.at(2)};
    initialised_ = true;
    return true;
}

void FaxServer::LanceTimer()
{
    // On a running timer this starts the 15 seconds again.
    timer_.start(kTickMs);
}

void FaxServer::Quit()
{
    timer_.stop();
    emit quitRequested();
}

int FaxServer::tick()
{
    if (!initialised_ || asleep_)
        return 0;
    try {
        return sendDueFaxes(files_, QDateTime::currentDateTime());
    } catch (const std::exception&) {
        // A busy or damaged database is tried again at the next tick.
        return 0;
    }
}

void FaxServer::answer(QLocalSocket* socket)
{
    // One signal may bring several calls or part of one; an unfinished line stays buffered until
    // the rest arrives.
    while (socket->canReadLine()) {
        const QStringList call = splitCall(QString::fromUtf8(socket->readLine()).remove(QLatin1Char('\n')));
        const QString method = call.value(0);
        const QStringList args = call.mid(1);
        bool ok = true;
        if (method == QLatin1String("InitDonneeFax"))
            ok = InitDonneeFax(args);
        else if (method == QLatin1String("LanceTimer"))
            LanceTimer();
        else if (method == QLatin1String("ActiveFax"))
            ActiveFax();
        else if (method == QLatin1String("MiseEnVeille"))
            MiseEnVeille();
        else if (method != QLatin1String("Quit"))
            ok = false;
        socket->write(ok ? "OK\n" : "ERR\n");
        socket->flush();
        // Done after the answer is written and flushed, so the caller gets its "OK" before the
        // program ends.
        if (method == QLatin1String("Quit"))
            Quit();
    }
}

} // namespace platformfax
