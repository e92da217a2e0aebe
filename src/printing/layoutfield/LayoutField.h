#pragma once

#include "platform/ctl/Forward.h"

#include <QString>

class QWidget;

// The "Paramétrage:" field of the edition windows: a layout number of one
// edition type, whose name shows beside it.
namespace printing {

// Said when an edition has no layout to open its window with.
void AvertitAucunParametrage(const QString& titre);

// The field is left: an empty number gives the former text back, an unknown
// one too, with its message. True when the number in the field stands.
bool ValideParametrage(const QString& type, ctl::StdSais* field, const QString& former, QWidget* nom);

// F4 on the field: the print dialog's choice goes into the field and its
// name (and the copies when asked). False when the dialog was cancelled.
bool ChoisitParametrage(const QString& type, ctl::StdSais* field, QWidget* nom, int* exemplaires = nullptr);

} // namespace printing
