/*
 * Runs the print engine without a printer and keeps what it draws for inspection. DrawingTest
 * plugs its own layout, script language and recording output into the global engine services;
 * run() then launches the edition, the script asks for blocks, and the output paints them on the
 * surface of the current page. Tests change the layout after constructing the fixture and before
 * printing. As the services are global, two fixtures must not be alive at once.
 */
#pragma once

#include "RecordingSurface.h"
#include "printing/drawing/BlockPainter.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

#include <QHash>

#include <functional>
#include <memory>

namespace drawingtest {

using namespace printing;

// The script is a function; lists are given by name.
class ScriptedLanguage : public EditionLanguage {
public:
    // May stay empty: run() then prints nothing and still reports success.
    std::function<void(PrintEngine&)> script;
    QHash<QString, ScriptList*> lists;
    bool run(PrintEngine& engine, const QString&) override
    {
        if (script)
            script(engine);
        return true;
    }
    // An unknown name gives a null pointer, the default value of the hash.
    ScriptList* list(const QString& name) override { return lists.value(name); }
    QList<ScriptList*> openLists() override { return lists.values(); }
};

// A list whose field answers with a function of the field's name.
class FunctionList : public ScriptList {
public:
    // Must be set before a field is read, since calling an empty std::function throws
    // std::bad_function_call.
    std::function<QVariant(const QString&)> answer;
    bool positioned() const override { return true; }
    QVariant bookmark() const override { return 0; }
    void setBookmark(const QVariant&) override {}
    QVariant field(const QString& name) const override { return answer(name); }
};

// The printer output drawing each page on a recording surface.
class RecordingOutput : public OutputDriver {
public:
    // Held by pointer, so a reference obtained from DrawingTest::page() stays valid when the list
    // grows.
    QList<std::shared_ptr<RecordingSurface>> pages;
    BlockPainter painter;
    bool startDocument(PrintEngine&) override { return true; }
    bool startPage(PrintEngine&) override
    {
        pages << std::make_shared<RecordingSurface>();
        return true;
    }
    void drawBlock(PrintEngine& engine, int block, QPoint origin, const QStringList& values) override
    {
        // Draws on the newest page, so startPage() must have run first; last() may not be called
        // on an empty list.
        painter.draw(*pages.last(), blockToDraw(engine, block, origin, values));
    }
    bool endPage(PrintEngine&) override { return true; }
    void endDocument(PrintEngine&) override {}
};

// Sets only the name and the height; the other members keep the defaults of LayoutBlock.
inline LayoutBlock block(const QString& name, int height)
{
    LayoutBlock b;
    b.name = name;
    b.height = height;
    return b;
}

// The rectangle usually comes from edges(), whose right and bottom are coordinates and not a width
// and a height.
inline LayoutItem item(int kind, QRect rect)
{
    LayoutItem i;
    i.kind = kind;
    i.rect = rect;
    return i;
}

// Edges as a layout stores them: left, top, right, bottom.
inline QRect edges(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

inline LayoutItem text(const QString& words, QRect rect, int flags = 0)
{
    LayoutItem i = item(kItemText, rect);
    i.text = words;
    i.displayFlags = flags;
    return i;
}

// Runs editions of `layout` to the recording printer output.
class DrawingTest {
public:
    // Registers pointers to the members and a lambda holding this, which is why the class cannot
    // be copied.
    DrawingTest()
    {
        EngineServices& s = engineServices();
        s.language = &language;
        // Copies the layout when the engine asks for it and not here, so blocks and items added
        // after construction are still printed. The name and number asked for are ignored.
        s.loadLayout = [this](const QString&, int) { return std::optional<Layout>(layout); };
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        s.drivers.insert(QLatin1Char(kOutputPrinter), &output);
        edition.TypeEdition = QStringLiteral("FACTURE");
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(kOutputPrinter);
    }
    // Puts back default services, so that nothing in the global object still points to the members
    // being destroyed. This also drops whatever a test replaced there itself.
    ~DrawingTest() { engineServices() = EngineServices(); }
    DrawingTest(const DrawingTest&) = delete;
    DrawingTest& operator=(const DrawingTest&) = delete;

    // Returns once LanceEdition() does, and the recorded pages can then be examined. Calling it
    // again adds pages after the earlier ones, because the output is not emptied.
    void run(std::function<void(PrintEngine&)> script)
    {
        language.script = std::move(script);
        LanceEdition(edition);
    }
    // Prints each named block once.
    void print(const QStringList& blocks)
    {
        run([blocks](PrintEngine& e) {
            for (const QString& b : blocks)
                e.ImprimeBlocs(b);
        });
    }
    // The index starts at 0 and must be that of a page already started, as at() requires a valid
    // position.
    const RecordingSurface& page(int n = 0) const { return *output.pages.at(n); }

    Layout layout;
    ScriptedLanguage language;
    RecordingOutput output;
    DescriptionEdition edition;
};

} // namespace drawingtest
