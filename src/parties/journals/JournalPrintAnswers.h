#pragma once

#include "parties/journals/MontantsJournal.h"
#include "parties/journals/SelectionJournal.h"
#include "platform/dao/Forward.h"

#include <QVariant>
#include <QVariantList>

#include <functional>

namespace journals {

// The print engine's message 11: print again, on the output its first
// argument names (none: the one chosen before). False for another message.
bool Reimprime(int msg, const std::function<void(QChar sortie)>& reimprime, const QVariantList& arg);

// What a journal dialog answers the print engine while its layout runs
// (FROMZUVIMPR): the selection of documents, the empty-selection message,
// the amounts of one invoice and printing again.
class JournalPrintAnswers {
public:
    explicit JournalPrintAnswers(Journal journal) : journal_(journal) {}

    // The document table, on its "Code" index; owned by the dialog.
    dao::Recordset* documents = nullptr;
    std::function<Criteres()> criteres;
    std::function<QString()> avecRG;             // "O" or "N"
    std::function<void(QChar sortie)> reimprime;
    QString titre;                               // of the messages
    MonnaieSociete monnaie;

    QVariant FROMZUVIMPR(int msg, const QVariantList& arg);

private:
    QVariant demande(const QString& mot);
    double montant(int code, const QString& document);

    Journal journal_;
};

} // namespace journals
