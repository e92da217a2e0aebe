#pragma once

#include "documents/recapwindow/WindowPlace.h"
#include "documents/sidefigures/WorkDetail.h"
#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class frmDFCorps;

// "Détail": a section or work of the body broken down into supplies,
// labour and equipment, in unit or total values; a typed time scales the
// times of the block. Made by the line information window, hidden between
// uses.
class frmDFDetail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFields = 19;
    static constexpr int kLabourTime = 9;
    static constexpr int kEquipmentTime = 10;
    static constexpr int kTotalTime = 17;

    explicit frmDFDetail(QWidget* parent = nullptr);
    ~frmDFDetail() override;

    // The body, the window that opens this one (the body itself when
    // none), and what follows a change made here.
    void InitForm(frmDFCorps* corps, QWidget* opener = nullptr, std::function<void(int ligne)> changed = {});
    // The detail of line `NumLig` in unit values; `Locked` forbids the times.
    void ActiveForm(int NumLig, bool Locked = false, const QString& Titre = QString());
    Q_INVOKABLE void Bouton_Click(int Index);

    bool totalMode() const { return total_; }
    const body::DetailFigures& figures() const { return figures_; }

    std::array<ctl::StdSais*, kFields> Saisie{};
    std::array<ctl::StdBout*, 2> Bouton{};
    QLabel* QuantiteLabel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void fill();
    void showMode();
    void timeLeft(int index);
    void valider();

    frmDFCorps* corps_ = nullptr;
    QWidget* opener_ = nullptr;
    std::function<void(int)> changed_;
    body::WindowPlace place_;
    bool placed_ = false;
    int numLig_ = 0;
    bool locked_ = false;
    QString titre_;
    bool total_ = false;
    bool filling_ = false;
    body::DetailSource source_;
    body::DetailFigures figures_;
    int lastField_ = -1;
};
