#pragma once

#include "printing/language/LanguageList.h"
#include "printing/language/Tokens.h"

#include <QList>
#include <QVariant>
#include <QVariantList>

// Reduction of a statement's tokens: the token of highest priority (the
// leftmost on ties) is applied to its neighbours and replaced by its result
// until only operands remain. What reaches outside the statement (names,
// variables, the calling form, nested runs) goes through the host.
namespace printing::language {

class ReductionHost {
public:
    virtual ~ReductionHost() = default;
    // A name that is neither a number nor a text literal.
    virtual QVariant resolveName(const QString& name) = 0;
    // ":=" of a single value.
    virtual void assign(const QString& name, const QVariant& value) = 0;
    // ":=" followed by more than one token (list forms); false when not one.
    virtual bool assignList(const QString&, QList<Token>&, int) { return false; }
    // "EVAL": the text run one level deeper; throws ReportedFailure.
    virtual QVariant evaluateNested(const QString& text) = 0;
    // "_": the calling form's answer to code 2.
    virtual QVariant askCaller(const QVariantList& arguments) = 0;
    virtual QString format(const QVariant& value, const QString& format) = 0;
    // "CONVERSIONDEVISE" with 4 to 7 operands; throws ReportedFailure.
    virtual QVariant convertCurrency(const QVariantList& operands) = 0;
    // The list a variable of that name holds: 4003 when none, 4004 when it
    // holds no list.
    virtual ListHandle namedList(const QString& name) = 0;
    // "CHANGEMENT": true when the value differs from the last one seen by
    // this occurrence.
    virtual bool changed(int /*position*/, const QVariant& /*value*/) { return true; }
    virtual void pageChange() {}
    // Statements with effects; false when the host has none of that name
    // (the keyword is then dropped).
    virtual bool statement(const QString&, QList<Token>&, int) { return false; }
};

class Reduction {
public:
    explicit Reduction(ReductionHost& host) : host_(host) {}

    // The statement's value: its first remaining operand, or nothing.
    QVariant reduce(QList<Token>& tokens);
    // The value of an operand token; 4008 when it is an operator.
    QVariant operand(const QList<Token>& tokens, int at, bool textContext = false);

private:
    void apply(QList<Token>& tokens, int at);
    bool binary(QList<Token>& tokens, int at, const QString& op);
    bool function(QList<Token>& tokens, int at, const QString& op);
    bool listFunction(QList<Token>& tokens, int at, const QString& op);
    void assignment(QList<Token>& tokens, int at);
    void callerValue(QList<Token>& tokens, int at);
    void currency(QList<Token>& tokens, int at);
    QVariantList following(const QList<Token>& tokens, int at, int most);
    QString writtenName(const QList<Token>& tokens, int at);

    ReductionHost& host_;
};

} // namespace printing::language
