#include "JobSiteFixture.h"
#include "LeaveUnsaved.h"
#include "XInput.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "dialogs/messages/MessageWindows.h"
#include "documents/header/frmDFEntete.h"
#include "documents/invoicechoicewindow/frmFactureCreer.h"
#include "parties/customerwindow/frmClient.h"
#include "platform/ctl/StdSais.h"
#include "purchasing/orderwindow/GrilleDessinee.h"
#include "purchasing/orderwindow/frmCdeFour.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <QStandardPaths>

namespace {

// Keys typed by xdotool through the X server, 60 ms apart as a quick hand
// types them, into whatever window holds the keyboard; when `title` is
// given, from the moment a window of that caption is mapped.
class Typist {
public:
    bool ready() const { return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(); }
    void typeWhenShown(const QString& title, const QString& text)
    {
        run(QStringLiteral("xdotool search --sync --onlyvisible --name \"$1\" >/dev/null && "
                           "xdotool type --delay 60 \"$2\""),
            {title, text});
    }
    void type(const QString& text) { run(QStringLiteral("xdotool type --delay 60 \"$2\""), {QString(), text}); }
    // Text, keys by their X names, text, without a pause.
    void typeKeysType(const QString& before, const QString& names, const QString& after)
    {
        run(QStringLiteral("xdotool type --delay 60 \"$2\" && xdotool key --delay 60 $3 && "
                           "xdotool type --delay 60 \"$4\""),
            {QString(), before, names, after});
    }
    // Keys by their X names ("Tab Down F2"), `delay` ms apart.
    void keys(const QString& names, int delay = 60)
    {
        run(QStringLiteral("xdotool key --delay %1 $2").arg(delay), {QString(), names});
    }
    // Once a window of that caption is mapped and the user has read it
    // (0.7 s), the keys named.
    void answerWhenShown(const QString& title, const QString& names)
    {
        run(QStringLiteral("xdotool search --sync --onlyvisible --name \"$1\" >/dev/null && sleep 0.7 && "
                           "xdotool key $2"),
            {title, names});
    }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Waits, events running, until every key is typed.
    bool done() { return waitUntil([this] { return process_.state() == QProcess::NotRunning; }, 15000); }

private:
    void run(const QString& script, const QStringList& args)
    {
        process_.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + args);
        process_.waitForStarted();
    }
    QProcess process_;
};

class TypingAheadWalkTest : public JobSiteTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server and its window manager (make x11-walk)";
        JobSiteTest::SetUp();
        ASSERT_TRUE(keys.ready());
        ASSERT_TRUE(typist.ready()) << "xdotool is installed by scripts/setup.sh";
    }
    XInput keys;
    Typist typist;
};

} // namespace

