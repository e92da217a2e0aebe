#pragma once

#include "documents/engine/Totaux.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class VatAnalysisParent;

// "Analyse de la T.V.A.": one document's net amount after footer lines and
// VAT for each code, with the totals; an invoice's VAT declaration option
// is changed from here and handed back to the parent on quitting.
class frmDFTva : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 7; // codes 0 to 5, then the totals

    // A window of its own over `owner`, which it follows when deleted.
    explicit frmDFTva(QWidget* owner = nullptr);

    void ActiveForm(const ParCodeTva& taux, const ParCodeTva& htNet, const ParCodeTva& tva, double totalHTNet,
                    double totalTVA, VatAnalysisParent* F, const QString& TypeDF = QStringLiteral("DEVCLI"));
    // 0 "Déclaration &TVA;F7", 1 "&Quitter;Ech".
    Q_INVOKABLE void Bouton_Click(int Index);

    // The declaration option as it stands in the window.
    bool typeTva() const { return typeTva_; }

    std::array<QLabel*, kRows> Code{};
    std::array<QLabel*, kRows> Taux{};
    std::array<ctl::StdSais*, kRows> HTNet{};
    std::array<ctl::StdSais*, kRows> TVA{};
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void quit();

    QPointer<QWidget> owner_;
    VatAnalysisParent* parent_ = nullptr;
    bool typeTva_ = false;
    bool handedBack_ = false;
};
