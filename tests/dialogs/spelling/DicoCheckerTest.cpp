/*
 * Walks texts through the spelling checker with a fake engine whose results are set per word, and
 * plays the user by calling button() with a button number. checkField() runs until a word needs a
 * choice, which the view then shows, or until the end, which is told by a message; each button
 * acts on the waiting word and most let the walk go on to the next stop. With a host instead of a
 * field, progress and changes arrive as numbered events and the context outlives a run. The last
 * test repeats the walk on Hunspell.
 */
#include "SpellingFixture.h"

#include "platform/spell/HunspellEngine.h"

using namespace spelling;

namespace {

// Message of a finished walk as CodedMessages writes it: "i" for icon 1, one "#" per beep and "@"
// between lines.
const QString kDone = QStringLiteral("i#La vérification de l'orthographe@est terminée.");

} // namespace

using DicoCheckerTest = SpellingTest;

TEST_F(DicoCheckerTest, ReplaceWritesTheFieldAndTheEndIsTold)
{
    // Result 1 marks an unknown word. The first suggestion is preselected as the replacement, so
    // button 4 below writes "demain" without any choice being made.
    fake->results[QStringLiteral("demian")] = 1;
    fake->suggestions[QStringLiteral("demian")] = {QStringLiteral("demain"), QStringLiteral("domaine")};
    CodedMessages messages;
    checkField(QStringLiteral("Le chantier commence demian"));
    EXPECT_EQ(view.mot, QStringLiteral("demian"));
    EXPECT_EQ(view.label, QStringLiteral("Mot inconnu:"));
    EXPECT_EQ(view.suggestions, (QStringList{QStringLiteral("demain"), QStringLiteral("domaine")}));
    EXPECT_EQ(view.remplace, QStringLiteral("demain"));
    EXPECT_TRUE(messages.texts.isEmpty());

    checker.button(4);
    EXPECT_EQ(field.text, QStringLiteral("Le chantier commence demain"));
    EXPECT_EQ(messages.texts, QStringList{kDone});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Orthographe")});
    EXPECT_EQ(view.unloads, 1);
    EXPECT_FALSE(orthographe().isOpen());
}

TEST_F(DicoCheckerTest, ChoicesForAWordAndTheTablesOfTheContext)
{
    fake->results[QStringLiteral("demian")] = 1;
    fake->results[QStringLiteral("murr")] = 1;
    const QString text = QStringLiteral("demian murr demian murr demian");
    const struct {
        int button;
        const char* waiting; // the field when the dialog waits next
        const char* final;   // and at the end
    } cases[] = {
        {2, "demian murr demian murr demian", "demian murr demian murr demian"}, // Ignorer: asked again
        {8, "demian murr demian murr demian", "demian murr demian murr demian"}, // Ignorer tjours
        {9, "dem murr demian murr demian", "dem murr dem murr dem"},             // Rempl. partout, silently after
        {4, "dem murr demian murr demian", "dem murr demian murr demian"},       // Remplacer: once
        {7, "murr demian murr demian", "murr demian murr demian"},               // Effacer le mot
    };
    // The checker is the same for each case, so the first stop at "demian" also proves that an
    // "ignore always" or "replace everywhere" from the case before has not been kept.
    for (const auto& c : cases) {
        CodedMessages messages;
        field.text.clear();
        checkField(text);
        ASSERT_EQ(view.mot, QStringLiteral("demian"));
        view.remplace = QStringLiteral("dem");
        checker.button(c.button);
        EXPECT_EQ(view.mot, QStringLiteral("murr")) << c.button;
        // The field was emptied before the check, so an empty field here means that nothing has
        // been written back and the text stands unchanged.
        EXPECT_EQ(field.text.isEmpty() ? text : field.text, QString::fromUtf8(c.waiting)) << c.button;
        // "murr" ignored always, each "demian" still asked is ignored once.
        checker.button(8);
        // After "murr" is ignored always, buttons 2, 4 and 7 leave two "demian" to ask about,
        // while 8 and 9 leave none and the end message is already there. The bound of 3 keeps a
        // walk that never ends from hanging the test.
        for (int i = 0; i < 3 && messages.texts.isEmpty(); ++i) {
            EXPECT_EQ(view.mot, QStringLiteral("demian")) << c.button;
            EXPECT_TRUE(c.button == 2 || c.button == 4 || c.button == 7) << c.button;
            checker.button(2);
        }
        EXPECT_EQ(field.text.isEmpty() ? text : field.text, QString::fromUtf8(c.final)) << c.button;
        EXPECT_EQ(messages.texts, QStringList{kDone}) << c.button;
    }
}

