#pragma once

#include <QHash>

#include <map>
#include <QMap>
#include <QStringList>

#include <memory>

#include "platform/spell/SpellEngine.h"

namespace spell {

class Dictionary;
class TextBlock;
class WordList;

// The engine on Hunspell. A lexicon is either the system dictionary (the
// file names mapped to it, whether or not such a file exists) or a word
// list file; a word is right when any open lexicon knows it. The options
// are applied here, Hunspell knowing none of them.
class HunspellEngine : public Engine {
public:
    struct Setup {
        QString dictionary = QStringLiteral("fr_FR");
        QStringList folders{QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
        // Lexicon file names (lower case) that stand for the dictionary.
        QStringList dictionaryNames;
    };
    explicit HunspellEngine(Setup setup);
    ~HunspellEngine() override;

    int openSession() override;
    void closeSession(int session) override;
    void setOption(int session, qint32 option, qint32 value) override;
    qint32 getOption(int session, qint32 option) override;

    int openLex(int session, const QString& path) override;
    int createLex(int session, const QString& path, int type, int language) override;
    void closeLex(int session, int lexicon) override;
    int addToLex(int session, int lexicon, const QString& word, const QString& other) override;
    int delFromLex(int session, int lexicon, const QString& word) override;

    int openBlock(int session, const QString& text) override;
    void closeBlock(int session, int block) override;
    int checkBlock(int session, int block, quint32 mask, QString& word, QString& otherWord) override;
    void nextBlockWord(int session, int block) override;
    QString getBlockWord(int session, int block) override;
    BlockInfo getBlockInfo(int session, int block) override;
    QString getBlock(int session, int block) override;
    void replaceBlockWord(int session, int block, const QString& word) override;
    void delBlockWord(int session, int block) override;

    QStringList suggest(int session, const QString& word, int depth, QVector<int>& scores, int max) override;

    static constexpr int kMaxSessions = 16;

private:
    struct Lexicon {
        std::shared_ptr<Dictionary> dictionary;
        std::unique_ptr<WordList> words;
    };
    struct Session {
        QHash<qint32, qint32> options;
        std::map<int, Lexicon> lexicons;
        std::map<int, std::unique_ptr<TextBlock>> blocks;
        int nextId = 0;
    };
    Session* session(int id);
    TextBlock* block(int session, int id);
    bool known(Session& s, const QString& word, bool caseSensitive) const;
    bool acceptable(Session& s, const QString& word, quint32 mask) const;

    Setup setup_;
    std::map<int, Session> sessions_;
};

} // namespace spell
