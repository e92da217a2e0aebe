#pragma once

#include <QString>

// A text walked word by word. A word is a run of letters and digits, an
// apostrophe or hyphen inside it included ("aujourd'hui", "peut-être").
namespace spell {

class TextBlock {
public:
    explicit TextBlock(QString text) : text_(std::move(text)) {}

    const QString& text() const { return text_; }
    int cursor() const { return cursor_; }

    // Moves the cursor to the start of the next word from where it stands;
    // false at the end of the text.
    bool seekWord();
    // The word starting at the cursor; empty when the cursor is not on one.
    QString currentWord() const;
    // Past the word at the cursor (nothing when the cursor is not on one).
    void nextWord();
    void replaceWord(const QString& word);
    // The word goes with the blanks before it (after it at the start).
    void deleteWord();
    // The word just before the cursor when only blanks part them.
    QString previousWord() const;
    int wordCount() const;

private:
    int wordEnd(int from) const;

    QString text_;
    int cursor_ = 0;
    mutable int wordCount_ = -1; // counted when first asked after a change
};

} // namespace spell
