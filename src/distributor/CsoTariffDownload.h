#pragma once

#include <QString>

#include <functional>

namespace distributor {

struct TariffDownload {
    int code = -1;          // reply code of the transfer: 200, -1 failed, -2 cancelled, or another failure of the socket layer
    bool unpacked = false;  // the downloaded archive was unpacked whole
    bool integrate = false; // the user wants the new tariffs integrated now
};

// Downloads the price list `fileName` into `folder` (emptied of its
// previous tariff files), refreshes the news, unpacks the list there and
// tells the user how it went. The downloaded file is never run: one that
// is not an archive is reported as defective and the integration is not
// offered.
// `progress` follows the transfer (false cancels it); `transferEnded` is
// called once it ended, before any message.
TariffDownload ImportTarifsInternet(const QString& fileName, const QString& folder,
                                    const std::function<bool(qint64 bytesread)>& progress = nullptr,
                                    const std::function<void()>& transferEnded = nullptr);

} // namespace distributor
