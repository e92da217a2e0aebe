#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The stand-in of the socket component: a GET of a path (with its query)
// on a host into a local file, its reply status, progress, abort and time
// limits. The caller waits while the message loop turns; no thread.
namespace platformsocket {

inline constexpr int kFailed = -1;      // no reply: no host, refused, closed without a byte
inline constexpr int kCancelled = -2;   // `progress` stopped it
inline constexpr int kTimedOut = -3;    // no answer, or no byte, within the limits
inline constexpr int kTooLarge = -4;    // the body (announced or received) passed `MaxBytes`, or the headers their cap
inline constexpr int kIncomplete = -5;  // the connection ended before the end of the reply
inline constexpr int kBadReply = -6;    // what came is no HTTP reply
inline constexpr int kOverTime = -7;    // the exchange went on past `TimeOut`
inline constexpr int kNotWritten = -8;  // the local file could not be written

struct HttpGet {
    // "host", "host:port", or an address with its scheme ("https://host").
    QString Host;
    int Port = 80;
    // The path and query, already encoded.
    QString Path;
    int TimeOut = 0;        // milliseconds for the whole exchange, redirections included; 0 for none
    int ConnectTimeOut = 0; // milliseconds until the reply's headers; 0 for none
    int IdleTimeOut = 0;    // milliseconds without a byte once the reply began; 0 for none
    qint64 MaxBytes = 0;    // the largest body taken; 0 for no limit
    // Called as bytes arrive, and a few times a second while none do, with
    // the count so far; return false to abort.
    std::function<bool(qint64 bytesread)> progress;
};

// Runs the request into `file`: the HTTP status (200 success) or one of the
// negative codes above. The file holds the whole body when the status is
// 200 and is left as it was otherwise: the body goes to a file beside it,
// which replaces it only once the reply is known to be whole.
int GetToFile(const HttpGet& request, const QString& file);

// The URL the request goes to, "" when the host is empty.
QString urlOf(const HttpGet& request);

} // namespace platformsocket
