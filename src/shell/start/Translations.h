#pragma once

// Qt's own texts (standard buttons, file and font choosers) in French, from
// the translations installed with Qt. False when they are not installed:
// those texts then stay in English.
namespace shell {

bool installFrenchTranslations();

} // namespace shell
