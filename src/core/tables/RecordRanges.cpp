/*
 * Finds the first changed value of a pending edit that its field cannot hold. Bounds for number
 * fields are worked out from format texts on the first check and kept with the recordset, so later
 * checks only walk that list and compare the columns changed in the edit. Text lengths go another
 * way: they are compared with the field sizes on request, with nothing kept.
 */
#include "core/tables/RecordRanges.h"

#include "core/format/ValueChecks.h"
#include "core/tables/FormBounds.h"
#include "platform/dao/Field.h"
#include "platform/dao/FieldChange.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/entry/EntryCheck.h"
#include "platform/entry/EntryFormat.h"
#include "platform/runtime/RuntimeError.h"

#include <vector>

namespace {

entry::NumberBounds shortFormatBounds(const QString& text)
{
    entry::EntryFormat format;
    format.type = entry::TypeNumber;
    entry::applyShortFormat(format, text, entry::TypeNumber);
    return entry::numberBounds(format);
}

} // namespace

// The first source that gives number bounds wins: `ZUVFormat`, then `FormatSaisie`, then the
// form's format, then the widest symmetric range. A `ZUVFormat` of another type does not end the
// search, and an error while reading the properties moves on to the form.
entry::NumberBounds numberBoundsOf(const dao::Field& f)
{
    try {
        const dao::Properties p = f.Properties();
        if (p.Contains(QStringLiteral("ZUVFormat"))) {
            const entry::EntryFormat format = entry::parseLongFormat(p[QStringLiteral("ZUVFormat")].Value().toString());
            if (format.type == entry::TypeNumber)
                return entry::numberBounds(format);
        }
        if (p.Contains(QStringLiteral("FormatSaisie"))) {
            const QString text = p[QStringLiteral("FormatSaisie")].Value().toString().trimmed();
            if (!text.isEmpty())
                return shortFormatBounds(text);
        }
    } catch (const runtime::RuntimeError&) {
        // A field of a query has no properties of its own.
    }
    const QString form = formEntryFormat(f.SourceTable(), f.SourceField());
    if (!form.isEmpty())
        return shortFormatBounds(form);
    return {-valuecheck::kLargest, valuecheck::kLargest};
}

namespace {

struct NumberField {
    int column;
    int type;
    entry::NumberBounds bounds;
};
using NumberFields = std::vector<NumberField>;

// Its address names the bounds among what a recordset keeps.
const char kNumberFields = 0;

std::shared_ptr<const void> numberFieldsOf(const dao::Recordset& rs)
{
    auto found = std::make_shared<NumberFields>();
    const dao::Fields fields = rs.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        const int type = f.Type();
        // Relies on the DAO numbering, where the types from Byte to Double follow each other
        // without a gap; Boolean lies just below and Date just above.
        if (type >= dao::dbByte && type <= dao::dbDouble)
            found->push_back({i, type, numberBoundsOf(f)});
    }
    return found;
}

} // namespace

std::optional<RangeFault> fieldOutOfRange(dao::Recordset& rs)
{
    // Read from the fields' formats once per recordset, not at each save:
    // a run of saves is then a comparison per number field.
    const auto numbers = std::static_pointer_cast<const NumberFields>(
        rs.Memo(&kNumberFields, [&rs] { return numberFieldsOf(rs); }));
    for (const NumberField& n : *numbers) {
        // An old value out of bounds in a column the edit leaves alone does not block the save.
        if (!dao::DataUpdated(rs, n.column))
            continue;
        const dao::Field f = rs.Fields(n.column);
        const QVariant v = f.Value();
        // Null would convert to 0 and be refused by a field whose lower bound is 1.
        if (v.isNull())
            continue;
        const QString why = valuecheck::numberProblem(v.toDouble(), n.type, n.bounds.lower, n.bounds.upper);
        if (!why.isEmpty())
            return RangeFault{f.Name(), why};
    }
    return std::nullopt;
}

// Six characters set in a text field of size 5 give a fault. Nothing returned means that no
// changed text explains the engine's refusal; memo fields are not looked at.
std::optional<RangeFault> textTooLong(dao::Recordset& rs)
{
    const dao::Fields fields = rs.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        if (f.Type() == dao::dbText && dao::DataUpdated(rs, i) && f.Value().toString().size() > f.Size())
            return RangeFault{f.Name(), QStringLiteral("plus de %1 caractères").arg(f.Size())};
    }
    return std::nullopt;
}
