#pragma once

#include "estimate_tools/estimateupdate/EstimateBatch.h"

#include <QString>

class QWidget;

// The report of a batch run over estimates, shared by its tools.
namespace estimateupdate {

// The report of the run over `parent`, titled `titreRapport`, waited for
// until the user closes it; or, when no estimate was updated, the message
// saying so, titled `titreMessage`.
void montreResultat(QWidget* parent, const Resultat& resultat, const QString& titreMessage,
                    const QString& titreRapport);

} // namespace estimateupdate
