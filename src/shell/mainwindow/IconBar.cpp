/*
 * Draws the icon bar and keeps the place of each icon and separator. Places are held in twips in
 * iconPositions and separatorPositions; a change of layout edits these arrays, then
 * layOutButtons() turns them into pixels and sizes the frame. Each icon is a label that emits its
 * index with the mouse event and shows the picture for its state, which IconBar::image() draws
 * once and keeps. An icon without a theme picture gets a coloured square with letters.
 */
#include "shell/mainwindow/IconBar.h"

#include "platform/icons/IconTheme.h"
#include "platform/icons/PictureCatalogue.h"
#include "platform/win/Twips.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kIconSize = 24;
// The size the theme designs its tool-bar pictures for; they keep clear of
// their edges, which leaves room for the hover edge and the pressed shift.
constexpr int kPictureSize = 22;

// Both modules are addressed with the same icon index, so their counts must agree.
static_assert(icons::kBarIconCount == menus::kIconCount);

// Colours of the icon groups: files, daily work, follow-up, finance, stock,
// tools, welcome, distributor.
QColor groupColour(int index)
{
    if (index <= 4)
        return QColor(40, 90, 170);
    if (index <= 9)
        return QColor(30, 130, 60);
    if (index <= 12)
        return QColor(170, 100, 20);
    if (index <= 14)
        return QColor(120, 40, 140);
    if (index <= 16)
        return QColor(140, 110, 30);
    if (index <= 23)
        return QColor(70, 70, 70);
    if (index == 24)
        return QColor(180, 30, 30);
    return QColor(0, 120, 140);
}

// Takes the initials of the first two capitalised words of the tooltip: "Fiche du Client" gives
// "FC". With no capitalised word, the first letter is used in upper case, so "aide" gives "A".
QString iconLetters(int index)
{
    const QString texte = menus::iconAt(index).tooltip;
    QString lettres;
    for (const QString& mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (mot.at(0).isUpper() && lettres.size() < 2)
            lettres += mot.at(0);
    return lettres.isEmpty() ? texte.left(1).toUpper() : lettres;
}

} // namespace

IconPicture::IconPicture(int index, QWidget* parent) : QLabel(parent), index_(index)
{
    setObjectName(QStringLiteral("Icone%1").arg(index));
    setProperty("Index", index);
    setFixedSize(kIconSize, kIconSize);
    // Without tracking, moves are reported only while a button is held, and hovering would go
    // unseen.
    setMouseTracking(true);
    setPixmap(IconBar::image(index, Normal));
}

void IconPicture::setState(State state)
{
    // A disabled icon shows Disabled whatever state is asked for.
    state_ = isEnabled() ? state : Disabled;
    setPixmap(IconBar::image(index_, state_));
}

void IconPicture::mousePressEvent(QMouseEvent* e)
{
    emit pressed(index_, e->button(), e->position().toPoint());
}

void IconPicture::mouseMoveEvent(QMouseEvent* e)
{
    emit moved(index_, e->buttons(), e->position().toPoint());
}

void IconPicture::mouseReleaseEvent(QMouseEvent* e)
{
    emit released(index_, e->button(), e->position().toPoint());
}

void IconPicture::changeEvent(QEvent* e)
{
    // Qt also sends this event when a parent is enabled or disabled, so the picture follows the
    // bar as a whole.
    if (e->type() == QEvent::EnabledChange)
        setState(isEnabled() ? Normal : Disabled);
    QLabel::changeEvent(e);
}

IconBar::IconBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanIcones"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setFixedHeight(kIconSize + 10);
    CarreDecor = new QFrame(this);
    CarreDecor->setObjectName(QStringLiteral("CarreDecor"));
    CarreDecor->setFrameShape(QFrame::Panel);
    CarreDecor->setFrameShadow(QFrame::Sunken);
    for (int i = 0; i < menus::kIconCount; ++i)
        Icone[size_t(i)] = new IconPicture(i, CarreDecor);
    for (int i = 0; i < menus::kSeparatorCount; ++i) {
        auto* s = new QFrame(CarreDecor);
        s->setObjectName(QStringLiteral("CarreIco%1").arg(i));
        s->setFrameShape(QFrame::VLine);
        s->setFrameShadow(QFrame::Sunken);
        s->setFixedSize(4, kIconSize);
        CarreIco[size_t(i)] = s;
    }
    for (int i = 0; i < menus::kIconCount; ++i)
        iconPositions[size_t(i)] = menus::iconLeft(i);
    for (int i = 0; i < menus::kSeparatorCount; ++i)
        separatorPositions[size_t(i)] = menus::separatorLeft(i);
    // Hidden before the first layout, so that the distributor icons do not widen the frame.
    for (int i = menus::kIconCsoOrder; i <= menus::kIconCsoSite; ++i)
        Icone[size_t(i)]->hide();
    CarreIco[5]->hide();
    layOutButtons();
}

