#pragma once

#include "printing/designer/ScriptAnalysis.h"
#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/Layout.h"

#include <QList>
#include <QString>

namespace printing::designer {

// The status text while the pointer rests on `item`: what it is and how
// to edit it; empty for frames, lines and images.
QString pointingText(const LayoutItem& item, const ScriptAnalysis& analysis, const QList<Heading>& headings);

} // namespace printing::designer