TEST_F(DicoCheckerTest, TheTablesHoldForTheContextOnly)
{
    fake->results[QStringLiteral("demian")] = 1;
    checker.initTables(true, true);
    CodedMessages messages;
    checkField(QStringLiteral("demian demian"));
    // Ignoring the first "demian" always lets the second pass, so the run ends and unloads; the
    // table still holds its entry until the next context begins.
    checker.button(8);
    EXPECT_EQ(checker.tables().ignoredCount(), 1);
    EXPECT_EQ(view.unloads, 1);
    checkField(QStringLiteral("demian"));
    EXPECT_EQ(checker.tables().ignoredCount(), 0); // a new context starts empty
    EXPECT_EQ(view.mot, QStringLiteral("demian"));
}

TEST_F(DicoCheckerTest, AnEmptyReplacementDeletesAndADoubledWordOffersIt)
{
    // Result 128 marks a doubled word: it gets its own label, no suggestions and an empty
    // replacement, so that button 4 deletes it together with one space.
    fake->results[QStringLiteral("de")] = 128;
    CodedMessages messages;
    checkField(QStringLiteral("le mur de de la cour"));
    EXPECT_EQ(view.label, QStringLiteral("Mot doublé:"));
    EXPECT_EQ(view.mot, QStringLiteral("de"));
    EXPECT_TRUE(view.remplace.isEmpty());
    EXPECT_TRUE(view.suggestions.isEmpty());
    // Results are keyed by the word alone, so a "de" checked again after the deletion would be
    // reported as doubled once more.
    fake->results.clear();
    checker.button(4);
    EXPECT_EQ(field.text, QStringLiteral("le mur de la cour"));
    EXPECT_EQ(messages.texts, QStringList{kDone});
}

TEST_F(DicoCheckerTest, NoGoodSuggestionLeavesTheWordToReplace)
{
    fake->results[QStringLiteral("faible")] = 1;
    fake->results[QStringLiteral("rien")] = 1;
    // A suggestion scored too low is dropped, so "faible" ends up like "rien", which has none at
    // all: the list shows the placeholder and the word is its own replacement.
    fake->suggestions[QStringLiteral("faible")] = {QStringLiteral("fable")}; // scored 40
    CodedMessages messages;
    checkField(QStringLiteral("faible rien"));
    EXPECT_EQ(view.suggestions, QStringList{kNoSuggestion});
    EXPECT_EQ(view.remplace, QStringLiteral("faible"));
    // The placeholder is an ordinary list entry to the view, so choosing it must not copy its text
    // into the replacement.
    checker.chooseSuggestion(kNoSuggestion);
    EXPECT_EQ(view.remplace, QStringLiteral("faible"));
    checker.button(2);
    EXPECT_EQ(view.suggestions, QStringList{kNoSuggestion});
    checker.chooseSuggestion(QStringLiteral("riens"));
    EXPECT_EQ(view.remplace, QStringLiteral("riens"));
    view.remplace = QStringLiteral("x");
    checker.copyWordToReplacement();
    EXPECT_EQ(view.remplace, QStringLiteral("rien"));
}

TEST_F(DicoCheckerTest, PersonalLexiconQuestionsAndAnswers)
{
    fake->results[QStringLiteral("Placo")] = 1;
    checkField(QStringLiteral("du Placo posé"));
    {
        // Answer 2 declines the question: nothing is added, no second message follows and the same
        // word keeps waiting.
        CodedMessages refuse(2);
        checker.button(6);
        EXPECT_EQ(refuse.texts, QStringList{QStringLiteral("?#Confirmez-vous l'ajout du mot@'Placo' au dictionnaire personnel ?")});
        EXPECT_EQ(refuse.titles.value(0), QStringLiteral("Ajouter le mot"));
        EXPECT_TRUE(fake->personal.isEmpty());
        EXPECT_EQ(view.mot, QStringLiteral("Placo"));
    }
    {
        CodedMessages remove(1);
        view.remplace = QStringLiteral("Placo");
        // Button 10 works on the replacement text, not on the waiting word. The question comes
        // first, and only after a yes is the word found to be absent, which is why that message is
        // at index 1.
        checker.button(10);
        EXPECT_EQ(remove.texts.value(1), QStringLiteral("!#Le mot 'Placo' ne figure pas@dans le dictionnaire personnel."));
        EXPECT_EQ(remove.titles.value(1), QStringLiteral("Enlever le mot"));
        EXPECT_EQ(view.mot, QStringLiteral("Placo")); // no check step
    }
    CodedMessages accept(1);
    // Three messages in order: the question, the confirmation, then the end of the walk, since
    // adding the word also moves on. value() gives an empty string for a missing index, so a
    // message that fails to come is a failed check and not a crash.
    checker.button(6);
    EXPECT_EQ(accept.texts.value(1), QStringLiteral("i#Le mot 'Placo' a été ajouté@au dictionnaire personnel."));
    EXPECT_EQ(accept.texts.value(2), kDone); // no longer reported
    EXPECT_TRUE(fake->personal.contains(QStringLiteral("Placo")));
}

