#pragma once

#include "core/tables/RecordRanges.h"
#include "platform/dao/Forward.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The limits a recordset's save holds a table's fields to (see
// RecordRanges.h), read once: for writers that bind their values without a
// recordset and must refuse what EnregistreModif refuses.
class FieldLimits {
    struct Number;

public:
    FieldLimits(dao::Database& base, const QString& table);

    // The declared size of a text field; 0 for another field or none.
    int textSize(const QString& field) const;

    // One field looked up once, for writers that check many rows: its place
    // in the table's order (-1 when the table lacks it), its text size, and
    // the fault of a number set to it.
    class Field {
    public:
        int position() const { return position_; }
        int textSize() const { return textSize_; }
        bool isNumber() const { return number_ != nullptr; }
        // Empty for a value that fits, or a field that is no number.
        std::optional<RangeFault> fault(double value) const;

    private:
        friend class FieldLimits;
        int position_ = -1;
        int textSize_ = 0;
        const Number* number_ = nullptr;  // the limits' own entry, which outlives it
    };
    Field field(const QString& name) const;

    // The numbers of one row, checked as its save checks them: the first
    // field, in the table's order, whose value does not fit.
    class Row {
    public:
        explicit Row(const FieldLimits& limits) : limits_(limits) {}
        void number(const QString& field, double value);
        std::optional<RangeFault> fault() const;
        void clear() { values_.clear(); }

    private:
        const FieldLimits& limits_;
        std::vector<std::pair<int, double>> values_;  // field position, value
    };

private:
    struct Number {
        QString name;
        int type = 0;
        double lower = 0;
        double upper = 0;
    };
    int position(const QString& field) const;

    QHash<QString, int> positions_;  // by name, and by lower-case name
    QHash<int, Number> numbers_;     // by position
    QHash<int, int> textSizes_;      // by position
};
