/*
 * Drives the estimate transfer window with the keyboard and its check boxes, then reads back the
 * messages, the window's own fields and the databases on both sides. Direction 1 exports and
 * direction 2 imports; the round-trip tests export from the office company, delete the window,
 * open the site company and import from the same folder. Message requests are answered by a
 * responder held in the test, while a list or dialog that the run waits on is answered by a timer
 * armed beforehand. That order matters because validate() does not return until the run has ended.
 */
#include "estimate_tools/transferwindow/frmDevisTransRecodage.h"
#include "estimate_tools/transferwindow/frmDevisTransfert.h"

#include "estimate_tools/transfer/ListeDev.h"
#include "estimate_tools/transfer/TransferDatabase.h"
#include "estimate_tools/transfer/TransferMethods.h"

#include "company/services/CompanyServices.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "lists/choice/frmListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"

#include "estimate_tools/transfer/TransferFixture.h"
#include "support/FormTexts.h"
#include "support/TemporaryFolderAt.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// Holds one window at a time in `form`. As a QPointer it turns null when the window is deleted, so
// a test may delete the window halfway and TearDown can delete it again without harm: deleting
// null does nothing.
class TransferWindowTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        resetCompanyServices();
        // An optional, because the folder's path is worked out during SetUp and the folder object
        // has to go before the base fixture's own TearDown.
        temp.emplace(path(QStringLiteral("tmp")));
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp: the window first, then the temporary
        // folder, then the base fixture.
        delete form.data();
        temp.reset();
        TransferTest::TearDown();
    }
    // Every message recorded; `answer` chooses the button (1 by default).
    modal::ScopedResponder<messages::MessageRequest> user()
    {
        // Messages are answered only while the returned object lives, so a test keeps it in a
        // local (`u`) declared before the first step that may ask something. The lambda captures
        // the fixture and appends to `texts` and `titles`, which go on growing until a test clears
        // them.
        return modal::ScopedResponder<messages::MessageRequest>([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer ? answer(r.text()) : 1;
        });
    }
    frmDevisTransfert* openWindow(int direction)
    {
        form = frmDevisTransfert::ActiveForm(nullptr, direction);
        // EXPECT and not ASSERT, since a fatal assertion can stand only in a function returning
        // void.
        EXPECT_TRUE(form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }
    // Types into a field as the user does: focus, select all, type, Tab away.
    void type(ctl::StdSais* field, const QString& text)
    {
        field->setFocus();
        QApplication::processEvents();
        field->selectAll();
        // Deletes the selection before typing, so that an empty `text` really empties the field
        // instead of leaving the old content selected.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        // Leaving the field sets off its checks, and any message they raise is recorded before
        // this method returns. The unknown-method test depends on it.
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // F2 starts the run. The key is delivered synchronously, so whatever must answer a window
    // opened by the run has to be armed before this call.
    void validate() { QTest::keyClick(form, Qt::Key_F2); }
    QStringList totals(dao::Database& db)
    {
        // Gives one string per estimate, such as "D1:150:C2" for code, total and customer code. An
        // estimate linked to no customer ends with the colon, as in "D1:150:". The sort makes the
        // result comparable as a list.
        return column(db, QStringLiteral("SELECT Code & ':' & TotalHT & ':' & CodeClient FROM Devis ORDER BY Code"));
    }

    // F4 on the estimate field, then in the list: Space on the codes to
    // mark, moving down line by line, and F2.
    void pickInList(const QStringList& marks)
    {
        form->Saisie[2]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(form->Saisie[2], Qt::Key_F4);
        QApplication::processEvents();
        // This list does not block: the F4 key click returns with the list still showing, so it
        // can be looked up by type among the visible top-level windows and driven from here.
        lists::frmZUVListe* list = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
                list = l;
        // If the window answered F4 with a message instead of a list, that message appears in the
        // failure. The assertion leaves this helper only; the calling test goes on.
        ASSERT_TRUE(list) << qPrintable(texts.join('|'));
        listTitle = list->windowTitle();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
        // Keys go to the child that has the focus, as real typing would, or to the list itself
        // when no child has it.
        QWidget* keys = list->focusWidget() ? list->focusWidget() : list;
        // Down is pressed after each row, marked or not, so one turn of the loop is one row. With
        // D1, D2, D3 and marks D1 and D3 the keys are Space, Down, Down, Space, Down, then F2. The
        // row count is read once, which bounds the loop.
        for (long long i = 0, n = list->NbrTotal(); i < n; ++i) {
            if (marks.contains(list->GetID().toString()))
                QTest::keyClick(keys, Qt::Key_Space);
            QTest::keyClick(keys, Qt::Key_Down);
        }
        QTest::keyClick(keys, Qt::Key_F2);
        QApplication::processEvents();
    }

    // Once the run waits on the customer list: moves to `code` and presses
    // `key` there.
    void answerCustomerList(const QString& code, Qt::Key key)
    {
        // Call this before validate(). The zero-delay timer fires once an event loop turns, which
        // is the loop the run waits in while the customer list is open. `code` and `key` are
        // captured by value because the lambda runs after this method has returned.
        QTimer::singleShot(0, [this, code, key] {
            lists::frmZUVListe* list = nullptr;
            // The type TRSDEVCLI tells the customer list from other lists, and the isUnloaded()
            // test skips one that has already been closed but not yet destroyed.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && !l->isUnloaded() && l->GetType() == "TRSDEVCLI")
                    list = l;
            ASSERT_TRUE(list);
            listTitle = list->windowTitle();
            QWidget* keys = list->focusWidget() ? list->focusWidget() : list;
            // At most three moves, so a code that is not in the list ends the loop instead of
            // hanging it. From C1, reaching C2 takes one Down.
            for (int i = 0; i < 3 && list->GetID().toString() != code; ++i)
                QTest::keyClick(keys, Qt::Key_Down);
            QTest::keyClick(keys, key);
        });
    }

    // D1 of customer DUPONT exported; the site, holding two customers of
    // that name and postcode, opens the import window on it.
    void importFromDupontToTwoNamesakes()
    {
        estimate(*office, QStringLiteral("D1"));
        add(*office, "Client", {{"Code", "DUPONT"}, {"Nom", "Dupont"}, {"CP", "75001"}});
        // The site has no customer coded DUPONT, and name and postcode fit both C1 and C2. Neither
        // the code nor the identity settles the customer, so the run has to ask.
        add(*site, "Client", {{"Code", "C1"}, {"Nom", "Dupont"}, {"CP", "75001"}});
        add(*site, "Client", {{"Code", "C2"}, {"Nom", "Dupont"}, {"CP", "75001"}});
        openWindow(1);
        form->Coche[1]->setChecked(true);
        type(form->Saisie[1], path(QStringLiteral("out")));
        validate();
        // Deleted before the import window is opened: openWindow() overwrites `form`, and TearDown
        // deletes only the window it then points to.
        delete form.data();
        open(site);
        // Leaves the import window filled in but not validated, so that the caller can first arm
        // its answer to the customer list.
        openWindow(2);
        form->Coche[1]->setChecked(true);
        type(form->Saisie[1], path(QStringLiteral("out")));
    }

    QPointer<frmDevisTransfert> form;
    std::optional<TemporaryFolderAt> temp;
    // Title of the last list driven, written by both pickInList() and answerCustomerList().
    QString listTitle;
    QStringList texts;
    QStringList titles;
    std::function<int(const QString&)> answer;
};

TEST_F(TransferWindowTest, TwoEstimatesExportedThroughTheWindowAreImportedThroughIt)
{
    estimate(*office, QStringLiteral("D1"));
    estimate(*office, QStringLiteral("D2"));
    add(*office, "Client", {{"Code", "DUPONT"}, {"Nom", "Dupont"}, {"CP", "75001"}});
    auto u = user();
    openWindow(1);
    form->Coche[1]->setChecked(true);
    type(form->Saisie[1], path(QStringLiteral("out")));
    validate();
    EXPECT_EQ(texts.value(0), decoded("?#Confirmez-vous l'export de tous les devis ?"));
    EXPECT_EQ(texts.last(), decoded("i#2/2 devis ont été exportés avec succès."));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("out/VelmaDev.MDB"))));
    EXPECT_EQ(transfer::litListe(path(QStringLiteral("out/ListeDev.DAT"))).size(), 2);
    delete form.data();

    open(site);
    // Emptied so that the first text below is the import's confirmation and not the export's.
    texts.clear();
    openWindow(2);
    form->Coche[1]->setChecked(true);
    type(form->Saisie[1], path(QStringLiteral("out")));
    // Typed in lower case on purpose: the confirmation names [D2], and only D2 of the two exported
    // estimates reaches the site.
    type(form->Saisie[2], QStringLiteral("d2"));
    validate();
    EXPECT_EQ(texts.value(0), decoded("?#Confirmez-vous l'import du devis [D2] ?"));
    EXPECT_EQ(texts.last(), decoded("i#Un devis a été importé avec succès."));
    EXPECT_EQ(totals(*site), QStringList{"D2:150:DUPONT"});
    EXPECT_EQ(form->Saisie[2]->Text(), QString()) << "the estimate field is cleared after a run";
    EXPECT_EQ(form->Label2->text(), QStringLiteral("Tous"));
}

