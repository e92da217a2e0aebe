/*
 * Stands in for the spelling engine with scripted answers. A test fills the result, suggestion and
 * failure fields first, then lets the code under test call the engine, and reads back the recorded
 * calls. Opening a block puts its text in a real text block, and the check, next, replace and
 * delete calls share that block's cursor, so each acts on the word where the last check stopped.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>

#include <memory>

#include "platform/spell/SpellEngine.h"
#include "platform/spell/TextBlock.h"

// An engine that reports the words it is told to, with the result it is
// told to, and records what it is asked.
class FakeEngine : public spell::Engine {
public:
    QMap<QString, int> results;          // word -> result bits; others are right
    QMap<QString, QStringList> suggestions;
    // One set serves all lexicons: the lexicon number given to the add and delete calls is
    // ignored. A word in here counts as right even when `results` gives it a bit.
    QSet<QString> personal;
    QSet<QString> unopenable;            // lexicon paths that fail to open
    bool createFails = false;
    int sessionAnswer = 0;
    int blockAnswer = 1;

    QList<QPair<qint32, qint32>> optionCalls;
    QStringList lexCalls;                // "open path", "create path", "close n"
    // Counts calls to checkBlock, not words: one call may pass over many right words.
    int checks = 0;

    int openSession() override { return sessionAnswer; }
    void closeSession(int) override { lexCalls << QStringLiteral("close session"); }
    void setOption(int, qint32 option, qint32 value) override
    {
        optionCalls.append({option, value});
        values[option] = value;
    }
    qint32 getOption(int, qint32 option) override { return values.value(option, 0); }
    int openLex(int, const QString& path) override
    {
        // Recorded before the answer is chosen, so failed attempts show up in the list too.
        lexCalls << QStringLiteral("open ") + path;
        // A failure uses up no number: if the first path fails, the next one that opens still gets
        // 0.
        return unopenable.contains(path) ? spell::kFileError : nextLex++;
    }
    int createLex(int, const QString& path, int, int) override
    {
        lexCalls << QStringLiteral("create ") + path;
        return createFails ? spell::kFileError : nextLex++;
    }
    void closeLex(int, int lexicon) override { lexCalls << QStringLiteral("close ") + QString::number(lexicon); }
    int addToLex(int, int, const QString& word, const QString&) override
    {
        personal.insert(word);
        return 0;
    }
    int delFromLex(int, int, const QString& word) override
    {
        return personal.remove(word) ? 0 : spell::kWordNotFound;
    }
    int openBlock(int, const QString& text) override
    {
        // Empty text is answered before `blockAnswer` is looked at, and no block is made.
        if (text.isEmpty())
            return spell::kNothingToCheck;
        if (blockAnswer < 0)
            return blockAnswer;
        block = std::make_unique<spell::TextBlock>(text);
        return blockAnswer;
    }
    void closeBlock(int, int) override { block.reset(); }
    int checkBlock(int, int, quint32, QString& word, QString&) override
    {
        ++checks;
        // Right words are skipped here. On a reported word the loop returns without moving on, so
        // the caller must replace, delete or step past it, or the next check reports it again.
        while (block && block->seekWord()) {
            const QString w = block->currentWord();
            const int r = personal.contains(w) ? 0 : results.value(w, 0);
            if (r) {
                word = w;
                return r;
            }
            block->nextWord();
        }
        return spell::kEndOfBlock;
    }
    void nextBlockWord(int, int) override
    {
        if (block)
            block->nextWord();
    }
    QString getBlockWord(int, int) override { return block ? block->currentWord() : QString(); }
    spell::BlockInfo getBlockInfo(int, int) override
    {
        spell::BlockInfo info;
        if (block) {
            info.length = qint32(block->text().size());
            info.cursor = block->cursor();
        }
        return info;
    }
    QString getBlock(int, int) override { return block ? block->text() : QString(); }
    void replaceBlockWord(int, int, const QString& word) override
    {
        if (block)
            block->replaceWord(word);
    }
    void delBlockWord(int, int) override
    {
        if (block)
            block->deleteWord();
    }
    QStringList suggest(int, const QString& word, int, QVector<int>& scores, int max) override
    {
        QStringList s = suggestions.value(word).mid(0, max);
        // Each suggestion scores 80, except those for "faible", which score 40 so that a test can
        // have weak suggestions.
        scores = QVector<int>(s.size(), 80);
        if (!s.isEmpty() && word == QStringLiteral("faible"))
            scores.fill(40);
        return s;
    }

    QHash<qint32, qint32> values;
    std::unique_ptr<spell::TextBlock> block;
    // Never set back, so lexicons opened in a second session go on from 3 when the first one took
    // 0 to 2.
    int nextLex = 0;
};
