#pragma once

#include "platform/runtime/RuntimeError.h"

#include <QString>

// Reports the error being handled: journal lines, the French explanation,
// open transactions rolled back, print job stopped. Returns 0 when the
// caller may go on, 1 when it must stop what it was doing.
//
// Called inside a catch block, it reports the exception in flight; with no
// current error it does nothing and returns 0.
int GereErreur(const QString& tag);
int GereErreur(const QString& tag, const runtime::RuntimeError& error);
int GereErreur(const QString& tag, int number, const QString& description);
