#pragma once

#include <QStringList>

namespace lists {

class frmZUVListe;

// The codes the list holds marked, in list order (empty codes skipped).
QStringList markedCodes(frmZUVListe* liste);

} // namespace lists
