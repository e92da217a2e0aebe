/*
 * Turns stored values into display text according to a format: a picture, a list of value-to-text
 * pairs, an amount in words, or the plain value. The FormatEdition constructor settles the kind
 * once, expanding codes in braces, and apply() then only follows that choice for each value.
 * FormateValeurEdition() does both steps for a single value, and FormatParDefautChamp() supplies a
 * format for a field.
 */
#include "company/format/ValueFormat.h"

#include "company/settings/FormatCodes.h"
#include "core/format/AmountsInWords.h"
#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

#include <QStringList>

namespace {

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar: return true;
    default: return false;
    }
}

bool keyMatches(const QString& key, const QVariant& value)
{
    // An empty key matches whatever the value is, which makes an entry such as ":Oui" the default.
    if (key.isEmpty())
        return true;
    if (isNumeric(value)) {
        // True counts as -1, so a list must use the key -1, or the default entry, to catch it.
        const double v = value.typeId() == QMetaType::Bool ? (value.toBool() ? -1 : 0) : value.toDouble();
        return runtime::Val(key) == v;
    }
    return key == runtime::CStr(value);
}

// The first matching entry wins, so a default must come last. With "0,N:Non;:Oui", 0 and the text
// "N" give "Non" and 5 gives "Oui". A value that matches nothing is shown as it is.
QString mapped(const QVariant& value, const QString& list)
{
    for (const QString& entry : list.split(QLatin1Char(';'))) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            for (const QString& key : entry.left(colon).split(QLatin1Char(',')))
                if (keyMatches(key, value))
                    return entry.mid(colon + 1);
            continue;
        }
        // An entry without a colon is chosen by the letter after its "&", in either case: "f"
        // picks "&Fixe" and shows "Fixe".
        const qsizetype amp = entry.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < entry.size()
            && runtime::CStr(value).compare(entry.mid(amp + 1, 1), Qt::CaseInsensitive) == 0)
            return QString(entry).remove(amp, 1);
    }
    return runtime::CStr(value);
}

bool is(const QString& format, const char* code)
{
    return format.compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

} // namespace

QString FormateValeurEdition(const QVariant& valeur, const QString& format)
{
    if (format.isEmpty())
        return valeur.isNull() ? QString() : runtime::CStr(valeur);
    // The format is analysed again at each call; for many values, keep one FormatEdition and call
    // apply() on it.
    return FormatEdition(format).apply(valeur);
}

QString FormatParDefautChamp(int type)
{
    switch (type) {
    case dao::dbBoolean: return QStringLiteral("{OUI/NON}");
    case dao::dbDate: return QStringLiteral("dd/mm/yy");
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble: return QStringLiteral("#,0.00");
    default: return QString();
    }
}

// The field's own ZUVFormat property comes first; a blank one counts as absent and the field type
// decides.
QString FormatParDefautChamp(const dao::Field& champ)
{
    const dao::Properties properties = champ.Properties();
    if (properties.Contains(QStringLiteral("ZUVFormat"))) {
        const QString own = properties[QStringLiteral("ZUVFormat")].Value().toString().trimmed();
        if (!own.isEmpty())
            return own;
    }
    return FormatParDefautChamp(champ.Type());
}

FormatEdition::FormatEdition(const QString& format)
{
    QString f = format;
    // These three codes become lists starting with an apostrophe, which the mapping branch further
    // down picks up.
    if (is(f, "{OUI/NON}"))
        f = QStringLiteral("'0,N:Non;:Oui");
    else if (is(f, "{VRAI/FAUX}"))
        f = QStringLiteral("'0,N:Faux;:Vrai");
    else if (is(f, "{COCHE}"))
        f = QStringLiteral("'0,N: ;:×");
    else if (is(f, "{LETTRES}") || is(f, "{LETTRESEURO}")) {
        kind_ = Kind::Words;
        euro_ = is(f, "{LETTRESEURO}");
        return;
    } else if (is(f, "{FICHIER IMAGE}"))
        return;
    else if (f.startsWith(QLatin1Char('{')))
        f = TraduitCodeFormat(f);
    // An unknown code, expanded to itself, shows the value as it is.
    if (f.isEmpty() || f.startsWith(QLatin1Char('{')))
        return;
    // The apostrophe only marks a list and is removed before the list is stored.
    if (f.startsWith(QLatin1Char('\''))) {
        kind_ = Kind::Mapping;
        list_ = f.mid(1);
        return;
    }
    kind_ = Kind::Picture;
    // Built once here, so that apply() does not parse the format again for each value.
    picture_ = std::make_unique<runtime::FormatPicture>(f);
}

// Defined here, where runtime::FormatPicture is a complete type, as deleting the picture requires.
FormatEdition::~FormatEdition() = default;

QString FormatEdition::apply(const QVariant& valeur) const
{
    // Stored texts and doubles, never null, skip the general test.
    const int type = valeur.typeId();
    if (type != QMetaType::QString && type != QMetaType::Double && valeur.isNull())
        return QString();
    try {
        // The Text kind leaves the switch and ends, like a failed conversion, at the plain value
        // below.
        switch (kind_) {
        case Kind::Mapping: return mapped(valeur, list_);
        case Kind::Picture: return picture_->apply(valeur);
        case Kind::Words: return MontantEnLettres(valeur, euro_);
        case Kind::Text: break;
        }
    } catch (const runtime::RuntimeError&) {
        // A value the picture cannot read shows as it is.
    }
    // A stored text shows as it is (what CStr gives it), without the copy.
    if (type == QMetaType::QString)
        return *static_cast<const QString*>(valeur.constData());
    return runtime::CStr(valeur);
}
