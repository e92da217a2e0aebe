#pragma once

#include <QString>

#include <functional>

class QObject;

// The link to an accounting program as the VAT and record windows use it.
// Until the links subsystem installs its own, no accounting program is
// linked: no account chooser, and every account is accepted.
struct AccountingLink {
    std::function<bool()> verifieLogicielCompta;
    // The chooser of the program's accounts for a field, under the root its
    // check string carries; the account chosen comes back through the
    // owner's FromZUVListe.
    std::function<void(QObject* owner, QObject* field, const QString& check)> choisitCompteCompta;
    // True when the account exists in the program or the user had it
    // created there under the label.
    std::function<bool(QObject* field, const QString& account, const QString& label)> controleCompteCompta;
};

AccountingLink& accountingLink();
// Puts the least behaviour back.
void resetAccountingLink();

inline bool VerifieLogicielCompta()
{
    return accountingLink().verifieLogicielCompta();
}
inline void ChoisitCompteCompta(QObject* owner, QObject* field, const QString& check)
{
    accountingLink().choisitCompteCompta(owner, field, check);
}
inline bool ControleCompteCompta(QObject* field, const QString& account, const QString& label)
{
    return accountingLink().controleCompteCompta(field, account, label);
}
