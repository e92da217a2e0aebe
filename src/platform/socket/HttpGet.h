#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The stand-in of the socket component: a GET of a path (with its query)
// on a host into a local file, its reply status, progress, abort and time
// limit. The caller waits while the message loop turns; no thread.
namespace platformsocket {

inline constexpr int kFailed = -1;
inline constexpr int kCancelled = -2;

struct HttpGet {
    // "host", "host:port", or an address with its scheme ("https://host").
    QString Host;
    int Port = 80;
    // The path and query, already encoded.
    QString Path;
    int TimeOut = 0;   // milliseconds; 0 for none
    // Called as bytes arrive with the count so far; return false to abort.
    std::function<bool(qint64 bytesread)> progress;
};

// Runs the request into `file`: the HTTP status (200 success), kFailed when
// no reply came (no host, refused, timed out) or the file could not be
// written, kCancelled when `progress` stopped it. The file holds the body
// when the status is 200; it is removed otherwise.
int GetToFile(const HttpGet& request, const QString& file);

// The URL the request goes to, "" when the host is empty.
QString urlOf(const HttpGet& request);

} // namespace platformsocket
