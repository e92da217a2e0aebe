#pragma once

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace drawingtest {

// The texts zbarimg reads in a picture file, one a line; empty when none.
inline QString decodeFile(const QString& file)
{
    QProcess zbar;
    zbar.start(QStandardPaths::findExecutable(QStringLiteral("zbarimg")),
               {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not run>");
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

inline QString decode(const QImage& image)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    if (!image.save(file))
        return QStringLiteral("<not saved>");
    return decodeFile(file);
}

} // namespace drawingtest
