/*
 * Drives the payment terms window with real key and mouse events and checks the grid, the stored
 * rows and the messages raised. Most tests store terms through ClsRgl, show a record with open(),
 * step into the grid with enterGrid() and type cell by cell, since leaving a cell is what sets off
 * the checks, the forced values and the running total. Focus matters throughout: the window must
 * be active before keys are sent, and the current column tells which cells the grid skipped as
 * locked.
 */
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/forms/FormTable.h"
#include "core/tables/Tables.h"
#include "grid/model/Colonne.h"
#include "grid/view/GridPicture.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/win/Beep.h"
#include "support/FormTexts.h"
#include "support/RecordingPanel.h"
#include "taxes/payment/ClsRgl.h"
#include "taxes/paymentwindow/PaymentTermsWindow.h"
#include "taxes/paymentwindow/frmModReg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Lets a failed comparison print the text of a QString. It stands in the global namespace, like
// QString itself, because that is where the test library's lookup finds it.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The order is that of the stored columns, with the whole-months flag last; it differs from
// TermsLine, where that flag comes third.
struct Line {
    double pour;
    const char* type;
    int nj;
    int jour;
    const char* mode;
    bool moisEntier;
};

class PaymentTermsFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany(QStringLiteral("Menuiserie Roux")));
        ASSERT_EQ(OuvreSociete(), 0);
        // The count is kept outside the fixture, so it is brought back to zero for the tests that
        // expect an exact number of beeps.
        win::resetBeepCount();
    }
    void TearDown() override
    {
        // The window works on the record, so it goes first.
        window.reset();
        record.reset();
        // Deleting one window may take another with it. The guarded pointers turn null in that
        // case, and deleting null does nothing. The form table is reset once the windows are gone,
        // before the base fixture closes up.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmModReg*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        forms::resetFormTable();
        ShellTest::TearDown();
    }

    static void store(const QString& code, const QString& nom, const QList<Line>& lines)
    {
        ClsRgl r;
        ASSERT_TRUE(r.Init(code, 1));
        r.setVNom(nom);
        for (int i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            // The order of the setters matters: a zero share would empty the line, and the type
            // can clear the day or the delay, so share and type come before the days, the day and
            // the whole months.
            r.setVPour(i + 1, l.pour);
            r.setVModeP(i + 1, QString::fromLatin1(l.mode));
            r.setVTypeP(i + 1, QString::fromLatin1(l.type));
            r.setVNj(i + 1, l.nj);
            r.setVJour(i + 1, l.jour);
            r.setVMoisEntier(i + 1, l.moisEntier);
        }
        ASSERT_EQ(r.Maj(), 0) << code.toStdString();
    }
    // The record prepared in a mode and shown as the record object shows it.
    frmModReg* open(const QString& code, int mode)
    {
        // The old window is destroyed before the record it shows is replaced.
        window.reset();
        record = std::make_unique<ClsRgl>();
        // Non-fatal checks here, as fatal ones cannot be used in a function that returns a value;
        // callers assert on the pointer returned.
        EXPECT_TRUE(record->Init(code, mode));
        window = std::make_unique<taxes::PaymentTermsWindow>();
        window->show(*record, nullptr);
        form = window->window();
        if (form) {
            QApplication::setActiveWindow(form);
            // Keys go to the focused field, and a field gets the focus only in an active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        }
        return form;
    }
    grid::Scroll& g() { return form->grille(); }
    // Lines count from 1, and columns go by their short names: "%", "T", "ME", "NJ", "JOUR" and
    // "MP".
    QString cell(int line, const char* col) { return g().DonneeL(line, QString::fromLatin1(col)).toString(); }
    double number(int line, const char* col) { return g().DonneeL(line, QString::fromLatin1(col)).toDouble(); }
    bool locked(const char* col) { return !g().GetCol(QString::fromLatin1(col))->enterable(); }
    // Into the grid, on the first line's share, as a click on it would.
    void enterGrid()
    {
        g().SetFocus();
        // The grid has a single entry field, Saisie1, which moves over the current cell. The keys
        // of the tests below are sent to it, so these checks catch a misplaced start at once.
        ASSERT_TRUE(form->Saisie1->hasFocus());
        ASSERT_EQ(g().CurLig(), 1);
        ASSERT_EQ(g().Curcol(), "%");
    }
    // Leaves the current cell as it is.
    void skip() { QTest::keyClick(form->Saisie1, Qt::Key_Tab); }
    // Types into the current cell (a choice takes its letter; an empty text
    // empties a number) and leaves it with `leave`.
    void typeCell(const QString& text, Qt::Key leave = Qt::Key_Tab, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ctl::StdSais* f = form->Saisie1;
        // A choice field takes a letter as it is. Elsewhere the old content is selected so that
        // typing replaces it, and an empty text needs Backspace, since typing nothing would leave
        // the old value.
        if (f->TypeChamp() != 3) {
            f->selectAll();
            if (text.isEmpty())
                QTest::keyClick(f, Qt::Key_Backspace);
        }
        QTest::keyClicks(f, text);
        QTest::keyClick(f, leave, mods);
    }
    // For the fields above the grid: 0 is the code and 1 the name. Leaving with Tab makes the
    // window take the value.
    void type(int index, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(index)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    QStringList rows(const QString& sql)
    {
        QStringList list;
        for (auto rs = companyDatabase()->OpenRecordset(sql); !rs->Eof(); rs->MoveNext()) {
            QStringList values;
            for (const QVariant& v : rs->Values())
                values << v.toString();
            list << values.join(QLatin1Char('|'));
        }
        return list;
    }
    QStringList lines(const QString& code)
    {
        return rows(QStringLiteral("SELECT Lig, Pour, Typep, Nj, Jour, ModeP, MoisEntier FROM FinancModeRegLig "
                                   "WHERE Code = '%1' ORDER BY Lig")
                        .arg(code));
    }

    // Declared before the window so that it is destroyed after it. `form` does not own the window
    // and turns null when that is deleted.
    std::unique_ptr<ClsRgl> record;
    std::unique_ptr<taxes::PaymentTermsWindow> window;
    QPointer<frmModReg> form;
};

// A new record: the second line is offered the rest of the first, an end
// of month without delay is kept as such, and leaving the line that brings
// the total to 100 forward saves the terms.
TEST_F(PaymentTermsFormTest, NewTermsAreTypedLineByLineAndSavedWhenTheTotalIsReached)
{
    Messages messages;
    ASSERT_TRUE(open(QString(), 1));
    EXPECT_EQ(form->windowTitle(), "Mode règlement [Créer]");
    EXPECT_TRUE(form->Saisie[0]->hasFocus());
    type(0, QStringLiteral("6040"));
    type(1, QStringLiteral("Net 30 puis fin de mois"));
    enterGrid();
    // Typing 60 then replaces the 100 offered, and the total follows: 60, not 160.
    EXPECT_EQ(number(1, "%"), 100) << "the whole amount offered to the first line";
    typeCell(QStringLiteral("60"));
    EXPECT_EQ(form->Info->text(), "60");
    EXPECT_EQ(g().Curcol(), "T");
    EXPECT_EQ(cell(1, "T"), "C") << "a share without type is paid cash";
    typeCell(QStringLiteral("N"));
    EXPECT_EQ(g().Curcol(), "ME");
    skip();
    EXPECT_EQ(g().Curcol(), "NJ");
    typeCell(QStringLiteral("30"));
    // The grid goes from NJ straight to MP, past the locked JOUR.
    EXPECT_EQ(g().Curcol(), "MP") << "the day is locked for a net delay";
    skip();

    ASSERT_EQ(g().CurLig(), 2);
    EXPECT_EQ(g().Curcol(), "%");
    // 100 - 60 = 40 is offered on entering the line, and the total beside the grid already counts
    // it.
    EXPECT_EQ(number(2, "%"), 40);
    EXPECT_EQ(form->Info->text(), "100");
    skip();
    typeCell(QStringLiteral("F"));
    EXPECT_EQ(g().Curcol(), "ME");
    skip();
    // Emptying the days of an F line must neither raise a message nor turn it into cash.
    typeCell(QString()); // no delay: the end of the month itself
    EXPECT_EQ(g().Curcol(), "MP");
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    // With the total at 100 the terms are still unsaved: leaving the last cell of the line forward
    // is what saves them.
    EXPECT_TRUE(lines(QStringLiteral("6040")).isEmpty());
    skip();
    // Gives anything queued by the last key a chance to run before the rows are read.
    QCoreApplication::processEvents();

    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Libelle FROM FinancModeReg")),
              QStringList{"6040|Net 30 puis fin de mois"});
    // The means C of both lines was never typed; it is the default taken when the type was chosen.
    EXPECT_EQ(lines(QStringLiteral("6040")), (QStringList{"1|60|N|30|0|C|false", "2|40|F|0|0|C|false"}));
}

