/*
 * Applies one tariff change to a single article, to the whole table or to a list of selected keys.
 * MAJAutomatique finds the first article and passes each one that is not skipped to Run, which
 * computes the prices with the ChangeTarif functions, writes supplier rows and article, and marks
 * the works to recalculate. Each article has its own transaction inside that of the batch, so a
 * failed article is undone without losing its neighbours. The marked works are recalculated once,
 * after the last batch is closed.
 */
#include "library/priceupdate/MajTarifs.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "core/taskfile/LockWait.h"
#include "library/works/WorkRepricing.h"
#include "library/works/WorkProgress.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"

#include <QDate>

#include <optional>

namespace {

const QString kCode = QStringLiteral("Code");
// How long a batch of articles holds the file at most, in milliseconds.
constexpr qint64 kBatchMs = 1000;

// A Null number reads as 0, as LitValeurChamp gives it.
double num(const dao::Field& field)
{
    return field.Value().toDouble();
}

// The fields of an article, found once: a run reads and writes them on
// every article.
struct ArticleFields {
    // The fields stay tied to the recordset and read the record it stands on, so moving it changes
    // what prices() returns.
    explicit ArticleFields(dao::Recordset* rs)
        : code(rs->Fields(kCode)), numPA(rs->Fields("NumPA")), PA(rs->Fields("PA")), Fg(rs->Fields("Fg")),
          Pr(rs->Fields("Pr")), Ben(rs->Fields("Ben")), coef(rs->Fields("coef")), Pv(rs->Fields("Pv")),
          date(rs->Fields("DateDernMAJ")), motif(rs->Fields("MotifMAJ"))
    {
    }

    PrixArticle prices() const
    {
        PrixArticle p;
        p.PA = num(PA);
        p.Fg = num(Fg);
        p.Pr = num(Pr);
        p.Ben = num(Ben);
        p.coef = num(coef);
        p.Pv = num(Pv);
        return p;
    }

    dao::Field code, numPA, PA, Fg, Pr, Ben, coef, Pv, date, motif;
};

// The fields of a supplier row.
struct RowFields {
    explicit RowFields(dao::Recordset* rs)
        : codeElem(rs->Fields("CodeElem")), codeFour(rs->Fields("CodeFour")), numPA(rs->Fields("NumPA")),
          PAPublic(rs->Fields("PAPublic")), RemiseFour(rs->Fields("RemiseFour")), PaNet(rs->Fields("PaNet"))
    {
    }

    // Filled by position: the order must remain that of the members of LignePrixAchat.
    LignePrixAchat row() const { return {num(PAPublic), num(RemiseFour), num(PaNet)}; }

