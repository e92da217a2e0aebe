#pragma once

#include "documents/editor/BodyKeys.h"

#include <QChar>
#include <QString>

#include <array>
#include <optional>

namespace body {

// The entries of the body's line pop-up menu.
enum class LineMenuEntry {
    Insert,
    InsertLine,
    InsertSection,
    InsertSubSection,
    InsertSubtotal,
    Cut,
    Copy,
    Paste,
    Delete,
    Search,
    Spelling,
    Print,
    Repaginate,
    DocumentSurvey,
    FullScreen,
    IconBar,
    Options,
    NotIncluded,
    NotPrinted,
    PageBreak,
    Count
};

// What the entry states depend on: the document, the selection, the
// clipboard, the current line and the window settings.
struct LineMenuContext {
    bool selection = false;
    bool editable = true;
    bool clipboardLines = false;
    QChar type{u'F'};
    int nivOuv = 0;
    bool variante = false;
    bool nonEdit = false;
    bool sautPage = false;
    bool pleinEcran = false;
    bool barreIcones = true;
};

struct EntryState {
    bool enabled = true;
    bool checked = false;
    bool operator==(const EntryState&) const = default;
};

using LineMenuStates = std::array<EntryState, size_t(LineMenuEntry::Count)>;

LineMenuStates lineMenuStates(const LineMenuContext& contexte);

// Where an entry sits: the name of its menu array and its index there.
struct MenuPlace {
    QString array;
    int index = -1;
};
MenuPlace placeOf(LineMenuEntry entry);
// The entry a click reported (MnuTitre, Mnuindex); none for a separator,
// a submenu or no choice.
std::optional<LineMenuEntry> lineMenuEntry(const QString& titre, int index);
// The key action an entry carries out; none for the window's own entries
// (repaginate, full screen, icon bar).
std::optional<BodyAction> actionOf(LineMenuEntry entry);

} // namespace body
