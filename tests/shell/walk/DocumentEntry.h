#pragma once

#include "JobSiteFixture.h"

#include "documents/bodywindow/frmDFCorps.h"
#include "documents/header/frmDFEntete.h"
#include "documents/invoicechoicewindow/frmFactureCreer.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "parties/customerwindow/frmClient.h"
#include "shell/companyinfo/frmRensGaux.h"
#include "shell/companylist/frmChoixSoc.h"
#include "support/WaitUntil.h"

#include <QRegularExpression>

#include <utility>

// One body line as typed: each cell by its column number (1 the reference,
// 3 the designation, 10 the sale price, 14 the quantity, 19 the VAT code),
// in the order typed.
using TypedLine = QList<std::pair<int, QString>>;

// A customer, an estimate and its invoices made through the windows, as a
// contractor makes them; the messages shown are kept in `texts_` by the
// test's responder.
class DocumentEntryTest : public JobSiteTest {
protected:
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        settle();
    }
    static QWidget* focusIn(QWidget* window)
    {
        QApplication::setActiveWindow(window->window());
        QWidget* f = QApplication::focusWidget();
        return f && f->window() == window->window() ? f : window;
    }
    // Types into the body's cell at that line and column, moving there by
    // the arrows, and leaves it downwards.
    static void typeCell(frmDFCorps* corps, int line, int column, const QString& text)
    {
        for (int i = 0; i < 30 && corps->screen().currentLine() != line; ++i)
            key(focusIn(corps), corps->screen().currentLine() < line ? Qt::Key_Down : Qt::Key_Up);
        for (int i = 0; i < 30 && corps->screen().currentColumn() != column; ++i)
            key(focusIn(corps), corps->screen().currentColumn() < column ? Qt::Key_Right : Qt::Key_Left);
        corps->Cellule->selectAll();
        QTest::keyClicks(corps->Cellule, text);
        key(corps->Cellule, Qt::Key_Down);
    }

    // "Général" > "Dossiers", F9, confirmed, then the new company named in
    // its identity window and validated; gives its folder.
    QString createCompany(const QString& name)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&poll] {
            auto* choix = qobject_cast<frmChoixSoc*>(QApplication::activeModalWidget());
            if (!choix || !choix->isVisible())
                return;
            poll.stop();
            QApplication::setActiveWindow(choix);
            QTest::keyClick(choix->LstSoc, Qt::Key_F9);
        });
        poll.start(0);
        const QString before = currentFolderName();
        window->action(QStringLiteral("General"), 0)->trigger();
        frmRensGaux* identity = nullptr;
        if (!waitUntil([&] { return (identity = frmRensGaux::current()) && identity->isVisible(); }))
            return {};
        QApplication::setActiveWindow(identity);
        ctl::StdSais* nom = identity->Saisie[1];
        nom->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(nom, name);
        QTest::keyClick(nom, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        settle();
        closeAllButMain();
        return currentFolderName() != before ? currentFolderName() : QString();
    }

    // Fiches > Clients > Mise à jour, Insert: the code proposed, or one
    // typed when none is; gives the code the customer was told saved under.
    QString createCustomer(const QString& name, const QString& typed)
    {
        texts_.clear();
        window->action(QStringLiteral("FicCli"), 0)->trigger();
        settle();
        // A window that does not open says why: the messages shown instead.
        auto* list = shown<lists::frmZUVListe>();
        if (!list)
            return QStringLiteral("!no list: ") + shownInstead();
        QApplication::setActiveWindow(list);
        key(list->page(), Qt::Key_Insert);
        auto* fiche = shown<frmClient>();
        if (!fiche)
            return QStringLiteral("!no record form: ") + shownInstead();
        QString code = fiche->Saisie[frmClient::kCode]->Text().trimmed();
        const bool typing = code.isEmpty();
        if (typing) {
            code = typed;
            typeIn(fiche->Saisie[frmClient::kCode], code);
        }
        typeIn(fiche->Saisie[frmClient::kNom], name);
        static const QRegularExpression given(QStringLiteral("sous le code '([^']*)'"));
        bool again = true;
        for (int attempt = 0; again && attempt < 3; ++attempt) {
            again = false;
            texts_.clear();
            key(fiche->Saisie[frmClient::kNom], Qt::Key_F2);
            for (const QString& t : std::as_const(texts_)) {
                const QRegularExpressionMatch m = given.match(t);
                if (typing && (t.contains(QStringLiteral("fiche existante"))
                               || t.contains(QStringLiteral("vient d'être attribué")))) {
                    // A code typed that another workstation was given
                    // meanwhile: the user types another one.
                    again = true;
                    code += QLatin1Char('X');
                    typeIn(fiche->Saisie[frmClient::kCode], code);
                } else if (!m.hasMatch()) {
                    return QStringLiteral("!") + t;
                } else {
                    code = m.captured(1);
                }
            }
        }
        if (again)
            return QStringLiteral("!typed codes taken three times");
        closeAllButMain();
        return code + (typing ? QStringLiteral("|typed") : QStringLiteral("|proposed"));
    }

    // Quotidien > Devis > Rédaction de devis: the code proposed, the
    // customer, then in the body the lines, saved by Ctrl+F2.
    QString createEstimate(const QString& customer, const QList<TypedLine>& lines)
    {
        window->action(QStringLiteral("QuotDev"), 0)->trigger();
        settle();
        auto* header = shown<frmDFEntete>();
        if (!header)
            return {};
        QApplication::setActiveWindow(header->window());
        typeIn(header->field(HeaderField::CodeClient), customer);
        key(focusIn(header), Qt::Key_F2);
        frmDFCorps* corps = frmDFCorps::of(header);
        if (!corps)
            return QStringLiteral("!no body: ") + texts_.join(QLatin1Char('|'));
        const QString code = header->field(HeaderField::Code)->Text();
        int line = 1;
        for (const TypedLine& l : lines) {
            for (const auto& [column, text] : l)
                typeCell(corps, line, column, text);
            ++line;
        }
        key(focusIn(corps), Qt::Key_F2, Qt::ControlModifier);
        closeAllButMain();
        return code;
    }

    // Quotidien > Factures > Rédaction de facture, the number proposed left
    // by Tab: the choice of how it starts (1 "Transfert de devis", 2
    // "Situation intermédiaire") from `source`, then the quantities reached,
    // line after line (none: the quantities transferred).
    QString createInvoice(int choice, const QString& source, const QStringList& quantities)
    {
        window->action(QStringLiteral("QuotFac"), 0)->trigger();
        settle();
        auto* header = shown<frmDFEntete>();
        if (!header)
            return {};
        QApplication::setActiveWindow(header->window());
        ctl::StdSais* code = header->field(HeaderField::Code);
        if (!QTest::qWaitFor([&] { return code->hasFocus(); }))
            return QStringLiteral("!no focus on the number");
        // The choice runs in its own loop: it is answered from a timer.
        bool chosen = false;
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto* choix = qobject_cast<frmFactureCreer*>(QApplication::activeModalWidget());
            if (!choix || chosen || QGuiApplication::focusWindow() != choix->windowHandle())
                return;
            chosen = true;
            choix->Choix->setCurrentRow(choice);
            QTest::keyClick(choix->Choix, Qt::Key_F2);
            QTest::keyClicks(choix->Code, source);
            QTest::keyClick(choix->Code, Qt::Key_F2);
        });
        chooser.start(10);
        QTest::keyClick(code, Qt::Key_Tab);
        if (!QTest::qWaitFor([&] { return chosen && !QApplication::activeModalWidget(); }))
            return QStringLiteral("!no choice: ") + texts_.join(QLatin1Char('|'));
        chooser.stop();
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(header->window());
        key(focusIn(header), Qt::Key_F2);
        frmDFCorps* corps = frmDFCorps::of(header);
        if (!corps)
            return QStringLiteral("!no body: ") + texts_.join(QLatin1Char('|'));
        // The number is given when the header is saved.
        const QString number = code->Text();
        int line = 1;
        for (const QString& q : quantities)
            typeCell(corps, line++, 14, q);
        key(focusIn(corps), Qt::Key_F2, Qt::ControlModifier);
        closeAllButMain();
        return number;
    }

    // On one report line: its fields are separated by '|'.
    QString shownInstead() const
    {
        return texts_.join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('|'), QLatin1Char('/'));
    }

    QStringList texts_;
};

// Every message answered by its first button, its text kept: the walks
// that confirm what they start (a creation, a transfer, a progress invoice).
class FirstButtonEntryTest : public DocumentEntryTest {
protected:
    void SetUp() override
    {
        DocumentEntryTest::SetUp();
        responder_ = std::make_unique<modal::ScopedResponder<messages::MessageRequest>>(
            [this](const messages::MessageRequest& r) {
                texts_ << r.text();
                return 1;
            });
    }
    void TearDown() override
    {
        responder_.reset();
        DocumentEntryTest::TearDown();
    }

private:
    std::unique_ptr<modal::ScopedResponder<messages::MessageRequest>> responder_;
};
