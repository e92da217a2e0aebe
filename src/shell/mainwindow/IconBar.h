#pragma once

#include "shell/menus/IconTable.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include <array>

// One icon of the bar: a picture with four states taken from the bar's
// image set (normal, under the mouse, pressed, disabled).
class IconePicture : public QLabel {
    Q_OBJECT
public:
    enum Etat { Normal = 0, Survol = 1, Enfonce = 2, Inactif = 3 };
    IconePicture(int index, QWidget* parent);
    int index() const { return index_; }
    void setEtat(Etat etat);
    Etat etat() const { return etat_; }

signals:
    void pressed(int index, Qt::MouseButton button, QPoint at);
    void moved(int index, Qt::MouseButtons buttons, QPoint at);
    void released(int index, Qt::MouseButton button, QPoint at);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    int index_;
    Etat etat_ = Normal;
};

// The icon bar `PanIcones` with its panel `CarreDecor`, the 28 icons and the
// 6 separators, placed from their recorded positions (twips).
class IconBar : public QFrame {
    Q_OBJECT
public:
    explicit IconBar(QWidget* parent = nullptr);

    QFrame* CarreDecor = nullptr;
    std::array<IconePicture*, menus::kIconCount> Icone{};
    std::array<QFrame*, menus::kSeparatorCount> CarreIco{};

    // Recorded lefts, in twips.
    std::array<double, menus::kIconCount> positionsIcones{};
    std::array<double, menus::kSeparatorCount> positionsSeparateurs{};

    // Records the current places, and lays the icons out from the records.
    void enregistrePositions();
    void disposeBoutons();
    // Distributor icons shown ("CSO") or removed back to the standard bar.
    void affichageIcone(bool suppression, const QString& codeDistributeur);
    // Disables every icon but those listed (icon numbers).
    void desactiveBoutons(const QList<int>& exceptions = {});

    static QPixmap image(int index, IconePicture::Etat etat);
};
