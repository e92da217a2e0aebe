#pragma once

#include "platform/files/WholeFile.h"

#include <QString>
#include <QStringList>

namespace profile {

// An ini file held as its lines, so a rewrite keeps the other lines as they
// were. Line kinds are worked out on demand.
class IniText {
public:
    // A missing file loads empty; `readable` turns false when a file that is
    // there cannot be read, so that no rewrite replaces what was not read.
    static IniText load(const QString& nativePath, bool* readable = nullptr);
    // The whole file or nothing: a failed save leaves the old file whole.
    files::WriteError save(const QString& nativePath) const;

    // Index of the section's header line, -1 when absent.
    qsizetype findSection(const QString& section) const;
    // End of the section starting at header index (first line of the next
    // section, or the line count).
    qsizetype sectionEnd(qsizetype header) const;
    // Index of the key's line within the section, -1 when absent.
    qsizetype findKey(qsizetype header, const QString& key) const;

    static bool sectionName(const QString& line, QString* name);
    static bool keyLine(const QString& line, QString* key, QString* value);

    QStringList lines;
    QString newline = QStringLiteral("\n");
};

} // namespace profile
