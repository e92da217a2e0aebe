#include "company/services/AccountingLink.h"

namespace {

AccountingLink leastLink()
{
    AccountingLink link;
    link.verifieLogicielCompta = [] { return false; };
    link.choisitCompteCompta = [](QObject*, QObject*, const QString&) {};
    link.controleCompteCompta = [](QObject*, const QString&, const QString&) { return true; };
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