// Choosing a payment type forces the line and locks what it does not use.
// The window reads the company's whole-months preference through the
// preference store, which gains the entry with its default on a first read.
TEST_F(PaymentTermsFormTest, TheWholeMonthsPreferenceIsReadFromTheCompanysStore)
{
    ASSERT_TRUE(open(QString(), 1));
    // Opened without text translation, so the line ending is compared byte for byte.
    QFile stored(QDir(company::companyFolderPath(currentFolderName())).filePath(QStringLiteral("StePref.Dat")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "[MODRME]\r\n");
}

TEST_F(PaymentTermsFormTest, ThePaymentTypeForcesAndLocksTheCellsOfItsLine)
{
    store(QStringLiteral("LCR"), QStringLiteral("LCR à 60 jours le 10"), {{100, "L", 60, 10, "L", false}});
    Messages messages;
    ASSERT_TRUE(open(QStringLiteral("LCR"), 0));
    enterGrid();
    skip();
    ASSERT_EQ(g().Curcol(), "T");
    // The steps run on the same line, one after the other, and depend on that order. C clears the
    // 60 days and the day 10 and replaces means L by C; D then forces whole months and 30 days; M
    // keeps both and adds day 1.
    const struct {
        const char* type;
        int nj;
        int jour;
        const char* me;
        const char* mp;
        bool meLocked;
        bool njLocked;
        bool jourLocked;
        bool cashMeans;
    } steps[] = {
        {"C", 0, 0, "N", "C", true, true, true, true},
        {"D", 30, 0, "O", "C", true, false, true, false},
        {"M", 30, 1, "O", "C", false, false, false, false},
    };
    for (const auto& s : steps) {
        typeCell(QString::fromLatin1(s.type), Qt::Key_Tab);
        EXPECT_EQ(number(1, "NJ"), s.nj) << s.type;
        EXPECT_EQ(number(1, "JOUR"), s.jour) << s.type;
        EXPECT_EQ(cell(1, "ME"), s.me) << s.type;
        EXPECT_EQ(cell(1, "MP"), s.mp) << s.type;
        EXPECT_EQ(locked("ME"), s.meLocked) << s.type;
        EXPECT_EQ(locked("NJ"), s.njLocked) << s.type;
        EXPECT_EQ(locked("JOUR"), s.jourLocked) << s.type;
        EXPECT_EQ(g().GetCol(QStringLiteral("MP"))->Format().contains("Traite"), !s.cashMeans) << s.type;
        // Back to the type from the cell the grid went to.
        while (g().Curcol() != "T")
            QTest::keyClick(form->Saisie1, Qt::Key_Tab, Qt::ShiftModifier);
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
}

// Whole months take days by thirties: typed days are refused, a type
// change rounds them down; a "Net Le" line needs its day.
TEST_F(PaymentTermsFormTest, DaysAndDayAreCheckedWhenTheirCellIsLeft)
{
    store(QStringLiteral("N45"), QStringLiteral("Net 45 jours"), {{100, "N", 45, 0, "V", false}});
    Messages messages;
    ASSERT_TRUE(open(QStringLiteral("N45"), 0));
    enterGrid();
    // One Tab leaves the share and the next the type, which brings the grid to the whole-months
    // cell.
    skip();
    skip();
    ASSERT_EQ(g().Curcol(), "ME");
    // Whole months, then back to the type: leaving these cells checks nothing.
    typeCell(QStringLiteral("O"), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(g().Curcol(), "T");
    EXPECT_EQ(number(1, "NJ"), 45);
    typeCell(QStringLiteral("F"));
    EXPECT_EQ(number(1, "NJ"), 30) << "45 days in whole months round down";
    ASSERT_EQ(g().Curcol(), "ME");
    skip();
    ASSERT_EQ(g().Curcol(), "NJ");
    // The same 45 that a type change rounds is refused when typed: the message appears and the
    // cell stays current until a multiple of 30 is given.
    typeCell(QStringLiteral("45"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("Le nombre de jours saisis doit être un multiple de 30")) << messages.texts[0].toStdString();
    EXPECT_EQ(messages.titles[0], "Erreur saisie");
    EXPECT_EQ(g().Curcol(), "NJ") << "the cell keeps the focus";
    typeCell(QStringLiteral("60"));
    EXPECT_EQ(g().Curcol(), "MP");

    while (g().Curcol() != "T")
        QTest::keyClick(form->Saisie1, Qt::Key_Tab, Qt::ShiftModifier);
    typeCell(QStringLiteral("L"));
    // L needs a day of the month and gets 1 by default.
    EXPECT_EQ(number(1, "JOUR"), 1);
    while (g().Curcol() != "JOUR")
        QTest::keyClick(form->Saisie1, Qt::Key_Tab);
    // Cleared so that the next count covers the day check alone.
    messages.texts.clear();
    // An empty day counts as none, which L does not allow.
    typeCell(QString());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("obligatoire pour un type de paiement 'Net Le'")) << messages.texts[0].toStdString();
    EXPECT_EQ(g().Curcol(), "JOUR");
}

// Ctrl+L copies the line above, Ctrl+M completes the total; on the first
// line Ctrl+L only beeps.
TEST_F(PaymentTermsFormTest, CtrlLCopiesTheLineAboveAndCtrlMCompletesTheTotal)
{
    store(QStringLiteral("2X"), QStringLiteral("Deux fois"),
          {{60, "N", 30, 0, "V", false}, {40, "C", 0, 0, "E", false}});
    Messages messages;
    ASSERT_TRUE(open(QStringLiteral("2X"), 0));
    enterGrid();
    // The first line has nothing above it to copy, so both shares and the total must stay as they
    // were.
    QTest::keyClick(form->Saisie1, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(win::beepCount(), 1);
    EXPECT_EQ(number(1, "%"), 60);
    EXPECT_EQ(number(2, "%"), 40);
    EXPECT_EQ(form->Info->text(), "100");

    QTest::keyClick(form->Saisie1, Qt::Key_Down);
    ASSERT_EQ(g().CurLig(), 2);
    skip(); // on the type: the copy happens from any cell
    ASSERT_EQ(g().Curcol(), "T");
    // The copy brings the share too, so the total goes from 100 to 60 + 60 = 120; Ctrl+M then
    // gives the line what the other leaves over, 100 - 60 = 40.
    QTest::keyClick(form->Saisie1, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(number(2, "%"), 60);
    EXPECT_EQ(cell(2, "T"), "N");
    EXPECT_EQ(number(2, "NJ"), 30);
    EXPECT_EQ(cell(2, "MP"), "V");
    EXPECT_EQ(form->Info->text(), "120");
    QTest::keyClick(form->Saisie1, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(number(2, "%"), 40);
    EXPECT_EQ(form->Info->text(), "100");
    EXPECT_EQ(win::beepCount(), 1);

    // F9 opens an empty line above, F10 deletes the current one.
    QTest::keyClick(form->Saisie1, Qt::Key_F9);
    ASSERT_EQ(g().CurMaxLigne(), 3);
    EXPECT_EQ(number(2, "%"), 0) << "the total is complete: nothing offered";
    EXPECT_EQ(number(3, "%"), 40);
    QTest::keyClick(form->Saisie1, Qt::Key_F10);
    QTest::keyClick(form->Saisie1, Qt::Key_F10);
    EXPECT_EQ(g().CurMaxLigne(), 1);
    EXPECT_EQ(form->Info->text(), "60");
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
}

// F8 and Page Up move between stored terms while one is modified; what was
// typed in the grid is saved on the way.
TEST_F(PaymentTermsFormTest, F8AndPageUpMoveBetweenStoredTermsOnlyInModification)
{
    for (const char* code : {"A", "B", "C"})
        store(QString::fromLatin1(code), QStringLiteral("Comptant ") + QLatin1String(code), {{100, "C", 0, 0, "C", false}});
    Messages messages;
    ASSERT_TRUE(open(QStringLiteral("B"), 0));
    EXPECT_EQ(form->windowTitle(), "Mode règlement [Modifier]");
    // The cursor starts on the name when existing terms are opened, and on the code when new ones
    // are created.
    EXPECT_TRUE(form->Saisie[1]->hasFocus());
    enterGrid();
    // Two Tabs reach the means, as a cash line locks the whole months, the days and the day.
    skip();
    skip();
    ASSERT_EQ(g().Curcol(), "MP");
    // F8 is pressed while the cell is still being edited: the typed "E" has to reach the row of
    // "B" before "C" is loaded.
    typeCell(QStringLiteral("E"), Qt::Key_F8);
    EXPECT_EQ(form->Saisie[0]->Text(), "C");
    EXPECT_EQ(lines(QStringLiteral("B")), QStringList{"1|100|C|0|0|E|false"});
    QTest::keyClick(form->Saisie[1], Qt::Key_PageUp);
    EXPECT_EQ(form->Saisie[0]->Text(), "B");
    QTest::keyClick(form->Saisie[1], Qt::Key_PageUp);
    EXPECT_EQ(form->Saisie[0]->Text(), "A");
    // "A" still has its own means, so the change made on "B" did not leak into its neighbour.
    EXPECT_EQ(cell(1, "MP"), "C");
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();

    ASSERT_TRUE(open(QString(), 1));
    const QString code = form->Saisie[0]->Text();
    // In creation neither key moves: the proposed code and the title stay the same.
    QTest::keyClick(form->Saisie[0], Qt::Key_F8);
    QTest::keyClick(form->Saisie[0], Qt::Key_PageUp);
    EXPECT_EQ(form->Saisie[0]->Text(), code);
    EXPECT_EQ(form->windowTitle(), "Mode règlement [Créer]");
}

// The widths the user dragged come back at the next opening, under the
// workstation's own settings.
TEST_F(PaymentTermsFormTest, DraggedColumnWidthsComeBackWhenTheWindowIsReopened)
{
    store(QStringLiteral("A"), QStringLiteral("Comptant"), {{100, "C", 0, 0, "C", false}});
    ASSERT_TRUE(open(QStringLiteral("A"), 0));
    const int y = g().HauteurTitre() / 2;
    // The right edge of the first column at mid-height of the title row is where the pointer must
    // grab to resize it.
    const int edge = g().textRect(0, 1).right();
    const int width = g().GetCol(QStringLiteral("%"))->Largeur();
    // Sends the event straight to the grid's picture, with local and global positions that agree,
    // so the real pointer plays no part.
    const auto mouse = [this](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), form->Picture1->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(form->Picture1, &e);
    };
    // Hovering without a button has to come first: it puts the grid in mode 102, from which the
    // press starts a drag.
    mouse(QEvent::MouseMove, {edge, y}, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(g().CurMode(), 102);
    mouse(QEvent::MouseButtonPress, {edge, y}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {edge + 15, y}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {edge + 30, y}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {edge + 30, y}, Qt::LeftButton, Qt::NoButton);
    const int widened = g().GetCol(QStringLiteral("%"))->Largeur();
    // Without a real change of width the comparison after reopening would also pass with the
    // default width.
    ASSERT_GT(widened, width);
    // The window is closed as the user would, and its events are processed, before open() destroys
    // it; the width must then be read back from the SysScroll table.
    window->close();
    QCoreApplication::processEvents();

    ASSERT_TRUE(open(QStringLiteral("A"), 0));
    EXPECT_EQ(g().GetCol(QStringLiteral("%"))->Largeur(), widened);
    // One row for the view means the width was stored once under its name.
    EXPECT_EQ(rows(QStringLiteral("SELECT TypeVue FROM SysScroll")), QStringList{"MODER01"});
}

// The menu's list: Insert creates terms in the window, which comes back
// empty for the next ones until Esc.
TEST_F(PaymentTermsFormTest, TheListCreatesTermsThroughTheRecordAndItsWindow)
{
    Messages messages;
    // Makes the record object open the real window when it needs a form; the list goes through the
    // record and does not create the window itself.
    taxes::installPaymentTermsForm();
    QWidget caller;
    taxes::OuvreListeModesReglement(&caller, QStringLiteral("Complet"));
    QPointer<lists::frmZUVListe> list;
    // The call that opens the list returns nothing, so the visible list is looked for among the
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
            list = l;
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QStringList shown;
    // The record waits for its window: the user's keys come from timers.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<frmModReg*>(w); m && m->isVisible())
                form = m;
        ASSERT_TRUE(form);
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        type(0, QStringLiteral("CPT1"));
        type(1, QStringLiteral("Comptant"));
        enterGrid();
        // Saves from the grid with nothing typed there: the line holds the 100 offered and the
        // cash defaults. The second timer runs after the window has been refilled for the next
        // record, and Esc ends the creation.
        QTest::keyClick(form->Saisie1, Qt::Key_F2);
        QTimer::singleShot(0, [&] {
            shown << form->windowTitle() << form->Saisie[1]->Text() << form->Saisie[0]->Text();
            QTest::keyClick(form->Saisie[0], Qt::Key_Escape);
        });
    });
    list->page()->setFocus();
    QTest::keyClick(list->page(), Qt::Key_Insert);
    QCoreApplication::processEvents();
    // The window is still in creation, with an empty name and a code proposed from the last one:
    // "CPT1" gives "CPT2".
    EXPECT_EQ(shown, (QStringList{"Mode règlement [Créer]", "", "CPT2"})) << "ready for the next terms";
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Libelle FROM FinancModeReg")), QStringList{"CPT1|Comptant"});
    EXPECT_EQ(lines(QStringLiteral("CPT1")), QStringList{"1|100|C|0|0|C|false"});
    // The factory is static and would otherwise stay installed for the tests that follow.
    ClsRgl::setFormFactory({});
}

TEST_F(PaymentTermsFormTest, TextsFitAtEveryScale)
{
    // The window is built by a callback, with no record behind it; charge() prepares it, and the
    // title is set by hand so that this text is measured as well.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmModReg"), [] {
        auto* f = new frmModReg;
        f->charge();
        f->setWindowTitle(QStringLiteral("Mode règlement [Modifier]"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
