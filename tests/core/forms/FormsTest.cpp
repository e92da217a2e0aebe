/*
 * Drives real windows through OuvreFeuille and LibereFeuille and checks the table that links an
 * opened form to its parent. Opening registers the child, disables the parent and shows the child;
 * releasing or deleting the child undoes the link and enables the parent again. Key presses enter
 * through TestForm, go to GereToucheFeuille and end as clicks on the button whose caption carries
 * the key. The table and the main window are shared state, so the fixture resets both around each
 * test.
 */
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/FormKeys.h"
#include "support/MessageRecorder.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A form as the program writes them: a button array "Bouton" and key-down
// routed through the common key handling.
class TestForm : public QWidget {
public:
    explicit TestForm(const QString& caption, const QStringList& buttons = {})
    {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        layout->addWidget(field);
        for (const QString& b : buttons) {
            auto* button = new ctl::StdBout(b, this);
            button->setObjectName(QStringLiteral("Bouton"));
            // The caption is captured by value because the lambda outlives the loop variable;
            // clicked then records the presses in order.
            QObject::connect(button, &QPushButton::clicked, this, [this, b] { clicked << b; });
            layout->addWidget(button);
        }
    }
    // Runs before the base class deletes the child widgets, so the release still finds the buttons
    // and the field.
    ~TestForm() override { LibereFeuille(this); }

    QLineEdit* field;
    QStringList clicked;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        int key = ctl::virtualKey(e);
        // The key goes in as a variable that the handler may set to zero; a zero key counts as
        // used and is not passed on to QWidget.
        GereToucheFeuille(this, key, 0);
        if (key != 0)
            QWidget::keyPressEvent(e);
    }
};

// A field whose validation keeps the focus.
class StubbornField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Takes the focus back as soon as it is lost, so a button that needs the focus before clicking
    // cannot get it.
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        setFocus();
    }
};

// Events are processed so that activation has taken effect before the caller sets focus or sends
// keys.
void activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
}

class FormsTest : public ::testing::Test {
protected:
    // Empties the table first, so forms from an earlier test cannot count as open, then registers
    // main.
    void SetUp() override
    {
        forms::resetFormTable();
        forms::setMainWindow(&main);
    }
    void TearDown() override
    {
        // main is a member and dies after this, so the pointer to it must be cleared first.
        forms::setMainWindow(nullptr);
        forms::resetFormTable();
    }
    TestForm main{QStringLiteral("Velmarot")};
};

