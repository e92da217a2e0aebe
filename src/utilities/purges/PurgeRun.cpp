#include "utilities/purges/PurgeRun.h"

#include "core/format/SqlText.h"
#include "core/tables/LockedTransaction.h"
#include "security/rights/Works.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <optional>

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

// Inside the batch this is a savepoint: a failed statement undoes its
// document alone.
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
// A job site shown in its consumption or labour window is held under that
// window's right; the purge reserves it under its own, which the window's
// hold refuses.
constexpr int kPurgeTask = 102;
constexpr int kJobSiteWindowTask = 65;
constexpr int kLabourWindowTask = 66;

// Documents reserved as their windows reserve them; those purged stay
// reserved until their batch is on disk.
class ReservedRemovals : public PurgeRemovals {
public:
    using Statements = QStringList (*)(const QString& code);
    ReservedRemovals(dao::Database& db, int task, QList<int> windowTasks, QString refusal, Statements statements)
        : db_(db), task_(task), windowTasks_(std::move(windowTasks)), refusal_(std::move(refusal)),
          statements_(statements)
    {
    }
    ~ReservedRemovals() override { release(); }
    ReservedRemovals(const ReservedRemovals&) = delete;
    ReservedRemovals& operator=(const ReservedRemovals&) = delete;

    RetraitDocument remove(const QString& code) override
    {
        const QString holder = security::ReserveDocument(task_, code, windowTasks_);
        if (!holder.isEmpty())
            return {RetraitDocument::Refuse, QStringLiteral("i#Impossible de supprimer ") + refusal_
                                                 + QStringLiteral(" '") + code + QStringLiteral("'.@") + holder};
        held_ << code;
        return {inTransaction(db_, statements_(code)) ? RetraitDocument::Supprime : RetraitDocument::Echec, {}};
    }
    void release() override
    {
        security::SupprimeTravaux(task_, held_);
        held_.clear();
    }

private:
    dao::Database& db_;
    const int task_;
    const QList<int> windowTasks_;
    const QString refusal_;
    const Statements statements_;
    QStringList held_;
};

std::unique_ptr<PurgeRemovals> removalsOf(dao::Database& db, GenrePurge genre)
{
    if (genre == GenrePurge::FacturesFournisseur)
        return std::make_unique<ReservedRemovals>(db, kSupplierInvoiceTask, QList<int>{},
                                                  QStringLiteral("la facture fournisseur"), supplierInvoiceStatements);
    if (genre == GenrePurge::Suivis)
        return std::make_unique<ReservedRemovals>(db, kPurgeTask, QList<int>{kJobSiteWindowTask, kLabourWindowTask},
                                                  QStringLiteral("le suivi"), jobSiteStatements);
    // Without the batch deletion nothing of these kinds may go.
    return documentRemoval() ? documentRemoval()(db, batchType(genre)) : nullptr;
}

// The purge's outer transaction, committed every kDocumentsPerBatch
// documents. The reservations of its documents are let go only once it is
// committed or rolled back, and its documents count only once committed.
class PurgeBatch {
public:
    PurgeBatch(dao::Database& db, PurgeRemovals& removals, int& purged)
        : db_(db), removals_(removals), purged_(purged)
    {
    }
    ~PurgeBatch() { rollback(); }
    PurgeBatch(const PurgeBatch&) = delete;
    PurgeBatch& operator=(const PurgeBatch&) = delete;

    // False when the batch could not begin (the user gave up waiting).
    bool open()
    {
        if (transaction_)
            return true;
        transaction_.emplace(db_);
        if (transaction_->started())
            return true;
        transaction_.reset();
        return false;
    }
    void removed() { ++pending_; }
    bool full() const { return pending_ >= kDocumentsPerBatch; }
    // False when the commit failed: the batch is then rolled back.
    bool commit()
    {
        if (!transaction_)
            return true;
        const bool written = transaction_->commit() == 0;
        if (written)
            purged_ += pending_;
        rollback();
        return written;
    }

private:
    void rollback()
    {
        transaction_.reset();
        pending_ = 0;
        removals_.release();
    }

    dao::Database& db_;
    PurgeRemovals& removals_;
    int& purged_;
    std::optional<tables::LockedTransaction> transaction_;
    int pending_ = 0;
};

// False when a write failed and the purge must stop; the documents purged
// before it stay purged.
bool purgeDocuments(dao::Database& db, GenrePurge genre, const QStringList& codes, BilanPurge& bilan)
{
    const std::unique_ptr<PurgeRemovals> removals = removalsOf(db, genre);
    if (!removals)
        return false;
    PurgeBatch batch(db, *removals, bilan.purges[static_cast<std::size_t>(genre)]);
    for (const QString& code : codes) {
        if (!batch.open())
            return false;
        const RetraitDocument retrait = removals->remove(code);
        if (retrait.issue == RetraitDocument::Echec) {
            // Its savepoint is undone; the documents before it stay purged.
            batch.commit();
            return false;
        }
        if (retrait.issue == RetraitDocument::Refuse)
            bilan.restes << retrait.refus;
        else
            batch.removed();
        if (batch.full() && !batch.commit())
            return false;
    }
    return batch.commit();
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
