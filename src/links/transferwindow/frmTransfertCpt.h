#pragma once

#include "core/forms/SingleInstance.h"
#include "core/forms/ToolWindow.h"
#include "links/transfer/TransferPeriod.h"
#include "platform/ctl/Forward.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <utility>

class QLabel;
class QPushButton;
class frmTransVisu;

// "Transfert comptable": the invoices of a period into the sales and
// purchases journals of the accounting program (work 82).
class frmTransfertCpt : public forms::ToolWindow, public forms::SingleInstance<frmTransfertCpt> {
    Q_OBJECT
public:
    explicit frmTransfertCpt(QWidget* parent = nullptr);
    ~frmTransfertCpt() override;

    // Checks the right and the link and fills the fields; false when
    // refused (the window is then closed).
    bool Charge();
    void Bouton_Click(int index);

    // 0 start, 1 end, 2 sales journal, 3 purchases journal.
    std::array<ctl::StdSais*, 4> Saisie{};
    std::array<QLabel*, 4> LibelleJournaux{}; // 2 and 3
    // 2 and 3: "Non" in place of an empty journal field; pressed, it gives
    // way to the field.
    std::array<QPushButton*, 4> Non{};
    std::array<ctl::StdBout*, 2> Bouton{};

    bool againMode() const { return again_; }
    frmTransVisu* visu() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    void build();
    void showJournal(int index, bool shown);
    void journalWanted(int index);
    // Without a link: the company's journal of the field's type, then the
    // one a company starts with; code and name.
    QList<std::pair<QString, QString>> journalsOffered(int index) const;
    void chooseJournal(int index);
    bool checkJournal(int index, bool quiet = false);
    void toggleAgainMode();
    void valider();
    void run();

    accountingtransfer::TransferPeriod period_;
    QPointer<frmTransVisu> visu_;
    bool lienActif_ = false;
    bool again_ = false;
    bool workRegistered_ = false;
    // A run repaints the windows as it goes: neither window may close under it.
    bool running_ = false;
};
