/*
 * Parses script texts and keeps the results for reuse. ParsedScripts::of looks a text up and calls
 * parseScript only when it is new; parseScript cuts it into statements and hands each to
 * parsePart, which calls itself through branch for the two sides of a one-line condition.
 */
#include "printing/language/ParsedScript.h"

namespace printing::language {

namespace {

QList<Token> tokensOf(const QString& text, const Keywords& keywords, bool condition)
{
    TokenizerState state;
    state.conditionMode = condition;
    return tokenize(text, keywords, state);
}

ParsedPart parsePart(const QString& text, const Keywords& keywords);

// A blank side gives a null pointer, which whoever runs the condition has to test for.
std::shared_ptr<const ParsedPart> branch(const QString& part, const Keywords& keywords)
{
    if (part.trimmed().isEmpty())
        return nullptr;
    return std::make_shared<const ParsedPart>(parsePart(part, keywords));
}

// `text` as the statement runs it: a one-line part keeps its blanks, its
// shape is read from it trimmed.
ParsedPart parsePart(const QString& text, const Keywords& keywords)
{
    ParsedPart p;
    p.shape = shapeOf(text.trimmed());
    if (p.shape.shape == Shape::Plain) {
        p.tokens = tokensOf(text, keywords, false);
    } else if (p.shape.shape == Shape::Condition) {
        p.tokens = tokensOf(p.shape.condition, keywords, true);
        // Only a one-line condition carries its branches within its own text.
        if (!p.shape.blockForm) {
            p.thenPart = branch(p.shape.thenPart, keywords);
            p.elsePart = branch(p.shape.elsePart, keywords);
        }
    }
    return p;
}

} // namespace

ParsedScript parseScript(const QString& text, const Keywords& keywords)
{
    ParsedScript script;
    script.statements = cutStatements(text);
    script.parts.reserve(script.statements.size());
    script.shapes.reserve(script.statements.size());
    for (const Statement& s : std::as_const(script.statements)) {
        script.parts << parsePart(s.text, keywords);
        script.shapes << script.parts.last().shape;
    }
    return script;
}

std::shared_ptr<const ParsedScript> ParsedScripts::of(const QString& text, const Keywords& keywords)
{
    // The text alone is the key. The store must be cleared when the keywords change, or tokens
    // made under the old set would be returned.
    if (const auto found = scripts_.constFind(text); found != scripts_.cend())
        return found.value();
    // Scripts still held by a caller survive the clearing through their shared pointer.
    if (scripts_.size() >= kMaxScripts)
        scripts_.clear();
    auto parsed = std::make_shared<const ParsedScript>(parseScript(text, keywords));
    scripts_.insert(text, parsed);
    return parsed;
}

} // namespace printing::language
