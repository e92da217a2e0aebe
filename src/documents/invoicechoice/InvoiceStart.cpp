/*
 * Supplies the wording, tables and acceptance rules for the ways an invoice can start, leaving the
 * input itself to its caller. The caller takes a Start from the entry list, asks for the source's
 * code with the texts of sourceStep, positions a recordset on that source and passes it to
 * acceptSource. Refusals and questions are shown from here, so a caller that gets nothing back has
 * no message left to give.
 */
#include "documents/invoicechoice/InvoiceStart.h"

#include "core/messages/AfficheMessage.h"
#include "documents/engine/DocumentCodeTables.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Recordset.h"

#include <QDate>
#include <QStringList>

namespace invoicechoice {

namespace {

const QString kSituation = QStringLiteral("Situation intermédiaire");
// Ignorer stands first, and ignored() takes answer 1 as the wish to go on.
const QString kIgnorer = QStringLiteral("+&Ignorer;-&Annuler");

QString text(dao::Recordset& rs, const char* column)
{
    return readColumn(rs, QString::fromLatin1(column), QString()).toString();
}

bool ignored(const QString& message)
{
    return AfficheMessage(message, QStringLiteral("Information"), kIgnorer) == 1;
}

bool estimateAccepted(dao::Recordset& rs)
{
    // The question comes up just for an estimate already marked as transferred; otherwise the
    // first test settles it.
    return !readColumn(rs, QStringLiteral("TransFac"), false).toBool()
           || ignored(QStringLiteral("i#Ce devis a déjà été transféré en facture."));
}

bool invoiceAccepted(dao::Recordset& rs)
{
    const QString refus = QStringLiteral("!#Transfert non autorisé :");
    // The outright refusals come before the question, so the user is not asked about an invoice
    // that would be turned down anyway.
    if (readColumn(rs, QStringLiteral("Avoir"), false).toBool()) {
        AfficheMessage(refus + QStringLiteral("@Cette facture est une facture d'avoir !"), kSituation);
        return false;
    }
    const QString suivante = text(rs, "facsuiv").trimmed();
    if (!suivante.isEmpty()) {
        AfficheMessage(refus + QStringLiteral("@Cette facture a déjà été transférée@vers la facture [") + suivante
                           + QStringLiteral("] !"),
                       kSituation);
        return false;
    }
    // A blank DevOrig alone is not enough to ask: with NumOrdre 2 the invoice passes silently,
    // with 1 the user must confirm.
    if (text(rs, "DevOrig").trimmed().isEmpty() && readColumn(rs, QStringLiteral("NumOrdre"), 0).toInt() < 2)
        return ignored(QStringLiteral("i#Cette facture n'est pas issue d'un devis."));
    return true;
}

} // namespace

QStringList startEntries()
{
    // The order must follow the values of Start, because the window casts the chosen row straight
    // to that type.
    return {QStringLiteral("Facture directe"), QStringLiteral("Transfert de devis"), kSituation};
}

int helpContext(Start start)
{
    // Topics are consecutive: 646 for Direct, 647 for FromEstimate, 648 for FromInvoice.
    // Reordering the enum would shift them.
    return 646 + static_cast<int>(start);
}

SourceStep sourceStep(Start start)
{
    // Any value other than FromEstimate gets the invoice texts below, Direct included, so call
    // this for transfers.
    if (start == Start::FromEstimate)
        return {QStringLiteral("DEVCLI"),
                &records::kEstimateTable,
                QStringLiteral("Devis d'origine:"),
                QStringLiteral("DEVIS"),
                QStringLiteral("F4 : Liste des devis"),
                QStringLiteral("!#Vous devez préciser le code@du devis à transférer."),
                QStringLiteral("Transfert devis"),
                helpContext(start)};
    return {QStringLiteral("FACCLI"),
            &records::kInvoiceTable,
            QStringLiteral("Facture précédente:"),
            QStringLiteral("FACCLI"),
            QStringLiteral("F4 : Liste des factures"),
            QStringLiteral("!#Vous devez préciser le code@de la facture à transférer."),
            kSituation,
            helpContext(start)};
}

std::optional<QString> acceptSource(Start start, dao::Recordset& source)
{
    const bool devis = start == Start::FromEstimate;
    if (!(devis ? estimateAccepted(source) : invoiceAccepted(source)))
        return std::nullopt;
    // A null date leaves its place empty instead of failing; 5 March 2024 reads "05/03/24".
    const QVariant date = readColumn(source, QStringLiteral("Date"));
    return (devis ? QStringLiteral("Devis du ") : QStringLiteral("Facture du "))
           + (date.isNull() ? QString() : date.toDate().toString(QStringLiteral("dd/MM/yy"))) + QStringLiteral(" - ")
           + text(source, "Nom");
}

} // namespace invoicechoice
