// The statements that shape a run: conditions and loops.
#include "printing/language/LayoutLanguage.h"

#include "platform/dao/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "printing/engine/PrintEngine.h"
#include "core/messages/ModalSeam.h"
#include "printing/language/LanguageErrors.h"

namespace printing::language {

namespace {

// Null and empty text are false before any conversion is tried. Other values count by number: 0 is
// false, while -1 and 2.5 are true.
bool isTrue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return false;
    return runtime::CDbl(v) != 0;
}

// "[ Clients ]" gives "Clients"; a bracket on one side only is kept.
QString listName(QString s)
{
    s = s.trimmed();
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

} // namespace

QVariant LayoutLanguage::reduceTokens(const QList<Token>& parsed, int offset)
{
    // The reduction consumes its tokens: it works on a copy.
    QList<Token> tokens = parsed;
    // Shifts tokens from their place in the part to their place in the statement, so changed()
    // keeps tests in different branches apart: position 2 in a branch starting at 7 becomes 9.
    if (offset != 0)
        for (Token& t : tokens)
            t.position += offset;
    return Reduction(*this).reduce(tokens);
}

int LayoutLanguage::runStatement(Run& run, int at, const ParsedPart& part, int offset, QVariant& result)
{
    const StatementShape& shape = part.shape;
    switch (shape.shape) {
    case Shape::Plain:
        result = reduceTokens(part.tokens, offset);
        return at + 1;
    case Shape::Condition:
        return runCondition(run, at, part, offset, result);
    case Shape::Else: {
        // Reached at the end of the branch that ran.
        if (analysis_)
            return at + 1;
        // The other branch must not run: with the end at 7, the next statement is 8.
        const int end = matchingEndIf(run.script.shapes, at, false);
        if (end < 0)
            raise(kErrorCondition);
        return end + 1;
    }
    case Shape::EndIf:
        return at + 1;
    case Shape::Form:
        formOpen_ = true;
        form_.clear();
        return at + 1;
    case Shape::EndForm:
        formOpen_ = false;
        showForm();
        return at + 1;
    case Shape::Do:
        pushFrame(run, at, ListHandle());
        return at + 1;
    case Shape::ForEach:
        return runForEach(run, at, listName(shape.rest));
    case Shape::Loop:
        return runLoopEnd(run, at, shape);
    case Shape::Stop: {
        if (analysis_)
            return at + 1;
        const int end = matchingLoop(run.script.shapes, at);
        if (end < 0 || run.frames.isEmpty())
            raise(kErrorLoop);
        // Leaving early closes the groups and headers opened in the loop just as its normal end
        // does.
        popFrame(run);
        return end + 1;
    }
    }
    return at + 1;
}

int LayoutLanguage::runCondition(Run& run, int at, const ParsedPart& part, int offset, QVariant& result)
{
    const StatementShape& shape = part.shape;
    const QVariant value = reduceTokens(part.tokens, shape.conditionAt + offset);
    // The condition is reduced in analysis too, but counts as true. As Else then falls through,
    // both branches of a block are visited.
    const bool truth = analysis_ || isTrue(value);
    if (shape.blockForm) {
        if (truth)
            return at + 1;
        // Continues after the statement found. Landing on an Else itself would jump over the very
        // branch that has to run.
        const int next = matchingEndIf(run.script.shapes, at, true);
        if (next < 0)
            raise(kErrorCondition);
        return next + 1;
    }
    const std::shared_ptr<const ParsedPart>& branch = truth ? part.thenPart : part.elsePart;
    if (!branch)
        return at + 1;
    // Offsets add up when one-line conditions are nested, so positions stay relative to the whole
    // statement.
    return runStatement(run, at, *branch, offset + (truth ? shape.thenAt : shape.elseAt), result);
}

int LayoutLanguage::runForEach(Run& run, int at, const QString& name)
{
    const ListHandle list = namedList(name);
    pushFrame(run, at, list);
    dao::Recordset* records = list->records();
    // Both flags are set on an empty recordset, where MoveFirst would raise an error.
    if (records && !(records->Bof() && records->Eof()))
        records->MoveFirst();
    // Analysis enters the body even when the list is empty.
    if (!list->atEnd() || analysis_)
        return at + 1;
    const int end = matchingLoop(run.script.shapes, at);
    if (end < 0)
        raise(kErrorLoop);
    popFrame(run);
    return end + 1;
}

int LayoutLanguage::runLoopEnd(Run& run, int at, const StatementShape& shape)
{
    if (!shape.rest.isEmpty() || run.frames.isEmpty())
        raise(kErrorLoop);
    // Refers into run.frames, so it must not be used once popFrame has removed the entry.
    const LoopFrame& frame = run.frames.last();
    if (analysis_) {
        popFrame(run);
        return at + 1;
    }
    // "FAIRE" has no list and goes back each time; a Stop statement, an error or ended_ gets it
    // out.
    if (frame.list) {
        dao::Recordset* records = frame.list->records();
        if (records && !records->Eof())
            records->MoveNext();
        if (frame.list->atEnd()) {
            popFrame(run);
            return at + 1;
        }
    }
    // The start lies after the loop's first statement, so runForEach does not rewind the list on
    // each turn.
    return frame.start;
}

void LayoutLanguage::pushFrame(Run& run, int at, const ListHandle& list)
{
    if (run.frames.size() >= kMaxLoops)
        raise(kErrorLoop);
    // The counts taken at entry let popFrame undo what the loop added.
    run.frames << LoopFrame{at + 1, list, changes_.size(), engine().groupCount(), engine().pageHeaderCount()};
}

void LayoutLanguage::popFrame(Run& run)
{
    const LoopFrame frame = run.frames.takeLast();
    // Tests first met inside the loop are forgotten: with 2 rows at entry and 5 now, the last 3
    // go, and a later pass starts them afresh.
    if (changes_.size() > frame.changes)
        changes_.resize(frame.changes);
    engine().closeGroupsFrom(frame.groups);
    if (engine().pageHeaderCount() > frame.headers)
        engine().closePageHeadersFrom(frame.headers);
}

void LayoutLanguage::showForm()
{
    QList<QVariant> values;
    for (const FormParameter& p : std::as_const(form_))
        values << p.defaultValue;
    if (!analysis_ && !engine().edition().Essai && !form_.isEmpty()) {
        const auto answer = modal::Seam<EditionParameterRequest>::ask({kParameterFormTitle, form_});
        // Nothing could be shown: the defaults stand.
        if (answer) {
            // An empty inner answer means the form was left: printing stops and no variable is
            // set.
            if (!*answer) {
                engine().ArreteImpression();
                ended_ = true;
                return;
            }
            values = **answer;
        }
    }
    // A short answer gives an invalid value for the missing places instead of reading past the
    // end.
    for (qsizetype k = 0; k < form_.size(); ++k)
        setGlobal(form_[k].variable, parameterValue(form_[k], values.value(k)));
}

} // namespace printing::language
