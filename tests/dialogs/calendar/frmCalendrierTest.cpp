/*
 * Drives the calendar window as a user would, through keys, clicks and its pop-up menu, and checks
 * the fields, the shared period, the drawing and the saved data. The fixture prepares a data
 * folder, a current company, a settings file and two date fields; PopupCalendrier then opens the
 * window on those fields or on given dates. Menu choices are queued before the key or click that
 * opens the menu, because that call returns only once the menu is closed. Tests of stored data
 * close the calendar and open it again, so that the answer comes from the database.
 */
#include "CalendarFixture.h"

#include "core/settings/Parametres.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Beep.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Sends keys to the open pop-up menu once its event loop runs.
void typeInPopup(const QList<int>& keys)
{
    // Queued with a zero delay because the menu blocks the caller: the timer can fire only inside
    // the menu's own loop. The active pop-up is looked up again for each key, since a key may
    // close the menu, and the remaining keys are then dropped.
    QTimer::singleShot(0, [keys] {
        for (int key : keys)
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key(key));
    });
}

} // namespace

// Gives each test an open calendar for SOC01 and two empty date fields on a visible caller window.
// The calendar window itself is not opened here, as the tests differ in the fields and dates they
// pass.
class frmCalendrierTest : public CalendarTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, and the data folder, company and settings path must be in
        // place before open() so that nothing is read from elsewhere.
        CalendarTest::SetUp();
        company::useDataDirectory(data);
        setCurrentFolderName(QStringLiteral("SOC01"));
        setSharedSettingsPath(data + QStringLiteral("Pradel.ini"));
        ASSERT_TRUE(open());
        caller.setObjectName(QStringLiteral("caller"));
        caller.resize(200, 100);
        caller.show();
        // Both fields are children of caller, which deletes them with itself, so the fixture never
        // does.
        start = new ctl::StdSais(&caller);
        end = new ctl::StdSais(&caller);
    }
    void TearDown() override
    {
        // The argument false asks for the existing window without creating one, so a test that has
        // already closed it gets a null pointer here.
        if (frmCalendrier* w = frmCalendrier::instance(false))
            w->close();
        // Carries out pending deletions now, while the settings path and the company are still
        // set; no event loop would do it between two tests.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setSharedSettingsPath(QString());
        setCurrentFolderName(QString());
        CalendarTest::TearDown();
    }

    // Flushes pending deletions before looking, so a window that was just closed reads as null.
    // This is what lets a test check that a key has left the calendar.
    frmCalendrier* form()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frmCalendrier::instance(false);
    }
    // Needs an open window, as the result of form() is used directly. The key goes to the child
    // Cloche, not to the window.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(form()->Cloche, Qt::Key(k), m); }
    // The point is in window coordinates, ready for a mouse click sent to the form.
    QPoint cellOf(const QDate& day) { return form()->grid().cellRect(form()->grid().cellIndexOf(day)).center(); }
    // The colour of the day number: the pixels inside the cell, away from
    // the sunken frame and the alarm dot, that are not the background.
    QColor textColourOf(const QDate& day)
    {
        // Pixel positions match widget coordinates at a device pixel ratio of 1.
        const QImage image = form()->grab().toImage();
        const QRect cell = form()->grid().cellRect(form()->grid().cellIndexOf(day)).adjusted(3, 4, -4, -3);
        QColor found;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The comparison is exact, so the cell background has to be precisely this grey to
                // be skipped.
                if (c == QColor(192, 192, 192))
                    continue;
                // Accepts one text colour per cell, which supposes digits drawn without smoothing:
                // blended edges would count as further colours. The result stays invalid if only
                // background is found.
                EXPECT_TRUE(!found.isValid() || found == c) << "two text colours in one cell";
                found = c;
            }
        return found;
    }

    QWidget caller;
    ctl::StdSais* start = nullptr;
    ctl::StdSais* end = nullptr;
};

