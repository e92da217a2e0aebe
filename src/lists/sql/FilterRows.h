#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lists {

// The operator a criterion row takes when it receives a field: "Comme" for
// a text field, ">=" for any other.
QString operatorForFieldType(int type);

// What the value box and operator of a criterion row become once the value
// is checked against the field's type; `message` empty when accepted.
struct ValueCheck {
    QString message;
    QString valeur;
    QString operatorText;
    bool accepted() const { return message.isEmpty(); }
};

// A number's "." reads as the decimal comma. A single value is shown with
// the comma (12.5 becomes 12,5); in a list of values ("Entre", "Dans",
// "Comme") the comma separates the values, so every part is checked the
// same way but keeps its point in the box.
ValueCheck checkFilterValue(int type, const QString& operatorText, const QString& valeur);

// One sort row of the filter dialog: the field reference and its direction.
struct SortRow {
    QString champ;
    bool descending = false;
};

// The ORDER BY text of the sort rows, empty when sorting is hidden.
QString filterOrderBy(const QList<SortRow>& rows, bool sortingShown);

// Whether the dialog holds a filter or a sort worth showing: the default
// sort field in ascending order alone is no filter.
bool filterHoldsData(const QList<SortRow>& rows, bool sortingShown, const QString& defaultSortReference,
                     const QStringList& criteriaTexts);

} // namespace lists
