#pragma once

#include "lists/engine/ListColumn.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace lists {

struct RuleTest;

// A colour rule of a view: the lines whose field holds the condition are
// written in the rule's colour.
struct ColourRule {
    QString champ;       // "[Table].[Field]" or a bare field name
    QString relation;    // "=", ">", ">=", "<", "<=", "<>", "Entre", "Dans", "Comme"
    QString valeur;
    int colour = 0;      // engine colour (red in the low byte)
    int colonne = -1;    // the field's column in the list
    // The relation and value read once, so that drawing a line does not
    // parse them again: set by PrepareConditions.
    std::shared_ptr<const RuleTest> test;
};

inline constexpr int kMaxColourRules = 5;

// The rules of a view's `Couleurs` items: field, relation, value and colour
// joined by line feeds. At most five.
QList<ColourRule> readColourRules(const QStringList& items);

// The rules of the colour dialog's rows: those with a field and a relation,
// in row order, so that an empty row leaves no gap.
QList<ColourRule> rulesFromRows(const QList<ColourRule>& rows);

// The `Couleurs` items of the rules, as readColourRules reads them.
QStringList colourItems(const QList<ColourRule>& rules);

// Finds each rule's column in the list; a rule whose field is not shown is
// dropped.
QList<ColourRule> PrepareConditions(QList<ColourRule> rules, const QList<ListColumn>& columns);

// The colour of a line: the first rule that holds, else black (0).
int lineColour(const QList<ColourRule>& rules, const QVector<QVariant>& values);

} // namespace lists
