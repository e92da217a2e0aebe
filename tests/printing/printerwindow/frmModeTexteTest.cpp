/*
 * Exercises the window that edits one printer's text-mode sequences and keeps them in its section
 * of the sequences file. Some tests write a section first and read the fields, others fill the
 * fields, validate with F2 or Bouton_Click(1) and read the file back. The fields show codes in
 * ASCII or decimal form, but the file holds decimal codes in both cases. Tests that go as far as
 * validating call fillNumbers() first and then change the one value they are about.
 */
#include "PrinterWindowFixture.h"

#include "platform/ctl/StdSais.h"
#include "printing/printerwindow/frmModeTexte.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>

using namespace printing;

namespace {

const QString kPrinter = QStringLiteral("Epson LQ");

class frmModeTexteTest : public PrinterWindowTest {
protected:
    QString stored(const char* key) { return profile::readString(sequences, kPrinter, QString::fromLatin1(key)); }
    // Types a value into a field, as the user does.
    static void type(ctl::StdSais* field, const QString& text)
    {
        // Selecting the whole text makes the keys replace the old content. Focus and real key
        // events take the path of user input, which SetText() doesn't.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Fills fields 11 to 15 with values that pass validation. Field 11 is stored as Lpi and field
    // 14 as Cpi2; 17 keeps field 14 clear of the warning that 14 raises.
    static void fillNumbers(frmModeTexte& w)
    {
        w.Saisie[11]->SetText(QStringLiteral("6"));
        w.Saisie[12]->SetText(QStringLiteral("66"));
        for (int i = 13; i <= 15; ++i)
            w.Saisie[i]->SetText(QStringLiteral("17"));
    }
};

} // namespace

TEST_F(frmModeTexteTest, AnAsciiSequenceIsStoredAsItsCodes)
{
    frmModeTexte w(kPrinter);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mode Rapide - Epson LQ (ASCII)"));
    type(w.Saisie[3], QStringLiteral("Esc (65) B"));
    type(w.Saisie[8], QStringLiteral("SO"));
    fillNumbers(w);
    MessageRecorder none;
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(QLatin1Char('|')).toStdString();
    // The control name, the code in parentheses and the plain letter give one code apiece: Esc is
    // 27, (65) is 65, B is 66.
    EXPECT_EQ(stored("DGras"), QStringLiteral("27 65 66"));
    EXPECT_EQ(stored("Font2"), QStringLiteral("14"));
    EXPECT_EQ(stored("Lpi"), QStringLiteral("6"));
    // The test leaves this choice alone, so "O" is what a printer without a stored section starts
    // with.
    EXPECT_EQ(stored("SemiGr"), QStringLiteral("O"));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(frmModeTexteTest, StoredCodesShowByNameAndTheModeButtonSwitchesForms)
{
    sequence(kPrinter, "DEdit", QStringLiteral("27 13 65"));
    sequence(kPrinter, "Lpi", QStringLiteral("6"));
    sequence(kPrinter, "SemiGr", QStringLiteral("N"));
    frmModeTexte w(kPrinter);
    w.show();
    EXPECT_EQ(w.Saisie[0]->Text(), QStringLiteral("Esc (13) A"));
    EXPECT_EQ(w.Saisie[11]->Text(), QStringLiteral("6"));
    EXPECT_EQ(w.cmbSemiGr->currentText(), QStringLiteral("Non"));
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mode Rapide - Epson LQ (DECIMAL)"));
    EXPECT_EQ(w.Saisie[0]->Text(), QStringLiteral("27 13 65"));
    // A decimal field left is put in its canonical form.
    type(w.Saisie[1], QStringLiteral("27  x 300 12"));
    // Leaving the field triggers the clean-up. "x" is not a number and 300 is above 255, so both
    // go, along with the extra spaces, and "27 12" remains.
    w.Saisie[2]->setFocus();
    EXPECT_EQ(w.Saisie[1]->Text(), QStringLiteral("27 12"));
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(w.Saisie[1]->Text(), QStringLiteral("Esc (12)"));
}

TEST_F(frmModeTexteTest, ASectionWithoutLpiLeavesTheFieldsEmpty)
{
    // DEdit is stored, yet field 0 stays empty as well: without Lpi nothing of the section is
    // shown.
    sequence(kPrinter, "DEdit", QStringLiteral("27 64"));
    frmModeTexte w(kPrinter);
    for (int i : {0, 11, 12, 14})
        EXPECT_TRUE(w.Saisie[i]->Text().isEmpty()) << i;
}

TEST_F(frmModeTexteTest, FourteenCharactersAnInchAreSavedThenWarnedAbout)
{
    frmModeTexte w(kPrinter);
    w.show();
    fillNumbers(w);
    // Must come after fillNumbers(), which puts 17 in this field. The value is stored and the
    // window closes despite the message, so this is a warning and not a refusal.
    w.Saisie[14]->SetText(QStringLiteral("14"));
    MessageRecorder messages;
    w.Bouton_Click(1);
    EXPECT_EQ(stored("Cpi2"), QStringLiteral("14"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Vous avez choisi une police de 14 car./pouce pour")))
        << messages.texts[0].toStdString();
    EXPECT_EQ(messages.titles[0], QStringLiteral("Attention"));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(frmModeTexteTest, NoLinesAnInchIsRefusedAndNothingWritten)
{
    // Zero, empty and non-numeric text are refused alike. The section stays without keys although
    // the other fields are valid, so the check has to come before the first write.
    for (const char* lpi : {"0", "", "abc"}) {
        frmModeTexte w(kPrinter);
        w.show();
        fillNumbers(w);
        w.Saisie[11]->SetText(QString::fromUtf8(lpi));
        MessageRecorder messages;
        w.Bouton_Click(1);
        ASSERT_EQ(messages.texts.size(), 1) << lpi;
        EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("lignes par pouce"))) << messages.texts[0].toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(profile::keys(sequences, kPrinter).isEmpty()) << lpi;
    }
}

TEST_F(frmModeTexteTest, TheDefinedPrintersPanelCopiesAnotherPrintersSequences)
{
    sequence(QStringLiteral("Oki 320"), "DEdit", QStringLiteral("27 64"));
    sequence(QStringLiteral("Oki 320"), "Lpi", QStringLiteral("8"));
    sequence(QStringLiteral("Star LC"), "Lpi", QStringLiteral("6"));
    frmModeTexte w(kPrinter);
    w.show();
    // The two printers with a section are listed. Epson LQ, the one being edited, has none yet.
    EXPECT_EQ(w.lstCourantes->count(), 2);
    QTest::keyClick(&w, Qt::Key_F4);
    EXPECT_TRUE(w.panCourantes->isVisible());
    EXPECT_FALSE(w.Saisie[0]->isEnabled());
    EXPECT_FALSE(w.Bouton[1]->isEnabled());
    // No row was picked by the test, so Return takes the first line, Oki 320: its 27 64 shows as
    // "Esc @" and its Lpi as 8. The copy goes into the fields and reaches the file just on
    // validation.
    QTest::keyClick(w.lstCourantes, Qt::Key_Return);
    EXPECT_FALSE(w.panCourantes->isVisible());
    EXPECT_TRUE(w.Saisie[0]->isEnabled());
    EXPECT_EQ(w.Saisie[0]->Text(), QStringLiteral("Esc @"));
    EXPECT_EQ(w.Saisie[11]->Text(), QStringLiteral("8"));
    // Annuler writes nothing.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(profile::keys(sequences, kPrinter).isEmpty());
}

TEST_F(frmModeTexteTest, CaptionsAreReadable)
{
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmModeTexte"), [] { return new frmModeTexte(kPrinter); });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
