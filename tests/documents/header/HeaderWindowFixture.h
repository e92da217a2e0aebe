/*
 * Drives the real header window with focus changes and key presses, and gathers what comes out of
 * it in plain lists that a test can compare. open shows the window and waits until it is active;
 * type, typeCode and key then act on it. SetUp puts the recorders in place before a window can
 * open, and TearDown deletes the windows while the recorders still stand.
 */
#pragma once

#include "documents/engine/HeaderFixture.h"

#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "documents/header/HeaderHooks.h"
#include "documents/header/frmDFEntete.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/TableDef.h"

#include "support/RecordingPanel.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>
#include <optional>

// The header window on the small company of the header rules, with every
// message recorded and answered, the status line recorded and the body
// hand-off caught.
class HeaderWindowTest : public HeaderTest {
protected:
    // A derived fixture names in more the further tables it needs.
    explicit HeaderWindowTest(const QStringList& more = {})
        : HeaderTest(QStringList{"SysPositFiches", "Civilite"} + more)
    {
    }

    void SetUp() override
    {
        HeaderTest::SetUp();
        // Needs the database, so it comes after the base SetUp.
        lists::CreeTablesVues(base.get());
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            // Without an answer function each message gets 1. A test that sets one sees the text
            // and picks the number.
            return answer ? answer(r.text()) : 1;
        });
        // This hook and the responder above both hold the fixture's address, so TearDown has to
        // remove them before the fixture is destroyed.
        header::hooks().activeScroll = [this](const header::ActiveScrollCall& c) { bodies.push_back(c); };
    }
    void TearDown() override
    {
        // The windows are collected first and deleted afterwards, so the list walked does not
        // change underway. If deleting one takes another with it, its QPointer turns null and the
        // second delete does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmDFEntete*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        header::hooks() = header::HeaderHooks();
        // Undoes the push made in SetUp; the two must stay paired, as responders are stacked.
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        HeaderTest::TearDown();
    }

    // The defaults give a new estimate; a code leads to a stored document. Null comes back when
    // Ouvre gives no window, so callers assert on the result. The wait is needed because keys are
    // sent to the focused widget.
    frmDFEntete* open(const QString& type = QStringLiteral("DEVCLI"), int op = 0, const QVariant& code = QVariant())
    {
        form = frmDFEntete::Ouvre(nullptr, type, op, code);
        if (form) {
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        }
        return form;
    }
    ctl::StdSais* field(HeaderField f) const { return form->field(f); }
    // The old text is replaced and the focus stays in the field, so whatever happens on leaving it
    // has not happened yet.
    void type(HeaderField f, const QString& text)
    {
        ctl::StdSais* sais = field(f);
        sais->setFocus();
        sais->selectAll();
        QTest::keyClicks(sais, text);
    }
    // Types a code into the code field and leaves it.
    void typeCode(const QString& code)
    {
        type(HeaderField::Code, code);
        QTest::keyClick(field(HeaderField::Code), Qt::Key_Tab);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Falls back to the header when nothing has the focus. When another window holds it, the
        // key goes there.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.data(), k, mods);
    }

    // The shown list of that type, the last found.
    static lists::frmZUVListe* shownList(const QString& typeListe)
    {
        lists::frmZUVListe* found = nullptr;
        // A list already unloaded may still be among the top-level widgets, so being visible is
        // not the only condition.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded()
                                                                  && l->GetType() == typeListe)
                found = l;
        return found;
    }
    // Moves the list to the code and validates it with Enter.
    static void choose(lists::frmZUVListe* list, const QString& code)
    {
        for (list->MoveFirst(); !list->EOF_() && list->GetID().toString() != code;)
            list->MoveNext();
        // Past the end no Enter is sent. The assertion leaves only this function: the calling test
        // goes on, already marked as failed.
        ASSERT_FALSE(list->EOF_()) << qPrintable(code);
        QTest::keyClick(list->page(), Qt::Key_Return);
    }

    // A user column of the table, as the extra fields form adds it.
    void addExtraField(const QString& table, const QString& nom, int type, int taille, const QString& format)
    {
        dao::TableDef td = base->TableDefs()[table];
        dao::Field f = td.CreateField(nom, type, taille);
        // A DAO text field refuses an empty string unless this is set.
        if (type == dao::dbText)
            f.SetAllowZeroLength(true);
        // The field joins the table before it gets its properties, since DAO adds user-defined
        // properties only to a field that is already stored.
        td.Fields().Append(f);
        dao::Properties p = f.Properties();
        p.Append(f.CreateProperty("NomClair", dao::dbText, nom));
        p.Append(f.CreateProperty("FormatSaisie", dao::dbText, format));
        p.Append(f.CreateProperty("Supplement", dao::dbBoolean, true));
    }

    // A coded message ("!#Texte@suite") as the message window shows it.
    static QString decoded(const QString& coded)
    {
        // For "!#Texte@suite" the first two characters go and the @ becomes a line break, which
        // leaves Texte and suite on two lines. A text without # in second place keeps its start,
        // but its @ signs are still turned.
        QString text = coded.size() > 1 && coded.at(1) == QLatin1Char('#') ? coded.mid(2) : coded;
        return text.replace(QLatin1Char('@'), QLatin1Char('\n'));
    }

    QPointer<frmDFEntete> form;
    RecordingPanel panel;
    std::function<int(const QString&)> answer;
    QStringList texts;
    QStringList titles;
    std::vector<header::ActiveScrollCall> bodies;
};
