#pragma once

#include <QPointer>

namespace lists {

class frmZUVListe;

// A selection list kept hidden by the window that opened it: closed for
// good as that window goes, and forgotten.
void closeKeptList(QPointer<frmZUVListe>& liste);

} // namespace lists
