#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The calls the spelling dialogs make of their engine: contexts with
// options, lexicons, and a block of text walked word by word. The dialogs
// talk to this interface only, so tests can stand a scripted engine in.
namespace spell {

// Check results (bits).
inline constexpr int kMisspelled = 1;
inline constexpr int kEndOfBlock = 64;
inline constexpr int kDoubledWord = 128;

// Negative answers.
inline constexpr int kTooManySessions = -1;
inline constexpr int kBadId = -2;
inline constexpr int kWordNotFound = -3;
inline constexpr int kFileError = -4;
inline constexpr int kReadOnlyLexicon = -5;
inline constexpr int kOutOfMemory = -12;
inline constexpr int kNothingToCheck = -15;

// Options the engine applies itself (numbers as the settings keep them).
inline constexpr qint32 kIgnoreCappedWord = 1;
inline constexpr qint32 kIgnoreMixedCase = 2;
inline constexpr qint32 kIgnoreMixedDigits = 4;
inline constexpr qint32 kIgnoreAllCaps = 8;
inline constexpr qint32 kReportDoubledWord = 256;
inline constexpr qint32 kCaseSensitive = 512;
inline constexpr qint32 kSuggestSplitWords = 8192;

struct BlockInfo {
    qint32 length = 0;
    qint32 size = 0;
    qint32 cursor = 0; // from 0, in characters of the text
    qint32 wordCount = 0;
};

class Engine {
public:
    virtual ~Engine() = default;

    virtual int openSession() = 0;
    virtual void closeSession(int session) = 0;
    virtual void setOption(int session, qint32 option, qint32 value) = 0;
    virtual qint32 getOption(int session, qint32 option) = 0;

    virtual int openLex(int session, const QString& path) = 0;
    virtual int createLex(int session, const QString& path, int type, int language) = 0;
    virtual void closeLex(int session, int lexicon) = 0;
    // 0 when done; kWordNotFound when the lexicon lacks the word.
    virtual int addToLex(int session, int lexicon, const QString& word, const QString& other) = 0;
    virtual int delFromLex(int session, int lexicon, const QString& word) = 0;

    // kNothingToCheck for an empty text.
    virtual int openBlock(int session, const QString& text) = 0;
    virtual void closeBlock(int session, int block) = 0;
    // From the cursor on: stops on the first word to report (the cursor on
    // it) and returns its result bits, or kEndOfBlock.
    virtual int checkBlock(int session, int block, quint32 mask, QString& word, QString& otherWord) = 0;
    virtual void nextBlockWord(int session, int block) = 0;
    // The word at the cursor; empty when the cursor stands on none.
    virtual QString getBlockWord(int session, int block) = 0;
    virtual BlockInfo getBlockInfo(int session, int block) = 0;
    virtual QString getBlock(int session, int block) = 0;
    // The cursor ends after the new word.
    virtual void replaceBlockWord(int session, int block, const QString& word) = 0;
    virtual void delBlockWord(int session, int block) = 0;

    // At most `max` suggestions, best first, with their scores (0 to 100).
    virtual QStringList suggest(int session, const QString& word, int depth, QVector<int>& scores, int max) = 0;
};

} // namespace spell
