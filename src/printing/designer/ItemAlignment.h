#pragma once

#include "printing/designer/ScriptAnalysis.h"
#include "printing/layouts/Layout.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// The alignment panel's thirteen operations on the selected items.
namespace printing::designer {

enum AlignButton : int {
    kAlignLeftEdges = 0,
    kAlignRightEdges = 1,
    kAlignTopEdges = 2,
    kAlignBottomEdges = 3,
    kAlignBaseLine = 4,
    kSpaceVertically = 5,
    kSpaceHorizontally = 6,
    kSameSize = 7,
    kSameHeight = 8,
    kSameWidth = 9,
    kCentreBoth = 10,
    kCentreVertically = 11,
    kCentreHorizontally = 12,
};
inline constexpr int kAlignButtonCount = 13;

inline const QString kAlignTitle = QStringLiteral("Alignement");

// The buttons' tooltips, 0 to 12.
const QStringList& alignTooltips();

// The message refusing `button` for `count` selected items; empty when the
// operation may run.
QString alignRefusal(int button, qsizetype count);

// The item the others follow: the first selected, or for a selection made
// by a frame the one with the smallest left + top.
int referenceItem(const Layout& layout, const QList<int>& selection, bool byFrame);

struct AlignContext {
    QRect canvas;               // where centring centres
    int gap = 0;                // of the spacing operations, in layout units
    // From an item's top down to its text's base line.
    std::function<int(const LayoutItem&)> baseLine;
    // The script's lists: an object field stays in the blocks its list
    // prints with. None: no such check.
    const ScriptAnalysis* analysis = nullptr;
};

// Runs `button` on the selected items against `reference`; true when an
// item moved or changed size.
bool alignItems(Layout& layout, const QList<int>& selection, int reference, int button, const AlignContext& context);

} // namespace printing::designer
