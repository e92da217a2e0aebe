/*
 * Lets a grid drive one edit field of the control library through the grid's own editor interface,
 * with each operation handed straight to the field. No editing state is held here: values, formats
 * and focus are read from and written to the field itself. The field is watched through a guarded
 * pointer and may be destroyed first; from then on setters do nothing and getters answer zero,
 * empty or false.
 */
#include "grid/view/SaisEditor.h"

#include "platform/ctl/StdSais.h"

#include <QApplication>

namespace grid {

SaisEditor::SaisEditor(ctl::StdSais* field) : field_(field)
{
    if (field_)
        field_->setMovementRequests(true);
}

int SaisEditor::typeSaisie() const
{
    return field_ ? field_->TypeChamp() : 0;
}

void SaisEditor::setTypeSaisie(int type)
{
    if (field_)
        field_->setTypeChamp(type);
}

QString SaisEditor::format() const
{
    return field_ ? field_->Format() : QString();
}

void SaisEditor::setFormat(const QString& format)
{
    if (field_)
        field_->setFormat(format);
}

QString SaisEditor::param() const
{
    return field_ ? field_->Param() : QString();
}

void SaisEditor::setParam(const QString& param)
{
    if (field_)
        field_->setParam(param);
}

void SaisEditor::setHelpId(qint32 id)
{
    if (field_)
        field_->setProperty("HelpContextID", id);
}

QString SaisEditor::text() const
{
    return field_ ? field_->Text() : QString();
}

void SaisEditor::setText(const QString& text)
{
    if (field_)
        field_->SetText(text);
}

double SaisEditor::valeur() const
{
    return field_ ? field_->valeur() : 0;
}

void SaisEditor::setValeur(double value)
{
    if (field_)
        field_->setValeur(value);
}

double SaisEditor::taux() const
{
    return field_ ? field_->Taux() : 0;
}

void SaisEditor::setReadOnly(bool readOnly)
{
    if (field_)
        field_->setReadOnly(readOnly);
}

// Also false when the field is gone, in which case the three outputs are left untouched.
bool SaisEditor::date(int& day, int& month, int& year) const
{
    return field_ && field_->Date(day, month, year);
}

void SaisEditor::place(int left, int top, int width)
{
    // The field keeps its own height, whatever the row's.
    if (field_)
        field_->setGeometry(left, top, width, field_->height());
}

void SaisEditor::park()
{
    // Only the horizontal position changes. The field is not hidden, so visibleAndEnabled can
    // still be true while it is parked.
    if (field_)
        field_->move(kParkedLeft, field_->y());
}

QRect SaisEditor::geometry() const
{
    return field_ ? field_->geometry() : QRect();
}

bool SaisEditor::visibleAndEnabled() const
{
    return field_ && field_->isVisible() && field_->isEnabled();
}

void SaisEditor::giveFocus()
{
    if (field_)
        field_->SetFocus();
}

bool SaisEditor::isActive() const
{
    // The field itself must hold the focus; one of its child widgets does not count.
    return field_ && QApplication::focusWidget() == field_;
}

void SaisEditor::beforeMove()
{
    if (field_)
        field_->avantDeplacement();
}

void SaisEditor::afterPlace()
{
    if (field_)
        field_->apresPlacement();
}

} // namespace grid
