#pragma once

#include "documents/engine/FinanceSchedules.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <optional>

// A deposit typed in a document's footer as the finance link records it: a
// payment of the customer flagged as the document's deposit. The change is
// decided while the deposit is typed and written with the document's save.
struct DepositPayment {
    enum class Action { Aucune, Pointer, Creer, Modifier, Supprimer };
    Action action = Action::Aucune;
    long numRgl = 0;  // the payment linked, changed or cancelled
    double montant = 0;
    QString libelle;  // of a payment created or changed
    QDate date;       // of a payment created
};

// Where a recorded payment of the deposit's amount was found.
enum class OrigineReglement { Document, Devis, Client };
struct ReglementTrouve {
    OrigineReglement origine = OrigineReglement::Client;
    long numRgl = 0;
};

// True while the finance link holds the customers' payments.
bool acomptesFinanciers();
// The payment linked to the document as its deposit.
std::optional<long> reglementAcompte(const FinancialDocument& document);
// A payment of `montant` not yet taken as a deposit: the document's first,
// then its source estimate's (`devis`), then any of the customer's.
std::optional<ReglementTrouve> chercheReglement(const FinancialDocument& document, const QString& devis,
                                                double montant);
// "Acompte (12,50 %) Facture F0001": the deposit's share of the total
// including VAT.
QString libelleAcompte(double acompte, double totalTTC, bool devis, const QString& code);
// The status line while the change is written ("Création de l'acompte
// ..."); empty for none.
QString etatAcompte(DepositPayment::Action action);
// Writes the decided change. False once the finance program's refusal was
// shown. A payment created gives its number in `cree`, for a save that
// fails after it to cancel it.
bool ecritAcompte(dao::Database& db, const FinancialDocument& document, DepositPayment& p, long* cree = nullptr);