// Clients, Insert, and a code typed as the customer form comes up, twice:
// the second time on the form opened again after Escape. Each code is
// stored whole, with the account made from it.
TEST_F(TypingAheadWalkTest, ACodeTypedAsTheCustomerFormComesUpIsStoredWholeUnderAWindowManager)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("FicCli"), 0)->trigger();
    settle();
    lists::frmZUVListe* list = shownList(QStringLiteral("CLIENT"));
    ASSERT_TRUE(list);
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list, 5000));
    for (const QString& code : {QStringLiteral("WALKC2"), QStringLiteral("QQTEST")}) {
        SCOPED_TRACE(code.toStdString());
        typist.typeWhenShown(QStringLiteral("^Fiche Client"), code);
        keys.press(XInput::kInsert);
        ASSERT_TRUE(typist.done());
        QPointer<frmClient> form = shown<frmClient>();
        ASSERT_TRUE(form);
        ASSERT_TRUE(waitUntil([&] { return form->Saisie[0]->Text() == code; }, 3000))
            << form->Saisie[0]->Text().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), form->Saisie[0]);
        // Past the title, to the name.
        keys.press(XInput::kTab);
        keys.press(XInput::kTab);
        ASSERT_TRUE(waitUntil([&] { return form->Saisie[frmClient::kNom]->hasFocus(); }, 3000));
        typist.type(QStringLiteral("Walk ") + code);
        ASSERT_TRUE(typist.done());
        keys.press(XInput::kF2);
        ASSERT_TRUE(waitUntil([&] { return read("SELECT Count(*) FROM Client WHERE Code = '" + code + "'").toInt() == 1; },
                              5000))
            << answers.texts.join('|').toStdString();
        EXPECT_EQ(read("SELECT Compte FROM Client WHERE Code = '" + code + "'").toString(), "411" + code);
        EXPECT_EQ(read("SELECT Nom FROM Client WHERE Code = '" + code + "'").toString(), "Walk " + code);
        // The form stays for the next customer; Escape closes it.
        keys.press(XInput::kEscape);
        ASSERT_TRUE(waitUntil([&] { return !form || !form->isVisible(); }, 3000));
        ASSERT_TRUE(QTest::qWaitForWindowActive(list, 5000));
    }
    EXPECT_EQ(read("SELECT Count(*) FROM Client WHERE Code LIKE 'WA*' OR Code LIKE 'QQ*'").toInt(), 2);
}

// Each record form's list, Inser, and a code typed as the form comes up:
// the code field holds what was typed, the proposed code replaced. One
// program start each: the window manager gets a clean desktop.
struct RecordFormCase {
    const char* menu;
    int index;
    const char* list;
    const char* title;
    const char* code;
};

class TypingAheadWalkRecordFormTest : public TypingAheadWalkTest,
                                      public ::testing::WithParamInterface<RecordFormCase> {};

TEST_P(TypingAheadWalkRecordFormTest, ACodeTypedAsTheFormComesUpReplacesTheProposedOneUnderAWindowManager)
{
    const RecordFormCase& c = GetParam();
    frmMenu& w = start();
    const QString code = QString::fromLatin1(c.code);
    w.action(QString::fromLatin1(c.menu), c.index)->trigger();
    settle();
    lists::frmZUVListe* list = shownList(QString::fromLatin1(c.list));
    ASSERT_TRUE(list);
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list, 5000));
    typist.typeWhenShown(QString::fromLatin1(c.title), code);
    keys.press(XInput::kInsert);
    ASSERT_TRUE(typist.done());
    const auto codeField = [] { return qobject_cast<ctl::StdSais*>(QApplication::focusWidget()); };
    EXPECT_TRUE(waitUntil([&] { return codeField() && codeField()->Text() == code; }, 3000))
        << (codeField() ? codeField()->Text().toStdString() : "no field");
    EscapeAnswers answers;
    ModalCloser closer;
    closeAllButMain();
}

INSTANTIATE_TEST_SUITE_P(Forms, TypingAheadWalkRecordFormTest,
                         ::testing::Values(RecordFormCase{"FicCli", 0, "CLIENT", "^Fiche Client", "WALKC3"},
                                           RecordFormCase{"Fic", 3, "FOURNI", "^Fiche Fournisseur", "WALKF3"},
                                           RecordFormCase{"Fic", 4, "SALARI", "^Fiche Salari", "27"},
                                           RecordFormCase{"FicArt", 0, "ELEMART", "^Fiche Article", "WALKA3"},
                                           RecordFormCase{"FicOuv", 0, "ELEMOUV", "^Fiche Ouvrage", "WALKO3"},
                                           RecordFormCase{"InitFam", 0, "FAMART", "^Famille Article", "WALKFA"}),
                         [](const ::testing::TestParamInfo<RecordFormCase>& i) { return std::string(i.param.list); });

