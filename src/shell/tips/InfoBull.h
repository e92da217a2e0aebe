#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QTimer;

// The one tooltip window of the program: a frameless window shown without
// taking the focus, beside the control under the pointer, with the control's
// text. Forms call Affiche from their mouse moves; a 500 ms timer hides the
// tip once the pointer left the window it was shown for.
class InfoBull : public QWidget {
    Q_OBJECT
public:
    // What the tooltip reads of the desktop; tests give their own.
    struct Desktop {
        std::function<QPoint()> pointer;
        std::function<QWidget*(const QPoint&)> windowAt;
        std::function<QWidget*()> activeWindow;
        std::function<QRect(const QPoint&)> screenAt;
    };
    static Desktop realDesktop();

    explicit InfoBull(Desktop desktop = realDesktop());

    // The program's one instance, made on first use.
    static InfoBull& instance();

    // Shows the control's tip (its "Tag" property when no text is given);
    // no control: the pointer is on none, the tip goes.
    void Affiche(QWidget* control, const QString& text = QString());

    // The window that must be active for tips to show; none: the main
    // window. Setting it hides the tip shown.
    void setMenuhWnd(QWidget* window);
    QWidget* MenuhWnd() const { return menuWindow_; }
    // The window under the pointer when the current tip was shown.
    void setLasthWnd(QWidget* window) { lastWindow_ = window; }
    QWidget* LasthWnd() const { return lastWindow_; }
    void setDesactive(bool off) { off_ = off; }
    bool Desactive() const { return off_; }
    // The next tip keeps this window's place and takes only its width.
    void setFormFixe(bool fixed) { fixed_ = fixed; }

    QString text() const { return text_; }
    // Times a tip was measured and drawn.
    int drawCount() const { return draws_; }

    // Widths in the tip's font, in twips: the width of "0" is the forms'
    // character ruler.
    int textWidthTwips(const QString& text) const;
    int characterWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clear();
    bool requiredWindowActive() const;

    Desktop desktop_;
    QPointer<QWidget> menuWindow_;
    QPointer<QWidget> lastWindow_;
    bool off_ = false;
    bool fixed_ = false;
    QString text_;
    int draws_ = 0;
    QTimer* InfoMinuterie = nullptr;
};
