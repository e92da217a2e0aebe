/*
 * Checks the wrapper that runs a handler's body and stops whatever it throws from going further.
 * The tests pass a tag and a body to handleErrors, then compare its return value with the message
 * the recorder caught. The tag may be a text or a callable, and a callable is asked for its text
 * only after a throw.
 */
#include "core/errors/ErrorHooks.h"
#include "core/errors/HandleErrors.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class HandleErrorsTest : public ::testing::Test {
protected:
    // Starts without switches, since a command line set by an earlier test would still be in
    // force.
    void SetUp() override { errors::setCommandLine({}); }
};

TEST_F(HandleErrorsTest, WhatAHandlerThrowsIsReportedUnderItsTagAndGoesNoFurther)
{
    struct Case {
        const char* name;
        std::function<void()> body;
        const char* reference;   // empty: nothing thrown, nothing shown
    };
    // An exception that carries no number of its own, such as std::logic_error, is reported as 51;
    // a RuntimeError keeps its number.
    const Case cases[] = {
        {"ran through", [] {}, ""},
        {"engine error", [] { throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours.")); },
         "Référence : 3021 Clients (MC)"},
        {"other exception", [] { throw std::logic_error("broken"); }, "Référence : 51 Clients (MC)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder recorder;
        // Tells a body that ran and threw from one that was never called, as both could end in
        // false.
        bool ran = false;
        const bool done = handleErrors(QStringLiteral("Clients (MC)"), [&] {
            ran = true;
            c.body();
        });
        EXPECT_TRUE(ran);
        const QString reference = QString::fromUtf8(c.reference);
        // True means the body ran to its end, so the empty reference also serves as the expected
        // result.
        EXPECT_EQ(done, reference.isEmpty());
        if (reference.isEmpty()) {
            EXPECT_TRUE(recorder.shown.isEmpty());
        } else {
            ASSERT_EQ(recorder.shown.size(), 1);
            EXPECT_TRUE(recorder.shown[0].text().contains(reference)) << recorder.shown[0].text().toStdString();
        }
    }
}

TEST_F(HandleErrorsTest, ATagGivenAsACallIsReadOnlyWhenAnErrorComes)
{
    MessageRecorder recorder;
    QString title = QStringLiteral("Calendrier");
    int reads = 0;
    auto tag = [&] {
        ++reads;
        return title + QStringLiteral(" (MC)");
    };
    handleErrors(tag, [] {});
    EXPECT_EQ(reads, 0);
    handleErrors(tag, [&] {
        // The title changes before the throw, so a tag read too early would show "Calendrier (MC)"
        // in the message.
        title = QStringLiteral("Export de société");
        throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
    });
    // The count covers both calls: none for the clean run and one for the failing run.
    EXPECT_EQ(reads, 1);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].text().contains(QStringLiteral("Export de société (MC)")));
}

} // namespace
