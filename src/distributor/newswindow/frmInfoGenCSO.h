#pragma once

#include "core/forms/ToolWindow.h"
#include "distributor/CsoCompany.h"
#include "platform/ctl/Forward.h"

class QLabel;

// The distributor's general news, one at a time ("Informations CSO").
class frmInfoGenCSO : public forms::ToolWindow {
    Q_OBJECT
public:
    // `menu` false at start-up: opens only when asked for at start and
    // news are held. The window, or nullptr when none opened.
    static frmInfoGenCSO* ActiveForm(QWidget* parent, bool menu);

    void litsuivant();
    void litPrecedent();

    QLabel* Label1 = nullptr;
    QLabel* TexteTips = nullptr;
    ctl::StdCoche* Coche = nullptr;
    ctl::StdBout* Bouton[4] = {};

protected:
    void release() override;

private:
    frmInfoGenCSO(QWidget* parent, QList<distributor::CsoNewsItem> news);
    void show(int row);
    void Bouton_Click(int index);

    QList<distributor::CsoNewsItem> news_;
    int row_ = 0;
};