// A folder deeper than the 70 characters the field once took is used whole.
TEST_F(TransferWindowTest, ADeepFolderIsTakenWhole)
{
    estimate(*office, QStringLiteral("D1"));
    const QString deep =
        path(QStringLiteral("out/Transferts vers le chantier de la rue des Trois Freres/Devis de la semaine"));
    // The part below the fixture's folder counts 78 characters by itself. The assertion makes sure
    // that the whole path is well beyond 70, without which the test would prove nothing.
    ASSERT_GT(deep.size(), 80);
    ASSERT_TRUE(QDir().mkpath(deep));
    auto u = user();
    openWindow(1);
    type(form->Saisie[1], deep);
    EXPECT_EQ(form->Saisie[1]->Text().toStdString(), deep.toStdString());
    validate();
    // Comparing the joined texts also proves that there were exactly two messages. The conversion
    // to std::string lets a failure print readable text.
    EXPECT_EQ(texts.join('|').toStdString(),
              decoded("?#Confirmez-vous l'export de tous les devis ?").toStdString() + "|"
                  + decoded("i#Un devis a été exporté avec succès.").toStdString());
    EXPECT_TRUE(QFileInfo::exists(deep + QStringLiteral("/VelmaDev.MDB")));
}

TEST_F(TransferWindowTest, EstimatesMarkedInTheListAreTransferredTogether)
{
    for (const char* code : {"D1", "D2", "D3"})
        estimate(*office, QString::fromLatin1(code));
    auto u = user();
    openWindow(1);
    type(form->Saisie[1], path(QStringLiteral("out")));
    pickInList({"D1", "D3"});
    // Several marks leave the estimate field empty and put the codes in the label; a single mark,
    // in the import below, fills the field instead.
    EXPECT_EQ(form->Saisie[2]->Text(), QString());
    EXPECT_EQ(form->Label2->text(), QStringLiteral("D1, D3"));
    validate();
    EXPECT_EQ(texts.value(0), decoded("?#Confirmez-vous l'export des 2 devis sélectionnés ?"));
    EXPECT_EQ(texts.last(), decoded("i#2/2 devis ont été exportés avec succès."));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("Tous")) << "the selection goes with the run";
    delete form.data();

    // On import the list shows the transfer database's estimates; one
    // marked fills the field.
    open(site);
    texts.clear();
    openWindow(2);
    type(form->Saisie[1], path(QStringLiteral("out")));
    pickInList({"D3"});
    EXPECT_EQ(listTitle, decoded("Liste des devis à importer [") + path(QStringLiteral("out")) + QLatin1Char(']'));
    EXPECT_EQ(form->Saisie[2]->Text(), QStringLiteral("D3"));
    validate();
    EXPECT_EQ(texts.value(0), decoded("?#Confirmez-vous l'import du devis [D3] ?"));
    EXPECT_EQ(column(*site, QStringLiteral("SELECT Code FROM Devis")), QStringList{"D3"});
}

