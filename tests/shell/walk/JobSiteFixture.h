/*
 * Gives the job-site walks their shared means: message boxes answered without a person, the
 * visible window of a class found, text typed into a field, one value read back from the company
 * database. A walk opens a window from the menu, sends it keys or clicks, lets the events run with
 * settle(), then checks the window or the stored data. The finders give null when nothing matches,
 * so a walk asserts on them before going on.
 */
#pragma once

#include "WalkFixture.h"

#include "core/tables/Tables.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "documents/searchwindow/frmDFChercher.h"
#include "jobs/consumptionwindow/frmSuiviConso.h"
#include "jobs/followup/GenereSuivi.h"
#include "jobs/followupwindow/frmSuivi.h"
#include "jobs/followupwindow/frmSuiviListe.h"
#include "jobs/analyseswindow/frmAnaRentabilite.h"
#include "jobs/labourwindow/frmSuiviMO.h"
#include "grid/view/FrmScrollParam.h"
#include "lists/window/frmZUVListe.h"
#include "purchasing/autoorderswindow/frmCdeAuto.h"
#include "purchasing/orderwindow/frmCdeFour.h"
#include "purchasing/orderwindow/frmPiedCdeFour.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "shell/start/DemoJobSite.h"
#include "support/PdfReadBack.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

// Answers every question with its first button and keeps what was said.
class FirstButtonAnswers {
public:
    // The lambda writes into this object, which therefore stays in place as long as the responder
    // does.
    FirstButtonAnswers()
        : scope_([this](const messages::MessageRequest& r) {
              texts << r.text();
              // The orders made, their printing is not wanted.
              return r.buttons.size() == 2 && r.buttons[0].caption == QLatin1String("&Editer") ? 2 : 1;
          })
    {
    }
    // Declared before scope_, so it exists before the responder that fills it and outlives it.
    QStringList texts;

private:
    modal::ScopedResponder<messages::MessageRequest> scope_;
};

// Hidden windows are passed over, so a null result also serves to check that a form has closed.
template <class Window>
Window* shown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// Three passes, as handling one event may post others; a bounded run, not a wait for a condition.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Selecting first makes the text replace the old value. The field is not touched after the leaving
// key, which may open or close windows.
inline void typeIn(ctl::StdSais* field, const QString& text, Qt::Key leave = Qt::Key_Tab)
{
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, leave);
    settle();
}

// Keeps the first column of the last row; without a row the QVariant stays invalid and converts to
// 0 or an empty string.
inline QVariant read(const QString& sql)
{
    QVariant v;
    dao::ReadRows(*companyDatabase(), sql, [&](const dao::RowReader& row) { v = row.Value(0); });
    return v;
}

// The job-site walks: the demonstration data, its windows opened from the
// menu.
class JobSiteTest : public WalkTest {
protected:
    frmSuiviConso* openConsumption(frmMenu& w)
    {
        w.action(QStringLiteral("Suiv"), 0)->trigger();
        settle();
        auto* conso = shown<frmSuiviConso>();
        if (conso)
            QApplication::setActiveWindow(conso);
        return conso;
    }
    // The grid's `column` cell of line `row` (from 1) entered.
    static void enterCell(frmSuiviConso* conso, int row, const char* column)
    {
        grid::Scroll& g = conso->grille();
        g.SetFocus();
        g.MoveCellule(row, QString::fromLatin1(column));
        settle();
    }
    static lists::frmZUVListe* shownList(const QString& type)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded()
                                                                  && l->GetType() == type)
                return l;
        return nullptr;
    }
    static void press(lists::frmZUVListe* l, int index)
    {
        for (QWidget* w : l->findChildren<QWidget*>(QStringLiteral("Bouton")))
            if (w->property("Index").toInt() == index)
                QTest::mouseClick(qobject_cast<QAbstractButton*>(w), Qt::LeftButton);
        // processEvents does not carry out deferred deletions by itself, so they are flushed here;
        // the list may be gone on return.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Counts from 1 as enterCell does, -1 when absent; the line itself is lignes()[row - 1].
    static int rowOf(frmSuiviConso* conso, const QString& ref)
    {
        for (int i = 0; i < conso->lignes().size(); ++i)
            if (conso->lignes()[i].ref == ref)
                return i + 1;
        return -1;
    }
};
