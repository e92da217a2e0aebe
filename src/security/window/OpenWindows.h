#pragma once

class QAction;
class QWidget;

#include <QList>

namespace security {

// Every window the form services open or close is told to the rights: a
// modal one disables the main menu, another puts its rights in use.
void installOpenWindowNotifier();
void InscritListeOuverte(bool opening, QWidget* form);

// A parent menu stays enabled while one of its visible entries (separators
// aside) is; a top-level menu keeps that state in its "Tag" property and
// stays as it is.
void settleParentMenus(const QList<QAction*>& entries);

} // namespace security
