#include "platform/spell/Dictionary.h"

#include <QFileInfo>
#include <QFile>
#include <QHash>

#include <hunspell/hunspell.hxx>

namespace spell {

Dictionary::~Dictionary() = default;

std::shared_ptr<Dictionary> Dictionary::load(const QString& name, const QStringList& folders)
{
    static QHash<QString, std::weak_ptr<Dictionary>> loaded;
    static std::shared_ptr<Dictionary> kept; // the last one stays for the next context
    for (const QString& folder : folders) {
        const QString base = folder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(base + QStringLiteral(".aff")) || !QFileInfo::exists(base + QStringLiteral(".dic")))
            continue;
        if (auto existing = loaded.value(base).lock())
            return existing;
        std::shared_ptr<Dictionary> d(new Dictionary);
        d->hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                                  QFile::encodeName(base + QStringLiteral(".dic")).constData());
        const QString encoding = QString::fromStdString(d->hunspell_->get_dict_encoding()).toUpper();
        d->utf8_ = encoding.isEmpty() || encoding == QLatin1String("UTF-8");
        loaded.insert(base, d);
        kept = d;
        return d;
    }
    return nullptr;
}

std::string Dictionary::encode(const QString& text) const
{
    return utf8_ ? text.toStdString() : text.toLatin1().toStdString();
}

QString Dictionary::decode(const std::string& text) const
{
    return utf8_ ? QString::fromStdString(text) : QString::fromLatin1(text.data(), qsizetype(text.size()));
}

bool Dictionary::spell(const QString& word) const
{
    return hunspell_->spell(encode(word));
}

QStringList Dictionary::suggest(const QString& word) const
{
    QStringList out;
    for (const std::string& s : hunspell_->suggest(encode(word)))
        out << decode(s);
    return out;
}

} // namespace spell
