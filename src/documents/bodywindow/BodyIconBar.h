#pragma once

#include "documents/editor/BodyIcons.h"

#include <QFrame>
#include <QPixmap>

#include <array>
#include <functional>

class QLabel;
class QTimer;

namespace body {

// The body's icon bar `PanIcone`: the icons `Icone` 0 to 15 and, at its
// right end, the window icons `IconeForm` 0 to 2 (minimise, full screen,
// close). An icon acts on the release of a press made on it; the pointer
// resting over the icons shows their tooltips on the ticks of `InfoTimer`.
class BodyIconBar : public QFrame {
    Q_OBJECT
public:
    explicit BodyIconBar(QWidget* parent = nullptr);

    std::array<QLabel*, kBodyIcons> Icone{};
    std::array<QLabel*, kWindowIcons> IconeForm{};
    QPixmap IconeClip;
    QPixmap IconeFormClip;
    QTimer* InfoTimer = nullptr;

    // Visible and greyed icons; a greyed icon does nothing.
    void setStates(const std::array<IconState, kBodyIcons>& states);
    bool greyed(int index) const { return states_[size_t(index)].greyed; }
    // An icon kept showing its pressed picture (Repaginer while the
    // pagination is current).
    void setLatched(int index, bool on);
    bool latched(int index) const { return latched_[size_t(index)]; }
    // The picture an icon shows (IconPictureState).
    int picture(int index) const { return pictures_[size_t(index)]; }
    // `IconeForm` 1 shows the restore picture while full screen, else the
    // maximise one.
    void setFullScreen(bool on);

    // What the icons do and say, given by the window.
    std::function<void(int index)> clicked;
    std::function<void(int index)> windowIconClicked;
    std::function<QString(int index)> tooltip;
    // Where the pointer is (global); tests put their own.
    std::function<QPoint()> pointer;

    // One tick of `InfoTimer`.
    void tick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void show(int index, int state);
    void rest(int index);
    void showWindowIcon(int index, bool pressed);
    void mouse(QLabel* icon, bool window, QEvent* e);

    std::array<IconState, kBodyIcons> states_{};
    std::array<bool, kBodyIcons> latched_{};
    std::array<int, kBodyIcons> pictures_{};
    bool fullScreen_ = false;
    // The icon pressed and not yet released (window icons after 100).
    int pressed_ = -1;
    int raised_ = -1;
};

} // namespace body
