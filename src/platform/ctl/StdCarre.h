#pragma once

#include <QFrame>

namespace ctl {

// A plain coloured square of the control library.
class StdCarre : public QFrame {
    Q_OBJECT
public:
    explicit StdCarre(QWidget* parent = nullptr);
    int BackColor() const { return m_backColor; }
    void setBackColor(int color);

private:
    int m_backColor = 0xFFFFFF;
};

} // namespace ctl
