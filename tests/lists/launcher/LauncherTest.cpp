/*
 * A temporary company with three customers is opened through OuvreListe, and the tests look at
 * three results: the windows visible afterwards, the codes sent back to the owner, and the works
 * begun and ended. The company services are replaced by lambdas that note each work number and
 * grant or refuse it, which decides whether a list may open at all. Questions to the user are
 * answered by a MessageRecorder with a fixed button number, so its lifetime marks the calls it
 * answers.
 */
#include "support/MessageRecorder.h"
#include "QtPrinters.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "company/services/CompanyServices.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lists;

namespace {

// Records the calls back and the key of the record chosen.
class Owner : public ListOwner {
public:
    // The key is read during the call, while the list is still there. Negative codes are noted
    // without touching chosen, so it keeps the key of the last real button.
    void FromZUVListe(frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override
    {
        codes << indexBouton;
        type = TypeListe;
        if (indexBouton >= 0)
            chosen = FListe->GetID();
    }
    QList<int> codes;
    QString type;
    QVariant chosen;
};

// The order is that of the application's widgets, not of opening, so the tests take first() only
// after checking that there is exactly one list.
QList<frmZUVListe*> openLists()
{
    QList<frmZUVListe*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<frmZUVListe*>(w); l && !l->isUnloaded() && l->isVisible())
            found << l;
    return found;
}

// A company file holding the customer table the "CLIENT" list reads.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            auto created = dao::CreateDatabase(path);
            dao::TableDef td = created->CreateTableDef(QStringLiteral("Client"));
            td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 8));
            for (const char* name : {"Nom", "Adr", "SuiteAdr", "CP", "Ville", "Tel", "Fax"})
                td.Fields().Append(td.CreateField(QString::fromLatin1(name), dao::dbText, 30));
            dao::Index ix = td.CreateIndex(QStringLiteral("PrimaryKey"));
            ix.SetPrimary(true);
            ix.Fields().Append(ix.CreateField(QStringLiteral("Code")));
            td.Indexes().Append(ix);
            created->TableDefs().Append(td);
            created->Close();
        }
        // The handle that created the file went away with the block above; the tests work on this
        // new one.
        db = OuvreBase({path});
        // The names are deliberately not in code order: by name the rows are C2, C1, C3, which
        // lets a test tell the two sorts apart.
        for (const auto& [code, nom, ville] : {std::tuple{"C1", "BERNARD", "Lyon"}, {"C2", "ALBERT", "Paris"}, {"C3", "CLAUDE", "Paris"}})
            db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Ville) VALUES ('%1', '%2', '%3')").arg(code, nom, ville));
        setCompanyDatabase(db);
        resetCompanyServices();
        // grant is read at each call, so a test can refuse the work by changing it after SetUp.
        companyServices().ajouteTravail = [this](int travail, const QString&) {
            works << travail;
            return grant;
        };
        companyServices().termineTravail = [this](int travail) { ended << travail; };
        parent.setObjectName(QStringLiteral("frmClient"));
    }
    // The lists go first, while their database is open. The services are reset because their
    // lambdas point to this fixture, which is about to disappear.
    void TearDown() override
    {
        for (frmZUVListe* l : openLists())
            delete l;
        resetCompanyServices();
        setCompanyDatabase(nullptr);
        FermeBase(db);
    }

    QTemporaryDir dir;
    std::shared_ptr<dao::Database> db;
    QWidget parent;
    Owner owner;
    QList<int> works;
    QList<int> ended;
    // The answer given to the next request for a work; refusing it must keep the list from
    // opening.
    bool grant = true;
};

