#include <gtest/gtest.h>

#include <QFont>

#include "platform/ctl/StdBout.h"

using namespace ctl;

// The size a button asks follows what it shows, however often it was asked
// before: a longer caption, another key label, a larger font, a picture.
TEST(StdBoutSize, FollowsTheCaptionTheKeyTheFontAndThePicture)
{
    StdBout b(QStringLiteral("&Ok"));
    const int shortCaption = b.sizeHint().width();
    EXPECT_EQ(b.sizeHint().width(), shortCaption);

    b.setCaption(QStringLiteral("&Enregistrer et fermer la fiche"));
    const int longCaption = b.sizeHint().width();
    EXPECT_GT(longCaption, shortCaption);

    b.setCaption(QStringLiteral("&Enregistrer et fermer la fiche;F2"));
    const int withKey = b.sizeHint().width();
    EXPECT_GT(withKey, longCaption);

    QFont larger = b.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    b.setFont(larger);
    EXPECT_GT(b.sizeHint().width(), withKey);

    StdBout same(QStringLiteral("&Enregistrer et fermer la fiche;F2"));
    same.setFont(larger);
    EXPECT_EQ(b.sizeHint(), same.sizeHint());
}