TEST_F(TransferWindowTest, ACustomerOfTwoNamesakesIsChosenInTheCustomerList)
{
    auto u = user();
    importFromDupontToTwoNamesakes();
    // Armed before validate(), which blocks while the list is open.
    answerCustomerList(QStringLiteral("C2"), Qt::Key_F2);
    validate();
    EXPECT_TRUE(listTitle.startsWith(QStringLiteral("Associer le client Dupont (75001)"))) << qPrintable(listTitle);
    EXPECT_TRUE(texts.contains(decoded("?#Le client Dupont n'est pas référencé@sous le même code dans le fichier clients."
                                       "@@Souhaitez-vous consulter la liste des clients@pour sélectionner la référence "
                                       "de ce client ?")));
    // D1 came in with customer code DUPONT and is stored under C2, the row chosen; its total is
    // untouched.
    EXPECT_EQ(totals(*site), QStringList{"D1:150:C2"});
    EXPECT_EQ(value(*site, QStringLiteral("SELECT Count(*) FROM Client")).toInt(), 2) << "no customer copied";
}

TEST_F(TransferWindowTest, CreatingFromTheCustomerListOpensTheCustomerForm)
{
    auto u = user();
    importFromDupontToTwoNamesakes();
    answerCustomerList(QStringLiteral("C1"), Qt::Key_Insert);
    // The run then waits on the customer form: it is left without saving.
    // Looked for until it shows: a loaded machine shows it late, and a
    // form never closed would keep the run waiting for good.
    bool formShown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmClient") && w->isVisible()) {
                formShown = true;
                // Stopped before the form is deleted, so that no later tick can look for another
                // one.
                poll.stop();
                delete w;
                // Returns at once: the list being walked was taken before the deletion and may
                // still point to windows that went with this one.
                return;
            }
    });
    poll.start(20);
    validate();
    EXPECT_TRUE(formShown) << "Ins in the list asks for a new customer";
    // The estimate is imported all the same, with its customer code left empty.
    EXPECT_EQ(totals(*site), QStringList{"D1:150:"}) << "no customer saved, none linked";
}

