/*
 * Drives the export form as a user would, with keys and clicks, and gives the tests short steps
 * for it. SetUp prepares the rows, the working folder and the responder to messages; open() must
 * then come before the helpers that use the form. Those helpers move the focus on purpose, since
 * leaving a field is what makes the form take its text. TearDown removes the windows first and
 * then undoes the shared state: responder, form table and current folder.
 */
#pragma once

#include "exchange/exportwindow/FrmExport.h"
#include "exchange/exportwindow/FrmTables.h"

#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "lists/criteria/FrmFiltre.h"
#include "lists/sql/FieldPriority.h"
#include "lists/views/SavedViews.h"
#include "lists/window/CriteriaRow.h"
#include "lists/window/FieldPick.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "support/SchemaCompany.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <functional>

// A company with articles, the export form open over it; every message
// recorded (decoded, as the message window shows it) and answered by
// `answer` (1 unless told). Files are written in the company folder, the
// current one.
class ExportWindowFixture : public SchemaCompanyTest {
protected:
    ExportWindowFixture() : SchemaCompanyTest({"ElementArt", "FamilleArticle"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        lists::CreeTablesVues(base.get());
        // The fields the criteria form offers.
        for (const char* champ : {"Code", "Pv"})
            lists::DefinitProprieteChamp(base.get(), QStringLiteral("ElementArt"), QString::fromLatin1(champ));
        previous = QDir::currentPath();
        // Tests type relative file names, which then land in the temporary company folder, where
        // readFile looks for them. TearDown goes back to the saved folder.
        QDir::setCurrent(dir.path());
        // The codes are added out of order, so an export sorted by code (0123, ART1, ART2) can be
        // told from one in insertion order.
        add("ElementArt", {{"Code", "ART2"}, {"Libelle", "Boulon"}, {"Pv", 2.5}});
        add("ElementArt", {{"Code", "ART1"}, {"Libelle", "Vis"}, {"Pv", 1.5}});
        add("ElementArt", {{"Code", "0123"}, {"Libelle", "Cheville"}, {"Pv", 120.0}});
        // The responder holds this fixture's address, so it must be popped before the fixture
        // dies. The tests use 1 for yes and 2 for no.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer ? answer(r.text()) : 1;
        });
    }
    void TearDown() override
    {
        // Windows are listed before being deleted, and by QPointer: if deleting one takes another
        // with it, that entry turns null and its delete does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<FrmExport*>(w) || qobject_cast<FrmTables*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Popped after the windows are gone, so a message raised while one is being deleted still
        // gets an answer.
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        QDir::setCurrent(previous);
        SchemaCompanyTest::TearDown();
    }

    // Returns the last visible top-level window of the wanted class, or null if there is none.
    // Hidden windows are skipped, as a form may outlive its closing.
    template <class W>
    W* shown()
    {
        W* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
                found = t;
        return found;
    }

    FrmExport* open()
    {
        form = FrmExport::Ouvre(&caller);
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
            // Qt gives keyboard focus inside the active window, so without this the setFocus calls
            // of the helpers might have no effect.
            QApplication::setActiveWindow(form);
        }
        return form;
    }
    // Types into a field and leaves it for the source list.
    void type(int field, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(field)];
        f->setFocus();
        f->selectAll();
        // Clears the field by hand because typing an empty text sends no key at all and would
        // leave the old content.
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, text);
        // Leaving the field triggers its checks and, for the name, the loading of a saved export.
        // A message may therefore already be recorded when this returns.
        form->ListSource->setFocus();
        QApplication::processEvents();
    }
    // F4 on the table field, the table chosen in the list with Enter.
    void pickTable(const QString& table)
    {
        form->Saisie[FrmExport::Table]->setFocus();
        QTest::keyClick(form->Saisie[FrmExport::Table], Qt::Key_F4);
        FrmTables* tables = shown<FrmTables>();
        // A failed ASSERT leaves this helper alone; the calling test carries on.
        ASSERT_TRUE(tables);
        const QList<QListWidgetItem*> found = tables->Liste->findItems(table, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        tables->Liste->setCurrentItem(found.first());
        QTest::keyClick(tables->Liste, Qt::Key_Return);
    }
    // An available field to the selection with the space bar.
    void addColumn(const QString& caption)
    {
        const QList<QListWidgetItem*> found = form->ListSource->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        form->ListSource->setCurrentItem(found.first());
        form->ListSource->setFocus();
        QTest::keyClick(form->ListSource, Qt::Key_Space);
    }
    // Length and format of selected column `row`, stored with F3.
    void setColumn(int row, const QString& length, const QString& format = QString())
    {
        // The row is selected first, since the two fields apply to the current column.
        form->ListTarget->setCurrentRow(row);
        type(FrmExport::Format, format);
        // The length is typed without type(), which would move the focus to the source list. F3
        // has to be pressed inside the column's fields: elsewhere it saves the whole export.
        ctl::StdSais* f = form->Saisie[FrmExport::Longueur];
        f->setFocus();
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, length);
        QTest::keyClick(f, Qt::Key_F3);
    }
    // "&Filtre": one criterion typed in the criteria form (its relation the
    // one proposed), then F2 validates it.
    void filter(const QString& field, const QString& value)
    {
        // Queued before the click below, so the steps run from the event loop once the criteria
        // form has been opened. With the form as context, Qt drops the call if the form is
        // destroyed first.
        QTimer::singleShot(0, form, [this, field, value] {
            lists::FrmFiltre* filtre = form->criteres().FormeFiltre;
            lists::CriteriaRow* r = filtre->criteria(0);
            {
                // Stands in for the field picker and answers with the position of the wanted
                // caption. The enclosing block limits it to this one F4. A caption that is not
                // offered is reported and gives -1.
                modal::ScopedResponder<lists::FieldPickRequest> picker([field](const lists::FieldPickRequest& q) {
                    EXPECT_TRUE(q.labels.contains(field)) << q.labels.join(QLatin1Char('|')).toStdString();
                    return int(q.labels.indexOf(field));
                });
                r->field()->setFocus();
                QTest::keyClick(r->field(), Qt::Key_F4);
            }
            r->value()->setFocus();
            QTest::keyClicks(r->value(), value);
            QTest::keyClick(r->value(), Qt::Key_Tab);
            QTest::keyClick(filtre, Qt::Key_F2);
            // A criteria form still open after F2 is hidden, so that it does not hold up the rest
            // of the test.
            if (filtre->isVisible())
                filtre->hide();
        });
        QTest::mouseClick(form->Bouton[4], Qt::LeftButton);
    }
    QByteArray readFile(const QString& name)
    {
        QFile f(dir.filePath(name));
        // A missing file and an empty one give the same result; use QFile::exists where the
        // difference matters.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The form closed and gone.
    bool closed()
    {
        // A form closed with deleteLater is destroyed when the event loop gets to it. Sending
        // those events now makes the QPointer null at once, which is what is tested.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !form;
    }
    // With no message recorded the index is -1, and value() then gives an empty text instead of
    // failing.
    QString last() const { return texts.value(texts.size() - 1); }

    std::function<int(const QString&)> answer;
    QStringList texts;
    // Filled together with texts, so one index gives the title and the text of the same message.
    QStringList titles;
    QWidget caller;
    QPointer<FrmExport> form;
    QString previous;
};
