#pragma once

#include <QHash>
#include <QString>

// The operators and functions of the survey language, and their ranks taken
// from the keyword text.
namespace survey {

enum class Op {
    None,
    Global, Voir, Comme, Gauche, Droite, Milieu, Majus, Car, Lng,
    Assign, Ou, Et, Greater, Less, GreaterEqual, LessEqual, NotEqual, Equal,
    Concat, Plus, Minus, Times, Divide, Percent, Power,
    Arrondi, Sin, Cos, Tan, Rac, Format,
};

// The standard keyword text: each word's rank is the 1-based position of
// the blank before it.
QString standardKeywords();

// The operator a keyword (upper case) stands for; Op::None for any other.
Op operatorOf(const QString& upperWord);

// Ranks of the words of one keyword text.
class KeywordRanks {
public:
    void setText(const QString& keywords);
    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    // Rank of a word at nesting level 0, 0 when it is no operator.
    int rankOf(const QString& upperWord) const { return ranks_.value(upperWord, 0); }
    // Each open parenthesis adds the length of the text.
    qsizetype levelStep() const { return text_.size(); }

private:
    QString text_;
    QHash<QString, int> ranks_;
};

} // namespace survey
