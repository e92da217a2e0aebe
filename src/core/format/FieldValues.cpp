/*
 * Turns a stored value into the text shown on screen or paper. The FormatEdition constructor sorts
 * a format once into plain text, translation list or picture, and apply then follows that choice
 * for each value. FormateValeurEdition does both steps for a single value, so a column is better
 * served by one kept FormatEdition.
 */
#include "core/format/FieldValues.h"

#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

#include <QStringList>

namespace {

bool isNumeric(const QVariant& v)
{
    const auto id = v.typeId();
    return id == QMetaType::Int || id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::LongLong
        || id == QMetaType::Bool || id == QMetaType::UInt || id == QMetaType::Short || id == QMetaType::UChar;
}

// An empty code matches any value, which makes it the catch-all of a list. Numbers are compared by
// value, with a true Boolean counted as -1; other values must equal the code's text exactly.
bool codeMatches(const QString& code, const QVariant& value)
{
    if (code.isEmpty())
        return true;
    if (isNumeric(value)) {
        const double v = value.typeId() == QMetaType::Bool ? (value.toBool() ? -1 : 0) : value.toDouble();
        // Val reads a blank code as 0, so without the second test a code made of spaces would
        // match zero.
        return runtime::Val(code) == v && !code.trimmed().isEmpty();
    }
    return code == runtime::CStr(value);
}

// The first matching entry wins, so a catch-all has to come last. With "0,N:Non;:Oui", False is 0
// and gives "Non"; True is -1, misses both codes and falls to the empty one, "Oui".
QString translate(const QVariant& value, const QString& list)
{
    for (const QString& entry : list.split(QLatin1Char(';'))) {
        const int colon = int(entry.indexOf(QLatin1Char(':')));
        if (colon >= 0) {
            for (const QString& code : entry.left(colon).split(QLatin1Char(',')))
                if (codeMatches(code, value))
                    return entry.mid(colon + 1);
            continue;
        }
        // Without a colon, the letter after "&" serves as the code, in either case: "&Oui" shows
        // "Oui" for "o".
        const int amp = int(entry.indexOf(QLatin1Char('&')));
        if (amp >= 0 && amp + 1 < entry.size()
            && runtime::CStr(value).compare(entry.mid(amp + 1, 1), Qt::CaseInsensitive) == 0)
            return QString(entry).remove(amp, 1);
    }
    return runtime::CStr(value);
}

} // namespace

QString FormatParDefautChamp(int type)
{
    switch (type) {
    case dao::dbBoolean: return QStringLiteral("{OUI/NON}");
    case dao::dbDate: return QStringLiteral("dd/mm/yyyy");
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble: return QStringLiteral("#,##0.00");
    default: return QString();
    }
}

QString FormateValeurEdition(const QVariant& valeur, const QString& format)
{
    if (valeur.isNull())
        return QString();
    if (format.isEmpty())
        return runtime::CStr(valeur);
    return FormatEdition(format).apply(valeur);
}

FormatEdition::FormatEdition(const QString& format)
{
    QString f = format;
    // The named formats become translation lists, whose leading quote the test further down
    // recognises. Any other text in braces returns early and leaves the kind at Text.
    if (f.compare(QLatin1String("{OUI/NON}"), Qt::CaseInsensitive) == 0)
        f = QStringLiteral("'0,N:Non;:Oui");
    else if (f.compare(QLatin1String("{VRAI/FAUX}"), Qt::CaseInsensitive) == 0)
        f = QStringLiteral("'0,N:Faux;:Vrai");
    else if (f.compare(QLatin1String("{COCHE}"), Qt::CaseInsensitive) == 0)
        f = QStringLiteral("'0,N: ;:×");
    else if (f.isEmpty() || f.startsWith(QLatin1Char('{')))
        return;
    if (f.startsWith(QLatin1Char('\''))) {
        kind_ = Kind::Translation;
        list_ = f.mid(1);
        return;
    }
    kind_ = Kind::Picture;
    picture_ = std::make_unique<runtime::FormatPicture>(f);
}

// Defined here because the header only declares FormatPicture, and unique_ptr needs the complete
// type to delete it.
FormatEdition::~FormatEdition() = default;

QString FormatEdition::apply(const QVariant& valeur) const
{
    // Stored texts and doubles, never null, skip the general test.
    const int type = valeur.typeId();
    if (type != QMetaType::QString && type != QMetaType::Double && valeur.isNull())
        return QString();
    switch (kind_) {
    case Kind::Translation: return translate(valeur, list_);
    case Kind::Picture: return picture_->apply(valeur);
    case Kind::Text: break;
    }
    // A stored text shows as it is (what CStr gives it), without the copy.
    if (type == QMetaType::QString)
        return *static_cast<const QString*>(valeur.constData());
    return runtime::CStr(valeur);
}
