#include "library/priceupdate/MajTarifs.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
#include "library/works/WorkProgress.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"

#include <QDate>

#include <optional>

namespace {

const QString kCode = QStringLiteral("Code");
constexpr int kBatch = 2000;

double num(dao::Recordset* rs, const QString& field)
{
    return LitValeurChamp(rs, field).toDouble();
}

PrixArticle readPrices(dao::Recordset* rs)
{
    PrixArticle p;
    p.PA = num(rs, QStringLiteral("PA"));
    p.Fg = num(rs, QStringLiteral("Fg"));
    p.Pr = num(rs, QStringLiteral("Pr"));
    p.Ben = num(rs, QStringLiteral("Ben"));
    p.coef = num(rs, QStringLiteral("coef"));
    p.Pv = num(rs, QStringLiteral("Pv"));
    return p;
}

LignePrixAchat readRow(dao::Recordset* rs)
{
    return {num(rs, QStringLiteral("PAPublic")), num(rs, QStringLiteral("RemiseFour")), num(rs, QStringLiteral("PaNet"))};
}

bool writeRow(dao::Recordset* rs, const LignePrixAchat& row)
{
    rs->Edit();
    rs->Fields(QStringLiteral("PAPublic")).SetValue(row.PAPublic);
    rs->Fields(QStringLiteral("RemiseFour")).SetValue(row.RemiseFour);
    rs->Fields(QStringLiteral("PaNet")).SetValue(row.PaNet);
    return EnregistreModif(rs) == 0;
}

class Run {
public:
    Run(dao::Database& base, const ChangeTarif& change, const QString& fournisseur)
        : base_(base), change_(change), fournisseur_(fournisseur.trimmed()), today_(QDate::currentDate())
    {
        rows_ = openTableOnIndex(&base, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"));
        works_ = openTableOnIndex(&base, QStringLiteral("ElementOuv"), kCode);
        lines_ = openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"));
        queue_ = openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), kCode);
    }

    // The current article of `articles`; true when written. Its writes are
    // kept or undone together.
    bool handle(dao::Recordset* articles)
    {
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
        const QString code = LitValeurChamp(articles, kCode).toString();
        PrixArticle p = readPrices(articles);
        const int numPA = LitValeurChamp(articles, QStringLiteral("NumPA")).toInt();
        const bool byRow = change_.code == QLatin1Char('P') || change_.code == QLatin1Char('R');
        if (!byRow) {
            if (!ChangeArticle(change_, p))
                return false;
        } else if (!fournisseur_.isEmpty()) {
            if (!supplierRows(code, numPA, p))
                return false;
        } else if (numPA == 0) {
            if (!ChangeArticle(change_, p))
                return false;
        } else {
            if (!ChercheCle(rows_.get(), QStringLiteral("="), {code, numPA}))
                return false;
            LignePrixAchat row = readRow(rows_.get());
            if (!ChangeLigne(change_, p, row) || !write(rows_.get(), row))
                return false;
            PrendDebourse(change_, p, row.PaNet);
        }
        return save(articles, code, p);
    }

    bool write(dao::Recordset* rs, const LignePrixAchat& row)
    {
        if (writeRow(rs, row))
            return true;
        failed_ = true;
        return false;
    }

    // The supplier's rows of the article; true when its default row was one.
    bool supplierRows(const QString& code, int numPA, PrixArticle& p)
    {
        bool follows = false;
        if (!ChercheCle(rows_.get(), QStringLiteral(">="), {code, 0}))
            return false;
        for (; !rows_->Eof(); rows_->MoveNext()) {
            if (LitValeurChamp(rows_.get(), QStringLiteral("CodeElem")).toString() != code)
                break;
            if (LitValeurChamp(rows_.get(), QStringLiteral("CodeFour")).toString().trimmed() != fournisseur_)
                continue;
            LignePrixAchat row = readRow(rows_.get());
            if (!ChangeLigne(change_, p, row) || !write(rows_.get(), row))
                continue;
            if (LitValeurChamp(rows_.get(), QStringLiteral("NumPA")).toInt() == numPA) {
                PrendDebourse(change_, p, row.PaNet);
                follows = true;
            }
        }
        return follows;
    }

