#include "dialogs/spelling/DicoChecker.h"

#include "core/messages/AfficheMessage.h"
#include "dialogs/spelling/Orthographe.h"

namespace spelling {

namespace {

constexpr int kResultBits = spell::kMisspelled | 2 | 4 | spell::kDoubledWord;

} // namespace

DicoChecker& dicoChecker()
{
    static DicoChecker checker;
    return checker;
}

bool DicoChecker::setControl(HostKind kind, SpellTarget* target, const QString& text)
{
    kind_ = kind;
    target_ = target;
    orthographe().text = text;
    return !text.isEmpty();
}

bool DicoChecker::setText(const QString& text)
{
    orthographe().text = text;
    kind_ = kHostText;
    return !text.isEmpty();
}

void DicoChecker::send(int msg, const QVariant& text, const QVariant& first, const QVariant& second)
{
    if (kind_ == kHostText && host_)
        host_->FromZuvDico(msg, {text, first, second});
}

void DicoChecker::openContext()
{
    OuvreSession();
    send(1, orthographe().text);
    tables_.clear(true, true);
}

void DicoChecker::load()
{
    openContext();
    action(1);
}

bool DicoChecker::verifOrthoSurForm(SpellingHost* host, const QString& text)
{
    if (!hostMode_) {
        host_ = host;
        kind_ = kHostText;
        openContext();
        hostMode_ = true;
    }
    if (!setText(text))
        return false;
    action(1);
    return true;
}

void DicoChecker::button(int index)
{
    switch (index) {
    case 2:
        send(8, QStringLiteral("0"));
        action(4);
        break;
    case 4:
        action(2);
        break;
    case 6:
        send(11, QStringLiteral("0"));
        action(7);
        break;
    case 7:
        action(6);
        break;
    case 8:
        send(9, QStringLiteral("0"));
        action(5);
        break;
    case 9:
        action(3);
        break;
    case 10:
        action(8);
        break;
    default:
        break;
    }
}

void DicoChecker::action(int code)
{
    int current = code;
    for (;;) {
        Next next = runAction(current);
        if (next == Next::Stop)
            return;
        if (next == Next::Check)
            next = checkStep(current);
        if (next == Next::End) {
            endStep();
            return;
        }
        if (next == Next::Stop) { // a word waits for the user
            waitForUser();
            return;
        }
    }
}

DicoChecker::Next DicoChecker::runAction(int code)
{
    Orthographe& o = orthographe();
    spell::Engine& e = engine();
    switch (code) {
    case 1: {
        e.closeBlock(o.session, o.block);
        endReached_ = false;
        o.block = e.openBlock(o.session, o.text);
        if (o.block == spell::kNothingToCheck)
            return Next::End;
        if (o.block < 0) {
            AfficheMessage(QStringLiteral("!Erreur OPEN_BLOCK"));
            if (view_)
                view_->requestUnload();
            return Next::Stop;
        }
        CalculeMasque();
        return Next::Check;
    }
    case 3:
        if (!tables_.hasReplacement(view_->motText()))
            tables_.addReplacement(view_->motText(), view_->remplaceText());
        [[fallthrough]];
    case 2:
        if (!view_->remplaceText().isEmpty()) {
            replaceCurrent(view_->remplaceText());
        } else {
            e.delBlockWord(o.session, o.block);
            refresh();
        }
        return Next::Check;
    case 5:
        tables_.addIgnored(view_->motText());
        [[fallthrough]];
    case 4:
        e.nextBlockWord(o.session, o.block);
        return Next::Check;
    case 6:
        e.delBlockWord(o.session, o.block);
        refresh();
        return Next::Check;
    case 7:
        return addToPersonal(view_->motText()) ? Next::Check : Next::Stop;
    case 8:
        removeFromPersonal(view_->remplaceText());
        return Next::Stop;
    case 9:
        return Next::End;
    default: // the check step alone
        return Next::Check;
    }
}

void DicoChecker::replaceCurrent(const QString& word)
{
    Orthographe& o = orthographe();
    engine().replaceBlockWord(o.session, o.block, word);
    refresh();
    engine().nextBlockWord(o.session, o.block);
}

DicoChecker::Next DicoChecker::checkStep(int& againAction)
{
    if (endReached_)
        return Next::End;
    Orthographe& o = orthographe();
    QString word, other;
    const int result = engine().checkBlock(o.session, o.block, o.mask, word, other);
    showCurrentWord(true);
    if (view_)
        view_->setMotLabel(QStringLiteral("Mot inconnu:"));
    // An engine failure would be met again at each turn: the walk ends.
    if (result < 0)
        return Next::End;
    const int bits = result & kResultBits;
    if (bits == spell::kMisspelled) {
        view_->setMotText(word);
        if (tables_.hasReplacement(word)) {
            view_->setRemplaceText(tables_.replacement(word));
            replaceCurrent(tables_.replacement(word));
            againAction = 0;
            return Next::Again;
        }
        if (tables_.isIgnored(word)) {
            againAction = 4;
            return Next::Again;
        }
        showSuggestions(word);
        return Next::Stop;
    }
    if (bits == 4) {
        view_->setMotText(word);
        // The replacement of the word before must not stand for this one.
        view_->setRemplaceText(word);
        view_->setSuggestions({});
        return Next::Stop;
    }
    if (bits == spell::kDoubledWord) {
        view_->setMotText(word);
        view_->setRemplaceText(QString());
        view_->setSuggestions({});
        view_->setMotLabel(QStringLiteral("Mot doublé:"));
        return Next::Stop;
    }
    if (result & spell::kEndOfBlock)
        return Next::End;
    // Any other result: past the word, without touching what is shown.
    againAction = 4;
    return Next::Again;
}

void DicoChecker::showSuggestions(const QString& word)
{
    QVector<int> scores;
    const QStringList found = engine().suggest(orthographe().session, word, 2, scores, kMaxSuggestions);
    QStringList shown;
    for (int i = 0; i < found.size() && i < kMaxSuggestions; ++i)
        if (scores.value(i) > 79)
            shown << found[i];
    if (shown.isEmpty()) {
        view_->setSuggestions({kNoSuggestion});
        view_->setRemplaceText(word);
    } else {
        view_->setSuggestions(shown);
        view_->setRemplaceText(found.first());
    }
    view_->focusRemplace();
}

void DicoChecker::refresh()
{
    Orthographe& o = orthographe();
    const spell::BlockInfo info = engine().getBlockInfo(o.session, o.block);
    o.text = engine().getBlock(o.session, o.block);
    if (kind_ == kHostText)
        send(4, o.text, info.cursor, 0);
    else if (target_)
        target_->setText(o.text);
    showCurrentWord(false);
}

void DicoChecker::showCurrentWord(bool select)
{
    Orthographe& o = orthographe();
    const spell::BlockInfo info = engine().getBlockInfo(o.session, o.block);
    const QString word = engine().getBlockWord(o.session, o.block);
    if (kind_ == kHostText)
        send(5, o.text, info.cursor, int(word.size()));
    else if (kind_ == kTextBox && target_)
        target_->select(info.cursor, select ? int(word.size()) : 0);
}

void DicoChecker::endStep()
{
    endReached_ = true;
    if (!hostMode_) {
        if (kind_ != kHostText)
            AfficheMessage(QStringLiteral("i#La vérification de l'orthographe@est terminée."),
                           QStringLiteral("Orthographe"));
        if (view_)
            view_->requestUnload();
        return;
    }
    if (view_ && view_->isShown())
        view_->hideKeepingLoaded();
}

void DicoChecker::waitForUser()
{
    if (!hostMode_ || !view_)
        return;
    send(7, orthographe().text, view_->motText(), 0);
    if (!view_->isShown())
        view_->showOverHost();
}

bool DicoChecker::addToPersonal(const QString& word)
{
    const QString title = QStringLiteral("Ajouter le mot");
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous l'ajout du mot@'") + word
                           + QStringLiteral("' au dictionnaire personnel ?"),
                       title, QStringLiteral("&Ajouter;+-&Annuler"))
        != 1)
        return false;
    Orthographe& o = orthographe();
    if (engine().addToLex(o.session, o.lexicons[kPersonalLexicon - 1], word, word) == 0)
        AfficheMessage(QStringLiteral("i#Le mot '") + word + QStringLiteral("' a été ajouté@au dictionnaire personnel."),
                       title);
    else
        AfficheMessage(QStringLiteral("!#Impossible d'ajouter le mot '") + word
                           + QStringLiteral("'@dans le dictionnaire personnel."),
                       title);
    return true;
}