TEST_F(frmCalendrierTest, MonthYearFieldStartsOnTheFirstAndGetsMonthYearBack)
{
    start->setTypeChamp(2);
    // In this format the field holds a month and a year without a day, so the calendar has to
    // choose one and takes the first.
    start->setFormat(QStringLiteral("MA"));
    start->SetText(QStringLiteral("03/26"));
    frmCalendrier::PopupCalendrier(&caller, start);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->currentDay(), QDate(2026, 3, 1));
    EXPECT_EQ(form()->Mois->text(), QStringLiteral("Mars"));
    EXPECT_EQ(form()->ChAnnee->currentText(), QStringLiteral("2026"));

    // The field follows at each move, before the calendar is left. Page Down goes from 1 March to
    // 1 April, then Left steps back over the month boundary to 31 March, and the field returns to
    // "03/26".
    key(Qt::Key_PageDown);
    EXPECT_EQ(start->text(), QStringLiteral("04/26"));
    key(Qt::Key_Left);
    EXPECT_EQ(form()->currentDay(), QDate(2026, 3, 31));
    EXPECT_EQ(start->text(), QStringLiteral("03/26"));
}

// The field shows "15/03/31": the calendar opens on 2031, not 1931, and
// leaving it gives the field its date back whole.
TEST_F(frmCalendrierTest, ADayFieldPast2029OpensOnItsOwnYearAndKeepsIt)
{
    start->setTypeChamp(2);
    start->setFormat(QStringLiteral("JMA"));
    start->SetText(QStringLiteral("15/03/2031"));
    // Validation shortens the shown year to two digits while the field keeps the full date; the
    // calendar must start from that date and not from the text.
    ASSERT_TRUE(start->validateEntry());
    ASSERT_EQ(start->Text(), QStringLiteral("15/03/31"));
    frmCalendrier::PopupCalendrier(&caller, start);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->currentDay(), QDate(2031, 3, 15));
    // The shared period is already filled on opening, before any key is pressed.
    EXPECT_EQ(PeriodeCalendrier().DateDebut, QDate(2031, 3, 15));
    key(Qt::Key_Return);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(start->Text(), QStringLiteral("15/03/31"));
    EXPECT_EQ(start->dateValue(), QDate(2031, 3, 15));
}

// "15/03/30" typed for a planned end of works is 2030, and a ten-year
// guarantee from it is reached year by year in the calendar.
TEST_F(frmCalendrierTest, TwoDigitYearsAheadAndYearsTo2099)
{
    start->setTypeChamp(2);
    start->setFormat(QStringLiteral("JMA"));
    start->SetText(QStringLiteral("15/03/30"));
    ASSERT_TRUE(start->validateEntry());
    frmCalendrier::PopupCalendrier(&caller, start);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->currentDay(), QDate(2030, 3, 15));
    // The year list ends at 2099, so the years reached below can all be shown in it.
    EXPECT_EQ(form()->ChAnnee->itemText(form()->ChAnnee->count() - 1), QStringLiteral("2099"));
    // Ctrl with Page Down moves by one year and keeps the day and month: ten presses take
    // 15/03/2030 to 15/03/2040.
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(form()->currentDay(), QDate(2040, 3, 15));
    EXPECT_EQ(form()->ChAnnee->currentText(), QStringLiteral("2040"));
    key(Qt::Key_Return);
    EXPECT_EQ(start->dateValue(), QDate(2040, 3, 15));
}

TEST_F(frmCalendrierTest, PeriodPickedBackwardsIsPutInOrderOnLeaving)
{
    start->setTypeChamp(2);
    start->setFormat(QStringLiteral("JMA"));
    end->setTypeChamp(2);
    end->setFormat(QStringLiteral("JMA"));
    start->SetText(QStringLiteral("10/03/26"));
    end->SetText(QStringLiteral("10/03/26"));
    frmCalendrier::PopupCalendrier(&caller, start, end);
    // Shift with an arrow moves the end of the period and leaves its start: from 10 March, two
    // presses bring the end to the 8th. The fields and the period stay in that reversed order
    // while the calendar is open.
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(start->text(), QStringLiteral("10/03/26"));
    EXPECT_EQ(end->text(), QStringLiteral("08/03/26"));
    EXPECT_EQ(PeriodeCalendrier().DateFin, QDate(2026, 3, 8));

    {
        // The information counts it in order and leaves it as it was.
        Messages m;
        frmPopupMenu::instance();
        // Has to be queued before Space, which opens the menu and does not return until a choice
        // is made.
        typeInPopup({Qt::Key_I});
        key(Qt::Key_Space);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Informations sur la période du 08/03/2026 au  10/03/2026")))
            << m.texts[0].toStdString();
        // The 8th, 9th and 10th make three days, both ends included.
        EXPECT_TRUE(m.texts[0].contains(QStringLiteral(" Nombre de jours : 3")));
        EXPECT_EQ(m.titles[0], QStringLiteral("Informations"));
        // The count is made without reordering the shared period, whose start is still the 10th.
        EXPECT_EQ(PeriodeCalendrier().DateDebut, QDate(2026, 3, 10));
    }

    // Leaving with Return is what swaps the dates: 10 to 8 March becomes 8 to 10 March.
    key(Qt::Key_Return);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(PeriodeCalendrier().DateDebut, QDate(2026, 3, 8));
    EXPECT_EQ(PeriodeCalendrier().DateFin, QDate(2026, 3, 10));
}

