/*
 * Follows a new view from the views dialog to the database: the list window opens the dialog, the
 * dialog opens the query editor through its installed seam, and the result is read back from
 * SysVues. The company database and the seam are shared by the whole process, so TearDown clears
 * both. The editor runs modally, so its keys and clicks are queued before the button that opens it
 * is pressed.
 */
#include "QtPrinters.h"
#include "core/messages/ModalSeam.h"
#include "lists/ListFixture.h"
#include "lists/query/frmRequete.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmListeVues.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Recordset.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lists;

namespace {

// A list needs an owner to report to; this one ignores every notification.
class QuietOwner : public ListOwner {
public:
    void FromZUVListe(frmZUVListe*, const QString&, int) override {}
};

// The views dialog of a customers list, with the query editor installed as
// the program installs it.
class ViewsEditorTest : public ListFixture {
protected:
    void SetUp() override
    {
        addClients(3);
        setCompanyDatabase(db);
        frmRequete::installWindow();
    }
    void TearDown() override
    {
        modal::Seam<QueryEditorRequest>::installWindow({});
        // The views dialog goes first: the list window would close it half destroyed.
        delete views.data();
        delete window.data();
        setCompanyDatabase(nullptr);
        ListFixture::TearDown();
    }
    // Opens the dialog the way a user does, by clicking the list's views button. The click hands
    // back no pointer, so the visible dialog is looked up among the top-level widgets; null means
    // none appeared.
    frmListeVues* openViews()
    {
        DefListe def;
        def.typeListe = QStringLiteral("CLIENT");
        def.table = QStringLiteral("Client");
        def.sqlDefaut = QStringLiteral("SELECT Client.Code, Client.Nom FROM Client ORDER BY Client.Code");
        def.boutons = QStringLiteral("0,&Fermer,Ech,27,2;;1,&Valider,Ent,13,1");
        def.feuille = &owner;
        window = new frmZUVListe;
        window->Init(def, QStringLiteral("frmTest"));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("btnVues")), Qt::LeftButton);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmListeVues*>(top); d && d->isVisible())
                return views = d;
        return nullptr;
    }
    QuietOwner owner;
    // These pointers turn null if a window is destroyed on its own, and deleting null in TearDown
    // does nothing.
    QPointer<frmZUVListe> window;
    QPointer<frmListeVues> views;
};

TEST_F(ViewsEditorTest, NewOpensTheQueryEditorAndStoresWhatItBuilds)
{
    MessageRecorder messages;
    ASSERT_NE(openViews(), nullptr);
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* editor = qobject_cast<frmRequete*>(QApplication::activeModalWidget());
        // A failed assertion leaves only this lambda, not the test. The shown flag tells the test
        // body that the editor was really reached.
        ASSERT_NE(editor, nullptr);
        shown = true;
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Client : Nouvelle vue"));
        QTest::keyClicks(editor->nameBox(), QStringLiteral("Les Dupont"));
        QTest::mouseClick(editor->button(1), Qt::LeftButton);
    });
    views->press(frmListeVues::New);
    EXPECT_TRUE(shown);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Sql FROM SysVues WHERE Nom = 'Les Dupont'"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    // A new view without columns shows every field of the table.
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM [Client]"));
}

} // namespace