TEST_F(FormsTest, FunctionKeysPressTheButtonCarryingThem)
{
    struct Case {
        Qt::Key key;
        const char* expected;
    };
    // Captions are matched by key name: Escape finds Ech, F11 presses the F1 button, and F5, which
    // no button carries, clicks nothing.
    const Case cases[] = {
        {Qt::Key_F3, "&Supprimer;F3"},
        {Qt::Key_F2, "&Valider;F2"},
        {Qt::Key_Escape, "&Quitter;Ech"},
        {Qt::Key_F11, "&Aide;F1"},
        {Qt::Key_F5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TestForm form(QStringLiteral("Client"), {QStringLiteral("&Valider;F2"), QStringLiteral("&Supprimer;F3"),
                                                 QStringLiteral("&Quitter;Ech"), QStringLiteral("&Aide;F1")});
        activate(&form);
        form.field->setFocus();
        QTest::keyClick(&form, c.key);
        QCoreApplication::processEvents();
        const QStringList expected = QString::fromUtf8(c.expected).isEmpty()
            ? QStringList()
            : QStringList{QString::fromUtf8(c.expected)};
        EXPECT_EQ(form.clicked, expected);
    }
}

TEST_F(FormsTest, DisabledButtonIsPassedOverAndRefusedFocusClicksNothing)
{
    TestForm form(QStringLiteral("Client"), {QStringLiteral("&Valider;F2"), QStringLiteral("A&utre;F2")});
    // Both buttons carry F2; with the first disabled the search must go on to the second.
    form.findChildren<ctl::StdBout*>()[0]->setEnabled(false);
    activate(&form);
    QTest::keyClick(&form, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.clicked, QStringList{QStringLiteral("A&utre;F2")});

    // Same form and key, but now the focus cannot move to the button, so the press must not become
    // a click.
    auto* stubborn = new StubbornField(&form);
    form.layout()->addWidget(stubborn);
    form.clicked.clear();
    stubborn->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(&form, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.clicked.isEmpty());
}

TEST_F(FormsTest, ChildDisablesParentAndGivesItBackOnClose)
{
    TestForm list(QStringLiteral("Liste des clients"), {QStringLiteral("&Fermer;Ech")});
    ASSERT_TRUE(OuvreFeuille(&main, &list));
    auto child = std::make_unique<TestForm>(QStringLiteral("Fiche client"), QStringList{QStringLiteral("&Valider;F2")});
    list.field->setFocus();
    ASSERT_TRUE(OuvreFeuille(&list, child.get(), list.field));
    EXPECT_TRUE(EstFeuilleInscrite(child.get()));
    EXPECT_FALSE(list.isEnabled());
    auto* listButton = list.findChild<ctl::StdBout*>();
    // The disabled parent's button changes its text colour to 12632256 and gets 0 back on release,
    // while the child's stays 0.
    EXPECT_EQ(listButton->ForeColor(), 12632256);
    EXPECT_EQ(child->findChild<ctl::StdBout*>()->ForeColor(), 0);

    child->close();
    child.reset(); // unloads: LibereFeuille
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(listButton->ForeColor(), 0);
    EXPECT_EQ(list.focusWidget(), list.field);
}

// A form that counts what listens to its destruction, and is not released
// when deleted.
class HookedForm : public QWidget {
public:
    // receivers is protected in QObject, which is why the count needs a subclass.
    int destroyedHooks() const { return receivers(SIGNAL(destroyed(QObject*))); }
};

TEST_F(FormsTest, FormOpenedAgainKeepsOneReleaseHookThatStillReleasesItsParent)
{
    TestForm list(QStringLiteral("Liste"));
    ASSERT_TRUE(OuvreFeuille(&main, &list));
    auto* record = new HookedForm;
    ASSERT_TRUE(OuvreFeuille(nullptr, record));
    // Baseline number of hooks after one opening; two more openings with a release between them
    // must not add to it, or the release would run several times on destruction.
    const int once = record->destroyedHooks();
    // Opened again from no parent while registered (as a form serving
    // another does), then from the list after it was released.
    ASSERT_TRUE(OuvreFeuille(nullptr, record));
    LibereFeuille(record);
    ASSERT_TRUE(OuvreFeuille(&list, record));
    EXPECT_EQ(record->destroyedHooks(), once);
    EXPECT_FALSE(list.isEnabled());

    // Deleted without being released, it gives its parent back.
    delete record;
    EXPECT_TRUE(list.isEnabled());
    // No entry may still name the list as parent, or the table would keep a pointer to the deleted
    // record.
    EXPECT_EQ(forms::entryOfParent(&list), nullptr);
}

// Counts the hide events its watched widget receives.
class HideCounter : public QObject {
public:
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

TEST_F(FormsTest, FormShownAndOpenedAgainStaysUpAndRegistered)
{
    TestForm list(QStringLiteral("Liste des ouvrages"));
    ASSERT_TRUE(OuvreFeuille(&main, &list));
    auto record = std::make_unique<TestForm>(QStringLiteral("Fiche ouvrage"));
    ASSERT_TRUE(OuvreFeuille(&list, record.get()));
    activate(record.get());
    record->field->setFocus();
    HideCounter counter;
    record->installEventFilter(&counter);

    // As moving from record to record does: the form is shown again with
    // another record, without a flicker.
    ASSERT_TRUE(OuvreFeuille(&list, record.get()));
    QCoreApplication::processEvents();
    // Hiding and showing again would leave the form visible too, so only the hide count reveals a
    // flicker.
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(record->isVisible());
    EXPECT_TRUE(EstFeuilleInscrite(record.get()));
    EXPECT_FALSE(list.isEnabled());
    EXPECT_EQ(record->focusWidget(), record->field);

    record.reset();
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(forms::entryOfParent(&list), nullptr);
}

TEST_F(FormsTest, FormDeletedWithItsOpenChildWindowGivesItsParentBack)
{
    // The child window belongs to the form, so the form's deletion deletes
    // it; releasing the child then reaches a form half destroyed.
    auto* record = new TestForm(QStringLiteral("Pied"), {QStringLiteral("&Valider;F2")});
    ASSERT_TRUE(OuvreFeuille(&main, record));
    auto* child = new TestForm(QStringLiteral("TVA"), {QStringLiteral("&Quitter;Esc")});
    child->setParent(record, Qt::Window);
    ASSERT_TRUE(OuvreFeuille(record, child));
    ASSERT_FALSE(record->isEnabled());

    // ~TestForm releases the record first, then QWidget deletes the child, whose own destructor
    // releases it against a parent already past its derived destructor.
    delete record;
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(forms::entryOfParent(&main), nullptr);
}

TEST_F(FormsTest, WindowInUseIsRefusedFromAListAndBroughtForwardFromTheMenu)
{
    TestForm record(QStringLiteral("Fiche article"));
    TestForm dialog(QStringLiteral("Recherche"));
    TestForm list(QStringLiteral("Liste"));
    ASSERT_TRUE(OuvreFeuille(&main, &record));
    ASSERT_TRUE(OuvreFeuille(&record, &dialog));
    ASSERT_TRUE(OuvreFeuille(&main, &list));

    MessageRecorder recorder;
    // The record was opened from main and has a dialog open, so the list may not take it.
    EXPECT_FALSE(OuvreFeuille(&list, &record));
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].text(), QStringLiteral("La fenêtre Fiche article est déjà en cours d'utilisation"));
    EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Accès refusé"));

    // Hidden here so that its becoming visible shows the call brought forward the end of the
    // chain, main to record to dialog, with no new message.
    dialog.hide();
    EXPECT_TRUE(OuvreFeuille(&main, &record));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(recorder.shown.size(), 1);
}

