#pragma once

#include <QString>

// The language's keywords and their priorities. A keyword's priority is
// its place in one text where every keyword stands between single spaces,
// so the order of that text is the order of evaluation.
namespace printing::language {

QString defaultKeywordText();

class Keywords {
public:
    Keywords();
    explicit Keywords(const QString& text);

    // 0 for a word that is no keyword; raised by each parenthesis level so
    // that the inside of a parenthesis goes first.
    int priority(const QString& word, int depth) const;
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace printing::language
