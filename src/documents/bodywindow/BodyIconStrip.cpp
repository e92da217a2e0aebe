/*
 * Paints the pictures of the body's icon bar and of its window buttons into two wide pixmaps,
 * cells of kIconPicture pixels side by side. iconStrip() and windowIconStrip() each build theirs
 * at the first call through strip(), which asks a function for cell n. That function splits n into
 * a picture and a state, and framed() draws the cell. stripPicture() finds a cell by the same
 * arithmetic, so the order of the name tables, the letters and the state values fixes what a
 * caller gets for a number.
 */
#include "documents/bodywindow/BodyIconStrip.h"

#include "documents/editor/BodyIcons.h"
#include "platform/icons/IconTheme.h"

#include <QPainter>

namespace body {

namespace {

constexpr int kThemePicture = 20;

// The rows run in the same order as kLetters, so a change to one table must be made in the other.
// A null second slot is skipped, which gives a list of one or two names.
QStringList namesOf(int index)
{
    static const char* const names[kBodyIcons][2] = {
        {"document-save", nullptr},
        {"document-print", nullptr},
        {"view-refresh", nullptr},
        {"edit-cut", nullptr},
        {"edit-copy", nullptr},
        {"edit-paste", nullptr},
        {"insert-table", "format-list-ordered"},
        {"view-list-details", nullptr},
        {"view-list-tree", nullptr},
        {"insert-horizontal-rule", "format-add-node"},
        {"edit-find", nullptr},
        {"tools-check-spelling", nullptr},
        {"accessories-calculator", nullptr},
        {"view-list-text", "view-choose"},
        {"view-hidden", nullptr},
        {"internet-web-browser", "help-about"},
    };
    QStringList l;
    for (const char* n : names[index])
        if (n)
            l << QString::fromLatin1(n);
    return l;
}

const char* const kLetters[kBodyIcons] = {"En", "Im", "Rp", "Cp", "Co", "Cl", "T", "Ar",
                                          "Ou", "ST", "Re", "Or", "Ca", "Mo", "X",  "i"};

// A picture in its state: a raised or sunken edge, shifted when pressed,
// grey when greyed.
QPixmap framed(const QPixmap& picture, const QString& letters, int state)
{
    QPixmap out(kIconPicture, kIconPicture);
    out.fill(Qt::transparent);
    QPainter p(&out);
    if (state == kPictureRaised || state == kPicturePressed) {
        const bool raised = state == kPictureRaised;
        const QColor light(255, 255, 255), dark(110, 110, 110);
        p.setPen(raised ? light : dark);
        p.drawLine(0, 0, kIconPicture - 1, 0);
        p.drawLine(0, 0, 0, kIconPicture - 1);
        p.setPen(raised ? dark : light);
        // Starting at 1 leaves the top right and bottom left corner pixels in the colour of the
        // first two lines.
        p.drawLine(kIconPicture - 1, 1, kIconPicture - 1, kIconPicture - 1);
        p.drawLine(1, kIconPicture - 1, kIconPicture - 1, kIconPicture - 1);
    }
    const int shift = state == kPicturePressed ? 1 : 0;
    // (24 - 20) / 2 puts the picture at 2, or at 3 when pressed. It then covers pixels 3 to 22 and
    // still clears the edge drawn at 23.
    const int at = (kIconPicture - kThemePicture) / 2 + shift;
    if (!picture.isNull()) {
        p.drawPixmap(at, at, state == kPictureGreyed ? icons::greyed(picture) : picture);
        return out;
    }
    // No theme picture: a badge with the letters stands in. The outline of a drawn rectangle takes
    // one pixel more than its size, hence the - 1.
    const QRect r(at, at, kThemePicture - 1, kThemePicture - 1);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fond = state == kPictureGreyed ? QColor(160, 160, 160) : QColor(40, 90, 170);
    p.setBrush(fond);
    p.setPen(fond.darker(150));
    p.drawRoundedRect(r, 3, 3);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(state == kPictureGreyed ? QColor(215, 215, 215) : Qt::white);
    p.drawText(r, Qt::AlignCenter, letters);
    return out;
}

QPixmap strip(int count, const std::function<QPixmap(int)>& picture)
{
    QPixmap s(kIconPicture * count, kIconPicture);
    s.fill(Qt::transparent);
    QPainter p(&s);
    for (int n = 0; n < count; ++n)
        p.drawPixmap(n * kIconPicture, 0, picture(n));
    return s;
}

} // namespace

QPixmap iconStrip()
{
    // Cell 26 is icon 26 / 4 = 6 in state 26 % 4 = 2, pressed. A QPixmap needs the running
    // application, so the first call must come after that is created.
    static const QPixmap made = strip(kBodyIcons * 4, [](int n) {
        const int index = n / 4;
        return framed(icons::picture(namesOf(index), kThemePicture), QString::fromLatin1(kLetters[index]), n % 4);
    });
    return made;
}

QPixmap windowIconStrip()
{
    // Two cells per button: cell 5 is names[2], the restore picture, pressed.
    static const QPixmap made = strip(8, [](int n) {
        static const char* const names[] = {"window-minimize", "window-maximize", "window-restore", "window-close"};
        static const char* const letters[] = {"_", "[]", "<>", "X"};
        return framed(icons::picture({QString::fromLatin1(names[n / 2])}, kThemePicture),
                      QString::fromLatin1(letters[n / 2]), n % 2 ? kPicturePressed : kPictureNormal);
    });
    return made;
}

QPixmap stripPicture(const QPixmap& strip, int n)
{
    return strip.copy(n * kIconPicture, 0, kIconPicture, kIconPicture);
}

} // namespace body
