#pragma once

#include <QVariant>

namespace ctl {
class StdSais;
}

// The value of an entry field by its kind: 1 its number, 2 its text as a date
// (a QDate; two-digit years are windowed, four-digit ones kept), otherwise
// its text.
QVariant LitDateSaisie(const ctl::StdSais& champ);
