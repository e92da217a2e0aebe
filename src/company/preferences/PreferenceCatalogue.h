#pragma once

#include <QList>
#include <QString>

#include <optional>

// The catalogue of preference items (`Preferen.Dat` of the data directory):
// one record a line, 14 comma-separated fields, texts optionally quoted.
namespace preferences {

struct PreferenceItem {
    QString id;        // empty for a heading line
    QString section;   // section names joined by "/"
    int niveau = 0;    // level in the section tree
    QString libelle;
    QString defaut;
    QString format;    // entry format; "{...}" is a format code
    QString type;      // "T", "N", "D", "M", "C", "H"
    QString condition; // "A=x;B=y;"
    bool modifiable = false;
    bool actif = false;
    QString note;
    QString action;
    bool parPoste = false;
    int aTester = 0;
};

// One record; missing fields are empty.
PreferenceItem parseCatalogueRecord(const QString& line);

// The data directory's catalogue.
QString catalogueFile();

// Every record of the file in order; none when it cannot be read.
QList<PreferenceItem> readCatalogue(const QString& path);

// The first record whose identifier is `id`.
std::optional<PreferenceItem> findCatalogueItem(const QString& path, const QString& id);

// The grid's entry type of a type letter: T 0, N 1, D 2, M 3, C 4, H 5,
// anything else 0.
int entryType(const QString& letter);

// The entry format with a leading format code expanded.
QString entryFormat(const QString& format);

// Whether an item of section `itemSection` is shown for the requested
// (upper-cased) section.
bool sectionMatches(const QString& requested, const QString& itemSection);

} // namespace preferences
