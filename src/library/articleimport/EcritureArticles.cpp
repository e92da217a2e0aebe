#include "library/articleimport/EcritureArticles.h"

#include "core/format/Arrondit.h"
#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

const QString kCode = QStringLiteral("Code");

struct WriteFailed {};

void save(dao::Recordset* rs)
{
    if (EnregistreModif(rs) != 0)
        throw WriteFailed();
}

// Texts are cut to their field's size: the engine refuses longer ones.
void setText(dao::Recordset* rs, const QString& field, const QString& value)
{
    dao::Field f = rs->Fields(field);
    const int size = f.Type() == 10 ? f.Size() : 0;
    f.SetValue(size > 0 ? value.left(size) : value);
}

double num(dao::Recordset* rs, const QString& field)
{
    return LitValeurChamp(rs, field).toDouble();
}

} // namespace

struct EcritureArticles::Tables {
    explicit Tables(dao::Database& base)
        : articles(openTableOnIndex(&base, QStringLiteral("ElementArt"), kCode)),
          works(openTableOnIndex(&base, QStringLiteral("ElementOuv"), kCode)),
          rows(openTableOnIndex(&base, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"))),
          bySupplier(openTableOnIndex(&base, QStringLiteral("ElementPrixAchat"), QStringLiteral("FourElem"))),
          stock(openTableOnIndex(&base, QStringLiteral("ElementStock"), QStringLiteral("CodeElem"))),
          lines(openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"))),
          queue(openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), kCode))
    {
    }
    std::unique_ptr<dao::Recordset> articles, works, rows, bySupplier, stock, lines, queue;
};

EcritureArticles::EcritureArticles(dao::Database& base, PolitiqueArticles politique)
    : politique_(std::move(politique)), t_(std::make_unique<Tables>(base)), today_(QDate::currentDate())
{
}

EcritureArticles::~EcritureArticles() = default;

bool EcritureArticles::existe(const QString& code)
{
    return ChercheCle(t_->articles.get(), QStringLiteral("="), {code});
}

ResultatArticle EcritureArticles::ecrit(ArticleImporte& a)
{
    if (ChercheCle(t_->works.get(), QStringLiteral("="), {a.code}))
        return ResultatArticle::Ouvrage;
    try {
        if (existe(a.code))
            return existant(a);
        return nouveau(a);
    } catch (const WriteFailed&) {
        // Already reported by the locked write.
        return ResultatArticle::Echec;
    }
}

ResultatArticle EcritureArticles::nouveau(ArticleImporte& a)
{
    const int dec = politique_.decPU;
    const bool supplier = !a.codeFour.trimmed().isEmpty();
    dao::Recordset* art = t_->articles.get();
    ecritLigne(a, supplier ? 1 : 0);
    // Only when missing: a stock row left by a deleted article stays its own.
    ajouteStock(a.code, a.N);
    art->AddNew();
    art->Fields(QStringLiteral("CodeTva")).SetValue(a.codeTva.value_or(politique_.codeTva));
    setText(art, kCode, a.code);
    setText(art, QStringLiteral("Type"), QString(a.type));
    art->Fields(QStringLiteral("libellestd")).SetValue(a.libelle.left(80));
    setText(art, QStringLiteral("Libelle"), a.libelle.left(50));
    setText(art, QStringLiteral("CompteVente"), politique_.compteVente);
    setText(art, QStringLiteral("CompteAchat"), politique_.compteAchat);
    setText(art, QStringLiteral("Famille"), a.famille);
    art->Fields(QStringLiteral("NumPA")).SetValue(supplier ? 1 : 0);
    const double pr = Arrondit(a.N * (100 + politique_.Fg) / 100, dec);
    art->Fields(QStringLiteral("PA")).SetValue(a.N);
    art->Fields(QStringLiteral("Fg")).SetValue(politique_.Fg);
    art->Fields(QStringLiteral("Pr")).SetValue(pr);
    if (politique_.prixPublic) {
        const double coef = a.N == 0 ? 1.0 : Arrondit(a.P / a.N, 6);
        const double pv = Arrondit(a.N * coef, dec);
        art->Fields(QStringLiteral("coef")).SetValue(coef);
        art->Fields(QStringLiteral("Pv")).SetValue(pv);
        art->Fields(QStringLiteral("Ben")).SetValue(pr == 0 ? 0.0 : Arrondit((pv - pr) / pr * 100, 4));
    } else {
        art->Fields(QStringLiteral("Ben")).SetValue(politique_.Ben);
        art->Fields(QStringLiteral("coef")).SetValue(politique_.coef);
        art->Fields(QStringLiteral("Pv")).SetValue(Arrondit(a.N * politique_.coef, dec));
    }
    if (a.motCle)
        setText(art, QStringLiteral("MotCle"), *a.motCle);
    if (a.info)
        setText(art, QStringLiteral("Info"), *a.info);
    if (a.suiteInfo)
        setText(art, QStringLiteral("SuiteInfo"), *a.suiteInfo);
    if (a.libelleTec)
        art->Fields(QStringLiteral("LibelleTec")).SetValue(*a.libelleTec);
    finit(a);
    return ResultatArticle::Nouveau;
}

int EcritureArticles::emplacement(const ArticleImporte& a, int numPA, bool& surFournisseur)
{
    surFournisseur = false;
    if (a.codeFour.trimmed().isEmpty())
        return numPA;
    if (ChercheCle(t_->bySupplier.get(), QStringLiteral("="), {a.codeFour, a.code})) {
        surFournisseur = true;
        return LitValeurChamp(t_->bySupplier.get(), QStringLiteral("NumPA")).toInt();
    }
    for (int slot = 1; slot <= 3; ++slot)
        if (!ChercheCle(t_->rows.get(), QStringLiteral("="), {a.code, slot}))
            return slot;
    // Slot 0 is the article's own price, never a supplier's.
    return 0;
}

ResultatArticle EcritureArticles::existant(ArticleImporte& a)
{
    const int dec = politique_.decPU;
    dao::Recordset* art = t_->articles.get();
    const int numPA = LitValeurChamp(art, QStringLiteral("NumPA")).toInt();
    const bool supplier = !a.codeFour.trimmed().isEmpty();
    bool surFournisseur = false;
    const int slot = emplacement(a, numPA, surFournisseur);
    if (supplier && slot == 0)
        return ResultatArticle::SansEmplacement;
    ecritLigne(a, slot, surFournisseur ? t_->bySupplier.get() : nullptr);
    // The row seeks moved nothing on the article table.
    art->Edit();
    if (politique_.parDefaut || numPA == slot) {
        const double pr = Arrondit(a.N * (100 + num(art, QStringLiteral("Fg"))) / 100, dec);
        art->Fields(QStringLiteral("NumPA")).SetValue(slot);
        art->Fields(QStringLiteral("PA")).SetValue(a.N);
        art->Fields(QStringLiteral("Pr")).SetValue(pr);
        if (politique_.prixPublic) {
            art->Fields(QStringLiteral("Pv")).SetValue(a.P);
            art->Fields(QStringLiteral("Ben")).SetValue(pr == 0 ? 0.0 : Arrondit((a.P / pr - 1) * 100, 4));
            art->Fields(QStringLiteral("coef")).SetValue(a.N == 0 ? 1.0 : Arrondit(a.P / a.N, 6));
        } else {
            art->Fields(QStringLiteral("Pv")).SetValue(Arrondit(a.N * num(art, QStringLiteral("coef")), dec));
        }
        if (MarqueOuvragesARecalculerSur(a.code, *t_->works, *t_->lines, *t_->queue, true))
            queued_ = true;
    }
    if (politique_.infosExistants) {
        if (a.motCle)
            setText(art, QStringLiteral("MotCle"), *a.motCle);
        if (a.info)
            setText(art, QStringLiteral("Info"), *a.info);
        if (a.suiteInfo)
            setText(art, QStringLiteral("SuiteInfo"), *a.suiteInfo);
    }
    finit(a);
    return ResultatArticle::MisAJour;
}

void EcritureArticles::ecritLigne(ArticleImporte& a, int slot, dao::Recordset* trouvee)
{
    const bool supplier = !a.codeFour.trimmed().isEmpty();
    dao::Recordset* rows = trouvee ? trouvee : t_->rows.get();
    if (trouvee || ChercheCle(rows, QStringLiteral("="), {a.code, slot})) {
        rows->Edit();
    } else {
        rows->AddNew();
        setText(rows, QStringLiteral("CodeElem"), a.code);
        rows->Fields(QStringLiteral("NumPA")).SetValue(slot);
        rows->Fields(QStringLiteral("RemiseFour")).SetValue(0.0);
    }
    if (supplier) {
        setText(rows, QStringLiteral("CodeFour"), a.codeFour);
        setText(rows, QStringLiteral("RefElemFour"), a.refElemFour);
    }
    rows->Fields(QStringLiteral("PAPublic")).SetValue(a.P);
    if (a.D == 0) {
        const double own = num(rows, QStringLiteral("RemiseFour"));
        a.N = Arrondit(a.P * (1 - own / 100), politique_.decPU);
    } else {
        rows->Fields(QStringLiteral("RemiseFour")).SetValue(a.D);
    }
    rows->Fields(QStringLiteral("PaNet")).SetValue(a.N);
    save(rows);
}

void EcritureArticles::ajouteStock(const QString& code, double pamp)
{
    dao::Recordset* stock = t_->stock.get();
    if (ChercheCle(stock, QStringLiteral("="), {code}))
        return;
    stock->AddNew();
    setText(stock, QStringLiteral("CodeElem"), code);
    stock->Fields(QStringLiteral("PAMP")).SetValue(pamp);
    save(stock);
}

void EcritureArticles::finit(const ArticleImporte& a)
{
    dao::Recordset* art = t_->articles.get();
    if (politique_.parDefaut && !a.codeFour.trimmed().isEmpty())
        setText(art, QStringLiteral("CodeFour"), a.codeFour);
    setText(art, QStringLiteral("Unite"), a.unite);
    art->Fields(QStringLiteral("DateDernMAJ")).SetValue(a.date.isValid() ? a.date : today_);
    if (!politique_.motif.isEmpty())
        setText(art, QStringLiteral("MotifMAJ"), politique_.motif);
    save(art);
}
