// A 10,000-word French text walked by the checking dialog's logic, each
// word it reports ignored, against a bare loop splitting the same text into
// its words and asking Hunspell about each: the walk may cost at most twice
// the splitting and the dictionary's own work.
#include "company/files/DataDirectory.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "dialogs/spelling/DicoChecker.h"
#include "dialogs/spelling/Orthographe.h"
#include "platform/spell/TextBlock.h"
#include "support/Pairs.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

#include <string>

namespace {

constexpr int kWords = 10000;

// Repeats the six sentences in turn until the text holds kWords words, counted by the same
// TextBlock that the bare loop uses to split it.
QString frenchText()
{
    const QStringList sentences{
        QStringLiteral("Le chantier commence demian matin avec la pose des cloisons en plaques de plâtre."),
        QStringLiteral("L'électricien posera les prises et les interrupteurs avant le passage du peintre."),
        QStringLiteral("Les travaux de maçonnerie seront terminés à la fin du mois, si le temps le permet."),
        QStringLiteral("Prévoir trois sacs de ciment, du sable et des parpaings pour le mur de clôture."),
        QStringLiteral("Le devis comprend la fourniture et la pose du carrelage dans la cuisine et la salle de bains."),
        QStringLiteral("Une reprise de l'enduit de façade est nécessaire après le démontage de l'échafaudage."),
    };
    QString text;
    int words = 0;
    for (int i = 0; words < kWords; ++i) {
        const QString& s = sentences[i % sentences.size()];
        const int n = spell::TextBlock(s).wordCount();
        if (words + n > kWords) {
            // Pads the last stretch: with 9,995 words so far and a sentence of 14 to come, "fin "
            // is added five times instead. The count is not updated here, hence the break.
            text += QStringLiteral("fin ").repeated(kWords - words);
            break;
        }
        text += s + QLatin1Char(' ');
        words += n;
    }
    return text;
}

// Drops what the checker writes back or selects, so no text field is part of the cost.
struct NoTarget : spelling::SpellTarget {
    void setText(const QString&) override {}
    void select(int, int) override {}
};

// Ignores each word it is shown: the walk goes on without the window.
struct IgnoringView : spelling::DicoView {
    QString mot, remplace;
    int waits = 0;
    QString motText() const override { return mot; }
    void setMotText(const QString& t) override { mot = t; }
    QString remplaceText() const override { return remplace; }
    void setRemplaceText(const QString& t) override { remplace = t; }
    void setSuggestions(const QStringList&) override {}
    void setMotLabel(const QString&) override {}
    void focusRemplace() override {}
    // Stays false even after showOverHost, so a caller is told the window is hidden.
    bool isShown() const override { return false; }
    void showOverHost() override {}
    void hideKeepingLoaded() override {}
    void requestUnload() override {}
};

struct Walk {
    QTemporaryDir tmp;
    QString text = frenchText();
    spelling::DicoChecker checker;
    IgnoringView view;
    NoTarget target;
    // In place before the constructor body runs, and answers 1 to message requests for as long as
    // the walk lives.
    modal::ScopedResponder<messages::MessageRequest> quiet{[](const messages::MessageRequest&) { return 1; }};

    Walk()
    {
        // The data directory, settings path, view and control are all set before load, so that
        // they are in place when it runs.
        company::useDataDirectory(tmp.path() + QLatin1Char('/'));
        setSharedSettingsPath(tmp.path() + QStringLiteral("/Pradel.ini"));
        checker.setView(&view);
        checker.setControl(spelling::kEntryField, &target, text);
        checker.load();
        // The first walk learns to ignore each reported word always.
        while (!checker.endReached())
            checker.button(8);
    }
    // Hands over the same text again and answers each stop with button 2 until the end is reached.
    // The checker is the one the constructor's walk prepared, not a new one.
    void run()
    {
        checker.setControl(spelling::kEntryField, &target, text);
        checker.action(1);
        while (!checker.endReached())
            checker.button(2);
    }
};

void BM_DialogWalk(benchmark::State& state)
{
    // Built on the first call, before the loop starts the clock, so loading and the learning walk
    // are left out of the figure.
    static Walk walk;
    for (auto _ : state)
        walk.run();
}
BENCHMARK(BM_DialogWalk)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareHunspell(benchmark::State& state)
{
    // Both files must be on the machine; they are loaded once, outside the timed loop.
    static Hunspell hunspell("/usr/share/hunspell/fr_FR.aff", "/usr/share/hunspell/fr_FR.dic");
    static const QString text = frenchText();
    for (auto _ : state) {
        int wrong = 0;
        // A block moves along its text as it is read, so each pass needs a new one.
        spell::TextBlock block(text);
        while (block.seekWord()) {
            wrong += hunspell.spell(block.currentWord().toStdString()) ? 0 : 1;
            block.nextWord();
        }
        // Uses the count, so the compiler cannot drop the loop's work as having no effect.
        benchmark::DoNotOptimize(wrong);
    }
}
BENCHMARK(BM_BareHunspell)->Unit(benchmark::kMillisecond)->Iterations(20);

// Evaluated during static initialisation, so the pair is declared before main runs the benchmarks.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_DialogWalk", {"BM_BareHunspell"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