TEST_F(frmCalendrierTest, RefusedMovesBeepAndKeepTheDay)
{
    frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(2026, 3, 5), QDate(2026, 3, 5));
    win::resetBeepCount();
    // The day above the 5th would be 26 February, outside the month, so Up is refused with a beep.
    key(Qt::Key_Up);
    EXPECT_EQ(win::beepCount(), 1);
    EXPECT_EQ(form()->currentDay(), QDate(2026, 3, 5));
    // With Ctrl the same key goes to the first of the month and makes no sound, as the total of
    // two beeps further down confirms.
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(form()->currentDay(), QDate(2026, 3, 1));

    // Called again while the window is still open, which moves it to the new dates. 1 January 1930
    // is the first day of the calendar, so Left has nowhere to go.
    frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(1930, 1, 1), QDate(1930, 1, 1));
    key(Qt::Key_Left);
    EXPECT_EQ(win::beepCount(), 2);
    EXPECT_EQ(form()->currentDay(), QDate(1930, 1, 1));
}

TEST_F(frmCalendrierTest, DaysAreDrawnInTheirHolidayColours)
{
    frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(2026, 7, 1), QDate(2026, 7, 1));
    // No set-up is needed for this one: 14 July is among the default legal holidays.
    EXPECT_EQ(textColourOf(QDate(2026, 7, 14)), QColor(255, 0, 0));
    EXPECT_EQ(textColourOf(QDate(2026, 7, 15)), QColor(Qt::black));

    // A click on "Di" makes Sundays rest days, drawn blue.
    QTest::mouseClick(form(), Qt::LeftButton, {}, form()->grid().header(6).center());
    // Header 6 is the Sunday column, and the 12th is a Sunday of that month.
    EXPECT_EQ(textColourOf(QDate(2026, 7, 12)), QColor(0, 0, 255));

    // A right click and "Jour férié &Société": purple even on a Sunday.
    typeInPopup({Qt::Key_S});
    QTest::mouseClick(form(), Qt::RightButton, {}, cellOf(QDate(2026, 7, 19)));
    EXPECT_TRUE(EstceUnJourFerieSociete(QDate(2026, 7, 19)));
    // The 19th is now both a rest day and a company holiday, and the company holiday's colour wins
    // over blue.
    EXPECT_EQ(textColourOf(QDate(2026, 7, 19)), QColor(192, 0, 192));

    // Cancelling 14 July for 2026 draws it black.
    typeInPopup({Qt::Key_L});
    QTest::mouseClick(form(), Qt::RightButton, {}, cellOf(QDate(2026, 7, 14)));
    EXPECT_EQ(textColourOf(QDate(2026, 7, 14)), QColor(Qt::black));

    // The rest days reach the database when the calendar is left.
    key(Qt::Key_Escape);
    // Closing and reopening drops what is in memory, so the check below reads what was stored.
    // Escape leaves the window yet still keeps the rest days.
    calendar::Ferme();
    ASSERT_TRUE(open());
    EXPECT_TRUE(EstCeUnJourHebdo(QDate(2026, 7, 12)));
}

TEST_F(frmCalendrierTest, FebruaryStartingOnMondayTakesFourRows)
{
    frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(2021, 2, 10), QDate(2021, 2, 10));
    // February 2021 has 28 days and starts on a Monday, filling exactly 4 rows of 7. March 2021
    // also starts on a Monday, but its 31 days need a fifth row.
    EXPECT_EQ(form()->grid().rows, 4);
    EXPECT_EQ(form()->grid().cellRect(7).height(), 24);
    key(Qt::Key_PageDown);
    EXPECT_EQ(form()->grid().rows, 5);
}

