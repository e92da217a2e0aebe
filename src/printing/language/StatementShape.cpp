/*
 * Classifies statements by their top-level words and pairs the openings and closings of blocks.
 * topWords lists the words outside literals, brackets and parentheses; shapeOf reads a statement's
 * form from them and cuts out its parts with their offsets. The two matching functions then walk
 * the list of shapes, counting nested blocks, so they need the shapes of the whole script in
 * order. requiredSortOrder uses the same words to find a sort request without running the script.
 */
#include "printing/language/StatementShape.h"

namespace printing::language {

namespace {

bool endsWord(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',')
           || c == QLatin1Char('"') || c == QLatin1Char('[');
}

} // namespace

QList<Word> topWords(const QString& s)
{
    QList<Word> words;
    int depth = 0;
    qsizetype start = -1;
    // Runs before `depth` changes for the character that ends the word. In "SI F(x) ALORS" F is
    // therefore kept at depth 0, while x ends at depth 1 and is dropped.
    auto close = [&](qsizetype end) {
        if (start >= 0 && depth == 0)
            words << Word{s.mid(start, end - start).toUpper(), start, end};
        start = -1;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!endsWord(c)) {
            if (start < 0)
                start = i;
            continue;
        }
        close(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // Jumps to the closing character, so nothing inside a literal or bracket can pass for
            // a keyword. Without a closing character the scan ends there.
            const qsizetype end = s.indexOf(c == QLatin1Char('"') ? QLatin1Char('"') : QLatin1Char(']'), i + 1);
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // A stray ")" must not take the depth below 0, or the words after it would no longer
            // count as top-level.
            depth = std::max(0, depth - 1);
        }
    }
    close(s.size());
    return words;
}

StatementShape shapeOf(const QString& statement)
{
    StatementShape shape;
    const QList<Word> words = topWords(statement);
    if (words.isEmpty())
        return shape;
    const QString& first = words.first().upper;
    // The word must also reach the end of the statement: FORM followed by a literal or parentheses
    // has one top-level word yet is not alone. This needs a trimmed statement, as cutStatements
    // gives.
    const bool alone = words.size() == 1 && words.first().end == statement.size();
    if (first == QLatin1String("SI")) {
        for (qsizetype w = 1; w < words.size(); ++w) {
            if (words[w].upper != QLatin1String("ALORS"))
                continue;
            shape.shape = Shape::Condition;
            // Parts keep their surrounding blanks so that the offsets stay exact. "SI a ALORS b
            // SINON c" gives " a " at 2, " b " at 10 and " c" at 18.
            shape.condition = statement.mid(words[0].end, words[w].start - words[0].end);
            shape.conditionAt = int(words[0].end);
            shape.thenPart = statement.mid(words[w].end);
            shape.thenAt = int(words[w].end);
            // Decided on all that follows "ALORS", before "SINON" is looked for: a statement with
            // only an else part is still the one-line form and expects no "FINSI".
            shape.blockForm = shape.thenPart.trimmed().isEmpty();
            for (qsizetype e = w + 1; e < words.size(); ++e)
                if (words[e].upper == QLatin1String("SINON")) {
                    shape.thenPart = statement.mid(words[w].end, words[e].start - words[w].end);
                    shape.elsePart = statement.mid(words[e].end);
                    shape.elseAt = int(words[e].end);
                    break;
                }
            return shape;
        }
        // "SI" without "ALORS" stays Plain.
        return shape;
    }
    if (first == QLatin1String("POUR") && words.size() > 1 && words[1].upper == QLatin1String("CHAQUE")) {
        shape.shape = Shape::ForEach;
        shape.rest = statement.mid(words[1].end).trimmed();
        return shape;
    }
    if (first == QLatin1String("BOUCLER")) {
        shape.shape = Shape::Loop;
        shape.rest = statement.mid(words[0].end).trimmed();
        return shape;
    }
    // From here on a keyword followed by anything else is left Plain.
    if (!alone)
        return shape;
    if (first == QLatin1String("SINON"))
        shape.shape = Shape::Else;
    else if (first == QLatin1String("FINSI"))
        shape.shape = Shape::EndIf;
    else if (first == QLatin1String("FORM"))
        shape.shape = Shape::Form;
    else if (first == QLatin1String("FINFORM"))
        shape.shape = Shape::EndForm;
    else if (first == QLatin1String("FAIRE"))
        shape.shape = Shape::Do;
    else if (first == QLatin1String("ARRETER") || first == QStringLiteral("ARRÊTER"))
        shape.shape = Shape::Stop;
    return shape;
}

int matchingEndIf(const QList<StatementShape>& shapes, int from, bool stopAtElse)
{
    int depth = 0;
    for (int i = from + 1; i < shapes.size(); ++i) {
        const StatementShape& s = shapes[i];
        // Only the block form is counted, as a one-line condition has no "FINSI" to bring the
        // depth back down. A "SINON" met at a depth above 0 belongs to a nested block and is
        // passed over.
        if (s.shape == Shape::Condition && s.blockForm) {
            ++depth;
        } else if (s.shape == Shape::EndIf) {
            if (depth == 0)
                return i;
            --depth;
        } else if (s.shape == Shape::Else && depth == 0 && stopAtElse) {
            return i;
        }
    }
    return -1;
}

int matchingLoop(const QList<StatementShape>& shapes, int from)
{
    int depth = 0;
    for (int i = from + 1; i < shapes.size(); ++i) {
        const Shape s = shapes[i].shape;
        // "FAIRE" and "POUR CHAQUE" both end at a "BOUCLER", so one depth serves for the two.
        if (s == Shape::Do || s == Shape::ForEach) {
            ++depth;
        } else if (s == Shape::Loop) {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

QString requiredSortOrder(const QString& script)
{
    for (const Statement& s : cutStatements(prepareText(script))) {
        const QList<Word> words = topWords(s.text);
        // The four words must follow each other, hence the bound w + 3. The first match wins, and
        // the order is cut from the statement itself because the words are upper-cased.
        for (qsizetype w = 0; w + 3 < words.size(); ++w) {
            if (words[w].upper != QLatin1String("LISTE") || words[w + 1].upper != QLatin1String("COURANTE")
                || (words[w + 2].upper != QLatin1String("CLASSEE") && words[w + 2].upper != QStringLiteral("CLASSÉE"))
                || words[w + 3].upper != QLatin1String("PAR"))
                continue;
            return s.text.mid(words[w + 3].end).trimmed();
        }
    }
    return QString();
}

} // namespace printing::language
