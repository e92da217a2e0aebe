#pragma once

#include "estimate_tools/estimateupdate/UpdateReport.h"
#include "platform/ctl/Forward.h"
#include "printing/editionwindow/EditionWindowFrame.h"
#include "printing/engine/EditionCaller.h"

#include <array>

class QLabel;
class QTableWidget;

// The report of a batch update of estimates: one row per estimate with its
// totals before and after, two of them shown at a time by the display mode,
// printed through a layout of type "DEVACTUA".
class frmDevisResultat : public printing::EditionWindowFrame, public printing::PrintCallback {
    Q_OBJECT
public:
    explicit frmDevisResultat(QWidget* parent = nullptr);
    ~frmDevisResultat() override;

    void AddNewLig(const QString& Code, const QString& Lib, double DebPrec, double PrPrec, double HTPrec,
                   double TvaPrec, double TTCPrec, double DebActua, double PrActua, double HTActua, double TvaActua,
                   double TTCActua, bool FlagCalcEuro, bool FlagDossierEuro);
    // Shows the rows over FParent in mode 0 on the first row, with the
    // type's default layout.
    void ActiveForm(QWidget* FParent, const QString& titre = QString());

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    void Bouton_Click(int Index);

    int mode() const { return mode_; }
    int currentRow() const;
    int rowCount() const;
    // The text of a cell, hidden columns included.
    QString cellText(int row, int column) const;

    QTableWidget* Grille = nullptr;
    ctl::StdSais* Parametrage = nullptr;
    ctl::StdSais* Sortie = nullptr;
    QLabel* NomParametrage = nullptr;
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void setMode(int mode);
    void moveTo(int row);
    void print(QChar output = QChar());

    QList<estimateupdate::LigneRapport> lignes_;
    estimateupdate::ReportPrintAnswers answers_;
    int mode_ = 0;
};
