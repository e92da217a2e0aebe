/*
 * Checks the pictures and places of the main window's icon bar. Images are compared pixel by pixel
 * with those IconBar builds, first with the installed theme, then with an empty folder as theme,
 * where lettered badges take over. The last test moves and hides icons by hand to see when
 * DisposeBoutonsMenu restores the standard layout.
 */
#include "MainWindowFixture.h"

#include <QTemporaryDir>

#include "platform/icons/IconTheme.h"
#include "platform/win/Twips.h"

namespace {

// Points the pictures at a folder for one test, the installed theme after.
struct ThemeFolder {
    explicit ThemeFolder(const QString& folder) { icons::setThemeFolder(folder); }
    ~ThemeFolder() { icons::setThemeFolder(QString()); }
};

// The order matters: the theme test reads index 0 as the normal picture and index 3 as the
// disabled one.
const IconPicture::State kStates[] = {IconPicture::Normal, IconPicture::Hover, IconPicture::Pressed,
                                      IconPicture::Disabled};

QImage shown(IconPicture* icon, IconPicture::State state)
{
    // The same icon is reused from state to state, so it has to be enabled again after Disabled.
    icon->setEnabled(state != IconPicture::Disabled);
    icon->setState(state);
    return icon->pixmap().toImage();
}

int highestAlpha(const QImage& image)
{
    // Zero means fully transparent, and is also the result for an image without pixels.
    int highest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            highest = qMax(highest, qAlpha(image.pixel(x, y)));
    return highest;
}

} // namespace

TEST(IconPicturesBarPicturesTest, WithTheThemeEachIconShowsItsPictureInFourDistinctStatesTheDisabledOneGreyed)
{
    ASSERT_FALSE(icons::themeFolder().isEmpty()) << "the icon theme is not installed";
    IconBar bar;
    for (int i = 0; i < menus::kIconCount; ++i) {
        SCOPED_TRACE(i);
        IconPicture* icon = bar.Icone[size_t(i)];
        QList<QImage> images;
        for (IconPicture::State s : kStates) {
            images << shown(icon, s);
            EXPECT_EQ(images.last(), IconBar::image(i, s).toImage());
            // Rules out a silent fallback to the badge, which the comparison above would not
            // notice if both sides fell back.
            EXPECT_NE(images.last(), IconBar::letteredImage(i, s).toImage());
            EXPECT_EQ(images.last().size(), QSize(24, 24));
        }
        // Starting b after a compares each pair once: four states give six comparisons.
        for (int a = 0; a < images.size(); ++a)
            for (int b = a + 1; b < images.size(); ++b)
                EXPECT_NE(images[a], images[b]) << "states " << a << " and " << b;
        EXPECT_EQ(highestAlpha(images[0]), 255);
        // Normal reaches full opacity at 255 while the disabled picture stays under 200 at its
        // strongest pixel, which is how greying is recognised.
        EXPECT_LT(highestAlpha(images[3]), 200);
    }
}

TEST(IconPicturesBarPicturesTest, WithoutTheThemeEachIconIsItsLetteredBadge)
{
    QTemporaryDir empty;
    // Set before the bar is built, so its icons find no theme. Declared after the directory, it is
    // destroyed first, and the installed theme is back before the directory is removed.
    ThemeFolder none(empty.path());
    IconBar bar;
    for (int i = 0; i < menus::kIconCount; ++i)
        for (IconPicture::State s : kStates)
            EXPECT_EQ(shown(bar.Icone[size_t(i)], s), IconBar::letteredImage(i, s).toImage()) << i << "/" << s;
}

using IconPicturesMainWindowTest = MainWindowTest;

TEST_F(IconPicturesMainWindowTest, WithoutTheThemeTheMainWindowStartsWithLetteredIcons)
{
    QTemporaryDir empty;
    ThemeFolder none(empty.path());
    frmMenu& w = start();
    closePopups();
    for (int i = 0; i <= menus::kIconHelp; ++i)
        EXPECT_EQ(w.PanIcones->Icone[size_t(i)]->pixmap().toImage(),
                  IconBar::letteredImage(i, IconPicture::Normal).toImage()) << i;
    // Leaves a picture of the window beside the test program for viewing by eye; only the saving
    // is checked.
    EXPECT_TRUE(w.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/frmMenu-lettered.png")));
}

TEST(IconPicturesBarPlacesTest, TheStandardIconsComeBackOnlyWhenTheFirstIsParked)
{
    IconBar bar;
    // The bar has to be shown, since isVisible is false for a child whose parent is hidden.
    bar.show();
    // Positions are designed in twips while widgets move in pixels, hence the conversion here and
    // in the comparisons below.
    const int parked = win::twipsToPixels(menus::kParkedLeft);
    const QPoint designed = bar.Icone[5]->pos();

    // Icon 0 at its place: a moved icon stays where it was put.
    bar.Icone[5]->move(designed + QPoint(50, 0));
    // Icon 0 is not parked, so the call must leave icon 5 at its 50 pixel offset.
    bar.DisposeBoutonsMenu();
    EXPECT_EQ(bar.Icone[5]->pos(), designed + QPoint(50, 0));

    // The bar emptied: icon 0 parked, standard icons and separators hidden.
    bar.Icone[0]->move(parked, bar.Icone[0]->y());
    for (int i = 1; i <= menus::kIconHelp; ++i)
        bar.Icone[size_t(i)]->hide();
    for (int i = 0; i < 5; ++i)
        bar.CarreIco[size_t(i)]->hide();
    bar.DisposeBoutonsMenu();
    for (int i = 0; i <= menus::kIconHelp; ++i) {
        EXPECT_TRUE(bar.Icone[size_t(i)]->isVisible()) << i;
        EXPECT_EQ(bar.Icone[size_t(i)]->x(), win::twipsToPixels(bar.iconPositions[size_t(i)])) << i;
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(bar.CarreIco[size_t(i)]->isVisible()) << i;
        EXPECT_EQ(bar.CarreIco[size_t(i)]->x(), win::twipsToPixels(bar.separatorPositions[size_t(i)])) << i;
    }
    // Restoring covers the standard icons and the first five separators only; these icons and
    // separator 5 stay hidden.
    for (int i = menus::kIconCsoOrder; i <= menus::kIconCsoSite; ++i)
        EXPECT_FALSE(bar.Icone[size_t(i)]->isVisible()) << i;
    EXPECT_FALSE(bar.CarreIco[5]->isVisible());
}
