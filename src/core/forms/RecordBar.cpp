/*
 * Fills a record form's bar from left to right with "<", ">" and "Note", and returns the buttons,
 * which belong to the form, not to the bar's layout.
 */
#include "core/forms/RecordBar.h"

#include "platform/ctl/StdBout.h"

#include <QHBoxLayout>

RecordBar addRecordBar(QWidget* form, QHBoxLayout* bar)
{
    RecordBar made;
    const char* const arrows[] = {"<", ">"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new ctl::StdBout(QString::fromLatin1(arrows[i]), form);
        button->setObjectName(QStringLiteral("PrecSuiv"));
        // Both arrows share one object name; this number tells them apart.
        button->setProperty("Index", i);
        bar->addWidget(button);
        made.precSuiv[size_t(i)] = button;
    }
    made.note = addNoteButton(form, bar);
    return made;
}

ctl::StdBout* addNoteButton(QWidget* form, QHBoxLayout* bar)
{
    auto* note = new ctl::StdBout(QStringLiteral("Note;F12"), form);
    note->setObjectName(QStringLiteral("Note"));
    bar->addWidget(note);
    return note;
}
