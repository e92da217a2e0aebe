#pragma once

#include <QString>

namespace platformsocket {
struct HttpGet;
}

// What every exchange with the distributor's server shares: how long it may
// wait for an answer and for each byte, how long it may last, how much it
// takes, and the words for an exchange that did not end well.
namespace distributor {

// The largest bodies taken, by kind of exchange.
inline constexpr qint64 kNewsMaxBytes = 16ll << 20;
inline constexpr qint64 kTariffMaxBytes = 512ll << 20;
inline constexpr qint64 kOrderReplyMaxBytes = 4ll << 20;

// Seconds of section "INTERNET", key "Délai d'attente CSO" of the shared
// settings (30 when empty or not a positive number), in milliseconds.
int exchangeTimeOutMs();

// Seconds of section "INTERNET", key "Durée maximale d'un échange CSO" of
// the shared settings (600 when empty or not a positive number), in
// milliseconds: the whole exchange, however its bytes come.
int exchangeDurationMs();

// The connection, idle and whole-exchange limits of the settings, and `maxBytes`.
void applyExchangeLimits(platformsocket::HttpGet& get, qint64 maxBytes);

// Why an exchange failed, for a message: a status other than 200, a time
// limit, a reply cut short, too large or unreadable, a file not written.
// "" for 200, a failed connection and a cancel, whose messages each caller
// words itself.
QString exchangeFailure(int code);

// The words for an exchange that reached no server.
QString noConnectionText();

} // namespace distributor
