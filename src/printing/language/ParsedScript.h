#pragma once

#include "printing/language/Keywords.h"
#include "printing/language/ScriptText.h"
#include "printing/language/StatementShape.h"
#include "printing/language/Tokens.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// A script or formula text cut into statements, each shaped and tokenized
// once. Every line of a document runs the same texts again, so the
// interpreter keeps them for the whole edition.
namespace printing::language {

// A statement, or the part of a one-line condition that runs.
struct ParsedPart {
    StatementShape shape;
    // A plain statement's tokens, or a condition's; positions within the
    // text they were read from, the caller adding where that text starts.
    QList<Token> tokens;
    std::shared_ptr<const ParsedPart> thenPart;
    std::shared_ptr<const ParsedPart> elsePart;
};

struct ParsedScript {
    QList<Statement> statements;
    QList<StatementShape> shapes;       // one a statement, for the block matching
    QList<ParsedPart> parts;            // one a statement
};

ParsedScript parseScript(const QString& text, const Keywords& keywords);

// The scripts parsed so far under one set of keywords.
class ParsedScripts {
public:
    // Texts built while the script runs ("EVAL" of a concatenation) could
    // pile up without end: past this many the store starts again.
    static constexpr qsizetype kMaxScripts = 2000;

    std::shared_ptr<const ParsedScript> of(const QString& text, const Keywords& keywords);
    void clear() { scripts_.clear(); }

private:
    QHash<QString, std::shared_ptr<const ParsedScript>> scripts_;
};

} // namespace printing::language
