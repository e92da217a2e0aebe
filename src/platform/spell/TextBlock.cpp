/*
 * Walks a text word by word and edits it at a cursor. seekWord() brings the cursor to the start of
 * a word, where currentWord(), replaceWord() and deleteWord() can act; nextWord() only steps past
 * the word, so seekWord() is needed again after it. wordEnd() decides where a word stops for
 * reading, counting and looking back alike.
 */
#include "platform/spell/TextBlock.h"

namespace spell {

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber(); }
bool isJoiner(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-'); }
// Line breaks are not blanks, so previousWord() does not see a word on the line above.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0); }

} // namespace

int TextBlock::wordEnd(int from) const
{
    int i = from;
    const int n = int(text_.size());
    while (i < n) {
        // A joiner counts only between two word characters: "peut-être" is one word, while
        // "rock--roll" stops at 4, before the first hyphen.
        if (isWordChar(text_[i]))
            ++i;
        else if (isJoiner(text_[i]) && i + 1 < n && isWordChar(text_[i + 1]) && i > from)
            ++i;
        else
            break;
    }
    return i;
}

bool TextBlock::seekWord()
{
    const int n = int(text_.size());
    for (;;) {
        while (cursor_ < n && !isWordChar(text_[cursor_]))
            ++cursor_;
        if (cursor_ >= n)
            return false;
        if (!currentWord().isEmpty())
            return true;
        // Inside a word: the next one starts after it.
        while (cursor_ < n && (isWordChar(text_[cursor_]) || isJoiner(text_[cursor_])))
            ++cursor_;
    }
}

QString TextBlock::currentWord() const
{
    if (cursor_ >= text_.size() || !isWordChar(text_[cursor_]))
        return {};
    if (cursor_ > 0) {
        // Inside a word, not at its start.
        const QChar before = text_[cursor_ - 1];
        // In "aujourd'hui" with the cursor at 8, the apostrophe follows a "d", so "hui" is no word
        // of its own. In "'hui" at 1 nothing precedes the apostrophe, and the word starts there.
        if (isWordChar(before) || (isJoiner(before) && cursor_ > 1 && isWordChar(text_[cursor_ - 2])))
            return {};
    }
    return text_.mid(cursor_, wordEnd(cursor_) - cursor_);
}

void TextBlock::nextWord()
{
    const QString word = currentWord();
    cursor_ += int(word.size());
}

void TextBlock::replaceWord(const QString& word)
{
    const QString old = currentWord();
    if (old.isEmpty())
        return;
    text_.replace(cursor_, old.size(), word);
    wordCount_ = -1;
    cursor_ += int(word.size());
}

void TextBlock::deleteWord()
{
    const QString old = currentWord();
    if (old.isEmpty())
        return;
    int start = cursor_;
    int end = cursor_ + int(old.size());
    // In "un deux trois" with the cursor at 3, the range becomes 2 to 7 and "un trois" remains.
    while (start > 0 && isBlank(text_[start - 1]))
        --start;
    if (start == 0)
        while (end < text_.size() && isBlank(text_[end]))
            ++end;
    text_.remove(start, end - start);
    wordCount_ = -1;
    cursor_ = start;
}

QString TextBlock::previousWord() const
{
    int end = cursor_;
    while (end > 0 && isBlank(text_[end - 1]))
        --end;
    // Without a blank between them, the text before the cursor is not a separate word.
    if (end == cursor_ || end == 0 || !isWordChar(text_[end - 1]))
        return {};
    // Back to the word's start, then forward again so joiners count alike.
    int start = end;
    while (start > 0 && (isWordChar(text_[start - 1]) || (isJoiner(text_[start - 1]) && start > 1
                                                             && isWordChar(text_[start - 2]))))
        --start;
    return wordEnd(start) == end ? text_.mid(start, end - start) : QString();
}

int TextBlock::wordCount() const
{
    if (wordCount_ >= 0)
        return wordCount_;
    int count = 0;
    int i = 0;
    const int n = int(text_.size());
    while (i < n) {
        if (!isWordChar(text_[i])) {
            ++i;
            continue;
        }
        ++count;
        i = wordEnd(i);
    }
    // Kept until an edit sets it back to -1.
    wordCount_ = count;
    return count;
}

} // namespace spell
