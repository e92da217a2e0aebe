#pragma once

#include "estimate_tools/estimateupdate/EstimateBatch.h"

#include <QString>

#include <functional>

class QWidget;
class frmProgression;

// The window side of a batch run over estimates, shared by its tools.
namespace estimateupdate {

// Runs `run` under the busy pointer, the progress window standing for its
// Suivi.
Resultat lanceAvecProgression(frmProgression& progression, const std::function<Resultat(Suivi&)>& run);

// The report of the run over `parent`, titled `titreRapport`, waited for
// until the user closes it; or, when no estimate was updated, the message
// saying so, titled `titreMessage`.
void montreResultat(QWidget* parent, const Resultat& resultat, const QString& titreMessage,
                    const QString& titreRapport);

} // namespace estimateupdate
