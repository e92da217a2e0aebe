#pragma once

#include <QFrame>

class QLabel;
class QRubberBand;
class QToolButton;
class QVBoxLayout;

// A panel floating over the designer's window: its title bar moves it (a
// focus rectangle follows the pointer, held within the window, and the
// panel goes where the button is let go) and its close picture asks to be
// closed.
class SidePanel : public QFrame {
    Q_OBJECT
public:
    SidePanel(const QString& objectName, const QString& title, QWidget* parent);

    // Shown and brought to the front, or hidden.
    void toggle();

    QLabel* titleBar = nullptr;
    QToolButton* closeButton = nullptr;

signals:
    void closeClicked();

protected:
    QVBoxLayout* body() const { return body_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect heldInWindow(QPoint topLeft) const;

    QVBoxLayout* body_ = nullptr;
    QRubberBand* focusRect_ = nullptr;
    QPoint grab_{-1, -1};   // where the title was pressed, in the panel
};
