#pragma once

#include <QString>

namespace platformsocket {
struct HttpGet;
}

// What every exchange with the distributor's server shares: how long it may
// wait for an answer and for each byte, how much it takes, and the words
// for an exchange that did not end well.
namespace distributor {

// The largest bodies taken, by kind of exchange.
inline constexpr qint64 kNewsMaxBytes = 16ll << 20;
inline constexpr qint64 kTariffMaxBytes = 512ll << 20;
inline constexpr qint64 kOrderReplyMaxBytes = 4ll << 20;

// Seconds of section "INTERNET", key "Délai d'attente CSO" of the shared
// settings (30 when empty or not a positive number), in milliseconds.
int exchangeTimeOutMs();

// The connection and idle limits of the setting, and `maxBytes`.
void applyExchangeLimits(platformsocket::HttpGet& get, qint64 maxBytes);

// Why an exchange failed, for a message: a status other than 200, a time
// limit, a reply cut short or too large. "" for 200, a failed connection
// and a cancel, whose messages each caller words itself.
QString exchangeFailure(int code);

} // namespace distributor
