#include "platform/fax/FaxServerLink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>

namespace platformfax {

namespace {

constexpr int kAnswerWaitMs = 5000;

} // namespace

QString serverName(const QString& machineFolder)
{
    const QByteArray key = QDir::cleanPath(QDir(machineFolder).absolutePath()).toUtf8();
    return QStringLiteral("zuvfax-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

QString callLine(const QString& method, const QStringList& args)
{
    QStringList parts{method};
    for (QString a : args) {
        a.replace(QLatin1Char('\t'), QLatin1Char(' '));
        a.replace(QLatin1Char('\n'), QLatin1Char(' '));
        a.replace(QLatin1Char('\r'), QLatin1Char(' '));
        parts << a;
    }
    return parts.join(QLatin1Char('\t'));
}

QStringList splitCall(const QString& line) { return line.split(QLatin1Char('\t')); }

FaxServerClient::FaxServerClient() = default;
FaxServerClient::~FaxServerClient() = default;

bool FaxServerClient::connectTo(const QString& name)
{
    socket_ = std::make_unique<QLocalSocket>();
    socket_->connectToServer(name);
    if (socket_->waitForConnected(1000))
        return true;
    socket_.reset();
    return false;
}

bool FaxServerClient::connected() const
{
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool FaxServerClient::call(const QString& method, const QStringList& args)
{
    if (!connected())
        return false;
    socket_->write((callLine(method, args) + QLatin1Char('\n')).toUtf8());
    socket_->flush();
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    limit.start(kAnswerWaitMs);
    while (!socket_->canReadLine() && limit.isActive() && socket_->state() == QLocalSocket::ConnectedState)
        loop.exec();
    if (!socket_->canReadLine())
        return false;
    return QString::fromUtf8(socket_->readLine()).trimmed() == QLatin1String("OK");
}

void FaxServerClient::disconnect()
{
    if (socket_)
        socket_->disconnectFromServer();
    socket_.reset();
}

} // namespace platformfax