// Rédaction de commande: a reference typed on the first row, a click on the
// empty row under it, another reference: two lines, the first one kept.
TEST_F(TypingAheadWalkTest, AClickOnTheEmptyRowOfAnOrderStartsANewLineUnderAWindowManager)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    const QString supplier = read("SELECT Min(Code) FROM Fournisseur").toString();
    const QString first = read("SELECT Min(Code) FROM ElementArt WHERE Type = 'F'").toString();
    const QString second = read("SELECT Max(Code) FROM ElementArt WHERE Type = 'F'").toString();
    ASSERT_FALSE(supplier.isEmpty());
    ASSERT_NE(first, second);
    w.action(QStringLiteral("QuotCdeFou"), 0)->trigger();
    settle();
    QPointer<frmCdeFour> order = shown<frmCdeFour>();
    ASSERT_TRUE(order);
    order->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(order, 5000));
    typeIn(order->Saisie[frmCdeFour::kFournisseur], supplier);
    const auto click = [&](int row) {
        keys.click(order->Grille->mapToGlobal(order->Grille->cellule(row, 0).center()));
        return waitUntil([&] { return order->ligneCourante() == row && order->Cellule->hasFocus(); }, 3000);
    };
    ASSERT_TRUE(click(0)) << answers.texts.join('|').toStdString();
    typist.type(first.toLower());
    ASSERT_TRUE(typist.done());
    EXPECT_TRUE(click(1)) << "row " << order->ligneCourante();
    typist.type(second.toLower());
    ASSERT_TRUE(typist.done());
    EXPECT_TRUE(click(2)) << "row " << order->ligneCourante();
    ASSERT_EQ(order->commande().lignes.size(), 2) << answers.texts.join('|').toStdString();
    EXPECT_EQ(order->commande().lignes[0].CodeElem, first);
    EXPECT_EQ(order->commande().lignes[1].CodeElem, second);
    leaveUnsaved(order);
}

// Rédaction de facture, the number left with Tab and, as the modal
// "Nouvelle facture" comes up, Down and F2: the transfer of an estimate is
// chosen, its code asked for. No key is lost while the window manager has
// not yet given the choice the keyboard.
TEST_F(TypingAheadWalkTest, KeysTypedAsTheNewInvoiceChoiceComesUpChooseInItUnderAWindowManager)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("QuotFac"), 0)->trigger();
    settle();
    QPointer<frmDFEntete> header = shown<frmDFEntete>();
    ASSERT_TRUE(header);
    header->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(header, 5000));
    ASSERT_TRUE(waitUntil([&] { return header->field(HeaderField::Code)->hasFocus(); }, 3000));
    // The choice waits in its own loop: it is looked at from a timer.
    int row = -1;
    bool codeAsked = false;
    bool seen = false;
    QTimer look;
    QElapsedTimer since;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* choix = qobject_cast<frmFactureCreer*>(QApplication::activeModalWidget());
        if (!choix) {
            // A Tab the server gave no window leaves the choice unopened.
            if (!seen && !typist.running() && since.elapsed() > 3000)
                look.stop();
            return;
        }
        seen = true;
        if (typist.running())
            return;
        row = choix->Choix->currentRow();
        codeAsked = choix->Code->isVisible();
        if (!codeAsked && since.elapsed() < 4000)
            return;
        look.stop();
        QTest::keyClick(choix->focusWidget() ? choix->focusWidget() : choix, Qt::Key_Escape);
        QTest::keyClick(choix->focusWidget() ? choix->focusWidget() : choix, Qt::Key_Escape);
    });
    // In one burst, as a user who knows the window types them: at 60 ms a
    // key the window manager is quicker under Xvfb. Under a loaded Xvfb the
    // first key now and then reaches no window at all: the burst is typed
    // again then, which says nothing of the keys the choice kept.
    for (int attempt = 0; attempt < 3 && !seen; ++attempt) {
        ASSERT_TRUE(waitUntil([&] { return header->field(HeaderField::Code)->hasFocus(); }, 3000));
        since.start();
        look.start(20);
        typist.keys(QStringLiteral("Tab Down F2"), 5);
        ASSERT_TRUE(typist.done());
        ASSERT_TRUE(waitUntil([&] { return !look.isActive(); }, 8000));
        if (!seen) {
            header->activateWindow();
            (void)QTest::qWaitForWindowActive(header, 5000);
            header->field(HeaderField::Code)->setFocus();
        }
    }
    ASSERT_TRUE(seen) << "the choice never opened";
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(codeAsked);
    ModalCloser closer;
    closeAllButMain();
}

