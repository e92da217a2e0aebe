#pragma once

#include "platform/dao/Forward.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What job sites consumed over a period, element by element: planned
// against actual ("Globale") or actual per day, week or month
// ("Historique"), grouped by the tranches of each site, into a work table.
namespace analyses {

struct ConsumptionCriteria {
    QStringList sites;         // empty: every site
    QDate debut;
    QDate fin;
    QChar type = u'G';         // 'G' global, 'H' history
    QChar option = u'F';       // global: 'F' planned never consumed listed too, 'O' not; history: 'J', 'S', 'M'
    QChar niveau = u'N';       // grouping: 'N' none, 'T' tranche, 'S' sub-tranche, 'O' work
    QList<int> tranches;       // chosen group tranches; empty: all
    QString info;              // information filter; empty: none
};

// Fills `table` (emptied before, a copy of SysAnaConso for 'G' or of
// SysAnaConsoHisto for 'H'); gives the number of element rows written.
int analyseConsumption(dao::Database& db, const QString& table, ConsumptionCriteria criteria);

// The text after (niveau + 1) × 2 blanks: a label indented by its level.
QString indentedLabel(const QString& texte, int niveau);

// The first and last day a history reads: whole weeks ('S') or months ('M')
// around the dates, the dates themselves ('J').
struct Period {
    QDate debut;
    QDate fin;
};
Period historyBounds(const QDate& debut, const QDate& fin, QChar option);
// The first day of the date's period, and how that period is printed.
QDate periodKey(const QDate& jour, QChar option);
QString periodLabel(const QDate& cle, QChar option);

} // namespace analyses
