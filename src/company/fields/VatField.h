#pragma once

#include "platform/ctl/Forward.h"

// Makes the field a choice among the company's VAT codes.
void AppliqueListeTva(ctl::StdSais* champ);