TEST_F(DicoCheckerTest, RemovingAWordOfThePersonalLexicon)
{
    fake->results[QStringLiteral("Placo")] = 1;
    fake->personal.insert(QStringLiteral("Gyproc"));
    CodedMessages messages(1);
    checkField(QStringLiteral("du Placo"));
    // The word to remove differs from the waiting "Placo", which shows that the replacement text
    // decides. Exactly two messages are expected, so the removal does not move the walk on.
    view.remplace = QStringLiteral("Gyproc");
    checker.button(10);
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("?#Confirmez-vous la suppression du mot@'Gyproc' du dictionnaire personnel ?"),
                                           QStringLiteral("i#Le mot 'Gyproc' a été enlevé@du dictionnaire personnel.")}));
    EXPECT_FALSE(fake->personal.contains(QStringLiteral("Gyproc")));
}

// A result that fits no case moves on and never carries the choice made
// for the word before; result 4 waits with the word as its own replacement.
TEST_F(DicoCheckerTest, OtherResultsMoveOnWithoutCarryingAChoice)
{
    // Results are matched as whole values, not as bits: 1 | 128 is 129, which counts neither as
    // unknown nor as doubled.
    const struct {
        int result;
        bool waits;
    } cases[] = {{2, false}, {1 | 128, false}, {6, false}, {4, true}};
    for (const auto& c : cases) {
        fake->results.clear();
        fake->results[QStringLiteral("aaa")] = 1;
        fake->results[QStringLiteral("bbb")] = c.result;
        CodedMessages messages;
        checkField(QStringLiteral("aaa bbb ccc"));
        view.remplace = QStringLiteral("zzz");
        // Replaces "aaa" only. If the choice were carried over, "bbb" would be replaced too and
        // the field would read "zzz zzz ccc".
        checker.button(4);
        if (c.waits) {
            EXPECT_EQ(view.mot, QStringLiteral("bbb"));
            // The replacement is "bbb" itself here, so replacing leaves the text the same and lets
            // the walk finish.
            checker.button(4);
        }
        EXPECT_EQ(field.text, QStringLiteral("zzz bbb ccc")) << c.result;
        EXPECT_EQ(messages.texts, QStringList{kDone}) << c.result;
    }
}

TEST_F(DicoCheckerTest, BlockAndEngineFailuresEndTheWalk)
{
    {
        // A block that fails to open gives its error message in place of the usual end message,
        // without a beep, and still unloads the dialog.
        fake->blockAnswer = -2;
        CodedMessages messages;
        checkField(QStringLiteral("un mur"));
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("!Erreur OPEN_BLOCK")});
        EXPECT_EQ(view.unloads, 1);
    }
    fake->blockAnswer = 1;
    // An engine error during the walk is not shown: the run ends with the usual message, and the
    // single check proves that it is not tried again.
    fake->results[QStringLiteral("mur")] = -9;
    CodedMessages messages;
    checkField(QStringLiteral("un mur"));
    EXPECT_EQ(messages.texts, QStringList{kDone});
    EXPECT_EQ(fake->checks, 1);
    // An empty text is refused at both entry points, so no walk starts.
    EXPECT_FALSE(checker.setControl(kEntryField, &field, QString()));
    EXPECT_FALSE(checker.setText(QString()));
}

