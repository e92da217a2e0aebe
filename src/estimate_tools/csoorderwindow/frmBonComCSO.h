#pragma once

#include "estimate_tools/consumptionwindow/ForecastWindowFrame.h"
#include "platform/ctl/Forward.h"

class QProgressBar;

// "Bon de commande CSO": the supplies that estimates need, grouped by
// article, printed through a layout of type "DEVCONSO" or sent to the
// distributor as one order per estimate.
class frmBonComCSO : public ForecastWindowFrame {
    Q_OBJECT
public:
    explicit frmBonComCSO(QWidget* parent = nullptr);
    ~frmBonComCSO() override;

    // None when the user may not, or the window cannot open.
    static frmBonComCSO* Previsions(QWidget* parent);

    void Bouton_Click(int Index) override;

    bool sending() const { return sending_; }
    // The news refreshed after sending go there; the program's folder by default.
    void setNewsFolder(const QString& folder) { newsFolder_ = folder; }

    ctl::StdSais* Tri = nullptr;
    ctl::StdSais* Classement = nullptr;
    QProgressBar* ProgressBarre = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    consumption::ForecastOptions printOptions() const override;

private:
    void build();
    QChar sortOrder() const;
    void validate();
    void send();

    QString newsFolder_;
    bool sending_ = false;
};
