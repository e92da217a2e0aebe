#pragma once

#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <array>
#include <functional>
#include <memory>

// "Correspondance": the translations of one line of an import definition,
// raw value to the value used instead.
class frmCorrespImport : public forms::ToolWindow {
    Q_OBJECT
public:
    explicit frmCorrespImport(QWidget* parent = nullptr);

    // Shows the window over `appelant` for the line stored as `ordre`;
    // `ferme` runs once it has closed.
    static frmCorrespImport* ActiveForm(QWidget* appelant, std::shared_ptr<dao::Database> base, qint32 code,
                                        int ordre, const QString& nomLigne, std::function<void()> ferme);

    Q_INVOKABLE void Bouton_Click(int Index);

    std::array<ctl::StdSais*, 2> Saisie{};
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    void valide();
    void supprimeTout();
    void choisit(const QString& brute);

    std::shared_ptr<dao::Database> base_;
    qint32 code_ = 0;
    int ordre_ = 0;
    std::function<void()> ferme_;
};
