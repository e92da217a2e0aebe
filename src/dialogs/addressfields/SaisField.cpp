/*
 * Passes the completions' requests to the real edit field, and does nothing or returns an empty
 * text once that field has been destroyed.
 */
#include "dialogs/addressfields/SaisField.h"

#include "platform/ctl/StdSais.h"

#include <QTimer>

namespace address {

QString SaisField::text() const { return field_ ? field_->Text() : QString(); }

void SaisField::setText(const QString& text)
{
    if (field_)
        field_->SetText(text);
}

QString SaisField::valueOnFocus() const { return field_ ? field_->ValeurGotFocus() : QString(); }

void SaisField::select(int start, int end)
{
    // Qt wants a length, not an end: 3 to 5 becomes start 3, length 2.
    if (field_)
        field_->setSelection(start, end - start);
}

// The timer holds its own guarded pointer, so this adapter may disappear before it fires.
void SaisField::selectAllLater()
{
    if (!field_)
        return;
    // The field taking the focus would drop a selection made before.
    QTimer::singleShot(0, field_.data(), [f = field_] {
        if (f)
            f->setSelection(0, static_cast<int>(f->text().size()));
    });
}

} // namespace address
