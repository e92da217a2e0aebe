#pragma once

#include "exchange/picklistwindow/PickListWindow.h"
#include "platform/dao/Forward.h"

// The pop-up list of the tables an export may read; the chosen name goes
// back to the caller, Esc leaves it.
class FrmTables : public PickListWindow {
    Q_OBJECT
public:
    explicit FrmTables(QWidget* parent = nullptr);

    // Shows the list over `appelant`, on `courante` when it is there.
    static FrmTables* Recherche(dao::Database& base, QWidget* appelant, const QString& courante, Choix choix);
    void LitTables(dao::Database& base);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
