/*
 * Remembers which criterion was entered last and the text it held, so that a refused entry can be
 * undone and the focus given back. Focus events and the frame's signals both lead to the derived
 * window's fieldEntered, and noteEntered ignores the repeat.
 */
#include "printing/editionwindow/CriteriaWindow.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdSais.h"

#include <QEvent>

namespace printing {

bool refuseEntry(ctl::StdSais* field, const QString& former)
{
    if (!ErreurSaisie())
        return false;
    field->SetText(former);
    AfficheErreurSaisie(field);
    return true;
}

void CriteriaWindow::noteEntered(int index)
{
    // Coming back to the same field keeps the older text; otherwise a refused entry could become
    // the one put back.
    if (index != focused_) {
        focused_ = index;
        former_ = fields_[size_t(index)]->Text();
    }
}

void CriteriaWindow::forgetEntered()
{
    // With no field remembered, the next entry records its text even in the same field.
    focused_ = -1;
    former_.clear();
}

void CriteriaWindow::criterionSearched(int index)
{
    guard(" (SK)", [&] { search(index); });
}

bool CriteriaWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && loaded()) {
        GestFleches(-1);
        if (focused_ >= 0)
            fields_[size_t(focused_)]->setFocus();
    }
    return QWidget::event(e);
}

bool CriteriaWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The focus a field gets back with its window counts as entering it
    // when another field was entered last.
    if (e->type() == QEvent::FocusIn)
        for (int index = 0; index < int(fields_.size()); ++index)
            if (fields_[size_t(index)] && watched == fields_[size_t(index)] && index != focused_)
                fieldEntered(index);
    // The event is only observed here and still reaches the field.
    return QWidget::eventFilter(watched, e);
}

void CriteriaWindow::searchFocused(QWidget*, bool)
{
    for (int index = 0; index < int(fields_.size()); ++index)
        if (fields_[size_t(index)] && fields_[size_t(index)]->hasFocus())
            guard(" (SK)", [&] { search(index); });
}

} // namespace printing
