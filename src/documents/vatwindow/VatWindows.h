#pragma once

// The footer's VAT breakdown (Alt+T) and the header's VAT codes
// ("Tau&x de TVA;F8") open these windows from now on.
namespace vatwindows {
void install();
}
