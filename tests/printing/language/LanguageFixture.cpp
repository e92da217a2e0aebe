/*
 * Installs the test's interpreter and a one-block layout in the shared engine services, so that a
 * script runs through the real engine; a separate helper evaluates one text without an edition.
 * The services are global, so the destructor has to put them back for the next test.
 */
#include "LanguageFixture.h"

#include "printing/language/ScriptText.h"
#include "printing/layouts/Layout.h"

namespace languagetest {

EditionTest::EditionTest()
{
    EngineServices& s = engineServices();
    s.language = &language;
    s.loadLayout = [](const QString&, int) {
        Layout l;
        LayoutBlock b;
        b.name = QStringLiteral("Page");
        b.height = 100;
        b.breakAfter = true;
        l.blocks = {b};
        LayoutItem frame;
        frame.kind = kItemFrame;
        frame.rect = QRect(0, 0, 700, 100);
        l.items = {frame};
        return std::optional<Layout>(l);
    };
    s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
    edition.TypeEdition = QStringLiteral("DEVIS");
    edition.NumParam = 1;
    edition.Sortie = QLatin1Char(kOutputSilent);
    edition.Feuille = &form;
}

EditionTest::~EditionTest()
{
    // The services point at this object's interpreter, so they are reset before that member is
    // destroyed.
    printEngine().releaseSpool();
    engineServices() = EngineServices();
}

void EditionTest::run(const QString& script)
{
    edition.Script = script;
    LanceEdition(edition);
}

Outcome evaluate(LayoutLanguage& language, const QString& text)
{
    // The recorder has to be in place before the script runs, and its texts are copied out before
    // it goes.
    MessageRecorder recorder;
    Outcome o;
    o.ok = language.ExecuteScriptEdition(prepareText(text), o.value);
    o.messages = recorder.texts;
    return o;
}

} // namespace languagetest