    dao::Field codeElem, codeFour, numPA, PAPublic, RemiseFour, PaNet;
};

// Changes one article at a time, with the tables opened once for the whole run. A false result can
// mean a refused change or a failed write; failed_ tells the two apart, and only a failure undoes
// the article.
class Run {
public:
    Run(dao::Database& base, const ChangeTarif& change, const QString& fournisseur, dao::Recordset* articles)
        : base_(base), change_(change), fournisseur_(fournisseur.trimmed()), today_(QDate::currentDate()),
          rows_(openTableOnIndex(&base, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"))),
          works_(openTableOnIndex(&base, QStringLiteral("ElementOuv"), kCode)),
          lines_(openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"))),
          queue_(openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), kCode)), article_(articles),
          row_(rows_.get())
    {
    }

    // The current article of `articles`; true when written. Its writes are
    // kept or undone together.
    bool handle(dao::Recordset* articles)
    {
        // Without Commit, the supplier rows already written for the article are undone with it. A
        // mere refusal still commits, which keeps the new prices of supplier rows that are not the
        // article's default.
        dao::Transaction article(base_);
        failed_ = false;
        const bool written = change(articles);
        if (!failed_)
            article.Commit();
        return written && !failed_;
    }

private:
    bool change(dao::Recordset* articles)
    {
        const QString code = article_.code.Value().toString();
        PrixArticle p = article_.prices();
        const int numPA = article_.numPA.Value().toInt();
        // Only P and R act on purchase prices, hence on supplier rows; the other codes change the
        // article alone.
        const bool byRow = change_.code == QLatin1Char('P') || change_.code == QLatin1Char('R');
        if (!byRow) {
            if (!ChangeArticle(change_, p))
                return false;
        } else if (!fournisseur_.isEmpty()) {
            // A given supplier has all its rows changed, but the article follows only when its
            // default row is one of those accepted.
            if (!supplierRows(code, numPA, p))
                return false;
        } else if (numPA == 0) {
            // No default supplier row: the new cost is computed from the article's own PA.
            if (!ChangeArticle(change_, p))
                return false;
        } else {
            if (!ChercheCle(rows_.get(), QStringLiteral("="), {code, numPA}))
                return false;
            LignePrixAchat row = row_.row();
            if (!ChangeLigne(change_, p, row) || !write(row))
                return false;
            // The article takes the net price just written to its default row, so the two agree.
            PrendDebourse(change_, p, row.PaNet);
        }
        return save(articles, code, p);
    }

    bool write(const LignePrixAchat& row)
    {
        rows_->Edit();
        row_.PAPublic.SetValue(row.PAPublic);
        row_.RemiseFour.SetValue(row.RemiseFour);
        row_.PaNet.SetValue(row.PaNet);
        if (EnregistreModif(rows_.get()) == 0)
            return true;
        failed_ = true;
        return false;
    }

    // The supplier's rows of the article; true when its default row was one.
    bool supplierRows(const QString& code, int numPA, PrixArticle& p)
    {
        bool follows = false;
        // Rows are ordered by article code, then NumPA, so this lands on the article's first row.
        // If it has none, the search may stop on another article's, which the first test in the
        // loop catches.
        if (!ChercheCle(rows_.get(), QStringLiteral(">="), {code, 0}))
            return false;
        for (; !rows_->Eof(); rows_->MoveNext()) {
            if (row_.codeElem.Value().toString() != code)
                break;
            // Both sides are trimmed, fournisseur_ in the constructor, so padding does not prevent
            // a match.
            if (row_.codeFour.Value().toString().trimmed() != fournisseur_)
                continue;
            LignePrixAchat row = row_.row();
            // A refused row is passed over and the others still get their change. A failed write
            // goes on too, but failed_ then undoes the whole article.
            if (!ChangeLigne(change_, p, row) || !write(row))
                continue;
            // With numPA 2 and supplier rows 1 and 2, both rows are repriced but only row 2 sets
            // the article's cost.
            if (row_.numPA.Value().toInt() == numPA) {
                PrendDebourse(change_, p, row.PaNet);
                follows = true;
            }
        }
        return follows;
    }

    bool save(dao::Recordset* articles, const QString& code, const PrixArticle& p)
    {
        articles->Edit();
        article_.PA.SetValue(p.PA);
        article_.Fg.SetValue(p.Fg);
        article_.Pr.SetValue(p.Pr);
        article_.Ben.SetValue(p.Ben);
        article_.coef.SetValue(p.coef);
        article_.Pv.SetValue(p.Pv);
        article_.date.SetValue(today_);
        article_.motif.SetValue(motif_);
        if (EnregistreModif(articles) != 0) {
            failed_ = true;
            return false;
        }
        // Done only once the article is saved and within its transaction, so that the marks and
        // the new prices stand or fall together.
        MarqueOuvragesARecalculerSur(code, *works_, *lines_, *queue_);
        return true;
    }

    dao::Database& base_;
    ChangeTarif change_;
    QString fournisseur_;
    QDate today_;
    const QVariant motif_ = QStringLiteral("Tarifs articles");
    bool failed_ = false;
    // Must stay declared before row_, which is built from rows_: members are initialised in
    // declaration order.
    std::unique_ptr<dao::Recordset> rows_, works_, lines_, queue_;
    ArticleFields article_;
    RowFields row_;
};

// A discount change (R) leaves out articles of type M and A; the other codes take every type.
bool skipped(const ChangeTarif& c, const dao::Field& typeField)
{
    if (c.code != QLatin1Char('R'))
        return false;
    const QString type = typeField.Value().toString();
    return type == QLatin1String("M") || type == QLatin1String("A");
}

} // namespace

// The plural follows the number written, not the total: 1 of 5 gives "1 / 5 élément modifié.", 3
// of 5 "3 / 5 éléments modifiés."
QString RapportTarifs(int ecrits, int total)
{
    return QStringLiteral("i#%1 / %2 élément").arg(ecrits).arg(total)
           + (ecrits > 1 ? QStringLiteral("s modifiés.") : QStringLiteral(" modifié."));
}

BilanTarifs MAJAutomatique(dao::Database& base, const ChangeTarif& changeDonne, const QString& fournisseur,
                           const PorteeTarifs& portee, const QVariant& depuis, const QString& titre)
{
    ChangeTarif change = changeDonne;
    // Rounding follows the document settings, whatever decPU the caller passed.
    change.decPU = documentSettings().DecPU;
    BilanTarifs bilan;
    auto articles = openTableOnIndex(&base, QStringLiteral("ElementArt"), kCode);
    const bool given = depuis.isValid() && !depuis.isNull();
    // Position in the scope, counted from 1, of the article where the run starts.
    int p = 1;
    int total = 0;
    qsizetype next = 0;  // the selection's next key
    auto seekKey = [&](const QVariant& key) {
        return !key.isNull() && ChercheCle(articles.get(), QStringLiteral("="), {key});
    };
    if (!portee.code.trimmed().isEmpty() && !portee.selection) {
        total = 1;
        if (!seekKey(given ? depuis : QVariant(portee.code)))
            return bilan;
    } else if (!portee.selection) {
        total = int(articles->RecordCount());
        if (LitPremier(articles.get()) != 0 || articles->Eof())
            return bilan;
        // Resuming walks from the first record to the given code and counts in p what it passes.
        // Reaching the end without finding it returns an empty report.
        for (; given && LitValeurChamp(articles.get(), kCode).toString() != depuis.toString(); ++p) {
            articles->MoveNext();
            if (articles->Eof())
                return bilan;
        }
    } else {
        total = int(portee.cles.size());
        if (given) {
            while (next < portee.cles.size() && portee.cles.at(next).toString() != depuis.toString()) {
                ++next;
                ++p;
            }
        }
        // next moves past the key as it is used, so the current article's key is at next - 1
        // throughout the loop.
        if (next >= portee.cles.size() || !seekKey(portee.cles.at(next++)))
            return bilan;
    }
    Run run(base, change, fournisseur, articles.get());
    const dao::Field type = articles->Fields(QStringLiteral("Type"));
    auto progress = works::makeProgress();
    progress->start(titre, total, QString());
    // Articles are written a batch at a time, each holding the file for
    // about a second: other workstations wait little, and the file is not
    // written back to the disk after every few articles. A batch whose
    // commit fails counts none of its articles.
    std::optional<tables::LockedTransaction> batch;
    qint64 batchStart = 0;
    int writtenInBatch = 0;
    const auto closeBatch = [&] {
        // The count is corrected here because handle() reports articles as written before their
        // batch is committed.
        if (batch && batch->commit() != 0)
            bilan.ecrits -= writtenInBatch;
        batch.reset();
        writtenInBatch = 0;
    };
    int position = p;
    while (true) {
        if (!skipped(change, type)) {
            if (!batch) {
                batch.emplace(base);
                batchStart = lockWaitEnvironment().nowMs();
                // Nothing is written outside a batch: if none can begin, the run ends as stopped,
                // and the batches already committed remain.
                if (!batch->started()) {
                    batch.reset();
                    bilan.arrete = true;
                    break;
                }
            }
            if (run.handle(articles.get())) {
                ++bilan.ecrits;
                ++writtenInBatch;
            }
            // The time is tested between articles, so a batch is never cut inside one and may run
            // somewhat over the limit.
            if (lockWaitEnvironment().nowMs() - batchStart >= kBatchMs)
                closeBatch();
            // A stop comes after the article is handled. The open batch is still committed below,
            // so the work done so far is kept.
            if (!progress->step(position++)) {
                bilan.arrete = true;
                break;
            }
        }
        if (!portee.code.trimmed().isEmpty() && !portee.selection)
            break;
        if (!portee.selection) {
            articles->MoveNext();
            if (articles->Eof())
                break;
            continue;
        }
        const QVariant current = portee.cles.at(next - 1);
        if (next >= portee.cles.size())
            break;
        const QVariant key = portee.cles.at(next++);
        // A null key, a key equal to the one just handled or a key not found ends the run; the
        // keys after it are not tried.
        if (key.isNull() || key.toString() == current.toString() || !seekKey(key))
            break;
    }
    // Commits what the loop left open. It has to precede the recalculation, which needs the new
    // prices, and the report, since a failed commit lowers ecrits.
    closeBatch();
    if (!bilan.arrete)
        progress->finish();
    // Also runs after a stop, as the articles already written have marked their works.
    RecalculeOuvrage();
    // Counts from the starting article: 10 articles resumed at the fourth give 10 - 4 + 1 = 7.
    bilan.total = total - p + 1;
    AfficheMessage(RapportTarifs(bilan.ecrits, bilan.total), titre);
    return bilan;
}
