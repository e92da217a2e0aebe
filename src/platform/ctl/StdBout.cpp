#include "platform/ctl/StdBout.h"

#include <QPainter>
#include <QStyle>

namespace ctl {

QColor colorFromNumber(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int numberFromColor(const QColor& c) { return c.red() + c.green() * 256 + c.blue() * 65536; }

StdBout::StdBout(QWidget* parent) : QPushButton(parent) {}

StdBout::StdBout(const QString& caption, QWidget* parent) : QPushButton(parent) { setCaption(caption); }

void StdBout::setCaption(const QString& caption)
{
    m_caption = caption;
    setText(caption.section(QLatin1Char(';'), 0, 0));
    updateGeometry();
    update();
}

QString StdBout::keyLabel() const
{
    const int semi = m_caption.indexOf(QLatin1Char(';'));
    return semi < 0 ? QString() : m_caption.mid(semi + 1).trimmed();
}

void StdBout::setForeColor(int color)
{
    m_foreColor = color;
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, colorFromNumber(color));
    setPalette(p);
}

void StdBout::setImageType(int type)
{
    // The pictures are the control's own; the number is what callers read back.
    m_imageType = type;
    update();
}

QSize StdBout::sizeHint() const
{
    QSize s = QPushButton::sizeHint();
    if (!keyLabel().isEmpty())
        s.rwidth() += fontMetrics().horizontalAdvance(keyLabel()) + 8;
    return s;
}

void StdBout::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
    const QString label = keyLabel();
    if (label.isEmpty())
        return;
    QPainter p(this);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    p.setFont(f);
    p.setPen(isEnabled() ? colorFromNumber(m_foreColor) : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.drawText(rect().adjusted(0, 0, -4, -2), Qt::AlignRight | Qt::AlignBottom, label);
}

} // namespace ctl
