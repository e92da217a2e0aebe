#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>

// The lines of the company's error journal, empty ones left out.
inline QStringList errorJournalLines(const QString& folder)
{
    QFile f(QDir(folder).filePath(QStringLiteral("STE.JNL")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}
