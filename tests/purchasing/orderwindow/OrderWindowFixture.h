/*
 * Builds the setting in which the order window is driven like a user would drive it: real key
 * presses and clicks, with messages answered by code instead of a person. Two task contexts share
 * one directory, so the window runs as workstation A while B can hold or request the same
 * documents. Set-up registers both and leaves A current; teardown deletes the windows before it
 * takes away the responder and the contexts they use. Tests open a window, pass it to shown() so
 * that form follows it, then use the input helpers and read the database.
 */
#pragma once

#include "purchasing/orders/OrderFixture.h"

#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "purchasing/orderwindow/GrilleDessinee.h"
#include "purchasing/orderwindow/frmCdeFour.h"
#include "purchasing/orderwindow/frmDestCdeFour.h"
#include "purchasing/orderwindow/frmPiedCdeFour.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "shell/menus/EntryPoints.h"
#include "shell/start/Main.h"

#include "support/RecordingPanel.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// The order window on the small company of the order rules, seen from two
// workstations on one task file (the window on A, B plays the other one),
// every message recorded and answered.
class OrderWindowTest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        for (const char* t : {"SysPositFiches"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(t)));
        // Each message is recorded before it is answered, so a test can check texts and titles
        // after the event. Without an answer function the reply is 1. The lambda holds this, hence
        // the matching pop in TearDown.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << coded(r);
            titles << r.title;
            return answer ? answer(coded(r)) : 1;
        });
        security::LibereDroits();
        for (auto [c, name] : {std::pair{&a, "Atelier"}, std::pair{&b, "Bureau"}}) {
            c->directory = dir.path() + QLatin1Char('/');
            // Makes this workstation current for one turn of the loop; the calls below take no
            // context argument and act on the current one.
            ScopedTaskContext use(*c);
            ASSERT_TRUE(InscritUtilisateur(26));
            taskfile::writeUserLog(c->own.letter, QString::fromUtf8(name));
            DefinitDossierTaches(QStringLiteral("SOC01"));
            ASSERT_TRUE(security::AjouteTravail(-1));
        }
        // From here to TearDown the test runs as A; reserveOnB switches to B for a single call.
        onA = std::make_unique<ScopedTaskContext>(a);
    }
    void TearDown() override
    {
        // Guarded pointers, because deleting one window may take another with it; such an entry
        // turns null and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmCdeFour*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Popped after the windows are deleted, so a message raised while one goes away still
        // finds its answer.
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        // A's long-lived scope ends before the loop opens a scope for each workstation in turn.
        onA.reset();
        for (TaskFileContext* c : {&b, &a}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
        security::LibereDroits();
        OrderTest::TearDown();
    }

    // The message as the system codes it: icon, beeps, "@" breaks.
    static QString coded(const messages::MessageRequest& r)
    {
        // Indexed by the icon number. Icon 0 with one beep and the lines "a" and "b" gives
        // "!#a@b"; an icon outside 0 to 2 adds no mark.
        static const char* const icons[] = {"!", "i", "?"};
        QString text = r.icon >= 0 && r.icon <= 2 ? QString::fromLatin1(icons[r.icon]) : QString();
        text += QString(r.beeps, QLatin1Char('#'));
        return text + r.lines.join(QLatin1Char('@'));
    }

    // The window just opened, made active so that the focus moves.
    frmCdeFour* shown(frmCdeFour* f)
    {
        form = f;
        if (form) {
            form->activateWindow();
            // EXPECT rather than ASSERT: the fatal form returns without a value and would not
            // compile in a function that returns a pointer.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        }
        return form;
    }
    static frmCdeFour* openWindow()
    {
        // Hidden windows are passed over, since a closed one can stay in the list until it is
        // deleted. With several visible, the last one listed is returned.
        frmCdeFour* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmCdeFour*>(w); f && f->isVisible())
                found = f;
        return found;
    }

    // Rédaction de commande as the menu opens it, the supplier typed and
    // left: the code of the new order ("" when the window did not come).
    QString newOrderFor(const QString& supplier)
    {
        shell::installServices();
        if (!menus::callEntryPoint(QStringLiteral("new frmCdeFour.CodeAGerer"), {nullptr, {0}}) || !shown(openWindow()))
            return QString();
        // Read before anything is typed; tests use it later to find the stored rows, when the
        // window may already show another order.
        const QString code = form->Saisie[frmCdeFour::kCode]->Text();
        type(form->Saisie[frmCdeFour::kFournisseur], supplier);
        key(Qt::Key_Tab);
        return code;
    }
    void type(ctl::StdSais* field, const QString& text)
    {
        field->setFocus();
        // Selecting first makes the typed text replace the old content instead of being inserted
        // into it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The target is looked up at each press, so consecutive keys follow the focus as it moves;
        // with no focus the form itself gets the key.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.data(), k, mods);
    }
    void clickCell(int ligne, int col)
    {
        QTest::mouseClick(form->Grille, Qt::LeftButton, Qt::NoModifier, form->Grille->cellule(ligne, col).center());
    }
    // Runs `drive` once the footer waits for its answer.
    void whenFooterShown(std::function<void()> drive)
    {
        // Call this before the key that opens the footer: that key press does not return until the
        // footer is answered, so the driving has to come from a timer. As a child of the form, the
        // timer goes when the form does.
        auto* poll = new QTimer(form);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, drive = std::move(drive)] {
            if (!form || !form->pied() || !form->pied()->isVisible())
                return;
            // Stopped before drive runs, so that events processed while driving cannot start it a
            // second time. The deferred deletion keeps the timer, and this lambda with it, alive
            // until drive has returned.
            poll->stop();
            poll->deleteLater();
            drive();
        });
        poll->start(5);
    }

    // An order of CMD1 to DUPONT with one line of CIMENT of `qte`, ID 1.
    void storedOrder(const QString& code, double qte)
    {
        add("CmdFou", {{"Code", code}, {"CodeFou", "DUPONT"}, {"DateCmd", QDateTime(QDate(2025, 3, 1), QTime())},
                       {"CalculEuro", true}, {"TotalHT", 80 * qte}});
        add("CmdFouLigne", {{"Code", code}, {"NumLig", 1}, {"TypeLig", "F"}, {"CodeElem", "CIMENT"},
                            {"Libelle", "Ciment gris 35 kg"}, {"Unite", "U"}, {"Qte", qte}, {"PA", 8.0},
                            {"Remise", 0.0}, {"PaNet", 8.0}, {"CodeTva", 2}, {"ID", 1}});
    }
    QString content(const QString& table)
    {
        QStringList rows;
        auto rs = base->OpenRecordset(table, dao::dbOpenTable);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList values;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                values << rs->Fields(i).Value().toString();
            rows << values.join(QLatin1Char('|'));
        }
        // Sorted so that two snapshots compare equal whatever order the table hands its rows back
        // in.
        rows.sort();
        return rows.join(QLatin1Char('\n'));
    }
    QString reserveOnB(const QString& code)
    {
        // Switches to B for this call and back to A on return. An empty result means B obtained
        // the reservation, which B then keeps.
        ScopedTaskContext onB(b);
        return security::ReserveDocument(frmCdeFour::kOption, code);
    }

    // Turns null by itself when the window is deleted, so tests can ask whether it is gone after
    // closing it.
    QPointer<frmCdeFour> form;
    RecordingPanel panel;
    std::function<int(const QString&)> answer;
    QStringList texts;
    QStringList titles;
    TaskFileContext a;
    TaskFileContext b;
    // Declared after the contexts, so it is destroyed before the one it refers to if TearDown did
    // not reset it.
    std::unique_ptr<ScopedTaskContext> onA;
};
