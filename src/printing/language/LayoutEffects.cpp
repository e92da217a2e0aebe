// The statements with effects: printing, pages, blocks, reads of lists,
// globals and the parameter form's questions.
#include "printing/language/LayoutLanguage.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/storage/Types.h"
#include "platform/runtime/Conversions.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/BlockChange.h"
#include "printing/language/LanguageErrors.h"
#include "printing/language/ListQueries.h"

namespace printing::language {

namespace {

// Used for keywords that have an accented and an unaccented spelling, hence the UTF-16 literals.
bool isOneOf(const QString& op, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* w : words)
        if (op == QStringView(w))
            return true;
    return false;
}

} // namespace

// Gathers up to `most` values from the tokens right of the operator, without removing them. With
// `written`, a token not yet computed gives its own text, so a block or variable name is taken as
// a name and not replaced by its value.
QVariantList LayoutLanguage::operandsAfter(QList<Token>& tokens, int at, int most, bool written)
{
    QVariantList values;
    Reduction reduction(*this);
    // A token with a positive priority is a keyword still to be reduced and ends the operands. One
    // token gives one value, which statement() relies on when it removes them.
    for (int i = at + 1; i < tokens.size() && tokens[i].priority <= 0 && values.size() < most; ++i) {
        const Token& t = tokens[i];
        // A literal carries a one-character mark in front, dropped here.
        if (written && !t.computed)
            values << (t.isLiteral() ? t.text.mid(1) : t.text);
        else
            values << reduction.operand(tokens, i);
    }
    return values;
}

// Carries out the statement at `at` and removes it with its operands. Returns false, with the
// tokens untouched, when `op` is none of the statements handled here.
bool LayoutLanguage::statement(const QString& op, QList<Token>& tokens, int at)
{
    QVariantList used;
    // True during an analysis that has a callback: block names and page headers then go to the
    // callback instead of the engine.
    const bool heard = analysis_ && analysisPrint_;
    if (op == QLatin1String("IMPRIMER")) {
        used = operandsAfter(tokens, at, 1, true);
        // Deeper levels go to print() even during an analysis, so that its refusal of IMPRIMER in
        // a formula is still raised.
        if (heard && variables_.level() == 1)
            analysisPrint_(runtime::CStr(used.value(0)), false);
        else
            print(runtime::CStr(used.value(0)));
    } else if (op == QLatin1String("PAGEDEF")) {
        used = operandsAfter(tokens, at, 1, false);
        if (heard)
            analysisPrint_(runtime::CStr(used.value(0)), true);
        else
            engine().setFirstPageHeader(runtime::CStr(used.value(0)));
    } else if (op == QLatin1String("MODIFBLOC")) {
        used = operandsAfter(tokens, at, 2, true);
        const BlockChange c = readBlockChange(runtime::CStr(used.value(1)));
        // The five optional flags pass through as they are, so one that was not mentioned stays
        // unset; a missing "T" counts as not temporary.
        if (!heard)
            engine().changeBlock(runtime::CStr(used.value(0)), c.hidden, c.breakBefore, c.breakAfter, c.atBottom,
                                 c.empty, c.temporary.value_or(false));
    } else if (op == QLatin1String("EJECTEPAGE")) {
        if (!analysis_) {
            // The current page is finished before the next one starts.
            engine().FinPage();
            engine().NouvellePage();
        }
    } else if (isOneOf(op, {u"EXECUTE", u"EXÉCUTE"})) {
        used = operandsAfter(tokens, at, 1, false);
        // The operand has been evaluated in any case; without a company database nothing is
        // executed.
        if (!analysis_)
            if (const auto base = companyDatabase())
                base->Execute(runtime::CStr(used.value(0)));
    } else if (op == QLatin1String("SELECTIMPRIMANTE")) {
        used = operandsAfter(tokens, at, 1, false);
        if (!heard)
            engine().selectPrinter(runtime::CStr(used.value(0)));
    } else if (op == QLatin1String("VOIR")) {
        used = operandsAfter(tokens, at, 1, false);
        // Answer 2, the second button "&Arrêter", sets the same `ended_` flag as a stopped
        // printing does in print().
        if (!analysis_
            && AfficheMessage(QStringLiteral("i") + runtime::CStr(used.value(0)), QStringLiteral("Voir"),
                              QStringLiteral("+-&Continuer;&Arrêter"))
                   == 2)
            ended_ = true;
    } else if (op == QLatin1String("GLOBAL")) {
        // The token count serves as a limit that cannot be reached, so any number of names is
        // accepted. They are taken as written, since makeGlobal() looks the variables up itself.
        used = operandsAfter(tokens, at, int(tokens.size()), true);
        for (const QVariant& name : std::as_const(used))
            makeGlobal(runtime::CStr(name));
    } else if (op == QLatin1String("DEMANDER")) {
        used = operandsAfter(tokens, at, 5, false);
        ask(used);
    } else if (op.startsWith(QLatin1String("LIT"))) {
        // Tested after the exact words, this prefix takes in the whole LIT family. This first pass
        // serves to get the list's name as written; its other values are discarded.
        used = operandsAfter(tokens, at, 7, true);
        if (used.isEmpty())
            raise(kErrorMissingOperand);
        // The keys are values; the list is named as written.
        QVariantList keys = operandsAfter(tokens, at + 1, 6, false);
        // The keys were gathered from the name's position, so they begin just after it and are
        // evaluated, unlike the name.
        read(op, runtime::CStr(used.value(0)), keys);
        // Only the size matters now, for the removal below: a name and one key make 2, and with
        // the keyword three tokens go.
        used = QVariantList(1 + keys.size());
    } else {
        return false;
    }
    tokens.remove(at, 1 + used.size());
    return true;
}

