#pragma once

#include <QString>
#include <QVariant>

// The company database of the first version of the accounting program,
// opened directly: the use count, the workstation slots and the journal
// and account records.
namespace accounting {

// An account to create, with its third party when it is one.
struct FicheCompte {
    QString compte;
    QString nom;
    QString codeGestion;
    QVariant tva; // null: no rate
    QString civilite;
    QString adresse1;
    QString adresse2;
    QString codePostal;
    QString ville;
    QString pays;
    QString telephone;
    QString fax;
    QString interlocuteur;
    QString email;
    QString identifiant;
    QString note;
    QString codeReglement;
    QString domiciliation;
    bool tiers = false; // a customer or supplier account
};

// Workstations connected to one accounting company at once: lock bytes of
// the task file.
constexpr int kPostesCompta = 20;
constexpr qint64 kPremierOctetPoste = 480;

// The path of the accounting company database, empty when not set.
QString cheminBaseCompta();

struct JournalCompta {
    bool trouve = false;
    QString nom;
    QString type;
};
JournalCompta litJournal(const QString& code);
// False with the message to show when the `Code` field cannot hold it.
bool codeJournalAccepte(const QString& code, QString& message);
void creeJournal(const QString& code, const QString& nom, const QString& type);

bool compteExiste(const QString& compte);
// `PlanCp` row, and the `Tiers` row of a third party when it has none, in
// one transaction.
void creeCompte(const FicheCompte& fiche);

} // namespace accounting

// Mode 0 opens the accounting company (the use count grows; the first
// opening opens the database and takes a workstation slot), mode 1 closes
// it (at 0 the database closes and the slot is freed). False when it could
// not be opened (the user was told).
bool VerifieSocieteCompta(int mode);
