/*
 * Checks the two questions asked about named blocks while an edition runs: their total height, and
 * whether they still fit on the page. A stub language replaces the script, so LanceEdition calls
 * the test's lambda with the live engine; answers are stored there and checked after the run.
 */
#include "documents/printvalues/CalculeDocument.h"

#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace printing;

namespace {

class RunningLanguage : public EditionLanguage {
public:
    std::function<void(PrintEngine&)> script;
    bool run(PrintEngine& engine, const QString&) override
    {
        script(engine);
        return true;
    }
};

LayoutBlock block(const QString& name, int height)
{
    LayoutBlock b;
    b.name = name;
    b.height = height;
    return b;
}

} // namespace

TEST(BlockHeightsTest, NamedBlocksAddUpAndTheFreeSpaceDecides)
{
    RunningLanguage language;
    Layout layout;
    layout.blocks = {block(QStringLiteral("Ligne"), 30), block(QStringLiteral("Total"), 50)};
    LayoutItem words;
    words.text = QStringLiteral("Ligne");
    words.rect = QRect(10, 2, 100, 20);
    layout.items = {words};
    EngineServices& s = engineServices();
    s.language = &language;
    s.loadLayout = [&layout](const QString&, int) { return std::optional<Layout>(layout); };
    s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
    int both = 0;
    // Several starting values are the opposite of what is expected, so a script that never ran
    // would fail the test.
    int none = -1;
    bool fits = false;
    bool tooMuch = true;
    bool empty = false;
    language.script = [&](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Ligne"));
        both = HauteurBlocs(QStringLiteral(" Ligne , Total"));
        none = HauteurBlocs(QString());
        empty = EspaceSuffisant(QString());
        fits = EspaceSuffisant(QStringLiteral("Ligne,Total"));
        QStringList many;
        // Adds blocks until they exceed the free space: with 100 left, i runs from 0 to 3 and four
        // blocks need 120.
        for (int i = 0; i * 30 <= e.EspaceLibrePage(); ++i)
            many << QStringLiteral("Ligne");
        tooMuch = EspaceSuffisant(many.join(QLatin1Char(',')));
    };
    DescriptionEdition edition;
    edition.TypeEdition = QStringLiteral("DEVIS");
    edition.NumParam = 1;
    edition.Sortie = QLatin1Char(kOutputSilent);
    MessageRecorder messages;
    LanceEdition(edition);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
    // The services point to the local language and layout, so they are reset before those go out
    // of scope.
    engineServices() = EngineServices();
    EXPECT_EQ(both, 80);
    EXPECT_EQ(none, 0);
    EXPECT_TRUE(empty);
    EXPECT_TRUE(fits);
    EXPECT_FALSE(tooMuch);
}
