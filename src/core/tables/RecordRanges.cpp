#include "core/tables/RecordRanges.h"

#include "core/format/ValueChecks.h"
#include "platform/dao/Field.h"
#include "platform/dao/FieldChange.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/entry/EntryCheck.h"
#include "platform/entry/EntryFormat.h"
#include "platform/runtime/RuntimeError.h"

namespace {

entry::NumberBounds boundsOf(const dao::Field& f)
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
            if (!text.isEmpty()) {
                entry::EntryFormat format;
                format.type = entry::TypeNumber;
                entry::applyShortFormat(format, text, entry::TypeNumber);
                return entry::numberBounds(format);
            }
        }
    } catch (const runtime::RuntimeError&) {
        // A field of a query has no properties of its own.
    }
    return {-valuecheck::kLargest, valuecheck::kLargest};
}

} // namespace

std::optional<RangeFault> fieldOutOfRange(dao::Recordset& rs)
{
    const dao::Fields fields = rs.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        const int type = f.Type();
        if (type < dao::dbByte || type > dao::dbDouble || !dao::DataUpdated(f))
            continue;
        const QVariant v = f.Value();
        if (v.isNull())
            continue;
        const entry::NumberBounds b = boundsOf(f);
        const QString why = valuecheck::numberProblem(v.toDouble(), type, b.lower, b.upper);
        if (!why.isEmpty())
            return RangeFault{f.Name(), why};
    }
    return std::nullopt;
}
