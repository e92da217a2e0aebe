#pragma once

#include <QString>

// The short entry format ("8.P;>0;B") the record forms give a number field
// that carries no format of its own, so that the writers below the forms
// are held to what the forms let the user type; empty when none.
QString formEntryFormat(const QString& table, const QString& field);
