#pragma once

#include <functional>

class QWidget;

// The start routine: the command line's flags, the splash (which finds the
// data directory), then the main window. False when the program must end.
bool Main(const std::function<void()>& afficheFenetrePrincipale);

namespace shell {

// What the main window does on its first activation until it does it
// itself: the start services, the workstation, the last company or the
// company list. False when the program must end.
bool startCompany(QWidget* fenetrePrincipale);

// Closes the company and everything of this workstation at the end.
void finishProgram();

// The real services of the subsystems present in this build.
void installServices();

} // namespace shell
