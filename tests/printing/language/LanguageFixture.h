#pragma once

#include "printing/engine/EditionCaller.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "support/MessageRecorder.h"

#include <QList>
#include <QVariantList>

#include <functional>

namespace languagetest {

using namespace printing;
using namespace printing::language;

// The calling form: records each question, answers code 2 from a function.
class AskingForm : public PrintCallback {
public:
    QList<int> codes;
    QList<QVariantList> values;
    std::function<QVariant(const QVariantList&)> answer;
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        codes << msg;
        if (msg != kCallValue)
            return {};
        values << arg;
        return answer ? answer(arg) : QVariant();
    }
};

// The interpreter on the program's engine, with a script hook that runs
// after the script so a test can lay pages out the way "IMPRIMER" will.
class TestLanguage : public LayoutLanguage {
public:
    std::function<void(PrintEngine&)> after;
    bool run(PrintEngine& engine, const QString& script) override
    {
        const bool ok = LayoutLanguage::run(engine, script);
        if (ok && after)
            after(engine);
        return ok;
    }
};

// A screen edition of one page-filling block through the real engine.
class EditionTest {
public:
    EditionTest();
    ~EditionTest();
    void run(const QString& script);

    TestLanguage language;
    AskingForm form;
    DescriptionEdition edition;
    MessageRecorder messages;
};

// Evaluates an expression at the next level; the value, or the error texts.
struct Outcome {
    bool ok = false;
    QVariant value;
    QStringList messages;
};
Outcome evaluate(LayoutLanguage& language, const QString& text);

} // namespace languagetest
