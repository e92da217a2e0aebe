/*
 * Holds one spelling engine and one context record for the whole process, and carries options
 * between that engine and the stored parameters of the workstation. The engine is built on first
 * use and outlives the sessions opened on it. Options and lexicons hang on the session id, so the
 * session comes first when opening and goes last when closing. The option mask is a cached reading
 * of the engine's options, which opening a session does not refresh: CalculeMasque has to run
 * after the options are set.
 */
#include "dialogs/spelling/Orthographe.h"

#include <QFileInfo>

#include "company/files/DataDirectory.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "platform/spell/HunspellEngine.h"

namespace spelling {

namespace {

std::unique_ptr<spell::Engine>& engineSlot()
{
    // Starts empty, which is how engine() knows that nothing has been built yet; an engine put in
    // beforehand keeps the Hunspell one from being created.
    static std::unique_ptr<spell::Engine> e;
    return e;
}

const char* const kLexiconNames[kLexiconCount] = {"sscefr.tlx", "sscefr1.clx", "personal.tlx"};

QString sessionError(int code)
{
    switch (code) {
    case spell::kTooManySessions:
        return QStringLiteral("(TOO_MANY_SESSIONS)");
    case spell::kOutOfMemory:
        return QStringLiteral("(OUT_OF_MEMORY)");
    default:
        return QStringLiteral("(?)");
    }
}

void openLexicons(Orthographe& o)
{
    spell::Engine& e = engine();
    for (int position = 1; position <= kLexiconCount; ++position) {
        const QString path = lexiconPath(position);
        int id = e.openLex(o.session, path);
        // Only a personal lexicon whose file is absent gets created. One that exists but fails to
        // open falls through to the message below, so the user's words are not overwritten by an
        // empty file.
        if (id < 0 && position == kPersonalLexicon && !QFileInfo::exists(path)) {
            id = e.createLex(o.session, path, 1, 1036);
            if (id < 0)
                AfficheMessage(QStringLiteral("!Impossible de créer le fichier dictionnaire «") + path.toLower()
                                   + QStringLiteral("» ."),
                               QStringLiteral("Erreur fichier..."));
        } else if (id < 0) {
            AfficheMessage(QStringLiteral("!Impossible d'ouvrir le fichier dictionnaire «") + path.toLower()
                               + QStringLiteral("»  !!!"),
                           QStringLiteral("Erreur fichier..."));
        }
        // A failed id is stored as well, which keeps each lexicon at its place: position 3, the
        // personal one, is index 2 whatever happened to the others.
        o.lexicons[size_t(position - 1)] = id;
    }
}

} // namespace

const std::array<OptionRow, 7>& optionRows()
{
    // Row order and box number differ: the row for mixed case is at index 2 with box 3, the one
    // for digits at index 3 with box 2. Ticks given to ValideOptions go by row index, not by box.
    static const std::array<OptionRow, 7> rows{{
        {"IGNORE_CAPPED_WORD", spell::kIgnoreCappedWord, 0, 0,
         "Ignorer les mots commençant par une majuscule (ex: «France»)"},
        {"IGNORE_ALL_CAPS_WORD", spell::kIgnoreAllCaps, 0, 1, "Ignorer les mots en majuscules (ex: «PARIS»)"},
        {"IGNORE_MIXED_CASE", spell::kIgnoreMixedCase, 0, 3,
         "Ignorer les mots de casse mixte (ex: «OuvrirFichier»)"},
        {"IGNORE_MIXED_DIGITS", spell::kIgnoreMixedDigits, 0, 2,
         "Ignorer les mots avec des chiffres (ex: «Windows95»)"},
        {"REPORT_DOUBLED_WORD", spell::kReportDoubledWord, 0, 4, "Signaler les mots doublés (ex: «de de»)"},
        {"CASE_SENSITIVE", spell::kCaseSensitive, -1, 5,
         "Respecter la casse (ex: différencier «lyon» et «Lyon»)"},
        {"SUGGEST_SPLIT_WORDS", spell::kSuggestSplitWords, -1, 6,
         "Suggérer des mots séparés (ex: «le chien» au lieu de «lechien»)"},
    }};
    return rows;
}

spell::Engine& engine()
{
    std::unique_ptr<spell::Engine>& e = engineSlot();
    if (!e) {
        spell::HunspellEngine::Setup setup;
        // The personal lexicon is left out of this setup; it reaches the engine by its path, in
        // openLexicons.
        setup.dictionaryNames = {QString::fromLatin1(kLexiconNames[0]), QString::fromLatin1(kLexiconNames[1])};
        e = std::make_unique<spell::HunspellEngine>(setup);
    }
    return *e;
}

// The previous engine is destroyed here, while orthographe() keeps its ids. Swap engines with no
// session open, or those ids would go to an engine that did not issue them.
void setEngine(std::unique_ptr<spell::Engine> e) { engineSlot() = std::move(e); }

Orthographe& orthographe()
{
    static Orthographe o;
    return o;
}

QString lexiconPath(int position)
{
    // Positions count from 1, so 1 reads index 0; a value outside 1 to 3 would read past the name
    // table.
    return company::fileIn(company::RepertoireDonnees(), QString::fromLatin1(kLexiconNames[position - 1]));
}

QString optionKey(const OptionRow& row)
{
    return QStringLiteral("Orthographe:") + QString::fromLatin1(row.key);
}

QString stationSection() { return QStringLiteral("Poste : ") + currentStationNumber(); }

void OuvreSession()
{
    Orthographe& o = orthographe();
    spell::Engine& e = engine();
    o.session = e.openSession();
    if (o.session < 0)
        AfficheMessage(QStringLiteral("Erreur OPEN_SESSION ") + sessionError(o.session));
    for (const OptionRow& row : optionRows()) {
        const QString value = LitParametre(stationSection(), optionKey(row)).trimmed();
        // A blank value takes the row's default, such as -1 for CASE_SENSITIVE. Text that is not a
        // number converts to 0 and so turns the option off.
        e.setOption(o.session, row.option, value.isEmpty() ? row.defaultValue : qint32(value.toLongLong()));
    }
    e.setOption(o.session, 2048, 1);
    e.setOption(o.session, 16384, 0);
    e.setOption(o.session, 32768, 1);
    // The number does not fit a signed 32-bit value, hence the unsigned literal and the cast.
    e.setOption(o.session, qint32(0x80000002u), 1036);
    e.setOption(o.session, qint32(0x80000001u), 0);
    openLexicons(o);
}

void FermeSession()
{
    Orthographe& o = orthographe();
    spell::Engine& e = engine();
    // Block, then lexicons, then session: each call needs the session id, so that one is cleared
    // last. Its -1 is what makes isOpen() false.
    e.closeBlock(o.session, o.block);
    o.block = -1;
    for (int& lexicon : o.lexicons) {
        e.closeLex(o.session, lexicon);
        lexicon = -1;
    }
    e.closeSession(o.session);
    o.session = -1;
}

void CalculeMasque()
{
    // Each entry is a single bit, so options 1 and 8 above zero give a mask of 9. Options 16384
    // and 32768, set in OuvreSession, are not listed and do not enter the mask.
    static const qint32 maskOptions[] = {1, 8, 2, 4, 16, 32, 64, 128, 512, 1024, 2048, 4096, 65536};
    Orthographe& o = orthographe();
    o.mask = 0;
    for (qint32 option : maskOptions)
        if (engine().getOption(o.session, option) > 0)
            o.mask |= quint32(option);
}

} // namespace spelling

namespace spelling {

bool optionTicked(const OptionRow& row) { return engine().getOption(orthographe().session, row.option) != 0; }

void ValideOptions(const std::array<bool, 7>& ticked)
{
    for (size_t i = 0; i < optionRows().size(); ++i) {
        const int value = ticked[i] ? 1 : 0;
        engine().setOption(orthographe().session, optionRows()[i].option, value);
        // A tick is stored as 1 or 0, so from then on the key is no longer empty and the row's
        // default stops applying.
        EcritParametre(stationSection(), optionKey(optionRows()[i]), value);
    }
    // The mask is a copy, so an open session would go on with the old choices if it were not
    // computed again.
    if (orthographe().isOpen())
        CalculeMasque();
}

} // namespace spelling
