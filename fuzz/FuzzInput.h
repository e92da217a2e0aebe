#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzzinput {

// A broken promise of the reader is a finding: stop where it shows.
inline void check(bool holds)
{
    if (!holds)
        std::abort();
}

// The readers take a file by its path: the input is written to one named
// as the program names it, in a folder kept for the whole run.
inline QString asFile(const QString& name, const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace fuzzinput
