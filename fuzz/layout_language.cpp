// The layout language on any text: read into statements, then run as the
// designer's analysis runs it (no data change, no dialog, each loop body
// once), so that every statement is reached and the run always ends; an
// error is told as the language's error, never a crash.
#include "printing/language/Keywords.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/language/ParsedScript.h"
#include "printing/language/ScriptText.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace printing::language;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    static const Keywords keywords;
    parseScript(text, keywords);
    LayoutLanguage language;
    language.reset();
    language.setAnalysis(true);
    QVariant result;
    language.ExecuteScriptEdition(prepareText(text), result);
    language.closeLists();
    return 0;
}
