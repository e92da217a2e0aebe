#include "shell/preferences/FrmPreference.h"

#include "PreferencesFixture.h"

#include "company/services/CompanyServices.h"
#include "grid/model/GridCodes.h"
#include "grid/view/ImageCanvas.h"
#include "platform/ctl/StdSais.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QLabel>
#include <QPointer>

namespace {

// A caller answering the validation.
class Caller : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE makes the method callable by name through the meta-object, which is needed
    // because the form receives its caller as a plain QWidget.
    Q_INVOKABLE void InitPreferences() { ++calls; }
    int calls = 0;
};

class FrmPreferenceTest : public PreferencesTest {
protected:
    // The form goes before the base class closes the task file. The QPointer is null once a form
    // has been deleted, so a test that closed its window causes no double deletion.
    void TearDown() override
    {
        if (form)
            delete form.data();
        PreferencesTest::TearDown();
    }

    // The form is made the active window so that it can hold the keyboard focus, and pending
    // events are run before the test looks at it. The fixture keeps track of the latest form
    // alone.
    FrmPreference& open(const QString& section, QWidget* caller = nullptr)
    {
        form = new FrmPreference;
        form->Affiche(caller, section);
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        return *form;
    }
    // One entry per grid line, with "-" for a heading, so position n in this list is grid line n +
    // 1.
    QStringList ids()
    {
        QStringList out;
        for (const auto& l : form->sheet().lines())
            out << (l.heading() ? QStringLiteral("-") : l.id);
        return out;
    }
    QString cell(int line, const char* column) { return form->grille().DonneeL(line, QString::fromLatin1(column)).toString(); }
    void goTo(int line)
    {
        form->grille().Deplacement(grid::move::AllerLigne, line);
        QCoreApplication::processEvents();
    }
    // Types the value into the current line's cell and leaves it by Enter.
    void type(const QString& value)
    {
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(form->grille().Saisie()) << "the line may not be entered";
        // With the old value selected, the typed text replaces it instead of being added to it.
        form->Saisie1->selectAll();
        QTest::keyClicks(form->Saisie1, value);
        QTest::keyClick(form->Saisie1, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Pixels of text drawn in the line's cell of the column.
    QList<QColor> ink(int line, const char* column)
    {
        grid::Scroll& g = form->grille();
        const QRect r = g.textRect(line - g.premiereLigne() + 1, g.positionOf(QString::fromLatin1(column)));
        const QImage& image = form->canvas()->image();
        QList<QColor> out;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    out << QColor(image.pixel(x, y));
        return out;
    }

    QPointer<FrmPreference> form;
};

TEST_F(FrmPreferenceTest, TheActiveItemsOfTheSectionShowWithTheirValuesFirstReadsWritingDefaults)
{
    // A value stored beforehand wins over the catalogue's default "N" for EDIT06. The three other
    // items have none, so opening adds their defaults in catalogue order, the per-workstation one
    // under a key that carries the workstation's name.
    writeFile(folder(dossier) + "StePref.Dat", "[EDIT06]O\r\n");
    open("Editions");
    EXPECT_EQ(ids(), (QStringList{"-", "EDIT06", "COPIES", "IMPPOSTE", "FIGE"}));
    EXPECT_EQ(form->grille().CurMaxLigne(), 5);
    EXPECT_EQ(cell(1, "0"), "Editions");
    EXPECT_EQ(cell(2, "0"), "Mémoriser l'imprimante");
    EXPECT_EQ(cell(2, "4"), "O");
    EXPECT_EQ(cell(2, "1"), "EDIT06");
    EXPECT_EQ(cell(3, "2"), "EDIT06=O;");
    EXPECT_EQ(cell(4, "4"), "LPT1");
    EXPECT_EQ(store(), "[EDIT06]O\r\n[COPIES]1\r\n[IMPPOSTE;Poste A]LPT1\r\n[FIGE]7\r\n");
    goTo(2);
    EXPECT_EQ(form->information->text(), "Note de EDIT06");
}

TEST_F(FrmPreferenceTest, AHeadingLineIsBoldAndAPerWorkstationLineDarkBlue)
{
    // An empty section shows the whole catalogue. That brings in DOUBLON, an ordinary line whose
    // label "Editions" is the same as the first heading's, so their ink can be compared.
    open("");
    ASSERT_EQ(ids().last(), "DOUBLON");
    const int doublon = int(ids().size());
    goTo(3); // the highlight elsewhere
    const QList<QColor> heading = ink(1, "0");
    const QList<QColor> plain = ink(doublon, "0");
    ASSERT_FALSE(plain.isEmpty());
    // The same word: bold takes more ink.
    EXPECT_GT(heading.size(), plain.size() * 11 / 10) << heading.size() << " / " << plain.size();
    for (const QColor& c : plain)
        EXPECT_LE(c.blue() - c.red(), 40) << "black";
    const QList<QColor> station = ink(4, "0");
    ASSERT_FALSE(station.isEmpty());
    int blue = 0;
    for (const QColor& c : station)
        blue += c.blue() > c.red() + 60 ? 1 : 0;
    // Half is enough, since smoothed edge pixels are paler than the stroke itself.
    EXPECT_GT(blue, station.size() / 2) << "dark blue";
}

TEST_F(FrmPreferenceTest, AConditionFollowsTheValueBeingEditedAtOnce)
{
    open("Editions");
    goTo(3);
    EXPECT_FALSE(form->grille().Saisie()) << "COPIES waits for EDIT06=O";
    goTo(2);
    type("O");
    EXPECT_TRUE(form->sheet().lines()[2].enterable());
    goTo(3);
    EXPECT_TRUE(form->grille().Saisie());
    type("3");
    EXPECT_EQ(cell(3, "4"), "3");
    goTo(2);
    type("N");
    goTo(3);
    EXPECT_FALSE(form->grille().Saisie());
    // Nothing is stored before the validation.
    EXPECT_EQ(store(), "[EDIT06]N\r\n[COPIES]1\r\n[IMPPOSTE;Poste A]LPT1\r\n[FIGE]7\r\n");
}

TEST_F(FrmPreferenceTest, ValidatingWritesEveryLineAndTellsTheCaller)
{
    Caller caller;
    open("Editions", &caller);
    goTo(2);
    type("O");
    goTo(4);
    type("LPT2");
    QTest::keyClick(form->Saisie1, Qt::Key_F2);
    // processEvents does not carry out a deleteLater requested at this level, so the deletion is
    // forced here before the QPointer is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "the window closes";
    EXPECT_EQ(caller.calls, 1);
    // Unchanged entries stay where they were.
    EXPECT_EQ(store(), "[COPIES]1\r\n[FIGE]7\r\n[EDIT06]O\r\n[IMPPOSTE;Poste A]LPT2\r\n");
}

TEST_F(FrmPreferenceTest, QuittingStoresNothingAndACallerWithoutTheMemberIsIgnored)
{
    // A plain QWidget has no InitPreferences; validating must still write the file.
    QWidget plain;
    open("Règlements", &plain);
    EXPECT_EQ(ids(), (QStringList{"-", "MODRME"}));
    goTo(2);
    type("O");
    form->Bouton_Click(1);
    EXPECT_TRUE(store().contains("[MODRME]O\r\n"));

    open("Règlements");
    goTo(2);
    type("N");
    QTest::keyClick(form->Saisie1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(store().contains("[MODRME]O\r\n"));
}

TEST_F(FrmPreferenceTest, TheDefaultValueKeyAndAnItemThatRefusesChanges)
{
    open("Editions");
    goTo(4);
    type("LPT9");
    // Enter has left the line, so the test comes back to it before asking for the default with F3.
    goTo(4);
    QTest::keyClick(form->Saisie1, Qt::Key_F3);
    EXPECT_EQ(cell(4, "4"), "LPT1");
    goTo(5);
    type("9");
    EXPECT_EQ(cell(5, "4"), "7") << "the item's test refuses every change";
    goTo(5);
    QTest::keyClick(form->Saisie1, Qt::Key_F3);
    EXPECT_EQ(cell(5, "4"), "7");
}

TEST_F(FrmPreferenceTest, WithoutTheRightOnlyPerWorkstationItemsMayBeEntered)
{
    // Refuses right 104 alone. EDIT06 is then locked, while IMPPOSTE, which concerns just this
    // workstation, stays open to entry.
    companyServices().droitAccorde = [](int droit) { return droit != 104; };
    open("Editions");
    goTo(2);
    EXPECT_FALSE(form->grille().Saisie());
    goTo(4);
    EXPECT_TRUE(form->grille().Saisie());
}

TEST_F(FrmPreferenceTest, TwoWorkstationsKeepTheirOwnValue)
{
    open("Editions");
    goTo(4);
    type("LPT2");
    form->Bouton_Click(1);
    // Changing the identity changes the key under which IMPPOSTE is looked up. Poste B therefore
    // starts from the default LPT1, and its USB1 leaves Poste A's LPT2 untouched.
    taskContext().identity = QStringLiteral("Poste B");
    open("Editions");
    EXPECT_EQ(cell(4, "4"), "LPT1");
    goTo(4);
    type("USB1");
    form->Bouton_Click(1);
    EXPECT_EQ(GetPref("IMPPOSTE"), "USB1");
    taskContext().identity = QStringLiteral("Poste A");
    EXPECT_EQ(GetPref("IMPPOSTE"), "LPT2");
}

TEST_F(FrmPreferenceTest, TheRecordsOfTheCatalogueOneByOne)
{
    // The reader is never shown. The flag starts false, is true after each record read, and is
    // false again when the call reports the end.
    FrmPreference reader;
    bool open = false;
    QString id, section, nom;
    int niveau = 0;
    QStringList seen;
    while (reader.FicPref_GetSecNiv(open, id, section, niveau, nom)) {
        EXPECT_TRUE(open);
        seen << QStringLiteral("%1|%2|%3|%4").arg(id, section).arg(niveau).arg(nom);
    }
    EXPECT_FALSE(open);
    // All nine records are returned, the two headings and the inactive CACHE included; filtering
    // happens elsewhere.
    ASSERT_EQ(seen.size(), 9);
    EXPECT_EQ(seen[1], "EDIT06|Editions|2|Mémoriser l'imprimante");
}

TEST_F(FrmPreferenceTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("FrmPreference"), [] {
        auto* f = new FrmPreference;
        f->Affiche(nullptr, QStringLiteral("Editions"));
        return static_cast<QWidget*>(f);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace

#include "FrmPreferenceTest.moc"
