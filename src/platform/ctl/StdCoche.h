/*
 * Declares a check box that reads and writes its state as an integer and signals when the focus
 * leaves it.
 */
#pragma once

#include <QCheckBox>

namespace ctl {

// Check box of the control library; `valeur` is 0 (clear) or 1 (ticked).
class StdCoche : public QCheckBox {
    Q_OBJECT
public:
    explicit StdCoche(QWidget* parent = nullptr);
    explicit StdCoche(const QString& caption, QWidget* parent = nullptr);

    int valeur() const { return isChecked() ? 1 : 0; }
    // Any non-zero value ticks the box: setValeur(-1) reads back as 1.
    void setValeur(int v) { setChecked(v != 0); }

    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

signals:
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString m_tag;
    int m_leavingKey = 0;
};

} // namespace ctl
