#pragma once

#include <QList>
#include <QString>

#include <optional>

// The headings file `ParamRub.Dat` of the data directory: the outline of
// edition types (positions 1 to 3000), the directory of 44-byte entries
// (3001 to 13000) and, from 13001, one record per type with its headings.
namespace printing {

inline constexpr int kOutlineBytes = 3000;
inline constexpr int kDirectoryBytes = 10000;
inline constexpr int kDirectoryEntryBytes = 44;
inline constexpr int kTypeCodeBytes = 10;
inline constexpr int kTypeLabelBytes = 30;
inline constexpr int kTypeTableBytes = 50;
inline constexpr int kReservedTypeBytes = 20;

struct Heading {
    QString name;
    int kind = 205;
    int number = 0;
    QChar type;                 // "I" image, "N" number, "D" date, other text
    QString format;
    QString defaultFormats;     // separated by ";"
    QString remark;
    QString table;              // table whose key finds the value's record

    bool operator==(const Heading&) const = default;
};

struct EditionType {
    bool screen = false;        // a list whose page fits the preview window
    int limit = 99;             // layouts the type may hold
    bool labels = false;
    bool landscape = false;
    bool execution = false;
    QString defaultScript;
    QString previewText;
    QString table;
    QList<Heading> headings;
};

struct OutlineEntry {
    int depth = 0;              // leading spaces
    QString text;               // trimmed: ":" + type code, "+" expanded group, or a group
};

struct DirectoryEntry {
    qint32 position = 0;        // 1-based position of the type record; 0 when missing
    QString label;
};

// data directory + "ParamRub.Dat"
QString headingsFilePath();

QList<OutlineEntry> readOutline(const QString& path);
DirectoryEntry lookupEditionType(const QString& path, const QString& type);
// None when the file or the type is missing, or the record is cut short.
std::optional<EditionType> readEditionType(const QString& path, const QString& type);

// The type's label with those of its enclosing groups before it, joined by
// "@"; "< Non répertorié >" for a type missing from the outline or directory.
QString archivedTypeLabel(const QString& path, const QString& type);

} // namespace printing
