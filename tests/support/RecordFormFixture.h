#pragma once

#include "company/services/AccountingLink.h"
#include "company/services/CompanyServices.h"
#include "company/services/PaymentsReader.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"

#include "support/SchemaCompany.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>

// Texts in failures, not bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A record form of the customer, supplier or employee kind opened from its
// list in a company of the given tables: keys into the list and the fields,
// the messages recorded and answered by `answer`.
template <class Form>
class RecordFormFixture : public SchemaCompanyTest {
protected:
    RecordFormFixture(QStringList tables, QVariantMap company)
        : SchemaCompanyTest(std::move(tables)), company_(std::move(company))
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("DefSte", company_);
        ChargeParametresSociete();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            QStringList coded;
            for (const messages::MessageButton& b : r.buttons)
                coded << QString(b.isDefault ? "+" : "") + (b.isEscape ? "-" : "") + b.caption;
            buttons << coded.join(';');
            return answer ? answer(r.text()) : 1;
        });
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<Form*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        setPaymentsReaderMaker({});
        resetAccountingLink();
        forms::resetFormTable();
        resetCompanyServices();
        resetCompanyParameters();
        SchemaCompanyTest::TearDown();
    }

    lists::frmZUVListe* openList(const QString& mode = QStringLiteral("Fiche"))
    {
        Form::OuvreListe(&caller, mode);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
                list = l;
        if (list) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
        }
        return list;
    }
    // A key in the list; the form it shows, if any.
    Form* press(Qt::Key key)
    {
        QTest::keyClick(list->page(), key);
        form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Form*>(w); f && f->isVisible())
                form = f;
        // The form itself has the focus, not only its owner: Qt counts a
        // window active while its owner is.
        if (form) {
            EXPECT_TRUE(waitUntil([this] { return !form || QApplication::activeWindow() == form; }));
        }
        return form;
    }
    static void goTo(lists::frmZUVListe* l, const QVariant& code)
    {
        for (l->MoveFirst(); !l->EOF_() && l->GetID().toString() != code.toString();)
            l->MoveNext();
    }
    ctl::StdSais* field(int index) const { return form->Saisie[index]; }
    // Types into a field and leaves it with Tab.
    void type(int index, const QString& text, bool leave = true)
    {
        ctl::StdSais* f = field(index);
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        if (leave)
            QTest::keyClick(f, Qt::Key_Tab);
    }
    void f2(int index) { QTest::keyClick(field(index), Qt::Key_F2); }
    QString text(const QString& sql) { return value(sql).toString(); }
    int count(const QString& sql) { return value(sql).toInt(); }
    // A coded message as the user reads it.
    static QString decoded(const QString& coded)
    {
        QString t = coded.size() > 1 && coded.at(1) == QLatin1Char('#') ? coded.mid(2) : coded;
        return t.replace(QLatin1Char('@'), QLatin1Char('\n'));
    }

    QWidget caller;
    QPointer<lists::frmZUVListe> list;
    QPointer<Form> form;
    std::function<int(const QString&)> answer;
    QStringList texts;
    QStringList titles;
    QStringList buttons;

private:
    QVariantMap company_;
};
