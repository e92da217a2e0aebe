/*
 * Stores a column of variants in one typed vector chosen by its first value that is not Null, and
 * rebuilds each variant on reading. Until then append only counts Nulls; a later value of another
 * kind makes becomeMixed move the column to plain variants, for good. append keeps the vector in
 * use at one entry per row, which at relies on without checking the row.
 */
#include "utilities/reorganisation/ValueColumn.h"

namespace reorg {

ValueColumn::Kind ValueColumn::kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return Kind::Text;
    case QMetaType::Double: return Kind::Double;
    case QMetaType::Int: return Kind::Int;
    case QMetaType::QDateTime: return Kind::Date;
    default: return Kind::Mixed;
    }
}

void ValueColumn::reserve(std::size_t rows)
{
    // Remembered because the typed vector is not known yet; append reserves it once the kind is.
    reserved_ = rows;
    null_.reserve(rows);
}

void ValueColumn::becomeMixed()
{
    std::vector<QVariant> values;
    values.reserve(reserved_ > size_ ? reserved_ : size_);
    // Read through at while kind_ still names the old storage, so this must come before the switch
    // to Mixed.
    for (std::size_t i = 0; i < size_; ++i)
        values.push_back(at(i));
    kind_ = Kind::Mixed;
    mixed_ = std::move(values);
    null_ = {};
    text_ = {};
    texts_ = {};
    double_ = {};
    int_ = {};
    date_ = {};
}

void ValueColumn::append(const QVariant& value)
{
    // Null is an invalid QVariant; a valid one of another kind (a null text
    // included) is kept as it is.
    const bool null = !value.isValid();
    if (!null && kind_ == Kind::None) {
        kind_ = kindOf(value);
        switch (kind_) {
        case Kind::Text: text_.reserve(reserved_); break;
        case Kind::Double: double_.reserve(reserved_); break;
        case Kind::Int: int_.reserve(reserved_); break;
        case Kind::Date: date_.reserve(reserved_); break;
        default: break;
        }
        if (kind_ == Kind::Mixed) {
            // Earlier rows are all Null here and mixed_ is still empty. Back at None, at gives
            // them as Nulls instead of reading mixed_.
            kind_ = Kind::None;
            becomeMixed();
        } else {
            // The Nulls before the first value.
            text_.resize(kind_ == Kind::Text ? size_ : 0, -1);
            // After Null, Null, 2.5 the vector holds 0, 0, 2.5 and null_ true, true, false: the
            // placeholders keep both aligned by row.
            double_.resize(kind_ == Kind::Double ? size_ : 0);
            int_.resize(kind_ == Kind::Int ? size_ : 0);
            date_.resize(kind_ == Kind::Date ? size_ : 0);
            if (kind_ == Kind::Text)
                null_ = {};
        }
    } else if (!null && kind_ != Kind::Mixed && kindOf(value) != kind_) {
        becomeMixed();
    }
    // Counted only now, because the resizes and becomeMixed above need the number of earlier rows.
    ++size_;
    switch (kind_) {
    case Kind::None:
        null_.push_back(true);
        return;
    case Kind::Mixed:
        mixed_.push_back(value);
        return;
    case Kind::Text:
        if (null) {
            text_.push_back(-1);
        } else {
            const QString* text = static_cast<const QString*>(value.constData());
            // Equal texts that follow each other are held once, and so are a
            // null and an empty text only when they are the same.
            if (texts_.isEmpty() || texts_.constLast() != *text || texts_.constLast().isNull() != text->isNull())
                texts_.append(*text);
            // Texts A, A, B, A give texts_ A, B, A and indexes 0, 0, 1, 2. A Null between two
            // equal texts does not break the sharing.
            text_.push_back(std::int32_t(texts_.size() - 1));
        }
        return;
    case Kind::Double:
        double_.push_back(null ? 0 : *static_cast<const double*>(value.constData()));
        break;
    case Kind::Int:
        int_.push_back(null ? 0 : *static_cast<const int*>(value.constData()));
        break;
    case Kind::Date:
        date_.push_back(null ? QDateTime() : *static_cast<const QDateTime*>(value.constData()));
        break;
    }
    null_.push_back(null);
}

QVariant ValueColumn::at(std::size_t row) const
{
    switch (kind_) {
    case Kind::None: return QVariant();
    case Kind::Mixed: return mixed_[row];
    case Kind::Text: return text_[row] < 0 ? QVariant() : QVariant(texts_.at(text_[row]));
    default: break;
    }
    // Only numbers and dates get this far; a text column has emptied null_ and marks its Nulls
    // with -1.
    if (null_[row])
        return QVariant();
    switch (kind_) {
    case Kind::Double: return QVariant(double_[row]);
    case Kind::Int: return QVariant(int_[row]);
    case Kind::Date: return QVariant(date_[row]);
    default: return QVariant();
    }
}

} // namespace reorg