TEST_F(DicoCheckerTest, AHostReceivesTheEventsOfARunAndKeepsItsContext)
{
    fake->results[QStringLiteral("demian")] = 1;
    fake->suggestions[QStringLiteral("demian")] = {QStringLiteral("demain")};
    FakeHost host;
    CodedMessages messages;
    ASSERT_TRUE(checker.verifOrthoSurForm(&host, QStringLiteral("Le chantier commence demian")));
    EXPECT_TRUE(checker.hostMode());
    EXPECT_EQ(view.shows, 1);
    ASSERT_GE(host.events.size(), 3);
    EXPECT_EQ(host.events.first().msg, 1);
    EXPECT_EQ(host.messages().mid(1), (QList<int>{5, 7}));
    // "demian" starts at offset 21 and is 6 characters long; the next event carries the word
    // itself.
    EXPECT_EQ(host.events[1].arg, (QVariantList{QStringLiteral("Le chantier commence demian"), 21, 6}));
    EXPECT_EQ(host.events[2].arg, (QVariantList{QStringLiteral("Le chantier commence demian"), QStringLiteral("demian"), 0}));

    // The recorded events are cleared before each phase, so that first() and messages() below
    // speak of that phase alone.
    host.events.clear();
    checker.button(9);
    ASSERT_FALSE(host.events.isEmpty());
    EXPECT_EQ(host.events.first().msg, 4);
    // The event carries the text after the change, with the position just behind the replacement,
    // 21 + 6 = 27, and a length of 0.
    EXPECT_EQ(host.events.first().arg, (QVariantList{QStringLiteral("Le chantier commence demain"), 27, 0}));
    EXPECT_FALSE(view.shown); // hidden at the end, no message
    EXPECT_TRUE(messages.texts.isEmpty());

    host.events.clear();
    // With a host, a close request is turned down and passed on as event 3; the context stays open
    // until unload().
    EXPECT_FALSE(checker.closeRequest());
    EXPECT_TRUE(checker.hostMode());
    EXPECT_EQ(host.messages(), QList<int>{3});

    // A second run: the same context, its tables kept.
    host.events.clear();
    fake->lexCalls.clear();
    ASSERT_TRUE(checker.verifOrthoSurForm(&host, QStringLiteral("demian encore")));
    EXPECT_FALSE(host.messages().contains(1));
    EXPECT_FALSE(host.messages().contains(7)); // replaced everywhere in the first run
    ASSERT_TRUE(host.messages().contains(4));
    EXPECT_EQ(host.events[host.messages().indexOf(4)].arg.value(0), QStringLiteral("demain encore"));
    // The lexicons stay open between runs of one context, so the second run makes no lexicon call.
    EXPECT_TRUE(fake->lexCalls.isEmpty());
    EXPECT_FALSE(checker.verifOrthoSurForm(&host, QString()));

    host.events.clear();
    // Only this ends the context: event 2 comes last, host mode is left and the engine is closed.
    checker.unload();
    EXPECT_EQ(host.messages().last(), 2);
    EXPECT_FALSE(checker.hostMode());
    EXPECT_FALSE(orthographe().isOpen());
}

TEST_F(DicoCheckerTest, ButtonsSendTheirHostEventsFirst)
{
    FakeHost host;
    fake->results[QStringLiteral("aaa")] = 1;
    // Answer 2 declines the question raised by button 6, so nothing is added to the lexicon.
    CodedMessages messages(2);
    checker.verifOrthoSurForm(&host, QStringLiteral("aaa aaa aaa aaa"));
    for (int button : {2, 8, 6}) {
        host.events.clear();
        // Button 2 passes the first "aaa" and button 8 lets all the others through, so button 6 is
        // pressed with no word left to ask about; its event must come first even then.
        checker.button(button);
        ASSERT_FALSE(host.events.isEmpty());
        EXPECT_EQ(host.events.first().msg, button == 2 ? 8 : button == 8 ? 9 : 11);
        EXPECT_EQ(host.events.first().arg, (QVariantList{QStringLiteral("0"), 0, 0}));
    }
    // The checker belongs to the fixture and outlives the local host, and unloading sends the host
    // an event, so it has to happen while the host still exists.
    checker.unload();
}

// The same walk on the real engine and French dictionary.
TEST_F(DicoCheckerTest, OnHunspellTheFrenchDictionaryAndThePersonalLexicon)
{
    // A null engine selects Hunspell. The setting that reports doubled words is written before the
    // check, since the "de de" stop further down depends on it.
    spelling::setEngine(nullptr); // the Hunspell engine
    EcritParametre(QStringLiteral("Poste : 01"), QStringLiteral("Orthographe:REPORT_DOUBLED_WORD"), QStringLiteral("1"));
    CodedMessages messages(1);
    checkField(QStringLiteral("Le chantier commence demian avec du Fermacell de de plâtre"));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("personal.tlx"))); // created
    ASSERT_EQ(view.mot, QStringLiteral("demian"));
    EXPECT_TRUE(view.suggestions.contains(QStringLiteral("demain")));
    // Uses the preselected replacement, so the final text also needs "demain" to be the first
    // suggestion, which is more than the contains() check above asks.
    checker.button(4);
    EXPECT_EQ(view.mot, QStringLiteral("Fermacell"));
    // Answer 1 accepts the question; the word goes into the lexicon and the walk moves on to the
    // doubled "de", which the next button 4 deletes.
    checker.button(6);
    EXPECT_EQ(view.label, QStringLiteral("Mot doublé:"));
    checker.button(4);
    EXPECT_EQ(field.text, QStringLiteral("Le chantier commence demain avec du Fermacell de plâtre"));
    EXPECT_EQ(messages.texts.last(), kDone);

    QFile personal(data + QStringLiteral("personal.tlx"));
    ASSERT_TRUE(personal.open(QIODevice::ReadOnly));
    // The lexicon file holds one word per line, each ended by a newline.
    EXPECT_EQ(personal.readAll(), QByteArray("Fermacell\n"));
    personal.close();
    messages.texts.clear();
    // A new check of the added word goes straight to the end message, so the lexicon is taken into
    // account by later checks as well.
    checkField(QStringLiteral("du Fermacell"));
    EXPECT_EQ(messages.texts, QStringList{kDone});
}