void DicoChecker::removeFromPersonal(const QString& word)
{
    const QString title = QStringLiteral("Enlever le mot");
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression du mot@'") + word
                           + QStringLiteral("' du dictionnaire personnel ?"),
                       title, QStringLiteral("&Enlever;+-&Annuler"))
        != 1)
        return;
    Orthographe& o = orthographe();
    const int result = engine().delFromLex(o.session, o.lexicons[kPersonalLexicon - 1], word);
    if (result == 0)
        AfficheMessage(QStringLiteral("i#Le mot '") + word + QStringLiteral("' a été enlevé@du dictionnaire personnel."),
                       title);
    else if (result == spell::kWordNotFound)
        AfficheMessage(QStringLiteral("!#Le mot '") + word + QStringLiteral("' ne figure pas@dans le dictionnaire personnel."),
                       title);
    else
        AfficheMessage(QStringLiteral("!#Impossible d'enlever le mot '") + word
                           + QStringLiteral("'@du dictionnaire personnel."),
                       title);
}

bool DicoChecker::closeRequest()
{
    send(3, orthographe().text);
    if (hostMode_) {
        if (view_)
            view_->hideKeepingLoaded();
        return false;
    }
    return true;
}

void DicoChecker::unload()
{
    showCurrentWord(false);
    send(2, orthographe().text);
    FermeSession();
    target_ = nullptr;
    host_ = nullptr;
    hostMode_ = false;
}

void DicoChecker::chooseSuggestion(const QString& suggestion)
{
    if (suggestion != kNoSuggestion && view_)
        view_->setRemplaceText(suggestion);
}

void DicoChecker::copyWordToReplacement()
{
    if (view_)
        view_->setRemplaceText(view_->motText());
}

} // namespace spelling
