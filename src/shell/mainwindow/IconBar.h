#pragma once

#include "shell/menus/IconTable.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include <array>

// One icon of the bar: a picture with four states taken from the bar's
// image set (normal, under the mouse, pressed, disabled).
class IconPicture : public QLabel {
    Q_OBJECT
public:
    enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
    IconPicture(int index, QWidget* parent);
    int index() const { return index_; }
    void setState(State state);
    State state() const { return state_; }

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
    State state_ = Normal;
};

// The icon bar `PanIcones` with its panel `CarreDecor`, the 28 icons and the
// 6 separators, placed from their recorded positions (twips).
class IconBar : public QFrame {
    Q_OBJECT
public:
    explicit IconBar(QWidget* parent = nullptr);

    QFrame* CarreDecor = nullptr;
    std::array<IconPicture*, menus::kIconCount> Icone{};
    std::array<QFrame*, menus::kSeparatorCount> CarreIco{};

    // Recorded lefts, in twips.
    std::array<double, menus::kIconCount> iconPositions{};
    std::array<double, menus::kSeparatorCount> separatorPositions{};

    // Records the current places, and lays the icons out from the records.
    void savePositions();
    void layOutButtons();
    // When icon 0 is parked (the bar was emptied), the standard icons 0 to 23
    // and separators 0 to 4 come back at their recorded places.
    void DisposeBoutonsMenu();
    // Distributor icons shown ("CSO") or removed back to the standard bar.
    void affichageIcone(bool suppression, const QString& distributorCode);
    // Disables every icon but those listed (icon numbers).
    void disableButtons(const QList<int>& exceptions = {});

    // The theme's picture of the icon in its state; without the theme, a
    // lettered badge in the colour of the icon's group.
    // Starts drawing the pictures on another thread while the start goes on.
    static void prepareImages();
    static QPixmap image(int index, IconPicture::State state);
    static QPixmap drawImage(int index, IconPicture::State state);
    static QPixmap letteredImage(int index, IconPicture::State state);
};
