#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// A Hunspell dictionary of the system, read once per run: loading the
// French one takes a third of a second, and contexts come and go.
namespace spell {

class Dictionary {
public:
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // The dictionary `name` (as "fr_FR") from the first folder holding its
    // two files; nullptr when none does.
    static std::shared_ptr<Dictionary> load(const QString& name, const QStringList& folders);

    bool spell(const QString& word) const;
    QStringList suggest(const QString& word) const;

private:
    Dictionary() = default;
    std::string encode(const QString& text) const;
    QString decode(const std::string& text) const;

    std::unique_ptr<Hunspell> hunspell_;
    bool utf8_ = true;
};

} // namespace spell
