#pragma once

#include "printing/layouts/Layout.h"

#include <QVariant>

// Values of headings and object fields, and their formats. The engine's
// own resolver asks the form for headings (code 3) and reads object fields
// raw from the script's lists.
namespace printing {

class PrintEngine;

class ItemValueResolver {
public:
    virtual ~ItemValueResolver() = default;
    virtual QVariant heading(PrintEngine& engine, int item);
    virtual QVariant objectField(PrintEngine& engine, int item);
    // A name in square brackets of a text item.
    virtual QVariant named(PrintEngine& engine, const QString& name);
    virtual QString format(const QVariant& value, const QString& format);
};

ItemValueResolver& defaultResolver();

} // namespace printing
