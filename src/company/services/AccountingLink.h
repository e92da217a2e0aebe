#pragma once

#include <QString>

#include <QList>

#include <functional>
#include <utility>

class QObject;

// The link to an accounting program as the VAT and record windows use it.
// Until the links subsystem installs its own, no accounting program is
// linked: no account chooser, and every account is accepted.
// The program's procedures below call these hooks.
struct AccountingLink {
    // True when a supported accounting program is linked.
    std::function<bool()> programLinked;
    // The chooser of the program's accounts for a field, under the root its
    // check string carries; the account chosen comes back through the
    // owner's FromZUVListe.
    std::function<void(QObject* owner, QObject* field, const QString& check)> chooseAccount;
    // True when the account exists in the program or the user had it
    // created there under the label.
    std::function<bool(QObject* field, const QString& account, const QString& label)> checkAccount;
    // The chooser of the program's journals of a type ("A" purchases, "V"
    // sales, "T" treasury, "" any); the code chosen comes back through the
    // owner's FromZUVListe.
    std::function<void(QObject* owner, QObject* field, const QString& type)> chooseJournal;
    // True when the journal exists with that type, or the user had it
    // created there; its name is then given. False when it is refused (the
    // caller empties the field).
    std::function<bool(QObject* field, const QString& code, const QString& type, QString& nom)> checkJournal;
    // The dossiers of an accounting edition: code and name.
    std::function<QList<std::pair<QString, QString>>()> dossiers;
    // The chooser of the program's analytic posts; the code chosen comes
    // back through the owner's FromZUVListe.
    std::function<void(QObject* owner, QObject* field)> chooseAnalyticPost;
    // True when the analytic post exists in the program or the user had it
    // created there under the label.
    std::function<bool(QObject* field, const QString& code, const QString& label)> checkAnalyticPost;
};

AccountingLink& accountingLink();
// Puts the least behaviour back.
void resetAccountingLink();

inline bool VerifieLogicielCompta()
{
    return accountingLink().programLinked();
}
inline void ChoisitCompteCompta(QObject* owner, QObject* field, const QString& check)
{
    accountingLink().chooseAccount(owner, field, check);
}
inline bool ControleCompteCompta(QObject* field, const QString& account, const QString& label)
{
    return accountingLink().checkAccount(field, account, label);
}
inline void ChoisitJournal(QObject* owner, QObject* field, const QString& type)
{
    accountingLink().chooseJournal(owner, field, type);
}
inline QList<std::pair<QString, QString>> DossiersCompta()
{
    return accountingLink().dossiers();
}
inline bool ControleJournal(QObject* field, const QString& code, const QString& type, QString& nom)
{
    return accountingLink().checkJournal(field, code, type, nom);
}
inline void ChoisitPosteAnaCompta(QObject* owner, QObject* field)
{
    accountingLink().chooseAnalyticPost(owner, field);
}
inline bool ControlePosteAnaCompta(QObject* field, const QString& code, const QString& label)
{
    return accountingLink().checkAnalyticPost(field, code, label);
}