TEST_F(frmCalendrierTest, AlarmTypedInTheSidePanelIsSavedWithF2)
{
    frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(2026, 3, 12), QDate(2026, 3, 12));
    // Kept to check that the window, made twice as wide and half as high again for the panel,
    // comes back to its exact size.
    const QSize normal = form()->size();
    typeInPopup({Qt::Key_A});
    key(Qt::Key_Space);
    ASSERT_EQ(form()->mode(), frmCalendrier::AlarmMode);
    EXPECT_EQ(form()->windowTitle(), QStringLiteral("Alarme du 12/03/26"));
    EXPECT_EQ(form()->size(), QSize(normal.width() * 2, normal.height() * 3 / 2));
    QTest::keyClicks(form()->LstMemo, QStringLiteral("Livraison"));
    QTest::keyClick(form()->LstMemo, Qt::Key_F2);
    EXPECT_EQ(form()->mode(), frmCalendrier::CalendarMode);
    EXPECT_EQ(form()->size(), normal);
    // The text is read back through the calendar functions and not from the panel, which proves
    // that F2 stored it.
    EXPECT_EQ(calendar::TexteAlarme(QDate(2026, 3, 12)), QStringLiteral("Livraison"));
    EXPECT_TRUE(calendar::isAlarmDay(QDate(2026, 3, 12)));

    // Esc leaves the panel without saving.
    typeInPopup({Qt::Key_A});
    key(Qt::Key_Space);
    // Replaces the loaded text, so that a save on Escape would show up as "Autre" in the check
    // below.
    form()->LstMemo->setPlainText(QStringLiteral("Autre"));
    QTest::keyClick(form()->LstMemo, Qt::Key_Escape);
    EXPECT_EQ(calendar::TexteAlarme(QDate(2026, 3, 12)), QStringLiteral("Livraison"));
    EXPECT_EQ(form()->windowTitle(), QStringLiteral("Calendrier"));
}

TEST_F(frmCalendrierTest, ExportWithNoOtherCompanyIsRefusedAndTheCalendarStaysUsable)
{
    frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(2026, 3, 12), QDate(2026, 3, 12));
    {
        // Must exist before the menu choice so that it receives the message, and its scope ends
        // before the calendar is used again.
        Messages m;
        typeInPopup({Qt::Key_E});
        key(Qt::Key_Space);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_EQ(m.texts[0], QStringLiteral(" Vous ne pouvez pas copier le calendrier\n sur une autre société.\n aucune "
                                             "autre société n'a été créée.   "));
        EXPECT_EQ(m.titles[0], QStringLiteral("Copie"));
    }
    EXPECT_EQ(form()->mode(), frmCalendrier::CalendarMode);
    // Shows that the refusal left the calendar answering keys, with no panel half open.
    key(Qt::Key_Right);
    EXPECT_EQ(form()->currentDay(), QDate(2026, 3, 13));
}

TEST_F(frmCalendrierTest, ExportToTheChosenCompanyAfterConfirmation)
{
    addCompany(QStringLiteral("SOC02"));
    // The target's calendar is opened and closed before the default one is reopened, so that the
    // holiday toggled next goes into the source company and not into SOC02.
    ASSERT_TRUE(open(QStringLiteral("SOC02")));
    calendar::Ferme();
    ASSERT_TRUE(open());
    calendar::BasculeFerieSociete(QDate(2026, 8, 14));

    frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(2026, 3, 12), QDate(2026, 3, 12));
    typeInPopup({Qt::Key_E});
    key(Qt::Key_Space);
    ASSERT_EQ(form()->mode(), frmCalendrier::ExportMode);
    // Only the added company is offered as a target.
    ASSERT_EQ(form()->LstSoc->count(), 1);
    form()->LstSoc->item(0)->setSelected(true);
    {
        // The answer is given in advance: 2 is Annuler, which must leave the export panel open for
        // another try, and 1 confirms the copy.
        Messages m({2});
        QTest::keyClick(form()->LstSoc, Qt::Key_F2);
        EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("La configuration de votre calendrier")));
        EXPECT_EQ(form()->mode(), frmCalendrier::ExportMode) << "Annuler keeps the panel";
    }
    {
        Messages m({1});
        QTest::keyClick(form()->LstSoc, Qt::Key_F2);
        EXPECT_EQ(m.texts.size(), 1);
    }
    EXPECT_EQ(form()->mode(), frmCalendrier::CalendarMode);
    key(Qt::Key_Escape);
    // SOC02 is opened afresh, so the holiday found there can only have come through the export.
    calendar::Ferme();
    ASSERT_TRUE(open(QStringLiteral("SOC02")));
    EXPECT_TRUE(EstceUnJourFerieSociete(QDate(2026, 8, 14)));
}

