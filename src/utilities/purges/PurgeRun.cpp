#include "utilities/purges/PurgeRun.h"

#include "core/format/SqlText.h"
#include "core/tables/LockedTransaction.h"
#include "security/rights/Works.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace utilities {

namespace {

RetireDocument& documentRemoval()
{
    static RetireDocument retrait;
    return retrait;
}

// Dates may carry a time: "on or before" the limit is "before the next day".
QString beforeEndOf(const QString& field, const QDate& limite)
{
    return field + QStringLiteral(" < ") + limite.addDays(1).toString(QStringLiteral("'#'MM/dd/yyyy'#'"));
}

QStringList dueCodes(dao::Database& db, GenrePurge genre, const QDate& limite)
{
    const DescriptionPurge& d = descriptionPurge(genre);
    QString sql = QStringLiteral("SELECT Code FROM ") + d.table + QStringLiteral(" WHERE ")
                  + beforeEndOf(d.champDate, limite);
    // An estimate goes only once an invoice was made from it.
    if (genre == GenrePurge::Devis)
        sql += QStringLiteral(" AND EXISTS (SELECT Code FROM Facture WHERE Facture.DevOrig = Devis.Code)");
    sql += QStringLiteral(" ORDER BY Code");
    QStringList codes;
    for (auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); !rs->Eof(); rs->MoveNext())
        codes << rs->Fields(0).Value().toString();
    return codes;
}

QStringList chosen(const QStringList& due, const documents::BatchChoice& choix)
{
    switch (choix.kind) {
    case documents::BatchChoice::One:
        return due.contains(choix.code) ? QStringList{choix.code} : QStringList{};
    case documents::BatchChoice::Selection: {
        QStringList codes;
        for (const QString& code : choix.selection)
            if (due.contains(code) && !codes.contains(code))
                codes << code;
        return codes;
    }
    case documents::BatchChoice::All:
        break;
    }
    return due;
}

QString batchType(GenrePurge genre)
{
    return genre == GenrePurge::Devis      ? QStringLiteral("DEVCLI")
           : genre == GenrePurge::Factures ? QStringLiteral("FACCLI")
                                           : QStringLiteral("CMDFOU");
}

void run(dao::Database& db, const QStringList& statements)
{
    for (const QString& sql : statements)
        db.Execute(sql);
}

// Every row that hangs on the job site, its labour hours and the texts of
// its consumption history included.
QStringList jobSiteStatements(const QString& code)
{
    const QString suivi = sqlText(code);
    return {
        QStringLiteral("DELETE FROM SuiviConsoInfo WHERE CodeInfo IN (SELECT CodeInfo FROM SuiviConsoHisto "
                       "WHERE CodeSuivi = ") + suivi + QStringLiteral(")"),
        QStringLiteral("DELETE FROM SuiviConsoHisto WHERE CodeSuivi = ") + suivi,
        QStringLiteral("DELETE FROM SuiviConso WHERE CodeSuivi = ") + suivi,
        QStringLiteral("DELETE FROM SuiviConsoPrev WHERE CodeSuivi = ") + suivi,
        QStringLiteral("DELETE FROM SuiviConsoLib WHERE CodeSuivi = ") + suivi,
        QStringLiteral("DELETE FROM SuiviTranche WHERE CodeSuivi = ") + suivi,
        QStringLiteral("DELETE FROM SuiviMOHisto WHERE CodeHisto IN (SELECT CodeHisto FROM SuiviMo "
                       "WHERE CodeSuivi = ") + suivi + QStringLiteral(")"),
        QStringLiteral("DELETE FROM SuiviMo WHERE CodeSuivi = ") + suivi,
        QStringLiteral("DELETE FROM Suivi WHERE Code = ") + suivi,
    };
}

QStringList supplierInvoiceStatements(const QString& code)
{
    return {QStringLiteral("DELETE FROM FactureFourLigne WHERE Code = ") + sqlText(code),
            QStringLiteral("DELETE FROM FactureFour WHERE Code = ") + sqlText(code)};
}

bool inTransaction(dao::Database& db, const QStringList& statements)
{
    tables::LockedTransaction transaction(db);
    if (!transaction.started())
        return false;
    run(db, statements);
    return transaction.commit() == 0;
}

// The task the supplier-invoice window reserves its invoice under.
constexpr int kSupplierInvoiceTask = 73;

