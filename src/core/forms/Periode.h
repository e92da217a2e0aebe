#pragma once

#include "platform/ctl/Forward.h"

// Puts two date fields in order: when both hold a date and the start is
// after the end, they exchange their texts.
void VerifiePeriode(ctl::StdSais* debut, ctl::StdSais* fin);
