// The list's columns as its query gives them: titles, widths and formats
// from the view or by default, and the column the list is sorted on.
#include "lists/engine/ListEngine.h"

#include "lists/sql/FieldInfo.h"
#include "lists/sql/QueryText.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "company/format/ValueFormat.h"

#include <algorithm>
#include <cmath>

namespace lists {

namespace {

// The sample text whose width gives a column its default width.
QString sampleOf(int type, int size)
{
    switch (type) {
    case dao::dbByte: return QStringLiteral("255");
    case dao::dbBoolean: return QStringLiteral("Non");
    case dao::dbInteger: return QStringLiteral("-32768");
    case dao::dbCurrency:
    case dao::dbLong:
    case dao::dbDouble: return QStringLiteral("999 999 999.99");
    case dao::dbSingle: return QStringLiteral("999 999.99");
    // A whole date, its year in four figures when a format asks for it.
    case dao::dbDate: return QStringLiteral("00/00/0000");
    case dao::dbMemo: return QString(30, QLatin1Char('A'));
    // A text column is sampled at its size up to 30 characters: size 80 gives 30 letters. Size 0
    // gives an empty sample, and the title alone then sets the width.
    default: return QString(qBound(0, size, 30), QLatin1Char('A'));
    }
}

bool isTrue(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("VRAI") || t == QLatin1String("TRUE") || t == QLatin1String("-1") || t == QLatin1String("1");
}

} // namespace

// Rebuilds the columns from the open recordset, in field order. With keepLayout a column that was
// already there keeps its layout and a new one gets defaults; otherwise, or when there were no
// columns before, the view's items are applied by position.
void ListEngine::setupColumns(bool keepLayout)
{
    // Copied before the clear, because the search below points into this list.
    const QList<ListColumn> previous = columns_;
    columns_.clear();
    if (!rs_)
        return;
    const dao::Fields fields = rs_->Fields();
    FieldCaptions captions(db_.get(), table_);
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        ListColumn c;
        c.name = f.Name();
        c.sourceTable = f.SourceTable();
        c.sourceField = f.SourceField();
        c.type = f.Type();
        c.size = f.Type() == dao::dbText ? f.Size() : 0;
        // A column without a source table is identified by its expression, so this must be read
        // before identity() is used.
        if (c.sourceTable.isEmpty())
            LitColonneCalculee(sql_, i, &c.expression);
        const ListColumn* same = nullptr;
        if (keepLayout)
            for (const ListColumn& p : previous)
                if (p.identity().compare(c.identity(), Qt::CaseInsensitive) == 0 && p.name == c.name)
                    same = &p;
        if (same) {
            c.width = same->width;
            c.title = same->title;
            c.format = same->format;
            c.totalled = same->totalled;
        } else if (keepLayout && !previous.isEmpty()) {
            // A column the user just added: the view's items are those of
            // other columns.
            if (!c.sourceTable.isEmpty())
                c.title = captions(c.sourceTable + QLatin1Char('.') + c.sourceField);
            if (c.title.isEmpty())
                c.title = c.name;
            c.width = defaultWidth(c);
            c.format = FormatParDefautChamp(c.type);
        } else {
            // value(i) gives an empty text when the view has fewer items than the list has
            // columns. Each title, width or format filled in by default sets viewChanged_.
            c.title = view_.titres.value(i);
            if (c.title.isEmpty()) {
                if (!c.sourceTable.isEmpty())
                    c.title = captions(c.sourceTable + QLatin1Char('.') + c.sourceField);
                if (c.title.isEmpty())
                    c.title = c.name;
                viewChanged_ = true;
            }
            bool ok = false;
            // A stored "0" is a valid width and hides the column; only a missing or unreadable one
            // gets the default.
            c.width = view_.largeurs.value(i).toInt(&ok);
            if (!ok) {
                c.width = defaultWidth(c);
                viewChanged_ = true;
            }
            c.format = view_.formats.value(i);
            if (c.format.isEmpty() || c.format == QLatin1String("Défaut")) {
                c.format = FormatParDefautChamp(c.type);
                viewChanged_ = true;
            }
            c.totalled = isTrue(view_.totalledFlags.value(i));
        }
        c.summable = !(c.type == dao::dbText || c.type == dao::dbMemo || c.type == dao::dbBoolean || c.type == dao::dbDate
                       || c.type == dao::dbLongBinary || c.type == 0);
        c.rightAligned = c.summable;
        c.total = c.summable ? 0 : -1;
        columns_ << c;
    }
    // Must follow the loop: the rules hold indexes into columns_, and these shift when a column is
    // added or removed.
    colourRules_ = PrepareConditions(readColourRules(view_.couleurs), columns_);
}

void ListEngine::findSortedColumn(const SortItem& s)
{
    // Stays -1 when the query has no sort item or sorts on something that is not among the
    // columns.
    sortedColumn_ = -1;
    ascending_ = s.ascending;
    if (s.item.isEmpty())
        return;
    const int dot = referenceDotIndex(s.item);
    // A bare field name is first taken as a field of the list's own table.
    const QString table = dot < 0 ? table_ : withoutBrackets(s.item.left(dot));
    const QString field = withoutBrackets(dot < 0 ? s.item : s.item.mid(dot + 1));
    for (int i = 0; i < columns_.size(); ++i) {
        const ListColumn& c = columns_[i];
        if (c.sourceField.compare(field, Qt::CaseInsensitive) == 0 && c.sourceTable.compare(table, Qt::CaseInsensitive) == 0) {
            sortedColumn_ = i;
            return;
        }
    }
    // Only once no column has the right source are the names tried, which finds a computed or
    // renamed column. The table is ignored in this pass.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(field, Qt::CaseInsensitive) == 0) {
            sortedColumn_ = i;
            return;
        }
}

int ListEngine::defaultWidth(const ListColumn& c) const
{
    const QString sample = sampleOf(c.type, c.size);
    // Without a measuring function each character counts as 7 pixels.
    const auto width = [this](const QString& text) { return textWidth ? textWidth(text) : 7 * int(text.size()); };
    // As wide as its title too: a long caption over a number was cut
    // however wide the window.
    const int pixels = std::max(width(sample), width(c.title) + sortMarkRoom);
    // Rounded up: the page gives the column back at its scale, truncated.
    const double k = scale > 0 ? scale : 1.0;
    // For 92 pixels at scale 1.5 the need is 100: 100 / 1.5 rounds up to 67 units, which come back
    // as 100.5, truncated to 100.
    int units = int(std::ceil((pixels + 8) / k));
    // Floating-point rounding can leave the product just under a whole number, which truncation
    // would turn into one pixel too few; a unit is added until it fits.
    while (int(units * k) < pixels + 8)
        ++units;
    return units;
}

} // namespace lists
