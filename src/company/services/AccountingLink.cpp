#include "company/services/AccountingLink.h"

namespace {

AccountingLink leastLink()
{
    AccountingLink link;
    link.verifieLogicielCompta = [] { return false; };
    link.choisitCompteCompta = [](QObject*, QObject*, const QString&) {};
    link.controleCompteCompta = [](QObject*, const QString&, const QString&) { return true; };
    link.choisitJournal = [](QObject*, QObject*, const QString&) {};
    link.dossiersCompta = [] { return QList<std::pair<QString, QString>>(); };
    link.chooseAnalyticPost = [](QObject*, QObject*) {};
    link.checkAnalyticPost = [](QObject*, const QString&, const QString&) { return true; };
    link.controleJournal = [](QObject*, const QString&, const QString&, QString& nom) {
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
