/*
 * Carries calls to a fax server over a Unix socket, one line out and one line back. The socket is
 * non-blocking: when a connect, send or receive would have to wait, turn() runs the event loop and
 * polls for a moment, and the step is tried again until its deadline. call() ties these together
 * and closes the connection as soon as sending or receiving fails. Bytes read beyond a line stay
 * in received_ for the next read.
 */
#include "platform/fax/FaxServerLink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platformfax {

namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kAnswerWaitMs = 5000;
// How long the socket is watched between two turns of the event loop.
constexpr int kSliceMs = 10;

// The socket file QLocalServer listens on for `name`.
QByteArray socketPath(const QString& name)
{
    return QFile::encodeName(name.startsWith(QLatin1Char('/')) ? name : QDir::tempPath() + QLatin1Char('/') + name);
}

// One turn of a wait: the event loop first, so that a server of this same
// process gets its turn, then up to a slice for `events` on `fd` (-1 for
// none). Without an event loop, the whole of what is left.
void turn(int fd, short events, const QDeadlineTimer& limit)
{
    qint64 wait = limit.remainingTime();
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
        // poll sees nothing of the work queued in this process, so a long wait here would hold up
        // a server living in the same thread.
        wait = std::min<qint64>(wait, kSliceMs);
    }
    // poll skips a negative descriptor, so with fd -1 this is a plain sleep.
    pollfd watched{fd, events, 0};
    ::poll(&watched, 1, int(std::max<qint64>(wait, 0)));
}

// Reads errno, so call it straight after the failed socket call, before anything else can change
// it.
bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

} // namespace

QString serverName(const QString& machineFolder)
{
    // Made absolute and cleaned first, so that "/a/x/../b" and "/a/b" give one name. The 16 hash
    // digits keep the socket path short however deep the folder is.
    const QByteArray key = QDir::cleanPath(QDir(machineFolder).absolutePath()).toUtf8();
    return QStringLiteral("zuvfax-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

QString callLine(const QString& method, const QStringList& args)
{
    QStringList parts{method};
    for (QString a : args) {
        a.replace(QLatin1Char('\t'), QLatin1Char(' '));
        // A raw line break would end the call early, and a raw tab would turn one argument into
        // two and shift those after it.
        a.replace(QLatin1Char('\n'), QLatin1Char(' '));
        a.replace(QLatin1Char('\r'), QLatin1Char(' '));
        parts << a;
    }
    return parts.join(QLatin1Char('\t'));
}

QStringList splitCall(const QString& line) { return line.split(QLatin1Char('\t')); }

FaxServerClient::FaxServerClient() = default;
FaxServerClient::~FaxServerClient() { disconnect(); }

bool FaxServerClient::connectTo(const QString& name)
{
    disconnect();
    const QByteArray path = socketPath(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly shorter than sun_path, so that the zero byte set by address{} still ends the path.
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const QDeadlineTimer limit(kConnectWaitMs);
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            fd_ = fd;
            return true;
        }
        // A server whose queue of connections is full: tried again until the limit.
        if (!wouldBlock() || limit.hasExpired())
            break;
        turn(-1, 0, limit);
    }
    ::close(fd);
    return false;
}

bool FaxServerClient::connected() const
{
    if (fd_ < 0)
        return false;
    char next;
    // Peeks without taking the byte: 0 means that the server closed the line, while an error of
    // the "would block" kind only means that nothing has come yet.
    const ssize_t n = ::recv(fd_, &next, 1, MSG_PEEK | MSG_DONTWAIT);
    return n > 0 || (n < 0 && wouldBlock());
}

bool FaxServerClient::send(const QByteArray& data, const QDeadlineTimer& limit)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a write to a closed line fail with an error instead of raising
        // SIGPIPE, which would end the program.
        const ssize_t n = ::send(fd_, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (!wouldBlock() || limit.hasExpired())
            return false;
        turn(fd_, POLLOUT, limit);
    }
    return true;
}

bool FaxServerClient::receiveLine(QByteArray& line, const QDeadlineTimer& limit)
{
    for (;;) {
        // Searched before each read, as one recv may bring more than a line: from "OK\nER" this
        // takes "OK" and keeps "ER".
        const qsizetype end = received_.indexOf('\n');
        if (end >= 0) {
            line = received_.left(end);
            received_.remove(0, end + 1);
            return true;
        }
        char chunk[256];
        const ssize_t n = ::recv(fd_, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n > 0) {
            received_.append(chunk, n);
            continue;
        }
        if (n == 0 || !wouldBlock() || limit.hasExpired())
            return false;
        turn(fd_, POLLIN, limit);
    }
}

bool FaxServerClient::call(const QString& method, const QStringList& args)
{
    if (!connected())
        return false;
    // One deadline covers both the sending and the answer.
    const QDeadlineTimer limit(kAnswerWaitMs);
    QByteArray answer;
    if (!send((callLine(method, args) + QLatin1Char('\n')).toUtf8(), limit) || !receiveLine(answer, limit)) {
        disconnect();
        return false;
    }
    return answer.trimmed() == "OK";
}

void FaxServerClient::disconnect()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    received_.clear();
}

} // namespace platformfax
