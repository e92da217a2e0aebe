#pragma once

#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>

class VatCodesParent;

// "Taux de TVA": the VAT code one document gives by default to supplies,
// labour and equipment, and the offer to bring its rates up to the
// company's.
class frmDFTvaEntete : public QWidget {
    Q_OBJECT
public:
    // A window of its own over `owner`, which it follows when deleted.
    explicit frmDFTvaEntete(QWidget* owner = nullptr);

    void ActiveForm(VatCodesParent* F, const QString& TypeDF, const QString& FormatTva,
                    const QString& ListeTvaElement);
    // 0 "&Quitter;Ech", 1 "&Valider;F2".
    Q_INVOKABLE void Bouton_Click(int Index);

    // The three choices joined: supplies, labour, equipment.
    QString codes() const;

    // Supplies, labour, equipment.
    std::array<ctl::StdSais*, 3> Choix{};
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void fill(const QString& rates, const QString& codes);

    QPointer<QWidget> owner_;
    VatCodesParent* parent_ = nullptr;
};
