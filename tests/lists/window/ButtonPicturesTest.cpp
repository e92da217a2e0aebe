/*
 * Goes through the button bars of the list types in a fixed set of modes and looks up the picture
 * of each numbered button in the icon theme.
 */
#include "lists/sql/ButtonBar.h"
#include "lists/sql/ListDefinition.h"
#include "platform/icons/IconTheme.h"
#include "platform/icons/PictureCatalogue.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace lists;

// Every picture number a list's button bar names has its picture in the
// installed theme, so no button of a list stands without one.
TEST(ButtonPicturesTest, EveryPictureNumberOfEveryListBarHasItsPicture)
{
    ASSERT_FALSE(icons::themeFolder().isEmpty()) << "the icon theme is not installed";
    const QStringList modes{"Info",    "Imprimer", "Unique",  "Selection",  "Recherche",    "Ouvrir",
                            "Simple",  "Complet",  "Fiche",   "CompoOuvr",  "CdeSuivi",     "Present",
                            "SuiviConso", "FamArtFamOuv", "FamOuvFamArt", "Suppression"};
    // Bars share many pictures; remembering those seen reports a missing one once, with the first
    // list and mode that name it. Number 0 is skipped as no picture.
    QSet<int> seen;
    for (const QString& code : listTypeCodes())
        for (const QString& mode : modes)
            for (const BarEntry& e : splitButtons(listDefinition(code, mode).boutons))
                if (e.kind == BarEntry::Button && e.image != 0 && !seen.contains(e.image)) {
                    seen.insert(e.image);
                    EXPECT_FALSE(icons::buttonPicture(e.image, 16).isNull())
                        << code.toStdString() << " " << mode.toStdString() << ": picture " << e.image;
                }
    // Guards against empty loops: with no bar read, the checks above would pass without testing
    // anything.
    EXPECT_TRUE(seen.contains(2) && seen.contains(1)) << "the close and validate pictures are named by the lists";
}
