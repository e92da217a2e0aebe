/*
 * Keeps the single set of accounting hooks that the header's inline procedures call, filled at
 * first use with ones that do nothing or accept.
 */
#include "company/services/AccountingLink.h"

namespace {

AccountingLink leastLink()
{
    // Every hook is set, because calling an empty std::function throws.
    AccountingLink link;
    link.programLinked = [] { return false; };
    link.chooseAccount = [](QObject*, QObject*, const QString&) {};
    link.checkAccount = [](QObject*, const QString&, const QString&) { return true; };
    link.chooseJournal = [](QObject*, QObject*, const QString&) {};
    link.dossiers = [] { return QList<std::pair<QString, QString>>(); };
    link.chooseAnalyticPost = [](QObject*, QObject*) {};
    link.checkAnalyticPost = [](QObject*, const QString&, const QString&) { return true; };
    link.checkJournal = [](QObject*, const QString&, const QString&, QString& nom) {
        // Cleared so that no earlier name stays beside the accepted code.
        nom.clear();
        return true;
    };
    return link;
}

} // namespace

AccountingLink& accountingLink()
{
    static AccountingLink link = leastLink();
    return link;
}

void resetAccountingLink()
{
    accountingLink() = leastLink();
}
