/*
 * Runs the spelling check over a small estimate with two misspelt lines and answers its dialog
 * from a timer. The handler given to whileShown runs at each stop, so it tells the stops apart by
 * counting them. The Ctrl+F11 press returns when the walk is over, and the expectations after it
 * see the finished state.
 */
#include "SideFormsFixture.h"

#include "company/files/DataDirectory.h"
#include "dialogs/spelling/Orthographe.h"
#include "dialogs/spellwindow/frmDico.h"
#include "documents/bodywindow/BodySpelling.h"
#include "documents/editor/LineTypes.h"
#include "platform/ctl/StdBout.h"

#include <QLineEdit>

using namespace body;

namespace {

// These are built outside any fixture, which works because SideFormsTest makes decoded public.
const QString kSpellingWrap = SideFormsTest::decoded(QStringLiteral(
    "?#La zone de vérification a été parcourue.@@Souhaitez-vous poursuivre la vérification@ depuis le début ?"));
const QString kSpellingEnd = SideFormsTest::decoded(QStringLiteral("i#La zone de vérification a été parcourue."));

// An estimate of partitions checked by Hunspell with the French dictionary:
// 1 section, 2 "Rails métalliques", 3 "Pose de pllaque de plâtre",
// 4 "Bande à joint", 5 "Enduit de ciiment".
class SpellingWalkTest : public SideFormsTest {
protected:
    void SetUp() override
    {
        SideFormsTest::SetUp();
        company::useDataDirectory(dir.path() + QLatin1Char('/'));
        spelling::setEngine(nullptr);
        LigneDocument t = line(u'T', QStringLiteral("Cloisons"));
        t.CodeElem = QStringLiteral("1");
        // The section must agree with its lines: 10 × 4 + 12 × 9 + 1 × 6 + 1 × 8 = 162 for the
        // price, and half of that, 81, for the cost.
        t.Prix.Deb = t.Prix.Pr = 81; // the sums of its lines, as a save leaves them
        t.Prix.Pv = t.Prix.PvNet = 162;
        document(QStringLiteral("Devis"), QStringLiteral("D0004"), {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}});
        lines(QStringLiteral("D0004"), {t, priced(u'F', QStringLiteral("Rails métalliques"), 10, 4),
                                        priced(u'F', QStringLiteral("Pose de pllaque de plâtre"), 12, 9),
                                        priced(u'F', QStringLiteral("Bande à joint"), 1, 6),
                                        priced(u'F', QStringLiteral("Enduit de ciiment"), 1, 8)});
    }
    void TearDown() override
    {
        // The dialog is reached through a static instance, so one left open by a walk that failed
        // is unloaded here before the next test.
        if (frmDico* d = frmDico::instance())
            d->requestUnload();
        company::useDataDirectory(QString());
        SideFormsTest::TearDown();
    }
    bool openPartitions()
    {
        if (!openBody(QStringLiteral("D0004")))
            return false;
        // Anything recorded while opening is dropped, so that `texts` holds the messages of the
        // walk alone.
        texts.clear();
        titles.clear();
        return true;
    }
    // As the tests use them, button 0 quits the walk, 2 ignores the word and 4 writes the
    // replacement.
    static void click(frmDico* d, int bouton) { QTest::mouseClick(d->Bouton[bouton], Qt::LeftButton); }
};

TEST_F(SpellingWalkTest, TheWalkStopsOnAMisspeltPieceAndTheCorrectionIsWrittenAndDrawn)
{
    ASSERT_TRUE(openPartitions());
    QStringList words;
    QList<int> lines;
    whileShown<frmDico>([&](frmDico* d) {
        words << d->TextMot->text();
        lines << line();
        EXPECT_EQ(column(), kDesignationColumn) << "the line checked is the current one";
        if (words.size() == 1) {
            d->TextRemplace->setText(QStringLiteral("plaque"));
            click(d, 4);
            EXPECT_EQ(corps->Cellule->text(), QStringLiteral("Pose de plaque de plâtre")) << "the cell is drawn again";
        } else {
            // The second stop is ignored. A third would be answered by quitting, so an unexpected
            // stop ends the walk and shows up as an extra word in the list.
            click(d, words.size() == 2 ? 2 : 0);
        }
    });
    press(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(words, (QStringList{QStringLiteral("pllaque"), QStringLiteral("ciiment")}));
    EXPECT_EQ(lines, (QList<int>{3, 5}));
    EXPECT_EQ(at(3).Libelle, QStringLiteral("Pose de plaque de plâtre"));
    EXPECT_EQ(at(5).Libelle, QStringLiteral("Enduit de ciiment")) << "ignored";
    EXPECT_EQ(texts, (QStringList{kSpellingWrap, kSpellingEnd})) << "one wrap, to the first line";
    EXPECT_EQ(titles.value(0), QStringLiteral("Orthographe"));
    EXPECT_EQ(frmDico::instance(), nullptr) << "the dialog goes with the walk";
    // No line has the number 0, so this tells that no line is being checked any more.
    EXPECT_EQ(BodySpelling::of(corps)->checkedLine(), 0);
    EXPECT_TRUE(corps->document().modified());

    corps->Valide(false);
    // The code must be given here, because stored looks in D0001 by default.
    EXPECT_EQ(stored(QStringLiteral("Libelle"), 3, QStringLiteral("D0004")), QStringLiteral("Pose de plaque de plâtre"));
}

TEST_F(SpellingWalkTest, QuitterStopsTheWalk)
{
    ASSERT_TRUE(openPartitions());
    int shown = 0;
    whileShown<frmDico>([&](frmDico* d) {
        ++shown;
        click(d, 0);
    });
    press(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(texts.isEmpty()) << "no wrap is offered";
    EXPECT_FALSE(corps->document().modified());
    EXPECT_EQ(frmDico::instance(), nullptr);
}

} // namespace
