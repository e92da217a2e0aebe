/*
 * Checks that pictures for bar icons, buttons and messages are found in an icon theme folder and
 * drawn at the size asked for. Some tests use the installed theme; others build a tiny one from
 * plain squares in a temporary folder, so that the expected file or colour is known. The theme
 * folder is a process-wide setting: it has to be set before a look-up, and the fixture resets it
 * after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "platform/icons/IconTheme.h"
#include "platform/icons/PictureCatalogue.h"

using namespace icons;

namespace {

// Puts the installed theme back after a test that pointed elsewhere.
class IconThemeTest : public ::testing::Test {
protected:
    void TearDown() override { setThemeFolder(QString()); }
};

const QList<int> kButtonTypesUsed{1, 2, 3, 9, 10, 13, 14, 15, 16, 18, 19};
const QList<MessageKind> kKinds{MessageKind::Warning, MessageKind::Information, MessageKind::Question,
                                MessageKind::Error};

struct Wanted {
    QString what;
    QPixmap picture;
    int size;
};

// The pictures are drawn during this call, from the theme folder set at that moment, so a test
// that changes the folder must do so first.
QList<Wanted> everyPicture()
{
    QList<Wanted> all;
    for (int i = 0; i < kBarIconCount; ++i)
        all.append({QStringLiteral("bar icon %1").arg(i), barPicture(i, 22), 22});
    for (int type : kButtonTypesUsed)
        all.append({QStringLiteral("button picture %1").arg(type), buttonPicture(type, 16), 16});
    for (MessageKind kind : kKinds)
        all.append({QStringLiteral("message kind %1").arg(int(kind)), messagePicture(kind, 32), 32});
    return all;
}

// A picture can be non-null and still fully transparent. One pixel with some alpha is enough; a
// null picture has no rows and gives false.
bool drawsSomething(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The square covers 2 to 20 of 22 units. Drawn at size 22, pixel (11, 11) is therefore filled and
// pixel (0, 0) clear, which the colour checks rely on.
QByteArray svg(const char* colour)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\">"
                      "<rect x=\"2\" y=\"2\" width=\"18\" height=\"18\" fill=\"")
        + colour + "\"/></svg>";
}

} // namespace

TEST_F(IconThemeTest, EveryIconButtonPictureAndMessageKindIsDrawnFromTheInstalledTheme)
{
    ASSERT_FALSE(themeFolder().isEmpty()) << "the icon theme is not installed (scripts/setup.sh installs it)";
    for (const Wanted& w : everyPicture()) {
        SCOPED_TRACE(w.what.toStdString());
        ASSERT_FALSE(w.picture.isNull());
        // A pixmap's size counts device pixels: with a ratio of 2, a picture asked for at 22 is 44
        // by 44.
        EXPECT_EQ(w.picture.size(), QSize(w.size, w.size) * w.picture.devicePixelRatio());
        EXPECT_TRUE(drawsSomething(w.picture));
    }
}

TEST_F(IconThemeTest, PicturesThatTellStatesOrFunctionsApartAreDifferentFiles)
{
    QSet<QString> files;
    for (int i = 0; i < kBarIconCount; ++i) {
        QString path;
        // The first name that has a file wins, the later ones being fallbacks. If none has, the
        // path stays empty, and a second such icon is reported as a repeat.
        for (const QString& name : barIconNames(i))
            if (path = picturePath(name, 22); !path.isEmpty())
                break;
        EXPECT_FALSE(files.contains(path)) << "bar icon " << i << " repeats " << path.toStdString();
        files.insert(path);
    }
    // The note and filter buttons say by their picture whether they hold something.
    for (auto [empty, held] : {std::pair{9, 10}, std::pair{18, 19}})
        EXPECT_NE(buttonPicture(empty, 16).toImage(), buttonPicture(held, 16).toImage()) << empty << "/" << held;
}

TEST_F(IconThemeTest, WithoutTheThemeNothingIsFound)
{
    QTemporaryDir empty;
    setThemeFolder(empty.path());
    for (const Wanted& w : everyPicture())
        EXPECT_TRUE(w.picture.isNull()) << w.what.toStdString();
    // A folder that is absent acts like an empty one: no picture, and no return to the installed
    // theme.
    setThemeFolder(empty.path() + QStringLiteral("/absent"));
    EXPECT_TRUE(barPicture(0, 22).isNull());
}

TEST_F(IconThemeTest, LookUpTakesTheSmallestDesignAtLeastTheSizeElseTheLargestBelow)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Even the .png holds SVG text, which does no harm because this test compares paths and draws
    // nothing.
    for (const char* file : {"actions/16/a.svg", "actions/22/a.svg", "status/64/a.svg", "actions/22@2x/b.svg",
                             "actions/16/b.svg", "32x32/apps/c.png", "actions/symbolic/d.svg"})
        writeFile(root + QLatin1Char('/') + QLatin1String(file), svg("black"));
    setThemeFolder(root);
    // For a, 20 passes over 16 and takes 22, and 128 is above them all and takes 64. The group
    // does not matter, as 32 is served from status. For b, the 22@2x folder is not counted, which
    // leaves 16. The symbolic folder gives no size, so d is not found.
    const struct {
        const char* name;
        int size;
        const char* found;
    } cases[] = {
        {"a", 16, "actions/16/a.svg"},  {"a", 20, "actions/22/a.svg"}, {"a", 22, "actions/22/a.svg"},
        {"a", 32, "status/64/a.svg"},   {"a", 128, "status/64/a.svg"}, {"b", 22, "actions/16/b.svg"},
        {"c", 24, "32x32/apps/c.png"}, {"d", 22, ""},                 {"e", 22, ""},
    };
    for (const auto& c : cases) {
        const QString expected = *c.found ? root + QLatin1Char('/') + QLatin1String(c.found) : QString();
        EXPECT_EQ(picturePath(QLatin1String(c.name), c.size), expected) << c.name << " at " << c.size;
    }
}

TEST_F(IconThemeTest, PicturesDrawnAheadAreThoseALookUpWouldDrawAndAnotherThemeDropsThem)
{
    QTemporaryDir dir, other;
    writeFile(dir.path() + QStringLiteral("/actions/22/broken.svg"), "not a picture");
    writeFile(dir.path() + QStringLiteral("/actions/22/red.svg"), svg("#ff0000"));
    writeFile(dir.path() + QStringLiteral("/actions/22/x.svg"), svg("#ff0000"));
    writeFile(other.path() + QStringLiteral("/actions/22/x.svg"), svg("#0000ff"));
    // The first list has to get past a file that cannot be drawn, the second past a name without a
    // file, and the third has nothing else to offer.
    const QList<QStringList> lists{{QStringLiteral("broken"), QStringLiteral("red")},
                                   {QStringLiteral("missing"), QStringLiteral("x")},
                                   {QStringLiteral("broken")}};
    // A null picture gives an invalid colour, equal to the default QColor expected for the third
    // list.
    const auto centre = [](const QPixmap& p) { return p.isNull() ? QColor() : QColor(p.toImage().pixel(11, 11)); };

    setThemeFolder(dir.path());
    QList<QColor> drawnHere;
    for (const QStringList& names : lists)
        drawnHere << centre(picture(names, 22));
    EXPECT_EQ(drawnHere, (QList<QColor>{QColor(255, 0, 0), QColor(255, 0, 0), QColor()}));

    setThemeFolder(dir.path());
    // prepare takes the same lists and size as the look-ups after it. Their colours must equal
    // those drawn on demand, including the list that gives no picture.
    prepare(lists, 22);
    QList<QColor> drawnAhead;
    for (const QStringList& names : lists)
        drawnAhead << centre(picture(names, 22));
    EXPECT_EQ(drawnAhead, drawnHere);
    EXPECT_EQ(picturePath(QStringLiteral("red"), 22), dir.path() + QStringLiteral("/actions/22/red.svg"));

    setThemeFolder(dir.path());
    prepare(lists, 22);
    // The folder changes after the pictures were drawn ahead: x must now be the blue one, and red,
    // which only the first folder has, must be gone.
    setThemeFolder(other.path());
    EXPECT_EQ(centre(picture({QStringLiteral("x")}, 22)), QColor(0, 0, 255));
    EXPECT_TRUE(picture({QStringLiteral("red")}, 22).isNull());
}

TEST_F(IconThemeTest, AnUnreadableFileGivesWayToTheNextNameAndGreyingKeepsTheShape)
{
    QTemporaryDir dir;
    writeFile(dir.path() + QStringLiteral("/actions/22/broken.svg"), "not a picture");
    writeFile(dir.path() + QStringLiteral("/actions/22/red.svg"), svg("#ff0000"));
    setThemeFolder(dir.path());

    // broken.svg is found but cannot be drawn, so the look-up goes on to red. Alone, it leaves a
    // null picture.
    const QPixmap red = picture({QStringLiteral("broken"), QStringLiteral("red")}, 22);
    ASSERT_FALSE(red.isNull());
    EXPECT_TRUE(picture({QStringLiteral("broken")}, 22).isNull());
    const QImage image = red.toImage();
    EXPECT_EQ(QColor(image.pixel(11, 11)), QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);

    // Greying makes the three channels equal and turns a solid pixel partly transparent. The clear
    // corner stays clear, so the outline is unchanged.
    const QImage grey = greyed(red).toImage();
    const QRgb centre = grey.pixel(11, 11);
    EXPECT_TRUE(qRed(centre) == qGreen(centre) && qGreen(centre) == qBlue(centre));
    EXPECT_LT(qAlpha(centre), 255);
    EXPECT_GT(qAlpha(centre), 0);
    EXPECT_EQ(qAlpha(grey.pixel(0, 0)), 0);
}

TEST_F(IconThemeTest, DataFoldersThatLeaveOutTheSystemOnesStillFindTheInstalledTheme)
{
    ASSERT_FALSE(themeFolder().isEmpty()) << "the icon theme is not installed";
    QTemporaryDir elsewhere;
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. The restoring loop needs that difference to unset the first kind.
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_DIRS", elsewhere.path().toUtf8());
    qputenv("XDG_DATA_HOME", elsewhere.path().toUtf8());
    // Done after the variables change, so that the theme is searched for under the new values.
    setThemeFolder(QString());
    // Results are taken now and checked after the environment is restored, so that a failed check
    // cannot leave it altered for later tests.
    const QString found = themeFolder();
    const bool hasPicture = !barPicture(0, 22).isNull();
    for (auto [name, value] : {std::pair{"XDG_DATA_DIRS", dirs}, std::pair{"XDG_DATA_HOME", home}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Neither variable led to this folder, so the look-up has to know the system place by itself.
    EXPECT_EQ(found, QStringLiteral("/usr/share/icons/breeze"));
    EXPECT_TRUE(hasPicture);
}
