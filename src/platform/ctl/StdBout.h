#pragma once

#include <QPixmap>
#include <QPushButton>

namespace ctl {

// Button of the control library: its caption is "caption;key label" (the
// key label, such as "F2" or "Ech", is drawn at the right of the button and
// read by the forms' key handling).
class StdBout : public QPushButton {
    Q_OBJECT
public:
    explicit StdBout(QWidget* parent = nullptr);
    explicit StdBout(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // The text after the first ";", trimmed; empty when none.
    QString keyLabel() const;

    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // Platform colour number (blue * 65536 + green * 256 + red).
    int ForeColor() const { return m_foreColor; }
    void setForeColor(int color);

    // The picture number: its picture of the icon theme stands at the left
    // of the caption; 0, or a number the theme has no picture for, none.
    int ImageType() const { return m_imageType; }
    void setImageType(int type);
    QRect pictureRect() const;

    QSize sizeHint() const override;
    // Where the caption and the key label are drawn: side by side, never
    // over each other, so a narrow button cuts rather than overlaps.
    QRect captionRect() const;
    QRect keyLabelRect() const;
    QFont keyLabelFont() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_caption;
    QString m_tag;
    int m_foreColor = 0;
    int m_imageType = 0;
    QPixmap m_picture;
};

// An element of a form's array of buttons "Bouton", told apart by its
// "Index" as the key handling reads them; a click calls click(index).
template <typename Click>
StdBout* boutonIndexe(const QString& caption, int index, QWidget* form, Click click)
{
    auto* b = new StdBout(caption, form);
    b->setObjectName(QStringLiteral("Bouton"));
    b->setProperty("Index", index);
    QObject::connect(b, &QPushButton::clicked, form, [click, index] { click(index); });
    return b;
}

// Platform colour numbers to Qt colours and back.
QColor colorFromNumber(int color);
int numberFromColor(const QColor& color);

} // namespace ctl