TEST_F(FormsTest, TheHundredAndSecondWindowIsRefused)
{
    std::vector<std::unique_ptr<TestForm>> children;
    TestForm parent(QStringLiteral("Parent"));
    // Indexes 0 to 100 make 101 openings, which must all succeed; the next one is refused.
    for (int i = 0; i < 101; ++i) {
        children.push_back(std::make_unique<TestForm>(QStringLiteral("F%1").arg(i)));
        ASSERT_TRUE(OuvreFeuille(&parent, children.back().get())) << i;
    }
    QStringList boxes;
    modal::ScopedResponder<messages::PlainBoxRequest> box([&](const messages::PlainBoxRequest& r) {
        boxes << r.text;
        return 1;
    });
    TestForm extra(QStringLiteral("De trop"));
    EXPECT_FALSE(OuvreFeuille(&parent, &extra));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Nombre maximum de fenêtres atteint...")});
    EXPECT_FALSE(extra.isVisible());

    // Destroying the last child releases its entry, which frees one place.
    children.pop_back(); // one closes: there is room again
    EXPECT_TRUE(OuvreFeuille(&parent, &extra));
}

TEST_F(FormsTest, LastWindowClosedReopensTheDefaultWork)
{
    int reopened = 0;
    forms::setDefaultWorkOpener([&] { ++reopened; });
    {
        TestForm form(QStringLiteral("Devis"));
        ASSERT_TRUE(OuvreFeuille(&main, &form));
        // Hidden, then released by its destructor at the closing brace; together they must call
        // the opener once.
        form.hide();
    }
    forms::setDefaultWorkOpener({});
    EXPECT_EQ(reopened, 1);
}

TEST_F(FormsTest, CentresOnTheScreen)
{
    TestForm form(QStringLiteral("Centre"));
    form.resize(200, 100);
    form.show();
    CentreFeuille(&form);
    const QRect screen = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    // Halving the free space drops half a pixel when it is odd, hence the tolerance of 1.
    EXPECT_NEAR(frame.left() - screen.left(), (screen.width() - frame.width()) / 2, 1);
    EXPECT_NEAR(frame.top() - screen.top(), (screen.height() - frame.height()) / 2, 1);
}

} // namespace

// A window opened partly off the screen, or larger than it, comes onto the
// available screen; it never gets smaller than its minimum size, and a
// maximised one keeps its state.
TEST_F(FormsTest, AWindowOpensOnTheAvailableScreen)
{
    const QRect area = main.screen()->availableGeometry();
    const struct {
        const char* what;
        QRect place;
        QSize minimum;
    } cases[] = {
        {"past the right and bottom edges", QRect(area.right() - 100, area.bottom() - 50, 300, 200), {}},
        {"above and left of the screen", QRect(area.left() - 80, area.top() - 40, 300, 200), {}},
        {"wider and taller than the screen", QRect(area.topLeft() + QPoint(10, 10), area.size() + QSize(200, 100)), {}},
        {"wider than the screen, its minimum too", QRect(area.topLeft(), QSize(area.width() + 300, 200)),
         QSize(area.width() + 100, 0)},
    };
    for (const auto& c : cases) {
        TestForm form(QStringLiteral("Fenêtre"));
        form.setMinimumSize(c.minimum);
        form.setGeometry(c.place);
        ASSERT_TRUE(OuvreFeuille(&main, &form));
        const QRect frame = form.frameGeometry();
        // Only the last row sets a minimum wider than the screen; that window cannot shrink to
        // fit, so the left edge is what must stay.
        if (c.minimum.width() > area.width()) {
            EXPECT_EQ(form.width(), c.minimum.width()) << c.what;
            EXPECT_EQ(frame.left(), area.left()) << c.what << ": the title bar's start stays on screen";
        } else {
            EXPECT_TRUE(area.contains(frame)) << c.what << ": " << frame.x() << "," << frame.y() << " " << frame.width()
                                              << "x" << frame.height();
        }
        // True when the window is at most half the screen each way: 300 by 200 qualifies from 600
        // by 400 up, so it may be moved but not resized.
        if (c.place.size().boundedTo(area.size() / 2) == c.place.size()) {
            EXPECT_EQ(form.size(), c.place.size()) << c.what << ": a window that fits keeps its size";
        }
        form.close();
    }
    TestForm maximised(QStringLiteral("Plein écran"));
    maximised.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(OuvreFeuille(&main, &maximised));
    EXPECT_TRUE(maximised.isMaximized());
}
