/*
 * Checks the life cycle a ToolWindow gives to windows derived from it: loading, guarded work, key
 * search and a single release on closing. ProbeWindow makes parts of the frame callable and counts
 * the calls it receives. An exception thrown inside guard or load turns into one message and a
 * journal entry that carries caption and tag; after guard the window also closes. The journal is
 * read from the company folder, which the fixture points at a temporary directory.
 */
#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "core/forms/ToolWindow.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/RuntimeError.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window of the frame that counts what the frame hands it.
class ProbeWindow : public forms::ToolWindow {
public:
    explicit ProbeWindow(Keys keys = {}) : forms::ToolWindow(QStringLiteral("Probe"), QStringLiteral("Sonde"), nullptr)
    {
        // Tests keep the window on the stack, so closing must hide it and never delete it.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setKeys(keys);
        auto* layout = new QVBoxLayout(this);
        field = new ctl::StdSais(this);
        layout->addWidget(field);
    }
    // The error is thrown inside the guarded work, so what is tested is how guard handles it.
    void fail(const char* tag) { guard(tag, [] { throw runtime::RuntimeError(3021, QStringLiteral("Aucun")); }); }
    void succeed() { guard(" (OK)", [] {}); }
    using forms::ToolWindow::load;
    using forms::ToolWindow::loaded;
    using forms::ToolWindow::setErrorCaption;

    ctl::StdSais* field = nullptr;
    int releases = 0;
    bool releaseThrows = false;
    QList<std::pair<QWidget*, bool>> searches;

protected:
    void release() override
    {
        // Counted before throwing, so a failed release still shows up as one call.
        ++releases;
        if (releaseThrows)
            throw runtime::RuntimeError(3260, QStringLiteral("Verrou"));
    }
    void searchFocused(QWidget* focus, bool shift) override { searches.append({focus, shift}); }
};

class ToolWindowTest : public ::testing::Test {
protected:
    void SetUp() override { errors::setCompanyFolder(dir.path() + QLatin1Char('/')); }
    // The folder is global state; it is emptied here so that later tests do not use a deleted
    // directory.
    void TearDown() override { errors::setCompanyFolder(QString()); }
    QString journal() const
    {
        // A journal that cannot be opened reads as empty text.
        QFile f(dir.filePath(QStringLiteral("STE.JNL")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir dir;
};

TEST_F(ToolWindowTest, ClosingReleasesOnceEvenWhenTheReleaseFails)
{
    for (bool throws : {false, true}) {
        ProbeWindow w;
        w.releaseThrows = throws;
        w.show();
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(w.isVisible());
        // A second close must not release again, even when the first release failed.
        w.close();
        EXPECT_EQ(w.releases, 1) << throws;
    }
}

TEST_F(ToolWindowTest, AnErrorIsReportedUnderTheCaptionAndTagAndClosesTheWindow)
{
    MessageRecorder recorder;
    ProbeWindow w;
    w.show();
    // Work that succeeds must neither close the window nor show a message.
    w.succeed();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(recorder.shown.isEmpty());

    w.fail(" (BC)");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.releases, 1);
    EXPECT_EQ(recorder.shown.size(), 1);
    // The journal line joins the window title Sonde and the tag (BC).
    EXPECT_TRUE(journal().contains(QStringLiteral("Txt:Sonde (BC)"))) << journal().toStdString();

    // A caption of its own outlives a change of title.
    ProbeWindow other;
    other.setErrorCaption(QStringLiteral("Outil"));
    other.setWindowTitle(QStringLiteral("Compte-rendu"));
    other.fail(" (SR)");
    EXPECT_TRUE(journal().contains(QStringLiteral("Txt:Outil (SR)"))) << journal().toStdString();
}

TEST_F(ToolWindowTest, ALoadingThatRefusesOrFailsLeavesTheWindowUnloaded)
{
    MessageRecorder recorder;
    {
        ProbeWindow w;
        EXPECT_FALSE(w.load(" (FL)", [] { return false; }));
        EXPECT_FALSE(w.loaded());
        EXPECT_TRUE(w.load(" (FL)", [] { return true; }));
        EXPECT_TRUE(w.loaded());
    }
    EXPECT_TRUE(recorder.shown.isEmpty());

    const auto failing = [] {
        throw runtime::RuntimeError(3021, QStringLiteral("Aucun"));
        // Never reached, but it gives the lambda the bool result that load's work returns.
        return true;
    };
    ProbeWindow w;
    EXPECT_FALSE(w.load(" (FL)", failing));
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(journal().contains(QStringLiteral("Txt:Sonde (FL)"))) << journal().toStdString();

    // A caption of its own, whatever the window's title or error caption.
    w.setErrorCaption(QStringLiteral("Outil"));
    // Here the text has no leading space and stands alone: Purges (FL) takes the place of Outil,
    // where the bare (FL) was appended to Sonde.
    EXPECT_FALSE(w.load(QStringLiteral("Purges (FL)"), failing));
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(recorder.shown.size(), 2);
    EXPECT_TRUE(journal().contains(QStringLiteral("Txt:Purges (FL)"))) << journal().toStdString();
}

TEST_F(ToolWindowTest, F4GoesToTheFocusedFieldOnlyWithTheModifiersTheWindowTakes)
{
    struct Case {
        Qt::KeyboardModifiers taken;
        Qt::KeyboardModifiers pressed;
        bool searched;
        bool shift;
    };
    // The modifiers pressed must be within those taken: with Shift taken, Ctrl+F4 searches
    // nothing, while the full mask accepts Ctrl and passes shift as false.
    const Case cases[] = {
        {Qt::NoModifier, Qt::NoModifier, true, false},
        {Qt::NoModifier, Qt::ShiftModifier, false, false},
        {Qt::ShiftModifier, Qt::ShiftModifier, true, true},
        {Qt::ShiftModifier, Qt::ControlModifier, false, false},
        {Qt::KeyboardModifierMask, Qt::ControlModifier, true, false},
    };
    for (const Case& c : cases) {
        ProbeWindow w({c.taken, false});
        w.show();
        QApplication::setActiveWindow(&w);
        w.field->setFocus();
        QTest::keyClick(&w, Qt::Key_F4, c.pressed);
        ASSERT_EQ(w.searches.size(), c.searched ? 1 : 0) << int(c.taken) << " " << int(c.pressed);
        if (c.searched) {
            EXPECT_EQ(w.searches[0].first, w.field);
            EXPECT_EQ(w.searches[0].second, c.shift);
        }
    }
}

} // namespace
