#pragma once

#include "printing/engine/EditionCaller.h"
#include "taxes/vatreport/VatReportAnswers.h"
#include "taxes/vatreport/VatWorkTables.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;

namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl

// The report of VAT on receipts and payments: the VAT type, the period and
// the layout of type "TVAENC", printed from this workstation's work tables
// that the layout has the report compute.
class frmEditTVA : public QWidget, public printing::PrintCallback {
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
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool Charge();
    void build();
    ctl::StdSais* addField(int index, const QString& caption, int type, const QString& format);
    void fieldEntered(int index);
    void fieldLeft(int index);
    void search(int index);
    bool videTables();
    void Imprime();
    void unload();
    template <class Body>
    void guard(const char* tag, Body&& body);

    taxes::VatWorkTables tables_;
    std::unique_ptr<taxes::VatReportAnswers> answers_;
    int copies_ = 1;
    int focused_ = -1;
    QString former_;
    bool registered_ = false;
    bool loaded_ = false;
    bool closing_ = false;
};