// Rédaction de commande: a line typed without stopping, Entrée on to the
// next line, whose reference is typed on as "Aucun tarif n'a été défini pour
// ce fournisseur." comes up; the question answered Non, typing goes on. Each
// key lands in the cell it was typed for.
TEST_F(TypingAheadWalkTest, KeysTypedOnAsATariffQuestionComesUpLandInTheirCellsUnderAWindowManager)
{
    frmMenu& w = start();
    // The question in its own window, as the program shows it.
    installMessageWindows();
    const std::unique_ptr<void, void (*)(void*)> messageWindows(
        this, [](void*) { modal::Seam<messages::MessageRequest>::installWindow({}); });
    const QString supplier = read("SELECT Min(Code) FROM Fournisseur").toString();
    const QString first = read("SELECT Min(Code) FROM ElementArt WHERE Type = 'F' AND Code NOT IN "
                               "(SELECT CodeElem FROM ElementPrixAchat WHERE CodeFour = '" + supplier + "')")
                              .toString();
    const QString second = read("SELECT Max(Code) FROM ElementArt WHERE Type = 'F' AND Code NOT LIKE '*O*' "
                                "AND Code NOT LIKE '*N*'")
                               .toString();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    ASSERT_NE(first, second);
    w.action(QStringLiteral("QuotCdeFou"), 0)->trigger();
    settle();
    QPointer<frmCdeFour> order = shown<frmCdeFour>();
    ASSERT_TRUE(order);
    order->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(order, 5000));
    typeIn(order->Saisie[frmCdeFour::kFournisseur], supplier);
    const auto inFirstCell = [&] { return order->ligneCourante() == 0 && order->Cellule->hasFocus(); };
    // The window manager may take the first click for the window's own.
    for (int i = 0; i < 3 && !inFirstCell(); ++i) {
        keys.click(order->Grille->mapToGlobal(order->Grille->cellule(0, 0).center()));
        (void)waitUntil(inFirstCell, 1500);
    }
    ASSERT_TRUE(inFirstCell());
    Typist answerer;
    answerer.answerWhenShown(QStringLiteral("^Tarif"), QStringLiteral("n"));
    // Entrée from the quantity: unit, price, discount, VAT, the next line.
    typist.typeKeysType(first.toLower() + QStringLiteral("\t\t40"), QStringLiteral("Return Return Return Return Return"),
                        second.toLower());
    ASSERT_TRUE(typist.done());
    ASSERT_TRUE(answerer.done());
    ASSERT_TRUE(waitUntil([&] { return !QApplication::activeModalWidget(); }, 3000));
    typist.type(QStringLiteral("\t\t7\t"));
    ASSERT_TRUE(typist.done());
    ASSERT_TRUE(waitUntil([&] { return order->colonneCourante() == 3; }, 3000)) << order->colonneCourante();
    ASSERT_GE(order->commande().lignes.size(), 1);
    EXPECT_EQ(order->commande().lignes[0].CodeElem, first);
    EXPECT_DOUBLE_EQ(order->commande().lignes[0].Qte, 40);
    EXPECT_EQ(order->ligneCourante(), 1);
    EXPECT_EQ(order->commande().tampon().CodeElem, second);
    EXPECT_DOUBLE_EQ(order->commande().tampon().Qte, 7);
    EscapeAnswers answers;
    leaveUnsaved(order);
}