TEST_F(frmCalendrierTest, PositionIsKeptBetweenOpenings)
{
    frmCalendrier::PopupCalendrier(nullptr);
    form()->move(120, 45);
    form()->close();
    // The position is stored as top then left, at 15 units per pixel: 45 x 15 = 675 and 120 x 15 =
    // 1800.
    EXPECT_EQ(LitParametre(QStringLiteral("Calendrier"), QStringLiteral("Position")), QStringLiteral("675;1800"));
    frmCalendrier::PopupCalendrier(nullptr);
    EXPECT_EQ(form()->pos(), QPoint(120, 45));
}

// The month, the year and the title whole at the default font and at 125 %
// and 150 %; screenshots of each are saved beside the test binary.
TEST_F(frmCalendrierTest, EveryCaptionFitsAtEveryScale)
{
    // The first function opens the window and returns it, the second puts it in the state to be
    // checked. The cast inside is valid because the window received is the one just returned.
    const QStringList problems = formtexts::renderAndCheck(
        QStringLiteral("frmCalendrier"),
        [] {
            frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(2026, 9, 10), QDate(2026, 9, 10));
            return static_cast<QWidget*>(frmCalendrier::instance(false));
        },
        [](QWidget* w) {
            auto* form = static_cast<frmCalendrier*>(w);
            EXPECT_EQ(form->Mois->text(), QStringLiteral("Septembre"));
            // The longest month shown by the combo as well.
            form->ChMois->setCurrentIndex(11);
        });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The alarm and export panels change the title and the size of the
// window: their titles and buttons whole at every scale as well.
TEST_F(frmCalendrierTest, AlarmAndExportPanelsFitAtEveryScale)
{
    // Without a second company the export is refused with a message and its panel never opens.
    addCompany(QStringLiteral("SOC02"));
    const auto opened = [] {
        frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(2026, 9, 10), QDate(2026, 9, 10));
        return static_cast<QWidget*>(frmCalendrier::instance(false));
    };
    QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmCalendrier-alarme"), opened, [](QWidget* w) {
        auto* form = static_cast<frmCalendrier*>(w);
        // The action numbers are called directly, without going through the menu: 4 opens the
        // alarm panel and 6 the export panel.
        form->ActionCalendrier(4);
        EXPECT_EQ(form->mode(), frmCalendrier::AlarmMode);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Alarme du 10/09/26"));
    });
    // The problems of both panels are gathered before the single check, so a failure in the first
    // does not hide those of the second.
    problems += formtexts::renderAndCheck(QStringLiteral("frmCalendrier-export"), opened, [](QWidget* w) {
        auto* form = static_cast<frmCalendrier*>(w);
        form->ActionCalendrier(6);
        EXPECT_EQ(form->mode(), frmCalendrier::ExportMode);
        EXPECT_EQ(form->LstSoc->count(), 1);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(frmCalendrierTest, OpensOnScreenWhereverItWasLeft)
{
    // Left far to the right of the screen (a larger one, since unplugged).
    EcritParametre(QStringLiteral("Calendrier"), QStringLiteral("Position"), QStringLiteral("3000;42000"));
    // At 15 units per pixel the stored text means a top of 200 and a left of 2800, which is off
    // any narrower screen. Only the left then needs correcting.
    frmCalendrier::PopupCalendrier(nullptr, nullptr, nullptr, QDate(2026, 3, 5), QDate(2026, 3, 5));
    // The frame is known only once the window system has shown the window; measured earlier,
    // frameGeometry() could leave out the title bar and borders.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form()));
    const QRect screen = form()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form()->frameGeometry())) << form()->frameGeometry().x() << "," << form()->frameGeometry().y() << " " << form()->frameGeometry().width() << " in " << screen.width();
    EXPECT_EQ(form()->pos().y(), 200) << "the top, on screen, is kept";
}
