#pragma once

#include "lists/sql/FilterSql.h"
#include "platform/dao/Forward.h"

#include <QObject>
#include <functional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace lists {

// The editing shared by the criteria rows of the filter dialogs: a field
// box showing the caption with the reference in its "Tag", the operator box
// and the value box. Del on the field box clears the row; F4 (and Ins when
// allowed) asks the owner's picker.
class CriteriaRow : public QObject {
    Q_OBJECT
public:
    CriteriaRow(QWidget* parent, int index, dao::Database* db);

    void setDb(dao::Database* db) { db_ = db; }
    QLineEdit* field() const { return field_; }
    QComboBox* operatorBox() const { return operator_; }
    QLineEdit* value() const { return value_; }
    QToolButton* pickButton() const { return pick_; }
    QToolButton* listButton() const { return list_; }
    // Lays the row out on a line of the dialog's grid: field, pick button,
    // operator, value, list button.
    void placeOn(QGridLayout* grid, int line) const;

    QString reference() const;
    // 0 when the field is unknown.
    int fieldType() const;
    FilterCriterion criterion() const;
    bool holdsText() const;

    // A field proposes its operator and empties the value; an empty one
    // clears the row.
    void setField(const QString& reference, const QString& caption);
    void setCriterion(const FilterCriterion& c, const QString& caption);
    void clear();
    // Sets the operator without emptying the value, as a user's choice does.
    void setOperator(const QString& text);

    void setInsertPicks(bool on) { insertPicks_ = on; }
    std::function<void(CriteriaRow*)> picker;

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void operatorLeft();

    dao::Database* db_;
    bool insertPicks_ = false;
    bool pickArmed_ = false;
    bool settingOperator_ = false;
    QString lastOperator_;
    QLineEdit* field_ = nullptr;
    QComboBox* operator_ = nullptr;
    QLineEdit* value_ = nullptr;
    QToolButton* pick_ = nullptr;
    QToolButton* list_ = nullptr;
};

} // namespace lists
