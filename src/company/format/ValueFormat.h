#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace runtime {
class FormatPicture;
}

// How a value shows through a display format, the same in layouts, list
// windows and grids:
// - empty: the value's text;
// - "{OUI/NON}", "{VRAI/FAUX}", "{COCHE}": yes/no mappings; "{LETTRES}" and
//   "{LETTRESEURO}": the amount in French words, in francs or euros;
//   "{FICHIER IMAGE}": the value as it is; other "{...}" codes: the
//   company's format of that code;
// - "'keys:result;..." a mapping list: the first entry one of whose
//   ","-separated keys equals the value (numerically for numbers and
//   booleans), or whose key list is empty, gives its result; an entry
//   without ":" maps its "&" letter, in either case, to its text;
// - anything else a number or date picture.
// A value no format matches, or a format that fails, leaves the value's text.
QString FormateValeurEdition(const QVariant& valeur, const QString& format);

// The default display format of a field: its "ZUVFormat" property, else by
// its type ("#,0.00" numbers with decimals, "{OUI/NON}", "dd/mm/yy").
QString FormatParDefautChamp(const dao::Field& champ);
QString FormatParDefautChamp(int type);

// A format read once and applied to many values as FormateValeurEdition
// applies it (a grid shows a whole column through the same format).
class FormatEdition {
public:
    explicit FormatEdition(const QString& format);
    ~FormatEdition();
    FormatEdition(const FormatEdition&) = delete;
    FormatEdition& operator=(const FormatEdition&) = delete;

    QString apply(const QVariant& valeur) const;

private:
    enum class Kind { Text, Mapping, Picture, Words };
    Kind kind_ = Kind::Text;
    bool euro_ = false;
    QString list_;
    std::unique_ptr<runtime::FormatPicture> picture_;
};
