#pragma once

#include "jobs/analyses/Dashboard.h"
#include "platform/ctl/Forward.h"
#include "jobs/analyseswindow/AnalysisWindowFrame.h"

#include <array>

class QLabel;

// "Tableau de bord": the estimates by state and the invoices and credit
// notes of a period on one page, printed through the edition "TABBORD",
// which reads its lines and values from here.
class frmTabBord : public AnalysisWindowFrame {
    Q_OBJECT
public:
    enum Champ : int { kDebut = 0, kFin, kParametrage, kSortie, kChamps };
    static constexpr int kDroit = 64;

    explicit frmTabBord(QWidget* parent = nullptr);
    ~frmTabBord() override;

    // None when refused or when no layout of "TABBORD" is set up.
    static frmTabBord* ActiveForm(QWidget* parent);

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    // Gathers the figures and prints them; false when nothing was printed.
    bool Lance(QChar sortie = QChar());

    const analyses::DashboardFigures& figures() const { return figures_; }

    std::array<ctl::StdSais*, kChamps> Saisie{};

protected:
    void changeEvent(QEvent* e) override;
    void valide() override { Lance(); }
    void criterionEntered(int index) override;
    void criterionSearched(int index) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool charge();
    QVariant value(int numero) const;

    analyses::DashboardFigures figures_;
    int estimatesRead_ = 0;
    int kind_ = -1;
    analyses::DashboardSums running_;
    bool registered_ = false;
};
