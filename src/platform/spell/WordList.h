#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// A lexicon kept as a text file of the data directory, one word a line
// (UTF-8), rewritten whole on each change.
namespace spell {

class WordList {
public:
    explicit WordList(QString path) : path_(std::move(path)) {}

    // False when the file cannot be read.
    bool load();
    // Creates the empty file; false when it cannot be written.
    bool create();

    bool contains(const QString& word, bool caseSensitive) const;
    // 0, or kFileError when the file cannot be rewritten (nothing changes).
    int add(const QString& word);
    // 0, kWordNotFound, or kFileError.
    int remove(const QString& word);

private:
    bool save(const QStringList& words) const;
    void index();

    QString path_;
    QStringList words_;
    QSet<QString> exact_;
    QSet<QString> folded_;
};

} // namespace spell
