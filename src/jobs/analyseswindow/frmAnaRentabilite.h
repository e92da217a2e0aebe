#pragma once

#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"
#include "jobs/analyseswindow/AnalysisWindowFrame.h"

#include <array>
#include <memory>

class QLabel;

// "Analyse de la rentabilité": for one job site or all of them, what was
// planned per tranche against what was consumed and worked, printed
// through the edition "RENTAG" from a per-workstation work table.
class frmAnaRentabilite : public AnalysisListWindow {
    Q_OBJECT
public:
    enum Champ : int { kSuivi = 0, kType, kTranches, kAvancement, kPourcentage, kParametrage, kSortie, kChamps };

    explicit frmAnaRentabilite(QWidget* parent = nullptr);
    ~frmAnaRentabilite() override;

    // None when no layout of "RENTAG" is set up or there is no site.
    static frmAnaRentabilite* ActiveForm(QWidget* parent);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    // Fills the work table and prints it; false when nothing was printed.
    bool Lance(QChar sortie = QChar());

    const QString& workTable() const { return table_; }

    std::array<ctl::StdSais*, kChamps> Saisie{};
    std::array<QLabel*, kChamps> Texte{};
    std::array<QLabel*, kChamps> Label{};

protected:
    void valide() override { Lance(); }
    void criterionEntered(int index) override;
    void criterionLeft(int index) override;
    void criterionSearched(int index) override;
    void release() override;

private:
    bool charge();
    void build();
    void typeChanged();
    void avancementChanged();
    void showSite();
    void showTranche();
    QVariant computed(int numero);

    QString table_;
    QString formerType_;
    QString formerSite_;
    std::unique_ptr<dao::Recordset> print_;
};
