#pragma once

#include "platform/ctl/Forward.h"

#include <array>

class QHBoxLayout;
class QWidget;

// The buttons a record form's bar starts with: "<" and ">" (`PrecSuiv` 0
// and 1, which Page Up and Page Down press) and "Note" (F12). The form
// connects them.
struct RecordBar {
    std::array<ctl::StdBout*, 2> precSuiv{};
    ctl::StdBout* note = nullptr;
};
RecordBar addRecordBar(QWidget* form, QHBoxLayout* bar);
// The "Note" button alone.
ctl::StdBout* addNoteButton(QWidget* form, QHBoxLayout* bar);
