#pragma once

#include "documents/batchwindow/DocumentChoice.h"
#include "estimate_tools/consumption/ForecastQuery.h"
#include "lists/window/ListOwner.h"
#include "printing/editionwindow/EditionWindowFrame.h"
#include "printing/engine/EditionCaller.h"

#include <array>
#include <memory>

namespace consumption {
class ForecastPrintAnswers;
}

namespace ctl {
class StdBout;
class StdCoche;
class StdSais;
} // namespace ctl

// Prints, for one estimate, the estimates marked in the estimate list or
// all of them, the supplies, labour and equipment they will consume,
// through a layout of type "DEVCONSO".
class frmDevisConso : public printing::EditionWindowFrame, public lists::ListOwner, public printing::PrintCallback {
    Q_OBJECT
public:
    explicit frmDevisConso(QWidget* parent = nullptr);
    ~frmDevisConso() override;

    // None when the user may not, or the window cannot open.
    static frmDevisConso* Previsions(QWidget* parent);

    void GetLettre(const QString& lettre) { lettre_ = lettre; }
    QString lettre() const { return lettre_; }
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    QWidget* ownerForm() override { return this; }
    void Bouton_Click(int Index);

    consumption::ForecastOptions options() const;
    lists::frmZUVListe* listeDevis() const;

    std::array<ctl::StdCoche*, 3> Type{}; // supplies, labour, equipment
    ctl::StdSais* Code = nullptr;
    QLabel* Libelle = nullptr;
    QLabel* TxtTous = nullptr;
    ctl::StdSais* SousTraitance = nullptr;
    ctl::StdSais* Analyse = nullptr;
    ctl::StdSais* Classement = nullptr;
    QLabel* TxtUnParPage = nullptr;
    ctl::StdSais* UnParPage = nullptr;
    ctl::StdSais* Parametrage = nullptr;
    QLabel* NomParametrage = nullptr;
    ctl::StdSais* Sortie = nullptr;
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool charge();
    void build();
    ctl::StdSais* choice(const QString& name, const QString& format, const QString& value);
    void typeToggled(ctl::StdCoche* box);
    void analysisChanged();
    void print(QChar output = QChar());
    void editLetter();

    documents::DocumentChoice devis_;
    std::unique_ptr<consumption::ForecastPrintAnswers> answers_;
    QString table_;
    QString lettre_;
};
