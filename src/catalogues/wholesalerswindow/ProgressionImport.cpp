/*
 * Shows a run's progress in a window that lives from debut to fin.
 */
#include "catalogues/wholesalerswindow/ProgressionImport.h"

#include "dialogs/progress/frmProgression.h"

#include <algorithm>
#include <limits>

namespace {

qint32 clamped(qint64 v)
{
    // Positions are 64-bit, the window's are 32-bit. An empty file announces a total of -1, which
    // becomes 0.
    return qint32(std::clamp<qint64>(v, 0, std::numeric_limits<qint32>::max()));
}

} // namespace

ProgressionImport::ProgressionImport() = default;
ProgressionImport::~ProgressionImport() = default;

void ProgressionImport::debut(const QString& titre, qint64 total, const QString& texte, const QString& fichier)
{
    // Each file of a run gets the window afresh.
    fenetre_ = std::make_unique<frmProgression>();
    fenetre_->SetProgress(titre, clamped(total), 0, texte, fichier);
}

bool ProgressionImport::pas(qint64 position)
{
    // With no window the run goes on; a false answer makes readTariffFile stop.
    return !fenetre_ || fenetre_->DoProgress(clamped(position));
}

void ProgressionImport::fin()
{
    if (fenetre_)
        fenetre_->FinProgress();
    fenetre_.reset();
}
