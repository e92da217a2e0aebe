#pragma once

#include "platform/socket/HttpGet.h"

namespace platformloader {
class LazyLibrary;
}

// The HTTP exchange lives in the network plugin (velmarot-network.so), so
// that Qt's network module is loaded at the first exchange, not at the start.
namespace platformsocket {

// The plugin's entry: runs `request` on `url` (urlOf's) into `file`, with
// GetToFile's answer.
using GetToFileEntry = int(const HttpGet& request, const QString& url, const QString& file);
inline constexpr const char* kGetToFileEntry = "velmarot_get_to_file";

// GetToFile through `plugin`: kFailed, the file untouched, when it is missing.
int GetToFileThrough(platformloader::LazyLibrary& plugin, const HttpGet& request, const QString& file);

} // namespace platformsocket
