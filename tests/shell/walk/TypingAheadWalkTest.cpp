#include "JobSiteFixture.h"
#include "LeaveUnsaved.h"
#include "XInput.h"

#include "parties/customerwindow/frmClient.h"
#include "platform/ctl/StdSais.h"
#include "purchasing/orderwindow/GrilleDessinee.h"
#include "purchasing/orderwindow/frmCdeFour.h"
#include "support/WaitUntil.h"

#include <QProcess>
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
// the code field holds what was typed, the proposed code replaced.
TEST_F(TypingAheadWalkTest, ACodeTypedAsEachRecordFormComesUpReplacesTheProposedOneUnderAWindowManager)
{
    frmMenu& w = start();
    const struct {
        const char* menu;
        int index;
        const char* list;
        const char* title;
        const char* code;
    } cases[] = {
        {"FicCli", 0, "CLIENT", "^Fiche Client", "WALKC3"},
        {"Fic", 3, "FOURNI", "^Fiche Fournisseur", "WALKF3"},
        {"Fic", 4, "SALARI", "^Fiche Salari", "27"},
        {"FicArt", 0, "ELEMART", "^Fiche Article", "WALKA3"},
        {"FicOuv", 0, "ELEMOUV", "^Fiche Ouvrage", "WALKO3"},
        {"InitFam", 0, "FAMART", "^Famille", "WALKFA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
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
}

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
