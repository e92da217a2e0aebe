#pragma once

#include "platform/ctl/Forward.h"
#include "printing/editionwindow/CriteriaWindow.h"
#include "printing/engine/EditionCaller.h"
#include "taxes/vatreport/VatReportAnswers.h"
#include "taxes/vatreport/VatWorkTables.h"

#include <array>
#include <memory>

class QLabel;

// The report of VAT on receipts and payments: the VAT type, the period and
// the layout of type "TVAENC", printed from this workstation's work tables
// that the layout has the report compute.
class frmEditTVA : public printing::CriteriaWindow, public printing::PrintCallback {
    Q_OBJECT
public:
    explicit frmEditTVA(QWidget* parent = nullptr);
    ~frmEditTVA() override;

    // Opens the window over `FParent`; none when the finance link is off,
    // the right is refused or no layout exists.
    static frmEditTVA* ActiveForm(QWidget* FParent);

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    void Bouton_Click(int Index);

    // Fields by index: 0 VAT type, 1 start, 2 end, 4 layout, 5 output.
    std::array<ctl::StdSais*, 6> Saisie{};
    QLabel* Label4 = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

    const taxes::VatWorkTables& workTables() const { return tables_; }

protected:
    void release() override;

private:
    bool Charge();
    void build();
    void addField(int index, const QString& caption, int type, const QString& format);
    void fieldEntered(int index) override;
    void fieldLeft(int index) override;
    void search(int index) override;
    bool videTables();
    void Imprime();

    taxes::VatWorkTables tables_;
    std::unique_ptr<taxes::VatReportAnswers> answers_;
    int copies_ = 1;
    bool registered_ = false;
};
