#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLocalSocket;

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

    // False when no server listens under that name.
    bool connectTo(const QString& name);
    bool connected() const;
    // The server's answer, false on "ERR" or when it does not answer in a
    // few seconds. The event loop turns while waiting, so a server of this
    // same process answers too.
    bool call(const QString& method, const QStringList& args = {});
    void disconnect();

private:
    std::unique_ptr<QLocalSocket> socket_;
};

} // namespace platformfax
