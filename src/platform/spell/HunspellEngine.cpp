/*
 * Runs spelling sessions: a session holds its options, open lexicons and text blocks, reached
 * through the integer ids handed out. checkBlock() walks a block word by word and puts the words
 * to acceptable(), which applies the exemptions of the mask and then asks the lexicons through
 * known(). It stops with the cursor on the word to report, so the caller has to move on with
 * nextBlockWord(), replaceBlockWord() or delBlockWord() before checking again. An unknown id gives
 * kBadId, a zero or empty value, or no action.
 */
#include "platform/spell/HunspellEngine.h"

#include <QFileInfo>

#include <algorithm>

#include "platform/spell/Dictionary.h"
#include "platform/spell/TextBlock.h"
#include "platform/spell/WordList.h"

namespace spell {

namespace {

// "PARIS" gives "Paris"; a single letter works too, mid(1) then being empty.
QString capitalised(const QString& word) { return word.left(1).toUpper() + word.mid(1).toLower(); }

} // namespace

HunspellEngine::HunspellEngine(Setup setup) : setup_(std::move(setup)) {}
// Defined here, where TextBlock and WordList are complete types, as the unique_ptrs to them need
// for deletion.
HunspellEngine::~HunspellEngine() = default;

HunspellEngine::Session* HunspellEngine::session(int id)
{
    const auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : &it->second;
}

TextBlock* HunspellEngine::block(int sessionId, int id)
{
    Session* s = session(sessionId);
    if (!s)
        return nullptr;
    const auto it = s->blocks.find(id);
    return it == s->blocks.end() ? nullptr : it->second.get();
}

int HunspellEngine::openSession()
{
    if (int(sessions_.size()) >= kMaxSessions)
        return kTooManySessions;
    // The lowest free id is taken, so a closed session's id comes back: with 0 and 2 open, the
    // next is 1. The limit above keeps this search short.
    int id = 0;
    while (sessions_.count(id))
        ++id;
    sessions_[id];
    return id;
}

void HunspellEngine::closeSession(int id) { sessions_.erase(id); }

void HunspellEngine::setOption(int id, qint32 option, qint32 value)
{
    // A yes kept as -1 by the settings reads back as 1, so that the check
    // mask (options above 0) takes it.
    static const QList<qint32> switches{kIgnoreCappedWord, kIgnoreMixedCase, kIgnoreMixedDigits, kIgnoreAllCaps,
                                        kReportDoubledWord, kCaseSensitive, kSuggestSplitWords};
    if (Session* s = session(id))
        s->options.insert(option, switches.contains(option) && value != 0 ? 1 : value);
}

qint32 HunspellEngine::getOption(int id, qint32 option)
{
    Session* s = session(id);
    return s ? s->options.value(option, 0) : 0;
}

int HunspellEngine::openLex(int id, const QString& path)
{
    Session* s = session(id);
    if (!s)
        return kBadId;
    Lexicon lexicon;
    // Only the file name is compared, in lower case; the folder in `path` plays no part, and the
    // dictionary comes from the folders of the setup.
    if (setup_.dictionaryNames.contains(QFileInfo(path).fileName().toLower())) {
        lexicon.dictionary = Dictionary::load(setup_.dictionary, setup_.folders);
        if (!lexicon.dictionary)
            return kFileError;
    } else {
        lexicon.words = std::make_unique<WordList>(path);
        if (!lexicon.words->load())
            return kFileError;
    }
    // Lexicons and blocks draw on the same counter, so within a session no id names both, and a
    // closed one is not handed out again.
    const int lexId = s->nextId++;
    s->lexicons.emplace(lexId, std::move(lexicon));
    return lexId;
}

int HunspellEngine::createLex(int id, const QString& path, int, int)
{
    Session* s = session(id);
    if (!s)
        return kBadId;
    Lexicon lexicon;
    lexicon.words = std::make_unique<WordList>(path);
    if (!lexicon.words->create())
        return kFileError;
    const int lexId = s->nextId++;
    s->lexicons.emplace(lexId, std::move(lexicon));
    return lexId;
}

void HunspellEngine::closeLex(int id, int lexicon)
{
    if (Session* s = session(id))
        s->lexicons.erase(lexicon);
}

int HunspellEngine::addToLex(int id, int lexicon, const QString& word, const QString&)
{
    Session* s = session(id);
    if (!s || !s->lexicons.count(lexicon))
        return kBadId;
    // Null for a lexicon that stands for the system dictionary, which cannot be changed.
    WordList* words = s->lexicons[lexicon].words.get();
    return words ? words->add(word) : kReadOnlyLexicon;
}

int HunspellEngine::delFromLex(int id, int lexicon, const QString& word)
{
    Session* s = session(id);
    if (!s || !s->lexicons.count(lexicon))
        return kBadId;
    WordList* words = s->lexicons[lexicon].words.get();
    return words ? words->remove(word) : kReadOnlyLexicon;
}

int HunspellEngine::openBlock(int id, const QString& text)
{
    Session* s = session(id);
    if (!s)
        return kBadId;
    if (text.isEmpty())
        return kNothingToCheck;
    const int blockId = s->nextId++;
    s->blocks.emplace(blockId, std::make_unique<TextBlock>(text));
    return blockId;
}

void HunspellEngine::closeBlock(int id, int blockId)
{
    if (Session* s = session(id))
        s->blocks.erase(blockId);
}

// `caseSensitive` reaches the word lists alone; the dictionary judges capitals by its own rules.
bool HunspellEngine::known(Session& s, const QString& word, bool caseSensitive) const
{
    // Both delivered lexicons stand for one dictionary: it is asked once.
    const Dictionary* asked = nullptr;
    for (const auto& [lexId, lexicon] : s.lexicons) {
        if (lexicon.words) {
            if (lexicon.words->contains(word, caseSensitive))
                return true;
        } else if (lexicon.dictionary.get() != asked) {
            asked = lexicon.dictionary.get();
            if (asked->spell(word))
                return true;
        }
    }
    return false;
}

bool HunspellEngine::acceptable(Session& s, const QString& word, quint32 mask) const
{
    // One pass gathers what the exemptions below need. "iPhone" sets upperAfterFirst and lower,
    // which makes it mixed case; "ABC1" keeps allUpper, since digits are skipped before the case
    // tests.
    bool letters = false, digits = false, upperAfterFirst = false, lower = false, allUpper = true;
    for (int i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (c.isDigit())
            digits = true;
        if (!c.isLetter())
            continue;
        letters = true;
        if (c.isLower()) {
            lower = true;
            allUpper = false;
        } else if (i > 0 && c.isUpper()) {
            upperAfterFirst = true;
        }
    }
    // This also lets an empty word out before word[0] is read below.
    if (!letters)
        return true; // numbers are not words
    if ((mask & kIgnoreMixedDigits) && digits)
        return true;
    if ((mask & kIgnoreCappedWord) && word[0].isUpper())
        return true;
    if ((mask & kIgnoreAllCaps) && allUpper)
        return true;
    if ((mask & kIgnoreMixedCase) && upperAfterFirst && lower)
        return true;
    const bool caseSensitive = mask & kCaseSensitive;
    if (known(s, word, caseSensitive))
        return true;
    // "PARIS" is tried again as "paris", then as "Paris". These calls ask for exact case because
    // the first one already searched the word lists without regard to it.
    return !caseSensitive && (known(s, word.toLower(), true) || known(s, capitalised(word), true));
}

int HunspellEngine::checkBlock(int id, int blockId, quint32 mask, QString& word, QString& otherWord)
{
    Session* s = session(id);
    TextBlock* b = block(id, blockId);
    word.clear();
    otherWord.clear();
    if (!s || !b)
        return kBadId;
    // Doubled words are reported by the session's option, whereas the exemptions and case
    // sensitivity come from the caller's mask.
    const bool doubled = s->options.value(kReportDoubledWord, 0) != 0;
    while (b->seekWord()) {
        const QString w = b->currentWord();
        // Tested before doubling, so an unknown word written twice is reported as misspelled.
        if (!acceptable(*s, w, mask)) {
            word = w;
            return kMisspelled;
        }
        // In "le le chat" the cursor stops on the second "le", and delBlockWord() then leaves "le
        // chat". previousWord() is empty when there is no such neighbour, which never equals `w`.
        if (doubled && b->previousWord().compare(w, Qt::CaseInsensitive) == 0) {
            word = w;
            return kDoubledWord;
        }
        b->nextWord();
    }
    return kEndOfBlock;
}

void HunspellEngine::nextBlockWord(int id, int blockId)
{
    if (TextBlock* b = block(id, blockId))
        b->nextWord();
}

QString HunspellEngine::getBlockWord(int id, int blockId)
{
    TextBlock* b = block(id, blockId);
    return b ? b->currentWord() : QString();
}

BlockInfo HunspellEngine::getBlockInfo(int id, int blockId)
{
    BlockInfo info;
    // An unknown block leaves the zeros of BlockInfo in place.
    if (TextBlock* b = block(id, blockId)) {
        info.length = qint32(b->text().size());
        info.size = info.length;
        info.cursor = b->cursor();
        info.wordCount = b->wordCount();
    }
    return info;
}

QString HunspellEngine::getBlock(int id, int blockId)
{
    TextBlock* b = block(id, blockId);
    return b ? b->text() : QString();
}

void HunspellEngine::replaceBlockWord(int id, int blockId, const QString& word)
{
    if (TextBlock* b = block(id, blockId))
        b->replaceWord(word);
}

void HunspellEngine::delBlockWord(int id, int blockId)
{
    if (TextBlock* b = block(id, blockId))
        b->deleteWord();
}

QStringList HunspellEngine::suggest(int id, const QString& word, int, QVector<int>& scores, int max)
{
    QStringList out;
    scores.clear();
    Session* s = session(id);
    if (!s || word.isEmpty())
        return out;
    const bool split = s->options.value(kSuggestSplitWords, 0) != 0;
    const Dictionary* asked = nullptr;
    for (const auto& [lexId, lexicon] : s->lexicons) {
        // Word lists offer no suggestions of their own, but their words count in the splitting
        // below.
        if (!lexicon.dictionary || lexicon.dictionary.get() == asked)
            continue;
        asked = lexicon.dictionary.get();
        for (const QString& candidate : lexicon.dictionary->suggest(word)) {
            // Without the split option, candidates of several words are dropped.
            if ((split || !candidate.contains(QLatin1Char(' '))) && !out.contains(candidate))
                out << candidate;
        }
    }
    // Splitting by hand is a fallback for when Hunspell proposed no candidate with a space.
    if (split && !std::any_of(out.cbegin(), out.cend(), [](const QString& c) { return c.contains(QLatin1Char(' ')); })) {
        // Both parts must be known in the case they are written in. "lechat" cut at 2 gives "le
        // chat" if both words are known; a part without letters passes as well, so "chat2" can
        // give "chat 2".
        const quint32 mask = kCaseSensitive;
        for (int i = 1; i < word.size(); ++i) {
            const QString left = word.left(i), right = word.mid(i);
            if (acceptable(*s, left, mask) && acceptable(*s, right, mask))
                out << left + QLatin1Char(' ') + right;
        }
    }
    // Hand-made splits stand at the end, so they are the first to go.
    if (out.size() > max)
        out = out.mid(0, max);
    // Hunspell gives no scores: its order stands, each counted a good one.
    scores = QVector<int>(out.size(), 80);
    return out;
}

} // namespace spell
