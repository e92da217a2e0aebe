/*
 * Runs one criterion line of a filter: a read-only field box, an operator combo and a value box,
 * created on the parent widget and kept in step by this object. The field box shows a caption,
 * while its "Tag" property holds the reference that criterion() and fieldType() read back. A
 * changed operator empties the value through currentTextChanged, so code that sets the operator
 * goes through setOperator(), which raises settingOperator_ to keep the value. Keys, focus moves
 * and presses on the pick button arrive through eventFilter().
 */
#include "lists/window/CriteriaRow.h"

#include "lists/sql/FieldInfo.h"
#include "lists/sql/FilterRows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace lists {

CriteriaRow::CriteriaRow(QWidget* parent, int index, dao::Database* db) : QObject(parent), db_(db)
{
    field_ = new QLineEdit(parent);
    field_->setObjectName(QStringLiteral("txtFiltre%1").arg(index));
    field_->setReadOnly(true);
    pick_ = new QToolButton(parent);
    pick_->setText(QStringLiteral("..."));
    pick_->setFocusPolicy(Qt::NoFocus);
    operator_ = new QComboBox(parent);
    operator_->setObjectName(QStringLiteral("Combo%1").arg(index));
    // Free text can be typed but is not added to the items; operatorLeft() drops it when it is not
    // a known operator.
    operator_->setEditable(true);
    operator_->setInsertPolicy(QComboBox::NoInsert);
    operator_->addItems(criterionOperators());
    operator_->setCurrentIndex(-1);
    value_ = new QLineEdit(parent);
    // The value box continues the field box's name series four places on: index 1 gives txtFiltre1
    // and txtFiltre5, so indexes 1 to 4 produce no duplicate name.
    value_->setObjectName(QStringLiteral("txtFiltre%1").arg(index + 4));
    list_ = new QToolButton(parent);
    list_->setText(QStringLiteral("..."));
    list_->setFocusPolicy(Qt::NoFocus);
    // No list type answers a field's table yet: the value lists stay hidden.
    list_->hide();
    field_->installEventFilter(this);
    operator_->installEventFilter(this);
    pick_->installEventFilter(this);
    // A stray release over the button (its press elsewhere) picks nothing.
    connect(pick_, &QToolButton::clicked, this, [this] {
        if (!pickArmed_)
            return;
        pickArmed_ = false;
        if (picker)
            picker(this);
    });
    // Only a change of operator empties the value: the box also reports its
    // own text again when it loses the focus.
    connect(operator_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!settingOperator_ && text != lastOperator_)
            value_->clear();
        lastOperator_ = text;
    });
    connect(field_, &QLineEdit::textChanged, this, &CriteriaRow::changed);
    connect(value_, &QLineEdit::textChanged, this, &CriteriaRow::changed);
}

void CriteriaRow::placeOn(QGridLayout* grid, int line) const
{
    grid->addWidget(field_, line, 0);
    grid->addWidget(pick_, line, 1);
    grid->addWidget(operator_, line, 2);
    grid->addWidget(value_, line, 3);
    grid->addWidget(list_, line, 4);
}

QString CriteriaRow::reference() const
{
    return field_->property("Tag").toString();
}

int CriteriaRow::fieldType() const
{
    FieldInfo info;
    return InfoChamp(db_, reference(), info) ? info.type : 0;
}

FilterCriterion CriteriaRow::criterion() const
{
    return {reference(), operator_->currentText(), value_->text()};
}

bool CriteriaRow::holdsText() const
{
    return !field_->text().trimmed().isEmpty() || !value_->text().trimmed().isEmpty();
}

void CriteriaRow::setField(const QString& reference, const QString& caption)
{
    if (reference.trimmed().isEmpty()) {
        clear();
        return;
    }
    // The tag is set first: setText() can emit changed at once, and fieldType() below looks the
    // type up from the tag.
    field_->setProperty("Tag", reference);
    field_->setText(caption);
    setOperator(operatorForFieldType(fieldType()));
    value_->clear();
    // Emitted explicitly, because a field with the same caption and an already empty value raises
    // no textChanged.
    emit changed();
}

void CriteriaRow::setCriterion(const FilterCriterion& c, const QString& caption)
{
    field_->setProperty("Tag", c.champ);
    field_->setText(caption);
    setOperator(c.operatorText);
    value_->setText(c.valeur);
    emit changed();
}

void CriteriaRow::clear()
{
    field_->setProperty("Tag", QString());
    field_->clear();
    setOperator(QString());
    value_->clear();
    list_->hide();
    emit changed();
}

void CriteriaRow::setOperator(const QString& text)
{
    settingOperator_ = true;
    // The combo was filled from the same list, so the index found is also the item's. Unknown text
    // gives -1, which deselects, and is then shown as typed text.
    const int index = int(criterionOperators().indexOf(text));
    operator_->setCurrentIndex(index);
    if (index < 0)
        operator_->setEditText(text);
    // Read back while the flag is still up, so that the box reporting this text again later does
    // not count as a change.
    lastOperator_ = operator_->currentText();
    settingOperator_ = false;
}

void CriteriaRow::operatorLeft()
{
    // Called on entering and on leaving the operator box. Without a field, or with text that is
    // not exactly a listed operator, the box is emptied; this reset itself leaves the value alone.
    if (field_->text().trimmed().isEmpty() || !criterionOperators().contains(operator_->currentText()))
        setOperator(QString());
}

bool CriteriaRow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == pick_ && (e->type() == QEvent::MouseButtonPress))
        pickArmed_ = true;
    if (watched == operator_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        operatorLeft();
    if (watched == field_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Delete) {
            clear();
            return true;
        }
        // The key is consumed even when no picker is set.
        if (key == Qt::Key_F4 || (insertPicks_ && key == Qt::Key_Insert)) {
            if (picker)
                picker(this);
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace lists
