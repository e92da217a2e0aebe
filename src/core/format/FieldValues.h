#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// The default display format of a field type, and a value shown through a
// format: empty gives the value's text, "'codes:label;..." a translation,
// "{OUI/NON}", "{VRAI/FAUX}", "{COCHE}" their translations, anything else
// a display picture.
QString FormatParDefautChamp(int type);
QString FormateValeurEdition(const QVariant& valeur, const QString& format);

namespace runtime {
class FormatPicture;
}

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
    enum class Kind { Text, Translation, Picture };
    Kind kind_ = Kind::Text;
    QString list_;
    std::unique_ptr<runtime::FormatPicture> picture_;
};
