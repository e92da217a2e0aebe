/*
 * Connects the fixture's company, interpreter, layout and recording form to the real engine.
 * Blocks are added to the layout first, then print sets the script and launches the edition.
 */
#include "PrintingFixture.h"

namespace languagetest {

void PrintingFixture::SetUp()
{
    CompanyTest::SetUp();
    EngineServices& s = engineServices();
    s.language = &language;
    // The layout is copied at each load, so blocks and scripts set after SetUp still count.
    s.loadLayout = [this](const QString&, int) { return std::optional<Layout>(layout); };
    s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
    edition.TypeEdition = QStringLiteral("CLIENT");
    edition.NumParam = 1;
    edition.Sortie = QLatin1Char(kOutputSilent);
    edition.Feuille = &form;
}

void PrintingFixture::TearDown()
{
    // The spool and services go first, while the company still stands.
    printEngine().releaseSpool();
    engineServices() = EngineServices();
    CompanyTest::TearDown();
}

void PrintingFixture::addBlock(const QString& name, const QString& formula, int height)
{
    // Items are placed from the top of the layout: after two blocks of 20, the third item starts
    // at 41.
    int top = 0;
    for (const LayoutBlock& b : std::as_const(layout.blocks))
        top += b.height;
    LayoutBlock b;
    b.name = name;
    b.height = height;
    layout.blocks << b;
    LayoutItem item;
    item.kind = kItemFormula;
    item.rect = QRect(10, top + 1, 200, height - 2);
    item.expression = formula;
    layout.items << item;
}

void PrintingFixture::print(const QString& script)
{
    layout.script = script;
    LanceEdition(edition);
}

} // namespace languagetest
