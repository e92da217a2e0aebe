#pragma once

#include "catalogues/wholesalers/ImportGrossiste.h"

#include <memory>

class frmProgression;

// The progress window of a run, as the run asks for it.
class ProgressionImport : public wholesalers::SuiviImport {
public:
    ProgressionImport();
    ~ProgressionImport() override;

    void debut(const QString& titre, qint64 total, const QString& texte, const QString& fichier) override;
    bool pas(qint64 position) override;
    void fin() override;

private:
    std::unique_ptr<frmProgression> fenetre_;
};
