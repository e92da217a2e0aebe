#pragma once

#include <QString>

#include <functional>

namespace distributor {

// Fetches "/ftpcso/" + `name` from the installation's distributor host into
// `folder`, within the exchange limits and `maxBytes`: the reply code (200,
// or one of the negative codes of the socket layer; -2 when `progress`
// returns false). Without a host nothing is asked and the code is -1. The
// file of that name in `folder` is replaced only by a whole reply.
int downloadCsoFile(const QString& name, const QString& folder, qint64 maxBytes,
                    const std::function<bool(qint64 bytesread)>& progress = nullptr);

} // namespace distributor
