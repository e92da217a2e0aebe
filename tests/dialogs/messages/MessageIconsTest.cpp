/*
 * Checks which picture a message shows for each kind, first with the icon theme and then with the
 * theme folder pointed at an empty directory, where the icons of the style have to stand in.
 * Pictures are compared as images with the one asked for directly from the source. The theme
 * folder is shared by the whole process, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include "core/messages/CodedMessage.h"
#include "dialogs/messages/MessageWindows.h"
#include "dialogs/messages/frmMessage.h"
#include "platform/icons/IconTheme.h"
#include "platform/icons/PictureCatalogue.h"

using namespace messages;

namespace {

class MessageIconsTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early, so a folder set by one test does not reach
    // the next.
    void TearDown() override { icons::setThemeFolder(QString()); }
};

// Ties the character that starts a coded text to the theme picture and to the style icon expected
// for it.
struct Kind {
    const char* code;
    icons::MessageKind kind;
    QStyle::StandardPixmap standard;
    const char* name;
};

const Kind kKinds[] = {
    {"!", icons::MessageKind::Warning, QStyle::SP_MessageBoxWarning, "warning"},
    {"i", icons::MessageKind::Information, QStyle::SP_MessageBoxInformation, "information"},
    {"?", icons::MessageKind::Question, QStyle::SP_MessageBoxQuestion, "question"},
};

// Loads and shows the window before looking at the icon, as a child widget is not visible until
// its window is. The window stays up afterwards, and the caller still owns it.
QImage shownIcon(frmMessage& w, const Kind& k)
{
    w.charge(decodeMessage(QString::fromLatin1(k.code)
                               + QStringLiteral("Le devis 12 a été modifié.@Voulez-vous enregistrer les changements ?"),
                           QStringLiteral("Devis"), QStringLiteral("+&Oui;-&Non"), 0));
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.Icone->isVisible());
    return w.Icone->pixmap().toImage();
}

void save(QWidget& w, const QString& name)
{
    w.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/message-%1.png").arg(name));
}

} // namespace

TEST_F(MessageIconsTest, EachKindShowsTheThemePictureAndIsSavedAsAScreenshot)
{
    ASSERT_FALSE(icons::themeFolder().isEmpty()) << "the icon theme is not installed";
    for (const Kind& k : kKinds) {
        frmMessage w;
        // 32 has to be the size the window uses, because images of different sizes compare as
        // unequal even when they show the same picture.
        const QPixmap themed = icons::messagePicture(k.kind, 32);
        ASSERT_FALSE(themed.isNull()) << k.name;
        EXPECT_EQ(shownIcon(w, k), themed.toImage()) << k.name;
        save(w, QLatin1String(k.name));
    }
    const auto box = plainBox(QStringLiteral("Message : Erreur 11"));
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    // The box takes its icon size from the style, so the size is asked for here instead of being
    // assumed to be 32.
    const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
    EXPECT_EQ(box->iconPixmap().toImage(), icons::messagePicture(icons::MessageKind::Error, size).toImage());
    save(*box, QStringLiteral("error"));
}

TEST_F(MessageIconsTest, WithoutTheThemeTheStyleIconsStand)
{
    QTemporaryDir empty;
    icons::setThemeFolder(empty.path());
    for (const Kind& k : kKinds) {
        frmMessage w;
        EXPECT_EQ(shownIcon(w, k), w.style()->standardIcon(k.standard).pixmap(32, 32).toImage()) << k.name;
    }
    const auto box = plainBox(QStringLiteral("Message : Erreur 11"));
    // The icon kind and the pixmap are checked separately: the box must be marked critical and
    // must also have a picture to show.
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_FALSE(box->iconPixmap().isNull());
}
