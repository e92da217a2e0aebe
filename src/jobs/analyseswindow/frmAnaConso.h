#pragma once

#include "platform/ctl/Forward.h"
#include "jobs/analyseswindow/AnalysisWindowFrame.h"

#include <array>

class QLabel;

// "Analyse des consommations": the supplies job sites consumed over a
// period, planned against actual or dated, printed through the editions
// "AnaConso" and "AnaConsoD" from a per-workstation work table.
class frmAnaConso : public AnalysisListWindow {
    Q_OBJECT
public:
    enum Champ : int {
        kSuivi = 0, kDebut, kFin, kType, kOption, kNiveau, kTranches, kInfo, kParametrage, kSortie, kChamps
    };
    static constexpr int kDroit = 67;

    explicit frmAnaConso(QWidget* parent = nullptr);
    ~frmAnaConso() override;

    // None when refused or when no edition is set up.
    static frmAnaConso* ActiveForm(QWidget* parent);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;

    QString edition() const { return edition_; }
    QString tableName() const { return table_; }

    std::array<ctl::StdSais*, kChamps> Saisie{};
    std::array<QLabel*, kChamps> Texte{};
    QLabel* NomParametrage = nullptr;

protected:
    void valide() override { run(); }
    void criterionLeft(int index) override;
    void criterionSearched(int index) override;
    void release() override;

private:
    bool charge();
    void build();
    void typeChanged(bool askLayout);
    void niveauChanged();
    void run(QChar output = QChar());

    QString edition_;
    QString table_;
    QString formerType_;
    QString formerNiveau_;
    bool registered_ = false;
};
