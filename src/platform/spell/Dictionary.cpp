/*
 * Loads Hunspell dictionaries from disk and asks them whether a word is right and what could
 * replace it. load() finds the pair of files, takes Hunspell's C functions from the library and
 * shares a dictionary still in use instead of reading it again. Words go out through encode() and
 * suggestions come back through decode(), both following the encoding the dictionary declares. The
 * cache and the choice of library are static, so they are common to the whole process.
 */
#include "platform/spell/Dictionary.h"

#include <QFileInfo>
#include <QFile>
#include <QHash>

#include "platform/loader/LazyLibrary.h"

#include <hunspell/hunspell.h>

namespace spell {

namespace {

platformloader::LazyLibrary* hunspellReplacement = nullptr;

platformloader::LazyLibrary& hunspellLibrary()
{
    static auto installed = platformloader::LazyLibrary::system(HUNSPELL_SONAME);
    return hunspellReplacement ? *hunspellReplacement : installed;
}

} // namespace

// Hunspell's C functions: its C++ class cannot be looked up in a library
// opened at the first dictionary.
#define FIND(fn) fn(VELMAROT_LAZY(lib, ::fn))
// Members are initialised in the order of their declaration: `found` comes last so that it reads
// the library's error after the six lookups.
struct Dictionary::Functions {
    explicit Functions(platformloader::LazyLibrary& lib)
        : FIND(Hunspell_create),
          FIND(Hunspell_destroy),
          FIND(Hunspell_free_list),
          FIND(Hunspell_get_dic_encoding),
          FIND(Hunspell_spell),
          FIND(Hunspell_suggest),
          found(lib.error().isEmpty())
    {
    }
    decltype(&::Hunspell_create) Hunspell_create;
    decltype(&::Hunspell_destroy) Hunspell_destroy;
    decltype(&::Hunspell_free_list) Hunspell_free_list;
    decltype(&::Hunspell_get_dic_encoding) Hunspell_get_dic_encoding;
    decltype(&::Hunspell_spell) Hunspell_spell;
    decltype(&::Hunspell_suggest) Hunspell_suggest;
    bool found;
};
#undef FIND

Dictionary::~Dictionary()
{
    // The handle is null when Hunspell_create failed. lib_ is still alive here, members being
    // destroyed after this body.
    if (handle_)
        lib_->Hunspell_destroy(handle_);
}

std::shared_ptr<Dictionary> Dictionary::load(const QString& name, const QStringList& folders)
{
    // Weak pointers, so that the cache alone keeps no dictionary in memory; `kept` does that for
    // the one loaded last.
    static QHash<QString, std::weak_ptr<Dictionary>> loaded;
    static std::shared_ptr<Dictionary> kept; // the last one stays for the next context
    for (const QString& folder : folders) {
        const QString base = folder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(base + QStringLiteral(".aff")) || !QFileInfo::exists(base + QStringLiteral(".dic")))
            continue;
        // Keyed by path without suffix, such as "/usr/share/hunspell/fr_FR". A dictionary still
        // alive is returned before the library is consulted, so a replacement library does not
        // touch it.
        if (auto existing = loaded.value(base).lock())
            return existing;
        auto functions = std::make_unique<Functions>(hunspellLibrary());
        if (!functions->found) {
            qWarning("%s", qPrintable(hunspellLibrary().error()));
            return nullptr;
        }
        std::shared_ptr<Dictionary> d(new Dictionary);
        d->lib_ = std::move(functions);
        d->handle_ = d->lib_->Hunspell_create(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                              QFile::encodeName(base + QStringLiteral(".dic")).constData());
        if (!d->handle_)
            return nullptr;
        const char* dicEncoding = d->lib_->Hunspell_get_dic_encoding(d->handle_);
        const QString encoding = QString::fromLatin1(dicEncoding ? dicEncoding : "").toUpper();
        // An undeclared encoding counts as UTF-8.
        d->utf8_ = encoding.isEmpty() || encoding == QLatin1String("UTF-8");
        loaded.insert(base, d);
        kept = d;
        return d;
    }
    return nullptr;
}

QByteArray Dictionary::encode(const QString& text) const
{
    return utf8_ ? text.toUtf8() : text.toLatin1();
}

QString Dictionary::decode(const char* text) const
{
    return utf8_ ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

bool Dictionary::spell(const QString& word) const
{
    return lib_->Hunspell_spell(handle_, encode(word).constData()) != 0;
}

QStringList Dictionary::suggest(const QString& word) const
{
    QStringList out;
    char** list = nullptr;
    const int count = lib_->Hunspell_suggest(handle_, &list, encode(word).constData());
    // Hunspell owns the strings: they are decoded into QStrings before the list goes back to it.
    for (int i = 0; i < count; ++i)
        out << decode(list[i]);
    if (list)
        lib_->Hunspell_free_list(handle_, &list, count);
    return out;
}

void Dictionary::setLibraryForTests(platformloader::LazyLibrary* library)
{
    hunspellReplacement = library;
}

} // namespace spell
