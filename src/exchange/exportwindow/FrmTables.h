#pragma once

#include "core/forms/ToolWindow.h"

#include <array>
#include <functional>

class QListWidget;

namespace ctl {
class StdBout;
}
namespace dao {
class Database;
}

// The pop-up list of the tables an export may read; the chosen name goes
// back to the caller, Esc leaves it.
class FrmTables : public forms::ToolWindow {
    Q_OBJECT
public:
    using Choix = std::function<void(const QString&)>;

    explicit FrmTables(QWidget* parent = nullptr);

    // Shows the list over `appelant`, on `courante` when it is there.
    static FrmTables* Recherche(dao::Database& base, QWidget* appelant, const QString& courante, Choix choix);
    void LitTables(dao::Database& base);

    Q_INVOKABLE void Bouton_Click(int Index);

    QListWidget* Liste = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Choix choix_;
};
