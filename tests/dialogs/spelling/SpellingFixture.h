/*
 * Gives the spelling tests their common ground: a host, a text field and a view that record what
 * the checker does to them, and a fixture that installs the fake engine on a temporary data
 * folder. The checker drives the view, and the view calls back into the checker when asked to
 * unload. Engine, data folder and settings path are shared by the whole process, so the fixture
 * puts them back after each test.
 */
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "dialogs/spelling/CodedMessages.h"
#include "dialogs/spelling/FakeEngine.h"
#include "company/files/DataDirectory.h"
#include "core/settings/Parametres.h"
#include "dialogs/spelling/DicoChecker.h"
#include "dialogs/spelling/Orthographe.h"

struct Event {
    int msg;
    QVariantList arg;
};

class FakeHost : public spelling::SpellingHost {
public:
    void FromZuvDico(int msg, const QVariantList& arg) override { events.append({msg, arg}); }
    QList<int> messages() const
    {
        QList<int> out;
        for (const Event& e : events)
            out << e.msg;
        return out;
    }
    QList<Event> events;
};

class FakeTarget : public spelling::SpellTarget {
public:
    void setText(const QString& t) override { text = t; }
    void select(int start, int length) override { selection = {start, length}; }
    QString text;
    // -1 means nothing has been selected yet, as 0 is a valid start.
    QPair<int, int> selection{-1, -1};
};

class FakeView : public spelling::DicoView {
public:
    explicit FakeView(spelling::DicoChecker& checker) : checker_(checker) {}
    QString motText() const override { return mot; }
    void setMotText(const QString& t) override { mot = t; }
    QString remplaceText() const override { return remplace; }
    void setRemplaceText(const QString& t) override { remplace = t; }
    void setSuggestions(const QStringList& items) override { suggestions = items; }
    void setMotLabel(const QString& t) override { label = t; }
    void focusRemplace() override {}
    bool isShown() const override { return shown; }
    void showOverHost() override
    {
        shown = true;
        // Counts calls, so showing an already visible view still adds one.
        ++shows;
    }
    void hideKeepingLoaded() override { shown = false; }
    void requestUnload() override
    {
        ++unloads;
        shown = false;
        // Runs at once, inside the checker's own request, with the view already marked hidden.
        checker_.unload();
    }

    QString mot, remplace, label;
    QStringList suggestions;
    bool shown = false;
    int shows = 0;
    int unloads = 0;

private:
    spelling::DicoChecker& checker_;
};

class SpellingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The trailing slash matters: tests append file names directly to `data`.
        data = tmp.path() + QLatin1Char('/');
        company::useDataDirectory(data);
        setSharedSettingsPath(data + QStringLiteral("Pradel.ini"));
        auto engine = std::make_unique<FakeEngine>();
        // The pointer is taken before ownership moves to the spelling code. It serves for
        // scripting and reading only and must not be used once the engine is replaced.
        fake = engine.get();
        spelling::setEngine(std::move(engine));
        checker.setView(&view);
    }
    void TearDown() override
    {
        // Closing comes before the engine is replaced, so that the close calls reach the engine
        // that opened the session.
        if (spelling::orthographe().isOpen())
            spelling::FermeSession();
        spelling::setEngine(nullptr);
        setSharedSettingsPath(QString());
        company::useDataDirectory(QString());
    }

    // An entry field holding the text, checked as the dialog's load does.
    void checkField(const QString& text)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(checker.setControl(spelling::kEntryField, &field, text));
        field.text = text;
        checker.load();
    }

    QTemporaryDir tmp;
    QString data;
    FakeEngine* fake = nullptr;
    spelling::DicoChecker checker;
    // Declared after `checker`, which it takes by reference: members are built in declaration
    // order.
    FakeView view{checker};
    FakeTarget field;
};
