#pragma once

#include <QString>

#include <functional>

namespace distributor {

// Fetches "/ftpcso/" + `name` from the installation's distributor host into
// `folder`: the reply code (200, or -1 failed, -2 cancelled when `progress`
// returns false). Without a host nothing is asked and the code is -1.
int downloadCsoFile(const QString& name, const QString& folder,
                    const std::function<bool(qint64 bytesread)>& progress = nullptr);

} // namespace distributor