TEST_F(TransferWindowTest, CaptionsFollowTheDirection)
{
    // In the last caption of each case `&` marks the shortcut letter, and text() returns it as
    // part of the string.
    const struct {
        int direction;
        const char* title;
        const char* frame;
        const char* folder;
        const char* deletion;
    } cases[] = {
        {1, "Export de devis", "Destination", "Vers:", "&Suppression du devis transféré:"},
        {2, "Import de devis", "Source", "De:", "&Suppression du devis archivé:"},
    };
    auto u = user();
    for (const auto& c : cases) {
        openWindow(c.direction);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->CadreDestination->title(), QString::fromUtf8(c.frame));
        EXPECT_EQ(form->Texte[1]->text(), QString::fromUtf8(c.folder));
        EXPECT_EQ(form->Coche[0]->text(), QString::fromUtf8(c.deletion));
        delete form.data();
    }
}

TEST_F(TransferWindowTest, AnUnknownMethodIsCreatedOnRequestAndTheDefaultOneIsLoaded)
{
    auto u = user();
    openWindow(1);
    form->Coche[0]->setChecked(true);
    form->Coche[2]->setChecked(false);
    type(form->Saisie[4], QStringLiteral("M"));
    type(form->Saisie[1], path(QStringLiteral("out")));
    // The method's name comes last because leaving this field raises the question, and button 1
    // saves the window as it stands. Typed earlier, the name would be saved without the settings
    // entered after it.
    type(form->Saisie[0], QStringLiteral("Chantier"));
    EXPECT_EQ(titles.value(0), QStringLiteral("Méthode inconnue"));
    const auto saved = transfer::chercheMethode(QStringLiteral("Chantier"));
    ASSERT_TRUE(saved.has_value());
    // Links the controls to the saved method: Coche[0] gives `suppression`, Coche[2] `elements`,
    // Saisie[4] `mode` and Saisie[1] `dossier`.
    EXPECT_TRUE(saved->suppression);
    EXPECT_FALSE(saved->elements);
    EXPECT_EQ(saved->mode, QLatin1Char('M'));
    EXPECT_EQ(saved->dossier, path(QStringLiteral("out")));
    delete form.data();

    transfer::choisitMethodeDefaut(QStringLiteral("Chantier"));
    openWindow(1);
    EXPECT_EQ(form->Saisie[0]->Text(), QStringLiteral("Chantier"));
    EXPECT_TRUE(form->Coche[0]->isChecked());
    EXPECT_FALSE(form->Coche[2]->isChecked());
    EXPECT_EQ(form->Saisie[1]->Text(), path(QStringLiteral("out")));

    // F4 lists the methods; the one chosen is applied.
    transfer::Methode bureau;
    bureau.nom = QStringLiteral("Bureau");
    transfer::enregistreMethode(bureau);
    // The methods are listed in the order they were saved, not alphabetically. The answer counts
    // from 1, so 2 picks Bureau.
    modal::ScopedResponder<lists::ChoiceListRequest> list([](const lists::ChoiceListRequest& r) {
        EXPECT_EQ(r.lines, QStringList({"Chantier", "Bureau"}));
        return 2;
    });
    form->Saisie[0]->setFocus();
    QTest::keyClick(form->Saisie[0], Qt::Key_F4);
    EXPECT_EQ(form->Saisie[0]->Text(), QStringLiteral("Bureau"));
    // Chantier had ticked this box; Bureau was saved with it off, so choosing Bureau must clear
    // it.
    EXPECT_FALSE(form->Coche[0]->isChecked());
}

