/*
 * Lists the codes of the example's suppliers, customers and works.
 */
#pragma once

#include <QStringList>

namespace example {

QStringList supplierCodes();
QStringList customerCodes();
QStringList workCodes();

} // namespace example