// Reads back the places on screen, which DisposeBoutonsMenu() later restores. Call it before the
// icons are parked, or the parked place is what it keeps.
void IconBar::savePositions()
{
    for (int i = 0; i < menus::kIconCount; ++i)
        iconPositions[size_t(i)] = win::pixelsToTwips(Icone[size_t(i)]->x());
    for (int i = 0; i < menus::kSeparatorCount; ++i)
        separatorPositions[size_t(i)] = win::pixelsToTwips(CarreIco[size_t(i)]->x());
}

void IconBar::layOutButtons()
{
    int droite = 0;
    for (int i = 0; i < menus::kIconCount; ++i) {
        IconPicture* icon = Icone[size_t(i)];
        icon->move(win::twipsToPixels(iconPositions[size_t(i)]), 4);
        // isVisibleTo() tells whether the icon will show once the bar does; isVisible() is false
        // until then and would leave the frame only 6 pixels wide.
        if (icon->isVisibleTo(this) && iconPositions[size_t(i)] < menus::kHiddenLeft)
            droite = qMax(droite, icon->x() + icon->width());
    }
    for (int i = 0; i < menus::kSeparatorCount; ++i)
        CarreIco[size_t(i)]->move(win::twipsToPixels(separatorPositions[size_t(i)]), 4);
    CarreDecor->setGeometry(2, 1, droite + 6, kIconSize + 8);
}

void IconBar::DisposeBoutonsMenu()
{
    // Icon 0 at the parked place stands for the whole bar being parked; anywhere else, there is
    // nothing to restore.
    if (Icone[0]->x() != win::twipsToPixels(menus::kParkedLeft))
        return;
    hide();
    for (int i = 0; i <= menus::kLastStandardIcon; ++i) {
        Icone[size_t(i)]->move(win::twipsToPixels(iconPositions[size_t(i)]), Icone[size_t(i)]->y());
        Icone[size_t(i)]->show();
    }
    for (int i = 0; i <= menus::kLastStandardSeparator; ++i) {
        CarreIco[size_t(i)]->move(win::twipsToPixels(separatorPositions[size_t(i)]), CarreIco[size_t(i)]->y());
        CarreIco[size_t(i)]->show();
    }
    show();
}

// With `suppression`, hides the distributor icons and puts those from spelling to help back at
// their standard places. Otherwise only the code CSO, whatever its case or outer spaces, brings
// them up.
void IconBar::affichageIcone(bool suppression, const QString& distributorCode)
{
    if (suppression) {
        for (int i = menus::kIconCsoOrder; i <= menus::kIconCsoSite; ++i) {
            Icone[size_t(i)]->hide();
            Icone[size_t(i)]->setEnabled(false);
            iconPositions[size_t(i)] = menus::kHiddenLeft;
        }
        separatorPositions[5] = menus::kHiddenLeft;
        CarreIco[5]->hide();
        for (int i = menus::kIconSpelling; i <= menus::kIconHelp; ++i)
            iconPositions[size_t(i)] = menus::iconLeft(i);
        layOutButtons();
        return;
    }
    if (distributorCode.trimmed().toUpper() != QLatin1String("CSO"))
        return;
    // The distributor icons take the current places of the first three icons from kIconSpelling
    // on. Showing them twice needs a suppression in between, or everything moves right again.
    for (int k = 0; k < 3; ++k)
        iconPositions[size_t(menus::kIconCsoOrder + k)] = iconPositions[size_t(menus::kIconSpelling + k)];
    separatorPositions[5] = iconPositions[menus::kIconCsoSite] + menus::kIconWidth + 60;
    // The shift puts the spelling icon 60 twips past the separator. If the distributor icons are
    // at 6000, 6360 and 6720 and an icon is 360 wide, the separator is at 7140, the shift is 7140
    // - 6000 + 60 = 1200, and spelling goes from 6000 to 7200.
    const double decalage = separatorPositions[5] - iconPositions[menus::kIconCsoOrder] + 60;
    for (int i = menus::kIconSpelling; i <= menus::kIconHelp; ++i)
        iconPositions[size_t(i)] += decalage;
    for (int i = menus::kIconCsoOrder; i <= menus::kIconCsoSite; ++i) {
        Icone[size_t(i)]->show();
        Icone[size_t(i)]->setEnabled(true);
    }
    CarreIco[5]->show();
    layOutButtons();
}

