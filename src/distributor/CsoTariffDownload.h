#pragma once

#include <QString>

#include <functional>

namespace distributor {

struct TariffDownload {
    int code = -1;          // reply code of the transfer: 200, -1 failed, -2 cancelled
    bool integrate = false; // the user wants the new tariffs integrated now
};

// Downloads the price list `fileName` into `folder` (emptied of its
// previous tariff files), refreshes the news and tells the user how it
// went. The downloaded file is never run.
TariffDownload ImportTarifsInternet(const QString& fileName, const QString& folder,
                                    const std::function<bool(qint64 bytesread)>& progress = nullptr);

} // namespace distributor
