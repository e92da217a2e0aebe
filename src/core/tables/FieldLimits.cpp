/*
 * Reads a table's text sizes and number bounds once, then answers from hashes keyed by field
 * position, so later checks open no recordset. Names become positions through position(). A Field
 * points into the number hash and a Row refers to the whole object, so the FieldLimits must
 * outlive both.
 */
#include "core/tables/FieldLimits.h"

#include "core/format/ValueChecks.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <algorithm>

FieldLimits::FieldLimits(dao::Database& base, const QString& table)
{
    const std::unique_ptr<dao::Recordset> rs = base.OpenRecordset(table, dao::dbOpenTable);
    const dao::Fields fields = rs->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        const int type = f.Type();
        // Both spellings lead to one position: an exact name is found at once, any other case
        // through the lower-case key.
        positions_.insert(f.Name(), i);
        positions_.insert(f.Name().toLower(), i);
        if (type == dao::dbText) {
            textSizes_.insert(i, f.Size());
        } else if (type >= dao::dbByte && type <= dao::dbDouble) {
            // Bounds are kept for the types between dbByte and dbDouble; a field outside that
            // range is never refused for its number.
            const entry::NumberBounds b = numberBoundsOf(f);
            numbers_.insert(i, Number{f.Name(), type, b.lower, b.upper});
        }
    }
}

int FieldLimits::position(const QString& field) const
{
    // Writers name their fields as the table does: no case to fold.
    const auto exact = positions_.constFind(field);
    return exact != positions_.cend() ? *exact : positions_.value(field.toLower(), -1);
}

int FieldLimits::textSize(const QString& field) const
{
    return textSizes_.value(position(field), 0);
}

FieldLimits::Field FieldLimits::field(const QString& name) const
{
    Field f;
    f.position_ = position(name);
    f.textSize_ = textSizes_.value(f.position_, 0);
    // The pointer stays valid because numbers_ is filled only in the constructor.
    const auto number = numbers_.constFind(f.position_);
    if (number != numbers_.cend())
        f.number_ = &*number;
    return f;
}

std::optional<RangeFault> FieldLimits::Field::fault(double value) const
{
    if (!number_)
        return std::nullopt;
    const Number& n = *number_;
    const QString why = valuecheck::numberProblem(value, n.type, n.lower, n.upper);
    if (why.isEmpty())
        return std::nullopt;
    return RangeFault{n.name, why};
}

void FieldLimits::Row::number(const QString& field, double value)
{
    const int at = limits_.position(field);
    // An unknown field has position -1, which is no key, so it is dropped like a field that is no
    // number.
    if (limits_.numbers_.contains(at))
        values_.emplace_back(at, value);
}

std::optional<RangeFault> FieldLimits::Row::fault() const
{
    std::vector<std::pair<int, double>> sorted = values_;
    // Values set for positions 5 then 2 are checked as 2 then 5. A field set twice keeps both
    // values, checked in the order given.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, value] : sorted) {
        const Number n = limits_.numbers_.value(at);
        const QString why = valuecheck::numberProblem(value, n.type, n.lower, n.upper);
        if (!why.isEmpty())
            return RangeFault{n.name, why};
    }
    return std::nullopt;
}
