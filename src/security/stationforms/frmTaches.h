#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>
#include <QVector>

class QListWidget;
class QTimer;

// "TacheRes.Dat": the raw slots of the shared task file, refreshed every
// two seconds, where a stale entry can be blanked.
class frmTaches : public QDialog {
    Q_OBJECT
public:
    explicit frmTaches(QWidget* parent = nullptr);

    // Reads the file again into the list.
    void Timer_Timer();

    QListWidget* LstTaches = nullptr;
    QTimer* Timer = nullptr;
    // 0 leave, 1 refresh, 2 blank the selected slot.
    QVector<ctl::StdBout*> Bouton;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Bouton_Click(int index);
    void blankSelected();
};