void IconBar::disableButtons(const QList<int>& exceptions)
{
    for (IconPicture* icon : Icone) {
        icon->setEnabled(exceptions.contains(icon->index()));
        // setEnabled() sends its event only on a change, so the state is set for every icon; this
        // also clears a hover or pressed look, and setState() turns Normal into Disabled where
        // needed.
        icon->setState(IconPicture::Normal);
    }
}

void IconBar::prepareImages() { icons::prepareBarPictures(kPictureSize); }

// Each picture is drawn once per theme: the rights enable and disable the
// icons again at each opening of a company.
QPixmap IconBar::image(int index, IconPicture::State state)
{
    static QHash<QString, QPixmap> drawn;
    // With the theme folder in the key, a change of theme draws the pictures anew instead of
    // finding those of the old one.
    const QString key = icons::themeFolder() + QLatin1Char('|') + QString::number(index) + QLatin1Char('|')
                        + QString::number(int(state));
    auto found = drawn.constFind(key);
    if (found == drawn.constEnd())
        found = drawn.insert(key, drawImage(index, state));
    return *found;
}

QPixmap IconBar::drawImage(int index, IconPicture::State state)
{
    const QPixmap picture = icons::barPicture(index, kPictureSize);
    if (picture.isNull())
        return letteredImage(index, state);
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const int at = (kIconSize - kPictureSize) / 2;
    if (state == IconPicture::Hover || state == IconPicture::Pressed) {
        // A raised edge under the mouse, a sunken one when pressed.
        const QColor light(255, 255, 255), dark(110, 110, 110);
        const bool raised = state == IconPicture::Hover;
        p.setPen(raised ? light : dark);
        p.drawLine(0, 0, kIconSize - 1, 0);
        p.drawLine(0, 0, 0, kIconSize - 1);
        p.setPen(raised ? dark : light);
        p.drawLine(kIconSize - 1, 1, kIconSize - 1, kIconSize - 1);
        p.drawLine(1, kIconSize - 1, kIconSize - 1, kIconSize - 1);
    }
    // When pressed, the picture starts at 1 + 1 = 2 and its 22 pixels end on pixel 23, the last of
    // the 24.
    const int shift = state == IconPicture::Pressed ? 1 : 0;
    p.drawPixmap(at + shift, at + shift, state == IconPicture::Disabled ? icons::greyed(picture) : picture);
    return pixmap;
}

QPixmap IconBar::letteredImage(int index, IconPicture::State state)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(QColor(192, 192, 192));
    QPainter p(&pixmap);
    QColor fond = groupColour(index);
    if (state == IconPicture::Hover)
        fond = fond.lighter(140);
    if (state == IconPicture::Disabled)
        fond = QColor(150, 150, 150);
    const QRect r = state == IconPicture::Pressed ? QRect(3, 3, kIconSize - 5, kIconSize - 5)
                                                   : QRect(2, 2, kIconSize - 5, kIconSize - 5);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fond);
    p.setPen(state == IconPicture::Hover ? QPen(Qt::white, 1.5) : QPen(fond.darker(150)));
    p.drawRoundedRect(r, 4, 4);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(state == IconPicture::Disabled ? QColor(210, 210, 210) : Qt::white);
    p.drawText(r, Qt::AlignCenter, iconLetters(index));
    if (state == IconPicture::Pressed) {
        p.setPen(Qt::black);
        p.drawLine(0, 0, kIconSize - 1, 0);
        p.drawLine(0, 0, 0, kIconSize - 1);
    }
    return pixmap;
}