TEST_F(LauncherTest, SearchListHandsTheChosenCustomerBackToItsOwner)
{
    // The type is given in lower case on purpose: the list and its owner must both report
    // "CLIENT".
    OuvreListe(&parent, QStringLiteral("client"), &owner, QStringLiteral("Recherche"));
    ASSERT_EQ(openLists().size(), 1);
    // A guarded pointer, since the list may be destroyed once a record is chosen.
    QPointer<frmZUVListe> list = openLists().first();
    EXPECT_EQ(works, QList<int>{-2});
    EXPECT_EQ(list->GetType(), QStringLiteral("CLIENT"));
    // Semicolons separate the buttons, and the first number of each is the index its owner
    // receives. Valider has 0, the code expected after Return below.
    EXPECT_EQ(list->GetBoutons(), QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1"));
    EXPECT_EQ(list->GetNomFeuille(), QString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    EXPECT_EQ(owner.type, QStringLiteral("CLIENT"));
    // Both codes arrive by the time the window is exposed, without a key pressed; their order is
    // not checked.
    EXPECT_TRUE(owner.codes.contains(-2) && owner.codes.contains(-3));

    // Sorted on the name: ALBERT, BERNARD, CLAUDE.
    QTest::keyClick(list->page(), Qt::Key_Down);
    // One step down from ALBERT (C2) reaches BERNARD, hence C1. Sorted on the code, the same keys
    // would have returned C2.
    QTest::keyClick(list->page(), Qt::Key_Return);
    EXPECT_EQ(owner.codes.last(), 0);
    EXPECT_EQ(owner.chosen.toString(), QStringLiteral("C1"));
    QCoreApplication::processEvents();
    // Closing may or may not have destroyed the window by now; either state counts as closed.
    EXPECT_TRUE(list.isNull() || list->isUnloaded());
    // Choosing a record does not end the work. In these tests it is ended when an existing list is
    // kept instead of a new one.
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(LauncherTest, ConditionAndTitleReplaceThoseOfTheType)
{
    ListOptions options;
    // Two of the three customers, C2 and C3, live in Paris, hence the total of 2 below.
    options.condition = QStringLiteral("Client.Ville = \"Paris\"");
    options.titre = QStringLiteral("Clients parisiens");
    OuvreListe(&parent, QStringLiteral("CLIENT"), &owner, QStringLiteral("Fiche"), options);
    ASSERT_EQ(openLists().size(), 1);
    frmZUVListe* list = openLists().first();
    EXPECT_EQ(list->GetTitre(), QStringLiteral("Clients parisiens"));
    EXPECT_EQ(list->NbrTotal(), 2);
    // Index 0 is Fermer in this mode, whereas in "Recherche" it is Valider, so an owner must read
    // the index along with the mode it asked for.
    EXPECT_EQ(list->GetBoutons(),
              QStringLiteral("0,&Fermer,Ech,27,2;;1,&Créer,Ins,45,13;2,&Modifier,Ent,13,14;3,&Suppr.,Sup,46,15;"
                             "4,&Imprimer,F3,114,3;5,C&opier,F5,116,16"));
}

TEST_F(LauncherTest, RefusedWorkOpensNothing)
{
    grant = false;
    OuvreListe(&parent, QStringLiteral("CLIENT"), &owner, QStringLiteral("Info"));
    EXPECT_TRUE(openLists().isEmpty());
    // The refusal comes before any exchange with the owner: not even the negative codes are sent.
    EXPECT_TRUE(owner.codes.isEmpty());
}

TEST_F(LauncherTest, ALikeListIsBroughtForwardOrASecondOneOpensAsTheUserAnswers)
{
    OuvreListe(&parent, QStringLiteral("CLIENT"), &owner, QStringLiteral("Info"));
    ASSERT_EQ(openLists().size(), 1);
    {
        // With answer 2 the first list stays alone, and the work granted for the second request is
        // given back, which is the -2 in ended.
        MessageRecorder messages(2);   // "Non"
        OuvreListe(&parent, QStringLiteral("CLIENT"), &owner, QStringLiteral("Info"));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Listes"));
        EXPECT_EQ(messages.shown[0].text(),
                  QStringLiteral("Une liste \"Client\" est déjà présente.\nVoulez-vous en charger une autre ?"));
        EXPECT_EQ(openLists().size(), 1);
        EXPECT_EQ(ended, QList<int>{-2});
    }
    {
        MessageRecorder messages(1);   // "Oui"
        OuvreListe(&parent, QStringLiteral("CLIENT"), &owner, QStringLiteral("Info"));
        EXPECT_EQ(openLists().size(), 2);
    }
    // Another mode is another list: no question.
    MessageRecorder messages(2);
    // The recorder would answer "Non" to a question, so the third list also shows that none was
    // asked.
    OuvreListe(&parent, QStringLiteral("CLIENT"), &owner, QStringLiteral("Recherche"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(openLists().size(), 3);
}

TEST_F(LauncherTest, ReusedTypeIsBroughtForwardWithoutAQuestion)
{
    // The answer would be "Oui": had the question been put, a second list would have opened and
    // the count below would be 2.
    MessageRecorder messages(1);
    OuvreListe(&parent, QStringLiteral("TRSDEVCLI"), &owner, QString());
    OuvreListe(&parent, QStringLiteral("TRSDEVCLI"), &owner, QString());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(openLists().size(), 1);
    // The second call had its work granted before the existing list was found, so that one work is
    // ended.
    EXPECT_EQ(ended, QList<int>{-2});
}

} // namespace
