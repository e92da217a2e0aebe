/*
 * Reads the preference catalogue, a text file with one record a line, into PreferenceItem values,
 * and interprets their type, format and section. readCatalogue decodes the file and passes each
 * line that is not blank to parseCatalogueRecord, which relies on splitFields for exactly 14
 * fields. Nothing is cached: each findCatalogueItem with an identifier reads the file again.
 */
#include "company/preferences/PreferenceCatalogue.h"

#include "platform/files/Paths.h"
#include "company/files/DataDirectory.h"
#include "company/settings/FormatCodes.h"
#include "platform/files/TextCodec.h"

#include <QFile>

namespace preferences {

namespace {

// parseCatalogueRecord reads indexes 0 to 13, so this count and those indexes must change
// together.
constexpr int kFieldCount = 14;

// The fields of a record as the language's sequential input reads them: a
// quoted text runs to its closing quote, other fields to the next comma,
// blanks around them dropped.
QStringList splitFields(const QString& line)
{
    // For example, A1, "x, y" ,3 gives A1, then x, y as one field, then 3, and eleven empty fields
    // are added.
    QStringList fields;
    int i = 0;
    const int n = int(line.size());
    while (i <= n && fields.size() < kFieldCount) {
        while (i < n && line.at(i) == QLatin1Char(' '))
            ++i;
        QString field;
        if (i < n && line.at(i) == QLatin1Char('"')) {
            const int close = int(line.indexOf(QLatin1Char('"'), i + 1));
            // A quote left open takes the rest of the line.
            const int end = close < 0 ? n : close;
            field = line.mid(i + 1, end - i - 1);
            i = end + 1;
            // Anything between the closing quote and the next comma is dropped.
            while (i < n && line.at(i) != QLatin1Char(','))
                ++i;
        } else {
            int comma = int(line.indexOf(QLatin1Char(','), i));
            if (comma < 0)
                comma = n;
            field = line.mid(i, comma - i).trimmed();
            i = comma;
        }
        fields << field;
        ++i; // past the comma
    }
    // Short lines are filled up so that the caller can index every field without a test.
    while (fields.size() < kFieldCount)
        fields << QString();
    return fields;
}

bool toBoolean(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("#TRUE#") || t == QLatin1String("TRUE") || t == QLatin1String("VRAI")
        || t == QLatin1String("V") || t == QLatin1String("O") || t == QLatin1String("OUI"))
        return true;
    // Other texts count by their number: "-1" is true, while "0", "NON" and an empty field are
    // false.
    bool number = false;
    const double v = t.toDouble(&number);
    return number && v != 0;
}

} // namespace

PreferenceItem parseCatalogueRecord(const QString& line)
{
    const QStringList f = splitFields(line);
    PreferenceItem item;
    item.id = f.at(0);
    item.section = f.at(1);
    // A text that is not a number gives level 0.
    item.niveau = f.at(2).toInt();
    item.libelle = f.at(3);
    item.defaut = f.at(4);
    item.format = f.at(5);
    item.type = f.at(6);
    item.condition = f.at(7);
    item.modifiable = toBoolean(f.at(8));
    item.actif = toBoolean(f.at(9));
    item.note = f.at(10);
    item.action = f.at(11);
    item.parPoste = toBoolean(f.at(12));
    item.aTester = f.at(13).toInt();
    return item;
}

QString catalogueFile()
{
    return company::fileIn(company::RepertoireDonnees(), QStringLiteral("Preferen.Dat"));
}

QList<PreferenceItem> readCatalogue(const QString& path)
{
    QFile file(files::nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<PreferenceItem> items;
    const QStringList lines = files::decodeOwnText(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        // The file is not opened in text mode, so lines ending in CR LF still carry their CR here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            items << parseCatalogueRecord(line);
    }
    return items;
}

std::optional<PreferenceItem> findCatalogueItem(const QString& path, const QString& id)
{
    // Headings have an empty identifier, and an empty search would return the first of them.
    if (id.isEmpty())
        return std::nullopt;
    for (const PreferenceItem& item : readCatalogue(path))
        if (item.id == id)
            return item;
    return std::nullopt;
}

int entryType(const QString& letter)
{
    static const QString kLetters = QStringLiteral("TNDMCH");
    // The position of a letter is its code, so the order of this string matters. The length test
    // is needed because indexOf would also find "ND", at 1.
    if (letter.size() != 1)
        return 0;
    const int at = int(kLetters.indexOf(letter));
    return at < 0 ? 0 : at;
}

QString entryFormat(const QString& format)
{
    if (!format.startsWith(QLatin1Char('{')))
        return format;
    const QString kChoiceEnd = QStringLiteral(";#F");
    QString code = format;
    const bool choice = code.endsWith(kChoiceEnd);
    // The ending is taken off so that only the code is translated, then put back: "{X};#F" becomes
    // the translation of "{X}" followed by ";#F".
    if (choice)
        code.chop(kChoiceEnd.size());
    QString expanded = TraduitCodeFormat(code);
    if (expanded.startsWith(QLatin1Char('\'')))
        expanded.remove(0, 1);
    return choice ? expanded + kChoiceEnd : expanded;
}

bool sectionMatches(const QString& requested, const QString& itemSection)
{
    if (requested.isEmpty())
        return true;
    const QString section = itemSection.toUpper();
    // A prefix is enough here: "EDIT" also matches "EDITIONS". With "A@B" requested, section "B"
    // is found by the test below.
    if (section.startsWith(requested))
        return true;
    // A list of sections joined by "@": whole names only.
    return (QLatin1Char('@') + requested + QLatin1Char('@')).contains(QLatin1Char('@') + section + QLatin1Char('@'));
}

} // namespace preferences
