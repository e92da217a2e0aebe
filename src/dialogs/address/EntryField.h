#pragma once

#include <QString>

namespace address {

// What the completions need of an entry field; the window layer gives the
// control library's edit field, tests may give plain text.
class EntryField {
public:
    virtual ~EntryField() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // The text the field held when it last took the focus.
    virtual QString valueOnFocus() const = 0;
    // Selects from `start` to `end`, the caret at `end`.
    virtual void select(int start, int end) = 0;
    // Selects the whole text once the events pending now have run (the next
    // field's focus arriving among them).
    virtual void selectAllLater() = 0;
};

} // namespace address
