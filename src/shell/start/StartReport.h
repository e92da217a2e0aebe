#pragma once

class QString;

namespace shell {

// With VELMAROT_START_REPORT set, the first call prints one line on the
// standard output saying that the main window is up with its company: the
// start benchmark times the program up to that line, with the processor
// time the process had used then. Silent otherwise.
void reportStarted(const QString& company);

} // namespace shell
