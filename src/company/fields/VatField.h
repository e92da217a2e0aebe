#pragma once

namespace ctl {
class StdSais;
}

// Makes the field a choice among the company's VAT codes.
void AppliqueListeTva(ctl::StdSais* champ);
