#pragma once

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "dialogs/input/InputRequest.h"
#include "platform/dao/Database.h"
#include "printing/designer/DesignerStart.h"
#include "printing/designer/ScriptBlocks.h"
#include "printing/layoutchoice/LayoutLines.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

// A headings file of three types (DEVIS up to 99 layouts, PETIT up to 2,
// the list model), an empty layout database, and the answers the user
// gives: to messages in turn (1 when none is left), to the name asked.
class DesignerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ++generation();
        QStringList faults;
        const printing::HeadingsSource source = printing::parseHeadingsSource(QStringLiteral(
            "[MENU]\n+Documents\n :DEVIS\n :PETIT\nModèles\n :SYS_MODELE\n"
            "[TYPE]\nDEVIS\n[NOM]\nDevis\n[LIMIT]\n99\n[TABLE]\nDevis\n"
            "[SCRIPT]\nImprimer Entête\nImprimer Corps\nImprimer Pied\n"
            "[RUBRIQ]\n1:Code du devis:A:8::Devis:\n"
            "[TYPE]\nPETIT\n[NOM]\nPetit\n[LIMIT]\n2\n[SCRIPT]\nImprimer Corps\n"
            "[TYPE]\nSYS_MODELE\n[NOM]\nModèle des listes\n[LIMIT]\n1\n[SCRIPT]\nImprimer Autre\n"),
            faults);
        ASSERT_EQ(faults, QStringList());
        headings = dir.filePath(QStringLiteral("ParamRub.Dat"));
        writeHeadings(source, headings);
        const QString path = dir.filePath(QStringLiteral("PrmEdt.mdb"));
        schema::writeDatabase(schema::layoutDatabase(), path);
        db = OuvreBase({path});
    }
    void TearDown() override { FermeBase(db); }

    static void writeHeadings(const printing::HeadingsSource& source, const QString& path)
    {
        QStringList faults;
        const QByteArray bytes = printing::compileHeadings(source, faults);
        ASSERT_EQ(faults, QStringList());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A stored layout of `type` with the blocks named, saved for the
    // printer's page unless another width is given.
    void store(const QString& type, int number, const QString& name, const QStringList& blocks,
               bool modifiable = true, int pageWidth = printing::designer::printerPageWidth())
    {
        printing::Layout l;
        l.type = type;
        l.number = number;
        l.name = name;
        l.script = QStringLiteral("Imprimer ") + blocks.join(QLatin1Char(','));
        printing::designer::setFreshBlocks(l, blocks, 40);
        for (const printing::LayoutBlock& b : l.blocks) {
            printing::LayoutItem item;
            item.rect = QRect(QPoint(20, b.top + 5), QPoint(300, b.top + 30));
            item.text = b.name;
            item.fontName = QStringLiteral("DejaVu Sans");
            l.items << item;
        }
        ASSERT_EQ(printing::EnregistreParamEdition(db.get(), l, QRect(0, 0, pageWidth, 1060), &modifiable), number);
    }

    QStringList layoutLinesOf(const QString& type) const
    {
        QStringList out;
        for (const printing::LayoutLine& l : printing::layoutLines(db.get(), type))
            out << l.text;
        return out;
    }

    // Runs `drive` on the modal window of type T once it is up (waiting
    // for it at most two seconds).
    // A driver left waiting by a failed test stops with it, instead of
    // driving the next test's window.
    template <class T>
    static void whenModal(std::function<void(T&)> drive, int triesLeft = 200)
    {
        QTimer::singleShot(10, [drive, triesLeft, test = generation()] {
            if (test != generation())
                return;
            auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!w && triesLeft > 0)
                return whenModal<T>(drive, triesLeft - 1);
            ASSERT_NE(w, nullptr) << "no modal window up";
            drive(*w);
        });
    }

    static int& generation()
    {
        static int n = 0;
        return n;
    }

    // The window's shortcuts answer only once it is the active window and
    // the modal window it came back from is gone; a loaded machine
    // delivers those changes late.
    static void makeActive(QWidget& w)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor(
            [&w] { return QApplication::activeWindow() == &w && !QApplication::activeModalWidget(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &w);
    }

    QTemporaryDir dir;
    QString headings;
    std::shared_ptr<dao::Database> db;

    std::deque<int> answers;
    QStringList texts;
    modal::ScopedResponder<messages::MessageRequest> messages{[this](const messages::MessageRequest& r) {
        texts << r.text();
        if (answers.empty())
            return 1;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }};
    std::deque<QString> names;
    modal::ScopedResponder<InputRequest> input{[this](const InputRequest&) {
        InputRequest::Answer a;
        a.validated = !names.empty();
        if (!names.empty()) {
            a.text = names.front();
            names.pop_front();
        }
        return a;
    }};
};
