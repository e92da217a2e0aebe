#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "dialogs/spelling/SpellTables.h"

// The walk of the checking dialog through a text: its actions, its check
// step and what it reports to a host window, without the window itself.
namespace spelling {

// A window that owns its text and hands it over for checking.
class SpellingHost {
public:
    virtual ~SpellingHost() = default;
    // `arg`: the text, the first value, the second value.
    virtual void FromZuvDico(int msg, const QVariantList& arg) = 0;
};

// The checked field of a form.
class SpellTarget {
public:
    virtual ~SpellTarget() = default;
    virtual void setText(const QString& text) = 0;
    // A text box shows the word as its selection; an entry field nothing.
    virtual void select(int start, int length) = 0;
};

// What the checker shows and asks of its window.
class DicoView {
public:
    virtual ~DicoView() = default;
    virtual QString motText() const = 0;
    virtual void setMotText(const QString& text) = 0;
    virtual QString remplaceText() const = 0;
    virtual void setRemplaceText(const QString& text) = 0;
    virtual void setSuggestions(const QStringList& items) = 0;
    virtual void setMotLabel(const QString& text) = 0;
    virtual void focusRemplace() = 0;
    virtual bool isShown() const = 0;
    // Host mode: shown modal over the host window / hidden, staying loaded.
    virtual void showOverHost() = 0;
    virtual void hideKeepingLoaded() = 0;
    // The window unloads (and calls unload() below on its way).
    virtual void requestUnload() = 0;
};

inline const QString kNoSuggestion = QStringLiteral("(Pas de suggestion)");
inline constexpr int kMaxSuggestions = 15;

enum HostKind { kHostText = 0, kTextBox = 1, kEntryField = 4 };

class DicoChecker {
public:
    void setView(DicoView* view) { view_ = view; }

    // SetDicoControl without the window part; true when the text is not empty.
    bool setControl(HostKind kind, SpellTarget* target, const QString& text);
    bool setText(const QString& text);

    // The dialog's load outside host mode: the context, then action 1.
    void load();
    // A host hands a text over; false when the text is empty.
    bool verifOrthoSurForm(SpellingHost* host, const QString& text);

    // Buttons by index, with the host events some of them send first.
    void button(int index);
    void action(int code);
    // Quitter or the close box: true when the window must unload.
    bool closeRequest();
    void unload();

    void chooseSuggestion(const QString& suggestion);
    void copyWordToReplacement();
    void initTables(bool ignore, bool replace) { tables_.clear(ignore, replace); }

    HostKind kind() const { return kind_; }
    bool hostMode() const { return hostMode_; }
    bool endReached() const { return endReached_; }
    SpellingHost* host() const { return host_; }
    SpellTarget* target() const { return target_; }
    const SpellTables& tables() const { return tables_; }

private:
    enum class Next { Check, Stop, End, Again };
    Next runAction(int code);
    Next checkStep(int& againAction);
    void endStep();
    void waitForUser();
    void openContext();
    void refresh();
    void showCurrentWord(bool select);
    void showSuggestions(const QString& word);
    void replaceCurrent(const QString& word);
    void send(int msg, const QVariant& text, const QVariant& first = 0, const QVariant& second = 0);
    bool addToPersonal(const QString& word);
    void removeFromPersonal(const QString& word);

    DicoView* view_ = nullptr;
    HostKind kind_ = kHostText;
    SpellTarget* target_ = nullptr;
    SpellingHost* host_ = nullptr;
    bool hostMode_ = false;
    bool endReached_ = false;
    SpellTables tables_;
};

DicoChecker& dicoChecker();

} // namespace spelling