// Held while the supplier invoice is purged, as its window holds it.
class SupplierInvoiceReservation {
public:
    explicit SupplierInvoiceReservation(const QString& code)
        : code_(code), holder_(security::ReserveDocument(kSupplierInvoiceTask, code))
    {
    }
    ~SupplierInvoiceReservation()
    {
        if (held())
            security::SupprimeTravail(kSupplierInvoiceTask, code_);
    }
    SupplierInvoiceReservation(const SupplierInvoiceReservation&) = delete;
    SupplierInvoiceReservation& operator=(const SupplierInvoiceReservation&) = delete;
    bool held() const { return holder_.isEmpty(); }
    QString refusal() const
    {
        return QStringLiteral("i#Impossible de supprimer la facture fournisseur '") + code_ + QStringLiteral("'.@")
               + holder_;
    }

private:
    QString code_;
    QString holder_;
};

// False when a write failed and the purge must stop.
bool purgeDocuments(dao::Database& db, GenrePurge genre, const QStringList& codes, BilanPurge& bilan)
{
    int& purges = bilan.purges[static_cast<std::size_t>(genre)];
    for (const QString& code : codes) {
        if (genre == GenrePurge::FacturesFournisseur) {
            const SupplierInvoiceReservation reservation(code);
            if (!reservation.held()) {
                bilan.restes << reservation.refusal();
                continue;
            }
            if (!inTransaction(db, supplierInvoiceStatements(code)))
                return false;
            ++purges;
            continue;
        }
        // A job site's windows reserve none of its rows.
        if (genre == GenrePurge::Suivis) {
            if (!inTransaction(db, jobSiteStatements(code)))
                return false;
            ++purges;
            continue;
        }
        // Without the batch deletion nothing of these kinds may go.
        if (!documentRemoval())
            return false;
        const RetraitDocument retrait = documentRemoval()(db, batchType(genre), code);
        if (retrait.issue == RetraitDocument::Echec)
            return false;
        if (retrait.issue == RetraitDocument::Refuse)
            bilan.restes << retrait.refus;
        else
            ++purges;
    }
    return true;
}

bool purgeStockMovements(dao::Database& db, const QDate& limite, BilanPurge& bilan)
{
    tables::LockedTransaction transaction(db);
    if (!transaction.started())
        return false;
    db.Execute(QStringLiteral("DELETE FROM ElementMvtStock WHERE ") + beforeEndOf(QStringLiteral("Date"), limite));
    const auto removed = static_cast<int>(db.RecordsAffected());
    if (transaction.commit() != 0)
        return false;
    bilan.purges[static_cast<std::size_t>(GenrePurge::MouvementsStock)] = removed;
    return true;
}

} // namespace

void installeRetraitDocument(RetireDocument retrait)
{
    documentRemoval() = std::move(retrait);
}

QDate limiteParDefaut(const QDate& today)
{
    return QDate(today.year() - 1, 12, 31);
}

std::array<bool, kGenresPurge> genresVides(dao::Database& db)
{
    std::array<bool, kGenresPurge> vides{};
    for (int i = 0; i < kGenresPurge; ++i) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + descriptionPurge(GenrePurge(i)).table,
                                   dao::dbOpenSnapshot);
        vides[static_cast<std::size_t>(i)] = rs->Eof();
    }
    return vides;
}

BilanPurge LancePurges(dao::Database& db, const DemandePurge& demande,
                       const std::function<void(const QString&)>& statut)
{
    BilanPurge bilan;
    for (int i = 0; i < kGenresPurge && !bilan.interrompue; ++i) {
        const ChoixGenre& choix = demande.genres.at(static_cast<std::size_t>(i));
        if (!choix.coche)
            continue;
        const auto genre = GenrePurge(i);
        if (statut)
            statut(descriptionPurge(genre).statut);
        const bool fait = genre == GenrePurge::MouvementsStock
                              ? purgeStockMovements(db, demande.limite, bilan)
                              : purgeDocuments(db, genre, chosen(dueCodes(db, genre, demande.limite), choix.pieces),
                                               bilan);
        bilan.interrompue = !fait;
    }
    return bilan;
}

QString MessageFinPurge(const BilanPurge& bilan)
{
    // A failed write was already told; the end must not claim success.
    QString texte = bilan.interrompue
                        ? QStringLiteral("!#Purge interrompue :@les purges suivantes n'ont pas été effectuées.")
                        : QStringLiteral("i#Purge terminée.");
    if (!bilan.restes.isEmpty()) {
        texte += QStringLiteral("@@Pièces conservées :");
        for (const QString& reste : bilan.restes)
            texte += QLatin1Char('@') + reste.mid(reste.indexOf(QLatin1Char('#')) + 1).section(QLatin1Char('@'), 0, 0);
    }
    return texte;
}

} // namespace utilities