void LayoutLanguage::print(const QString& names)
{
    // A level above 1 means a formula is running. Printing is stopped and ReportedFailure thrown,
    // as the user has just been told and must not be told twice.
    if (variables_.level() > 1) {
        AfficheMessage(QStringLiteral("!#Utilisation de l'instruction IMPRIMER interdite dans une formule."),
                       QStringLiteral("Erreur"));
        engine().ArreteImpression();
        throw ReportedFailure{};
    }
    engine().ImprimeBlocs(names, options_);
    // Checked after the blocks, because printing may have been stopped while they were being
    // printed.
    if (engine().ImpressionArretee())
        ended_ = true;
}

void LayoutLanguage::makeGlobal(const QString& name)
{
    const Variables::Variable* v = variables_.find(name);
    // An unknown name becomes a global holding 0 and not marked as a calling list.
    setGlobal(name, v ? v->value : QVariant(0), v && v->callingList);
}

void LayoutLanguage::read(const QString& op, const QString& name, const QVariantList& keys)
{
    const ListHandle list = namedList(name);
    dao::Recordset* records = list->records();
    if (!records)
        return;
    // A read that found nothing leaves the recordset in AddNew. That pending record is dropped
    // before any move or search.
    if (records->EditMode() != 0)
        records->CancelUpdate();
    // A table-type recordset is searched by Seek with the key values alone; the others need field
    // names for FindFirst.
    const bool table = records->Type() == dao::dbOpenTable;
    if (op == QLatin1String("LIT") || isOneOf(op, {u"LITSUPEGAL", u"LITSUPÉGAL"})) {
        const bool equal = op == QLatin1String("LIT");
        bool found = false;
        if (table) {
            records->Seek(equal ? QStringLiteral("=") : QStringLiteral(">="), keys);
            found = !records->NoMatch();
        } else if (equal && keys.size() >= 2) {
            QList<QPair<QString, QVariant>> pairs;
            // Keys come as field and value pairs, three at most, and a last key without a partner
            // is ignored: "Code", 12, "Nom" searches on Code = 12 alone.
            for (qsizetype k = 0; k + 1 < keys.size() && pairs.size() < 3; k += 2)
                pairs << qMakePair(runtime::CStr(keys[k]), keys[k + 1]);
            records->FindFirst(criterion(pairs));
            found = !records->NoMatch();
        }
        // Its fields read empty until the next read.
        if (!found)
            records->AddNew();
        if (!analysis_)
            if (const auto base = companyDatabase())
                base->Idle();
    } else if (op == QLatin1String("LITPREMIER")) {
        // Bof and Eof together mean an empty recordset, where a move would raise an error.
        if (!(records->Bof() && records->Eof()))
            records->MoveFirst();
    } else if (op == QLatin1String("LITDERNIER")) {
        if (!(records->Bof() && records->Eof()))
            records->MoveLast();
    } else if (op == QLatin1String("LITSUIVANT")) {
        if (!records->Eof()) {
            records->MoveNext();
            // Stepping past the last record returns to it, so the list keeps a current record;
            // LITPRECEDENT does the same at the start.
            if (records->Eof())
                records->MoveLast();
        }
    } else if (isOneOf(op, {u"LITPRECEDENT", u"LITPRÉCÉDENT"})) {
        if (!records->Bof()) {
            records->MovePrevious();
            if (records->Bof())
                records->MoveFirst();
        }
    } else {
        // Another word beginning with "LIT" moves nothing, so the companion is left alone too.
        return;
    }
    // Comes after the move, since the companion has to follow the list's new position.
    repositionCompanion(name, list);
}

void LayoutLanguage::ask(const QVariantList& operands)
{
    // Questions are accepted while a form block is open; elsewhere the run ends as in print(),
    // with the message already shown.
    if (!formOpen_) {
        AfficheMessage(QStringLiteral("!#L'utilisation de l'instruction DEMANDER n'est possible que@"
                                      "dans la déclaration d'un bloc FORM - FINFORM."),
                       QStringLiteral("Erreur"));
        engine().ArreteImpression();
        throw ReportedFailure{};
    }
    FormParameter p;
    // value() gives an empty value past the end, so trailing operands may be left out.
    p.caption = runtime::CStr(operands.value(0));
    p.variable = runtime::CStr(operands.value(1));
    p.type = runtime::CStr(operands.value(2));
    p.defaultValue = operands.value(3);
    p.extra = runtime::CStr(operands.value(4));
    if (p.variable.startsWith(QLatin1Char('_')) && engine().edition().Feuille) {
        // Keeps the last two characters: "_12" asks the form about "12".
        p.variable = p.variable.right(2);
        const QString answer = runtime::CStr(engine().callForm(kCallParameter, {p.variable}));
        const QStringList parts = answer.split(QLatin1Char(';'));
        // "type;default;extra": a single ";" gives the type only.
        if (parts.size() >= 2)
            p.type = parts[0].trimmed();
        // "A;5;x" replaces type, default and extra, while "A;5" replaces the type alone. An answer
        // without ";" leaves the statement's own operands in place.
        if (parts.size() >= 3) {
            p.defaultValue = parts[1];
            p.extra = parts[2];
        }
    }
    // Questions are kept in the order in which their statements run.
    form_ << p;
}

} // namespace printing::language
