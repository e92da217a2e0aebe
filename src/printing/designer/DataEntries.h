#pragma once

#include "platform/dao/Forward.h"
#include "printing/designer/ScriptAnalysis.h"
#include "printing/layouts/HeadingsFile.h"

#include <QList>
#include <QString>

// The entries of the designer's data panel: the fields of the script's
// lists, the type's headings and the script's variables, in groups.
namespace printing::designer {

inline const QString kComputedGroup = QStringLiteral("Champs calcules");
inline const QString kGeneralGroup = QStringLiteral("Informations generales");

struct DataEntry {
    int kind = 205;             // 205 heading, 207 list field, 206 script variable
    QString name;               // the heading's, field's or variable's name
    QString display;            // as the panel shows it by default
    QString object;             // the list of a field
    int heading = 0;
    QString format;             // given to an item made from the entry
    QChar type = QLatin1Char('A'); // "N" number, "D" date, "I" image, "A" other
};

struct DataGroup {
    QString name;               // the list, table or fixed group
    QString display;
    QList<DataEntry> entries;
};

// "A" for text and memo fields, "D" for dates, "N" otherwise; the type
// letter of an entry is the same.
QString defaultFormat(int fieldType);

// The groups in order: one per list with its fields, "Champs calcules",
// the headings' tables that are no list's, "Informations generales" (the
// headings of no table, then the variables as "[name]"). Display texts are
// the `NomClair` of the tables and fields of `company` when they have one.
QList<DataGroup> dataGroups(const ScriptAnalysis& analysis, const QList<Heading>& headings, dao::Database* company);

} // namespace printing::designer
