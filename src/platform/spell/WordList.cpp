/*
 * Keeps a word list in memory and in its file. The ordered list is what gets saved, while two sets
 * derived from it answer contains(), one in exact case and one in lower case. Any change to the
 * list must be followed by index().
 */
#include "platform/spell/WordList.h"

#include <QFile>
#include <QSaveFile>

#include "platform/spell/SpellEngine.h"

namespace spell {

bool WordList::load()
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    words_.clear();
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Trimming also removes the "\r" of Windows line ends.
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty() && !words_.contains(word))
            words_ << word;
    }
    index();
    return true;
}

bool WordList::create()
{
    words_.clear();
    index();
    return save(words_);
}

void WordList::index()
{
    // Rebuilt from scratch: after "Paris" is removed, "paris" must stay in folded_ if the list
    // still holds it in another case.
    exact_.clear();
    folded_.clear();
    for (const QString& w : std::as_const(words_)) {
        exact_.insert(w);
        folded_.insert(w.toLower());
    }
}

bool WordList::contains(const QString& word, bool caseSensitive) const
{
    return caseSensitive ? exact_.contains(word) : folded_.contains(word.toLower());
}

int WordList::add(const QString& word)
{
    if (exact_.contains(word))
        return 0;
    QStringList next = words_;
    next << word;
    // Saved before the members change, so a failure leaves memory and file in agreement.
    if (!save(next))
        return kFileError;
    words_ = next;
    index();
    return 0;
}

int WordList::remove(const QString& word)
{
    if (!exact_.contains(word))
        return kWordNotFound;
    QStringList next = words_;
    next.removeAll(word);
    if (!save(next))
        return kFileError;
    words_ = next;
    index();
    return 0;
}

bool WordList::save(const QStringList& words) const
{
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString& w : words)
        f.write(w.toUtf8() + '\n');
    // QSaveFile replaces the old file only here, and commit() also fails if an earlier write did.
    return f.commit();
}

} // namespace spell
