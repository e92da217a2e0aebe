#pragma once

#include <QPlainTextEdit>

// A zone of the survey window: multi-line text that never wraps, so each of
// its lines stands beside one row of the result columns. "*" typed outside
// a quoted text becomes "×"; F3 selects the next "?".
class SurveyZone : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SurveyZone(QWidget* parent = nullptr);

    int caretLine() const;
    int lastLineIndex() const;
    int firstVisibleLine() const;
    int lineHeight() const;
    // Where the first visible line starts, in the zone's own coordinates.
    int firstLineTop() const;

    // The text with CR LF line ends, as a survey keeps it.
    QString zoneText() const;
    void setZoneText(const QString& text);

    // Selects the next "?" from the caret, going round once; nothing
    // without one.
    void selectNextUnknown();

signals:
    // After every key released, every mouse click and every key pressed
    // other than F3.
    void caretMayHaveMoved();
    void entered();
    // The text differs from the one it had when the zone gained the focus.
    void leftChanged();
    void left();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString textOnEntry_;
};
