/*
 * Builds the designer's tool buttons from one fixed table. A button's index is its row there, and
 * the same index goes to the click callback and into the "Index" property, while the two lookups
 * translate between it and a tool. Rows with tool -1 choose no tool, so they stay outside the
 * exclusive group that shows the current one.
 */
#include "printing/designerwindow/DesignerToolbar.h"

#include "printing/designer/ItemCreation.h"

#include <QAction>
#include <QActionGroup>
#include <QToolBar>
#include <QToolButton>

using namespace printing::designer;

namespace designer_toolbar {

namespace {

struct Button {
    const char* caption;
    const char* tooltip;
    int tool;
};

// Captions kept short so that the fourteen buttons fit the window.
const Button kTable[kButtons] = {
    {"Texte", "Texte", kToolText},
    {"Rubriques", "Rubriques", -1},
    {"Formules", "Formules", kToolFormula},
    {"Images", "Images", -1},
    {"Lignes", "Lignes", kToolLine},
    {"Cadres", "Cadres", kToolFrame},
    {"Sélection", "Sélection", kToolSelection},
    {"Palette", "Palette", -1},
    {"Polices", "Polices et format", -1},
    {"Align.", "Alignements", -1},
    {"Verrou", "Verrouillage", -1},
    {"Aperçu", "Aperçu", -1},
    {"Script", "Script d'édition", -1},
    {"C. barres", "Codes barres", -1},
};

} // namespace

int toolOf(int button) { return button >= 0 && button < kButtons ? kTable[button].tool : -1; }

int buttonOf(int tool)
{
    for (int i = 0; i < kButtons; ++i)
        if (kTable[i].tool == tool)
            return i;
    // A tool found in no row gives 6, the selection's row.
    return 6;
}

QList<QToolButton*> build(QToolBar* bar, const std::function<void(int)>& click)
{
    auto* tools = new QActionGroup(bar);
    tools->setExclusive(true);
    QList<QToolButton*> buttons;
    for (int i = 0; i < kButtons; ++i) {
        QAction* a = bar->addAction(QString::fromUtf8(kTable[i].caption));
        a->setToolTip(QString::fromUtf8(kTable[i].tooltip));
        if (kTable[i].tool >= 0) {
            a->setCheckable(true);
            tools->addAction(a);
        }
        // The lock can be checked but is not in the group, so toggling it leaves the current tool
        // checked.
        a->setCheckable(a->isCheckable() || i == kLockButton);
        a->setChecked(kTable[i].tool == kToolSelection);
        // triggered comes from the user's clicks and not from setChecked, so code can move the
        // check mark without running `click`.
        QObject::connect(a, &QAction::triggered, bar, [click, i] { click(i); });
        auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        b->setObjectName(QStringLiteral("Bouton"));
        b->setProperty("Index", i);
        buttons << b;
    }
    return buttons;
}

} // namespace designer_toolbar
