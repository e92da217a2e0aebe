/*
 * Shared ground for the tests of the global update window: a database with two articles and two
 * works, a window opened on one of the two kinds, and helpers that drive it by mouse and keyboard
 * as a user would. A test calls `open` first, then usually `choose` to add an entry field and
 * `typeLast` to fill it. `markInList` goes through the selection list instead of the code field.
 * What was written is read back by SQL, and message boxes end up in `messages`.
 */
#pragma once

#include "library/globalupdatewindow/frmMAJGlobal.h"

#include "company/vat/ListeTva.h"
#include "core/forms/FormTable.h"
#include "library/works/WorkProgress.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace {

// Stops when asked for the step `arret`.
class StoppingProgress : public works::Progress {
public:
    explicit StoppingProgress(int arret) : arret_(arret) {}
    bool start(const QString&, int, const QString&) override { return true; }
    // With `arret_` at 3, steps 0 to 2 let the work go on and step 3 stops it.
    bool step(int current, const QString&) override { return current < arret_; }
    void finish() override {}

private:
    int arret_;
};

class GlobalUpdateWindow : public LibraryTest {
protected:
    GlobalUpdateWindow() : LibraryTest({"SysPositFiches", "FamilleArticle", "FamilleOuvrage"}) {}
    void SetUp() override
    {
        LibraryTest::SetUp();
        lists::CreeTablesVues(base.get());
        // The VAT list is shared state outside the fixture, so `TearDown` puts a one-code list
        // back.
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        // Only article A has accounts stored for VAT code 2, so a change to that code can be told
        // apart from one on B.
        add("ElementArt", {{"Code", "A"}, {"libellestd", "Sable"}, {"Unite", "kg"}, {"CodeTva", 1},
                           {"CompteVenteTva2", "70620"}, {"CompteAchatTva2", "60120"}});
        add("ElementArt", {{"Code", "B"}, {"libellestd", "Ciment"}, {"Unite", "sac"}, {"CodeTva", 1}});
        work("MUR");
        work("DALLE");
    }
    void TearDown() override
    {
        // The window may already have deleted itself on closing. The `QPointer` is then null and
        // the delete does nothing.
        delete window.data();
        // Selection lists are top-level widgets that `window` doesn't hold, so they are looked up
        // and removed here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w))
                delete w;
        works::setProgressFactory({});
        forms::resetFormTable();
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }
    void open(const QString& typeListe = "ELEMART")
    {
        window = new frmMAJGlobal;
        ASSERT_TRUE(window->ActiveForm(typeListe));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    // Selects the list line with that name and presses "Ajouter >>".
    void choose(const QString& nom)
    {
        const QList<QListWidgetItem*> items = window->ListeChmp->findItems(nom, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << nom.toStdString();
        const QRect r = window->ListeChmp->visualItemRect(items.at(0));
        QTest::mouseClick(window->ListeChmp->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseClick(window->Bouton[3], Qt::LeftButton);
    }
    void typeLast(const QString& text)
    {
        // `last()` is the field chosen most recently. Selecting its text first makes the keys
        // replace a default value instead of adding to it.
        ctl::StdSais* f = window->Saisie.last();
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    QString articleText(const QString& code, const QString& name)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementArt WHERE Code = '%2'").arg(name, code)).toString();
    }

    // F4 on the code field, these codes marked in the list, "Valider".
    lists::frmZUVListe* markInList(const QStringList& marks)
    {
        window->CodeSaisi->setFocus();
        QTest::keyClick(window->CodeSaisi, Qt::Key_F4);
        QCoreApplication::processEvents();
        lists::frmZUVListe* list = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
                list = l;
        if (!list)
            return nullptr;
        list->Positionne(0, lists::PositFirst);
        // The first line is tested before the first move, and the walk ends when `Positionne`
        // returns -1.
        do {
            if (marks.contains(list->GetID().toString()))
                list->Sélectionne(false);
        } while (list->Positionne(1, lists::PositRelative) != -1);
        // Hands the list to the window directly, in place of a click on "Valider".
        window->FromZUVListe(list, "ELEMART", 1);
        QCoreApplication::processEvents();
        return list;
    }

    MessageRecorder messages;
    QPointer<frmMAJGlobal> window;
};

} // namespace
