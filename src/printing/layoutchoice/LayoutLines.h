#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

namespace printing {

// One line of a layout list: " " + number + ". " + name.
struct LayoutLine {
    int number = 0;
    QString text;
    bool operator==(const LayoutLine&) const = default;
};

// The layouts of an edition type in number order, the type compared
// ignoring case. A layout file that cannot be read lists nothing.
QList<LayoutLine> layoutLines(dao::Database* db, const QString& type);

} // namespace printing
