#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

namespace body {

// What a key asks of the body window.
enum class BodyAction {
    None,          // not the window's: the edit control or the buttons take it
    InsertLine,    // F9, Ctrl+Ins
    InsertContinuation, // Shift+F9
    InsertInWork,  // Ctrl+F9
    DeleteLines,   // F10, Ctrl+Del
    DeleteSelection, // Del
    InsertSection, // Ctrl+T
    InsertSubSection, // Ctrl+S
    InsertSubtotal, // Ctrl+O
    TogglePageBreak, // Ctrl+P
    ToggleNotPrinted, // Ctrl+E
    ToggleNotIncluded, // Ctrl+N
    ToggleLineBreak, // Ctrl+L
    UpperCase,     // Ctrl+M
    LowerCase,     // Ctrl+Shift+M
    SelectAll,     // Ctrl+A
    Copy,          // Ctrl+C
    Cut,           // Ctrl+X
    Paste,         // Ctrl+V
    Search,        // Ctrl+R
    SaveStay,      // Ctrl+F2
    Print,         // Ctrl+F3
    DocumentSurvey, // Ctrl+F8
    SpellCheck,    // Ctrl+F11
    ColumnMenu,    // Alt+C
    Escape,        // Esc
    PageUp,
    PageDown,
    FirstLine,     // Ctrl+Home
    LastLine,      // Ctrl+End
    Up,
    Down,
    Left,
    Right,
};

// How much of the document's state an action needs.
enum class ActionNeed { Nothing, NotReadOnly, Editable };

BodyAction keyAction(int qtKey, Qt::KeyboardModifiers modifiers);
ActionNeed needOf(BodyAction action);
// The actions that put a line in, or break the page before one: the
// document must be editable, and the page ends move.
bool insertsOrBreaks(BodyAction action);
// Control characters that never reach a cell (Esc, Ctrl+A, E, F, L, M, N,
// O, P, R, S, T).
bool swallowedCharacter(QChar c);

// The captions of buttons 0 to 10, with their keys.
const QStringList& buttonCaptions();

// What the status line says in a column of a line.
struct StatusContext {
    bool readOnly = false;
    QString readOnlyMessage;
    bool selection = false;
    bool worksFirst = false;    // the company searches works first
    bool accountingLink = false;
};
QString statusText(int column, QChar type, const StatusContext& contexte);

} // namespace body
