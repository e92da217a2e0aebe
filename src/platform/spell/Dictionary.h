#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

struct Hunhandle;

namespace platformloader {
class LazyLibrary;
}

// A Hunspell dictionary of the system, read once per run: loading the
// French one takes a third of a second, and contexts come and go.
namespace spell {

class Dictionary {
public:
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // The dictionary `name` (as "fr_FR") from the first folder holding its
    // two files; nullptr when none does or hunspell cannot be loaded.
    static std::shared_ptr<Dictionary> load(const QString& name, const QStringList& folders);

    bool spell(const QString& word) const;
    QStringList suggest(const QString& word) const;

    // Tests point the dictionaries loaded next at another hunspell (an
    // absent one); nullptr gives them the system's back.
    static void setLibraryForTests(platformloader::LazyLibrary* library);

private:
    struct Functions;
    Dictionary() = default;
    QByteArray encode(const QString& text) const;
    QString decode(const char* text) const;

    std::unique_ptr<Functions> lib_;
    Hunhandle* handle_ = nullptr;
    bool utf8_ = true;
};

} // namespace spell
