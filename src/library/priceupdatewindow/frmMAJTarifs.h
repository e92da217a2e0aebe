#pragma once

#include "library/priceupdate/MajTarifs.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;

namespace dao {
class Recordset;
}

namespace ctl {
class StdBout;
class StdSais;
}

// Collects one change of the articles' prices and applies it to one
// article, all of them or a selection, at once or article by article.
class frmMAJTarifs : public QWidget {
public:
    explicit frmMAJTarifs(QWidget* parent = nullptr);
    ~frmMAJTarifs() override;

    // False when the window cannot open (no article).
    bool ActiveForm();

    // The keys of the articles marked in the articles list, in its order.
    void setSelection(const QVariantList& cles);

    void Bouton_Click(int index);

    std::array<ctl::StdSais*, 5> Saisie{};
    std::array<QLabel*, 3> Label{};
    QLabel* TxtTous = nullptr;
    QCheckBox* Coche = nullptr;
    std::array<QLabel*, 7> Texte{};
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void codeLeft();
    void supplierLeft();
    void changeCodeLeft();
    bool valueChecked(bool manuelle);
    ChangeTarif change() const;
    PorteeTarifs portee() const;

    QString titre_;
    QVariantList selection_;
    ctl::StdSais* dernier_ = nullptr;
    std::unique_ptr<dao::Recordset> articles_, suppliers_;
};