TEST_F(TransferWindowTest, TheRecodingWindowRefusesATakenCodeAndOffersTheFirstFreeOne)
{
    estimate(*office, QStringLiteral("D00001"));
    auto u = user();
    // The transfer database already holds the estimate's code.
    {
        auto out = dao::OpenDatabase(transfer::createTransferDatabase(*office, path(QStringLiteral("tmp"))));
        add(*out, "Devis", {{"Code", "D00001"}});
        // D00002 is taken as well, so the first free code is D00003 and not simply the next one
        // after the estimate's own.
        add(*out, "Devis", {{"Code", "D00002"}});
        const QString file = out->Name();
        // The name is read while the database is open, and the file is closed before it is moved
        // to the place where the export looks for it.
        out->Close();
        QFile::rename(file, path(QStringLiteral("out/VelmaDev.MDB")));
    }
    openWindow(1);
    type(form->Saisie[4], QStringLiteral("M"));
    type(form->Saisie[1], path(QStringLiteral("out")));
    QStringList captions;
    // Runs inside the dialog's own modal loop. It gathers what it sees in `captions`, and the
    // comparison is made once the run is over.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmDevisTransRecodage*>(QApplication::activeModalWidget());
        if (!dialog) {
            // A failure is recorded and any other modal window is closed, so that the run can end
            // and validate() can return instead of waiting for good.
            ADD_FAILURE() << "no recoding window";
            if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        captions << dialog->windowTitle() << dialog->Titre->text() << dialog->Saisie->Text();
        QTest::keyClick(dialog, Qt::Key_F2); // its own code: taken
        captions << texts.last();
        // The refused F2 left the dialog open. F11 puts the first free code in the field, and the
        // next F2 accepts it and lets the run go on.
        QTest::keyClick(dialog, Qt::Key_F11);
        captions << dialog->Saisie->Text();
        QTest::keyClick(dialog, Qt::Key_F2);
    });
    validate();
    EXPECT_EQ(captions, QStringList({"Recodage devis", "Transfert du devis [D00001]", "D00001",
                                     decoded("!#Ce code fait déjà référence@à un devis existant.@@Veuillez en choisir en autre."),
                                     "D00003"}));
    auto out = dao::OpenDatabase(path(QStringLiteral("out/VelmaDev.MDB")));
    EXPECT_EQ(column(*out, QStringLiteral("SELECT Code FROM Devis ORDER BY Code")),
              QStringList({"D00001", "D00002", "D00003"}));
    out->Close();
}

TEST_F(TransferWindowTest, TextsFitAtEveryScale)
{
    QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDevisTransfert"), [] {
        return frmDevisTransfert::ActiveForm(nullptr, 2);
    });
    problems << formtexts::renderAndCheck(QStringLiteral("frmDevisTransRecodage"), [] {
        auto* f = new frmDevisTransRecodage;
        // The window is built here without a run, so the test supplies the title and heading whose
        // fit is to be measured.
        f->setWindowTitle(QStringLiteral("Recodage client"));
        f->Titre->setText(QStringLiteral("Transfert du client [DUPONT]"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
