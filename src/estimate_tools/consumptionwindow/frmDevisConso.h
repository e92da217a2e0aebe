#pragma once

#include "estimate_tools/consumptionwindow/ForecastWindowFrame.h"
#include "platform/ctl/Forward.h"

#include <array>

// Prints, for one estimate, the estimates marked in the estimate list or
// all of them, the supplies, labour and equipment they will consume,
// through a layout of type "DEVCONSO".
class frmDevisConso : public ForecastWindowFrame {
    Q_OBJECT
public:
    explicit frmDevisConso(QWidget* parent = nullptr);
    ~frmDevisConso() override;

    // None when the user may not, or the window cannot open.
    static frmDevisConso* Previsions(QWidget* parent);

    void Bouton_Click(int Index) override;

    consumption::ForecastOptions options() const;

    std::array<ctl::StdCoche*, 3> Type{}; // supplies, labour, equipment
    ctl::StdSais* SousTraitance = nullptr;
    ctl::StdSais* Analyse = nullptr;
    ctl::StdSais* Classement = nullptr;
    QLabel* TxtUnParPage = nullptr;
    ctl::StdSais* UnParPage = nullptr;

protected:
    consumption::ForecastOptions printOptions() const override { return options(); }

private:
    void build();
    void typeToggled(ctl::StdCoche* box);
    void analysisChanged();
};
