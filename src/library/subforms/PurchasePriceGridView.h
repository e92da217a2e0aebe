#pragma once

#include <QWidget>

#include <array>
#include <functional>

namespace achats {
class GrillePrixAchat;
}

// The supplier grid drawn on its form: the row titles "Fournisseur &1" to
// "&3" (the default one bold), the column headings and the cells' texts.
class PurchasePriceGridView : public QWidget {
    Q_OBJECT
public:
    PurchasePriceGridView(const achats::GrillePrixAchat& grille, QWidget* parent);

    // Rows 1 to 3, columns 0 to 5.
    QRect cellule(int ligne, int col) const;
    QRect titre(int ligne) const;
    QRect zoneTitres() const;
    // The cell under a point: false outside the cells.
    bool celluleEn(const QPoint& p, int& ligne, int& col) const;
    int ligneTitreEn(const QPoint& p) const;  // 0 outside the titles

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    std::function<void(QMouseEvent*)> clic;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int hauteurLigne() const;
    int hauteurEntete() const;
    int largeurTitres() const;
    int largeurColonne(int col) const;

    const achats::GrillePrixAchat& grille_;
};
