#pragma once

namespace shell {

// The conversion of a franc company to euros: its window behind the
// currency check's "&Convertir" and the preferences, and the library's
// pricing of works handed to it.
void installEuroConversion();

} // namespace shell
