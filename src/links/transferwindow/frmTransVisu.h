#pragma once

#include "core/forms/ToolWindow.h"
#include "links/transfer/TransferView.h"
#include "platform/ctl/Forward.h"

class QTableWidget;

// "Transfert": the records of the transfer as they are written.
class frmTransVisu : public forms::ToolWindow, public accountingtransfer::TransferView {
    Q_OBJECT
public:
    explicit frmTransVisu(QWidget* parent = nullptr);

    void TransAff(const QString& journal, const QString& piece, const QDate& date, const QString& account,
                  const QString& label, double amount, bool isDebit, bool isEuro) override;
    void TransAffTexte(const QString& label, double amount, bool isDebit) override;
    void TransAffTitre(const QString&) {}

    QTableWidget* Grille = nullptr;
    ctl::StdBout* Bouton = nullptr;
    // Rows shown.
    int rows() const { return used_; }
    QString cell(int row, int column) const;

private:
    int addRow();
    // A column widens to what it shows: a date or an account is never cut.
    void setCell(int row, int column, const QString& text);
    QString amountText(double amount, bool isEuro) const;

    int used_ = 0;
};
