/*
 * Checks three kinds of text work: tidying labels, removing a piece of text wherever it occurs,
 * and splitting a file path. NettoieLibelle and SupprimeOccurrences change their argument and also
 * return the result, so the tests hand them variables and check both.
 */
#include "core/format/Libelles.h"

#include <gtest/gtest.h>

TEST(LibellesTest, TextsCleanedUp)
{
    // The CR LF pair becomes one space, not two.
    EXPECT_EQ(SupprimeRetourLigne("Ciment gris\r\nsac de 35 kg"), "Ciment gris sac de 35 kg");
    EXPECT_EQ(SupprimeRetourLigne("une\nligne\rpar mot"), "une ligne par mot") << "a lone break loses no letter";

    // Outer spaces go, inner runs shrink to one and the first letter becomes a capital.
    QString chaux = QStringLiteral("  chaux   vive ");
    EXPECT_EQ(NettoieLibelle(chaux, 20), "Chaux vive");
    EXPECT_EQ(chaux, "Chaux vive");
    // The second argument is the greatest length, so six characters leave "Enduit".
    QString coupe = QStringLiteral("enduit de façade");
    EXPECT_EQ(NettoieLibelle(coupe, 6), "Enduit");
    QString vide;
    EXPECT_EQ(NettoieLibelle(vide, 10), "");
}

TEST(LibellesTest, OccurrencesRemoved)
{
    struct Case {
        const char* texte;
        const char* cherche;
        const char* resultat;
    };
    // In "aabb", removing the middle "ab" joins the outer letters into a new "ab", which goes too
    // and leaves nothing. An empty search text is found everywhere, so it must be turned away
    // before any such repeated search.
    for (const Case& c : {Case{"a-b-c", "-", "abc"},
                          Case{"a--b", "-", "ab"},
                          Case{"aabb", "ab", ""},         // searched again from the start
                          Case{"abc", "", "abc"},         // nothing to remove: as it is
                          Case{"abc", "x", "abc"}}) {
        QString texte = QString::fromUtf8(c.texte);
        EXPECT_EQ(SupprimeOccurrences(texte, QString::fromUtf8(c.cherche)), c.resultat) << c.texte;
        EXPECT_EQ(texte, c.resultat) << "changed in place";
    }
}

TEST(LibellesTest, FilePathsSplit)
{
    struct Case {
        const char* chemin;
        const char* dossier;
        const char* nom;
        const char* extension;
    };
    // Both slash and backslash separate folders, and the last of either ends the folder part,
    // which keeps it. The extension starts after the last dot of the name, so "tarif.2024.csv"
    // gives "tarif.2024" and "csv". A dot in a folder, as in "v1.2", does not count.
    for (const Case& c : {Case{"C:\\A\\B\\tarif.txt", "C:\\A\\B\\", "tarif", "txt"},
                          Case{"C:\\A\\LISEZMOI", "C:\\A\\", "LISEZMOI", ""},
                          Case{"/home/a/tarif.2024.csv", "/home/a/", "tarif.2024", "csv"},
                          Case{"C:\\A/b\\c.d", "C:\\A/b\\", "c", "d"},
                          Case{"tarif.txt", "", "tarif", "txt"},
                          Case{"C:\\v1.2\\LISEZMOI", "C:\\v1.2\\", "LISEZMOI", ""}}) {
        QString dossier, nom, extension;
        DecoupeCheminFichier(QString::fromUtf8(c.chemin), dossier, nom, extension);
        EXPECT_EQ(dossier, c.dossier) << c.chemin;
        EXPECT_EQ(nom, c.nom) << c.chemin;
        EXPECT_EQ(extension, c.extension) << c.chemin;
    }
}
