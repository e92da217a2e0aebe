/*
 * Draws a push button whose caption, key label and optional picture each have their own area.
 * setCaption splits the text at the first semicolon, the rectangle methods lay the parts out from
 * the current size, and paintEvent lets the style draw the bare button before adding them.
 * sizeHint adds up the same margins and gaps, so layout changes have to be made in both.
 */
#include "platform/ctl/StdBout.h"

#include "platform/ctl/KeyNames.h"

#include "platform/icons/IconTheme.h"
#include "platform/icons/PictureCatalogue.h"

#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace ctl {

// Red is the lowest byte: 255 is pure red and 16711680 (255 * 65536) pure blue.
QColor colorFromNumber(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int numberFromColor(const QColor& c) { return c.red() + c.green() * 256 + c.blue() * 65536; }

StdBout::StdBout(QWidget* parent) : QPushButton(parent) {}

StdBout::StdBout(const QString& caption, QWidget* parent) : QPushButton(parent) { setCaption(caption); }

void StdBout::setCaption(const QString& caption)
{
    m_caption = caption;
    // Only the part before the semicolon becomes the button's text: "&Valider;F2" leaves
    // "&Valider", whose ampersand Qt reads as the mnemonic.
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
    // Given no colour group, setColor changes the disabled colour as well. The number is also
    // kept, for the key label's pen in paintEvent.
    p.setColor(QPalette::ButtonText, colorFromNumber(color));
    setPalette(p);
}

namespace {

constexpr int kGap = 6;
constexpr int kPictureSize = 16;

QString withoutMnemonic(const QString& text)
{
    QString t = text;
    // The doubled ampersand is parked as \x01 while single ones are removed, then comes back as
    // one: "&A && B" is measured as "A & B".
    return t.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

} // namespace

void StdBout::setImageType(int type)
{
    m_imageType = type;
    // The pixmap is fetched once and reused by every paint; a null one means no picture and takes
    // no room.
    m_picture = icons::buttonPicture(type, kPictureSize);
    updateGeometry();
    update();
}

QRect StdBout::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    // The same margin formula is used for the key label, the caption and the size hint; they must
    // agree or the parts no longer line up.
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) / 2 + 2;
    return QRect(margin, (height() - kPictureSize) / 2, kPictureSize, kPictureSize);
}

QFont StdBout::keyLabelFont() const
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    return f;
}

QRect StdBout::keyLabelRect() const
{
    const QString label = shownKeyName(keyLabel());
    if (label.isEmpty())
        return {};
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) / 2 + 2;
    const int width = QFontMetrics(keyLabelFont()).horizontalAdvance(label);
    const QRect inner = rect().adjusted(margin, 0, -margin, -2);
    // QRect's right() is the last pixel inside, hence the + 1: with width 100, margin 5 and a
    // label of 20, inner ends at 94 and the label runs from 75 to 94.
    return QRect(inner.right() - width + 1, inner.top(), width, inner.height());
}

QRect StdBout::captionRect() const
{
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) / 2 + 2;
    QRect inner = rect().adjusted(margin, 0, -margin, 0);
    const QRect key = keyLabelRect();
    // The caption gets what the other parts leave: with that label starting at 75 it ends at 69,
    // and with a picture and margin 5 it starts at 27.
    if (!key.isEmpty())
        inner.setRight(key.left() - kGap);
    if (!m_picture.isNull())
        inner.setLeft(margin + kPictureSize + kGap);
    return inner;
}

QSize StdBout::sizeHint() const
{
    QSize s = QPushButton::sizeHint();
    const QString label = shownKeyName(keyLabel());
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) / 2 + 2;
    // With margin 5, a caption of 50, a label of 20 and a picture, the sum is 10 + 50 + 26 + 22 =
    // 108.
    int needed = 2 * margin + fontMetrics().horizontalAdvance(withoutMnemonic(text()));
    if (label.isEmpty() && m_picture.isNull()) {
        // The style's minimum width can fall short of a caption in a larger font.
        s.setWidth(qMax(s.width(), needed));
        return s;
    }
    if (!label.isEmpty())
        needed += kGap + QFontMetrics(keyLabelFont()).horizontalAdvance(label);
    if (!m_picture.isNull())
        needed += kPictureSize + kGap;
    s.setWidth(qMax(s.width(), needed));
    s.setHeight(qMax(s.height(), kPictureSize + 6));
    return s;
}

void StdBout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are emptied so that the style draws only the frame and background; otherwise
    // the caption would appear twice.
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
    if (!m_picture.isNull())
        p.drawPixmap(pictureRect().topLeft(), isEnabled() ? m_picture : icons::greyed(m_picture));
    style()->drawItemText(&p, captionRect(), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
    const QString label = shownKeyName(keyLabel());
    if (label.isEmpty())
        return;
    p.setFont(keyLabelFont());
    p.setPen(isEnabled() ? colorFromNumber(m_foreColor) : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.drawText(keyLabelRect(), Qt::AlignRight | Qt::AlignBottom, label);
}

} // namespace ctl
