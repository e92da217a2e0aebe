#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QDeadlineTimer;

// The call line between the program and the fax server program of the
// machine: one call a line, "Method" then its arguments, tab-separated; the
// server answers "OK" or "ERR".
namespace platformfax {

// The server name of the machine whose settings live in `machineFolder`.
QString serverName(const QString& machineFolder);

// Splits and joins a call line (tabs and line breaks inside an argument
// become blanks).
QString callLine(const QString& method, const QStringList& args);
QStringList splitCall(const QString& line);

class FaxServerClient {
public:
    FaxServerClient();
    ~FaxServerClient();
    FaxServerClient(const FaxServerClient&) = delete;
    FaxServerClient& operator=(const FaxServerClient&) = delete;

    // False when no server listens under that name (QLocalServer's: a
    // relative name lives in the temporary folder) within a second.
    bool connectTo(const QString& name);
    // False once the server has closed the line.
    bool connected() const;
    // The server's answer, false on "ERR" or when it does not answer in a
    // few seconds. The event loop turns while waiting, so a server of this
    // same process answers too. A line that timed out or broke is closed,
    // so that a late answer is never taken for the next call's.
    bool call(const QString& method, const QStringList& args = {});
    void disconnect();

private:
    bool send(const QByteArray& data, const QDeadlineTimer& limit);
    bool receiveLine(QByteArray& line, const QDeadlineTimer& limit);

    // A plain local socket, not Qt's: the client runs at every company
    // opening, and Qt's network module would then load with the program.
    int fd_ = -1;
    QByteArray received_;
};

} // namespace platformfax
