#pragma once

#include "printing/layouts/Layout.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// Values of the data items of a layout: headings asked of the calling form,
// fields of the script's lists, variables and literal names; and how a
// heading or object field is made ready to print (test-print dummies, the
// currency step, default formats, the correction and image markers).
namespace printing {

class PrintEngine;
struct Heading;

// "list.field", brackets and spaces around either part removed; a name
// without "." has only its field part.
struct ValueName {
    QString list;
    QString field;
};
ValueName splitValueName(const QString& name);

class ScriptList;
// A field of a list by its name or its display name ("NomClair"); without
// a current record the empty value of its type; a field the list does not
// have is told to the user and gives "".
QVariant listFieldValue(const ScriptList& list, const ValueName& name);

class ItemValueResolver {
public:
    virtual ~ItemValueResolver() = default;
    // A heading item: its preset value, else the form's answer (code 3) for
    // the keys of the heading's table, kept while the keys stay the same.
    virtual QVariant heading(PrintEngine& engine, int item);
    // An object-field item: the field of the list its name gives; "" when
    // it cannot be read.
    virtual QVariant objectField(PrintEngine& engine, int item);
    // A name alone: a variable, a list's field, a heading, else the name.
    virtual QVariant named(PrintEngine& engine, const QString& name);
    // A heading or object-field item's value as it prints.
    virtual QString formatItem(PrintEngine& engine, int item, const QVariant& value);
    virtual QString format(const QVariant& value, const QString& format);
};

ItemValueResolver& defaultResolver();

// The designer's test-print dummy of a heading: "< IMAGE >", the largest
// number of its width, today, or "X" repeated.
QVariant headingDummy(const Heading& heading);
// The heading's default formats, their decimals cut to the company's
// decimals for the heading's letter.
QString headingDefaultFormat(const Heading& heading);

} // namespace printing