    bool save(dao::Recordset* articles, const QString& code, const PrixArticle& p)
    {
        articles->Edit();
        articles->Fields(QStringLiteral("PA")).SetValue(p.PA);
        articles->Fields(QStringLiteral("Fg")).SetValue(p.Fg);
        articles->Fields(QStringLiteral("Pr")).SetValue(p.Pr);
        articles->Fields(QStringLiteral("Ben")).SetValue(p.Ben);
        articles->Fields(QStringLiteral("coef")).SetValue(p.coef);
        articles->Fields(QStringLiteral("Pv")).SetValue(p.Pv);
        articles->Fields(QStringLiteral("DateDernMAJ")).SetValue(today_);
        articles->Fields(QStringLiteral("MotifMAJ")).SetValue(QStringLiteral("Tarifs articles"));
        if (EnregistreModif(articles) != 0) {
            failed_ = true;
            return false;
        }
        MarqueOuvragesARecalculerSur(code, *works_, *lines_, *queue_);
        return true;
    }

    dao::Database& base_;
    ChangeTarif change_;
    QString fournisseur_;
    QDate today_;
    bool failed_ = false;
    std::unique_ptr<dao::Recordset> rows_, works_, lines_, queue_;
};

bool skipped(const ChangeTarif& c, dao::Recordset* articles)
{
    if (c.code != QLatin1Char('R'))
        return false;
    const QString type = LitValeurChamp(articles, QStringLiteral("Type")).toString();
    return type == QLatin1String("M") || type == QLatin1String("A");
}

} // namespace

QString RapportTarifs(int ecrits, int total)
{
    return QStringLiteral("i#%1 / %2 élément").arg(ecrits).arg(total)
           + (ecrits > 1 ? QStringLiteral("s modifiés.") : QStringLiteral(" modifié."));
}

BilanTarifs MAJAutomatique(dao::Database& base, const ChangeTarif& changeDonne, const QString& fournisseur,
                           const PorteeTarifs& portee, const QVariant& depuis, const QString& titre)
{
    ChangeTarif change = changeDonne;
    change.decPU = documentSettings().DecPU;
    BilanTarifs bilan;
    auto articles = openTableOnIndex(&base, QStringLiteral("ElementArt"), kCode);
    const bool given = depuis.isValid() && !depuis.isNull();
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
        if (next >= portee.cles.size() || !seekKey(portee.cles.at(next++)))
            return bilan;
    }
    Run run(base, change, fournisseur);
    auto progress = works::makeProgress();
    progress->start(titre, total, QString());
    // Articles are written a batch at a time: other workstations wait
    // little, and the file is not written back after every article. A
    // batch whose commit fails counts none of its articles.
    std::optional<tables::LockedTransaction> batch;
    int inBatch = 0;
    int writtenInBatch = 0;
    const auto closeBatch = [&] {
        if (batch && batch->commit() != 0)
            bilan.ecrits -= writtenInBatch;
        batch.reset();
        inBatch = writtenInBatch = 0;
    };
    int position = p;
    while (true) {
        if (!skipped(change, articles.get())) {
            if (!batch) {
                batch.emplace(base);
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
            if (++inBatch == kBatch)
                closeBatch();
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
        if (key.isNull() || key.toString() == current.toString() || !seekKey(key))
            break;
    }
    closeBatch();
    if (!bilan.arrete)
        progress->finish();
    RecalculeOuvrage();
    bilan.total = total - p + 1;
    AfficheMessage(RapportTarifs(bilan.ecrits, bilan.total), titre);
    return bilan;
}
