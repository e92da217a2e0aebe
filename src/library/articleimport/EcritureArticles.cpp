#include "library/articleimport/EcritureArticles.h"

#include "core/format/Arrondit.h"
#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

const QString kCode = QStringLiteral("Code");

struct WriteFailed {};

// A value the field does not take: the import names it in its end report
// rather than stop at a message for each article.
struct ValueRefused {
    RangeFault fault;
};

void save(dao::Recordset* rs, bool& wrote)
{
    std::optional<RangeFault> fault;
    if (EnregistreModif(rs, false, &fault) == 0) {
        wrote = true;
        return;
    }
    if (!fault)
        throw WriteFailed();
    rs->CancelUpdate();
    throw ValueRefused{*fault};
}

// A text field with its size: the engine refuses longer texts, so they are cut.
struct TextField {
    TextField() = default;
    explicit TextField(dao::Field f) : field(f), size(f.Size()) {}
    void set(const QString& value) { field.SetValue(value.left(size)); }
    dao::Field field;
    int size = 0;
};

TextField textField(dao::Recordset* rs, const char* name)
{
    return TextField(rs->Fields(QString::fromLatin1(name)));
}

dao::Field field(dao::Recordset* rs, const char* name)
{
    return rs->Fields(QString::fromLatin1(name));
}

// The fields of a price-row recordset, looked up once.
struct RowFields {
    explicit RowFields(dao::Recordset* rs)
        : codeElem(textField(rs, "CodeElem")), codeFour(textField(rs, "CodeFour")),
          refElemFour(textField(rs, "RefElemFour")), numPA(field(rs, "NumPA")), PAPublic(field(rs, "PAPublic")),
          RemiseFour(field(rs, "RemiseFour")), PaNet(field(rs, "PaNet"))
    {
    }
    TextField codeElem, codeFour, refElemFour;
    dao::Field numPA, PAPublic, RemiseFour, PaNet;
};

} // namespace

struct EcritureArticles::Tables {
    explicit Tables(dao::Database& base)
        : articles(openTableOnIndex(&base, QStringLiteral("ElementArt"), kCode)),
          works(openTableOnIndex(&base, QStringLiteral("ElementOuv"), kCode)),
          rows(openTableOnIndex(&base, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"))),
          bySupplier(openTableOnIndex(&base, QStringLiteral("ElementPrixAchat"), QStringLiteral("FourElem"))),
          stock(openTableOnIndex(&base, QStringLiteral("ElementStock"), QStringLiteral("CodeElem"))),
          lines(openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"))),
          queue(openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), kCode)), rowFields(rows.get()),
          supplierFields(bySupplier.get())
    {
        dao::Recordset* a = articles.get();
        code = textField(a, "Code");
        type = textField(a, "Type");
        libelle = textField(a, "Libelle");
        compteVente = textField(a, "CompteVente");
        compteAchat = textField(a, "CompteAchat");
        famille = textField(a, "Famille");
        motCle = textField(a, "MotCle");
        info = textField(a, "Info");
        suiteInfo = textField(a, "SuiteInfo");
        codeFour = textField(a, "CodeFour");
        unite = textField(a, "Unite");
        motifMAJ = textField(a, "MotifMAJ");
        libellestd = field(a, "libellestd");
        libelleTec = field(a, "LibelleTec");
        numPA = field(a, "NumPA");
        PA = field(a, "PA");
        Fg = field(a, "Fg");
        Pr = field(a, "Pr");
        Ben = field(a, "Ben");
        coef = field(a, "coef");
        Pv = field(a, "Pv");
        codeTva = field(a, "CodeTva");
        date = field(a, "DateDernMAJ");
        biblio = textField(a, "Biblio");
        stockCode = textField(stock.get(), "CodeElem");
        PAMP = field(stock.get(), "PAMP");
    }
    std::unique_ptr<dao::Recordset> articles, works, rows, bySupplier, stock, lines, queue;
    RowFields rowFields, supplierFields;
    TextField code, type, libelle, compteVente, compteAchat, famille, motCle, info, suiteInfo, codeFour, unite,
        motifMAJ, stockCode, biblio;
    dao::Field libellestd, libelleTec, numPA, PA, Fg, Pr, Ben, coef, Pv, codeTva, date, PAMP;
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

std::optional<QString> EcritureArticles::famille(const QString& code)
{
    if (!existe(code))
        return std::nullopt;
    return t_->famille.field.Value().toString();
}

ResultatArticle EcritureArticles::ecrit(ArticleImporte& a)
{
    motif_ = refusArticle(a);
    if (!motif_.isEmpty())
        return ResultatArticle::Refus;
    if (ChercheCle(t_->works.get(), QStringLiteral("="), {a.code}))
        return ResultatArticle::Ouvrage;
    if (const std::optional<RangeFault> fault = codeTooLong(a); fault) {
        motif_ = refusal(*fault);
        return ResultatArticle::Refus;
    }
    wrote_ = false;
    try {
        if (existe(a.code))
            return existant(a);
        return nouveau(a);
    } catch (const WriteFailed&) {
        // Already reported by the locked write.
        return ResultatArticle::Echec;
    } catch (const ValueRefused& r) {
        motif_ = refusal(r.fault);
        // Refused once part of the article was written: the caller takes
        // back its batch rather than keep half an article.
        return wrote_ ? ResultatArticle::Echec : ResultatArticle::Refus;
    }
}

QString EcritureArticles::refusal(const RangeFault& fault)
{
    return QStringLiteral("valeur du champ '") + fault.field + QStringLiteral("' refusée (") + fault.why
           + QLatin1Char(')');
}

// A code is never cut (cut, it could stand for another article): one longer
// than a field it goes into refuses the article before anything is written.
std::optional<RangeFault> EcritureArticles::codeTooLong(const ArticleImporte& a) const
{
    const Tables& t = *t_;
    const std::pair<const TextField*, QString> fields[] = {{&t.rowFields.codeElem, QStringLiteral("CodeElem")},
                                                           {&t.stockCode, QStringLiteral("CodeElem")},
                                                           {&t.code, QStringLiteral("Code")}};
    for (const auto& [field, name] : fields)
        if (a.code.size() > field->size)
            return RangeFault{name, QStringLiteral("plus de ") + QString::number(field->size)
                                        + QStringLiteral(" caractères")};
    return std::nullopt;
}

ResultatArticle EcritureArticles::nouveau(ArticleImporte& a)
{
    const int dec = politique_.decPU;
    const bool supplier = a.prixAchat && !a.codeFour.trimmed().isEmpty();
    Tables& t = *t_;
    if (a.prixAchat) {
        ecritLigne(a, supplier ? 1 : 0);
        // Only when missing: a stock row left by a deleted article stays its own.
        ajouteStock(a.code, a.N);
    } else if (a.N == 0) {
        // A price library gives one price: it is the cost.
        a.N = a.P;
    }
    t.articles->AddNew();
    t.codeTva.SetValue(a.codeTva.value_or(politique_.codeTva));
    // A code is never cut: cut, it could stand for another article.
    t.code.field.SetValue(a.code);
    t.type.set(QString(a.type));
    t.libellestd.SetValue(a.libelleLong ? *a.libelleLong : a.libelle.left(80));
    t.libelle.set(a.libelle.left(50));
    t.compteVente.set(politique_.compteVente);
    t.compteAchat.set(politique_.compteAchat);
    t.famille.set(a.famille);
    t.numPA.SetValue(supplier ? 1 : 0);
    const double pr = Arrondit(a.N * (100 + politique_.Fg) / 100, dec);
    t.PA.SetValue(a.N);
    t.Fg.SetValue(politique_.Fg);
    t.Pr.SetValue(pr);
    if (politique_.prixPublic) {
        const double coef = a.N == 0 ? 1.0 : Arrondit(a.P / a.N, 6);
        const double pv = Arrondit(a.N * coef, dec);
        t.coef.SetValue(coef);
        t.Pv.SetValue(pv);
        t.Ben.SetValue(pr == 0 ? 0.0 : Arrondit((pv - pr) / pr * 100, 4));
        verifieMarge(a.code, pv, pr);
    } else {
        t.Ben.SetValue(politique_.Ben);
        t.coef.SetValue(politique_.coef);
        t.Pv.SetValue(Arrondit(a.N * politique_.coef, dec));
    }
    if (a.libelleTec)
        t.libelleTec.SetValue(*a.libelleTec);
    infos(a);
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
        return t_->supplierFields.numPA.Value().toInt();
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
    Tables& t = *t_;
    if (a.memeType && t.type.field.Value().toString().trimmed() != QString(a.type))
        return ResultatArticle::AutreType;
    if (!a.prixAchat) {
        t.articles->Edit();
        if (a.prixExistant) {
            const double cost = a.N != 0 ? a.N : a.P;
            t.PA.SetValue(cost);
            t.Pr.SetValue(Arrondit(cost * (100 + t.Fg.Value().toDouble()) / 100, dec));
            t.Pv.SetValue(Arrondit(cost * t.coef.Value().toDouble(), dec));
        }
        finit(a);
        return ResultatArticle::MisAJour;
    }
    const int numPA = t.numPA.Value().toInt();
    const bool supplier = !a.codeFour.trimmed().isEmpty();
    bool surFournisseur = false;
    const int slot = emplacement(a, numPA, surFournisseur);
    if (supplier && slot == 0)
        return ResultatArticle::SansEmplacement;
    ecritLigne(a, slot, surFournisseur);
    // The row seeks moved nothing on the article table.
    t.articles->Edit();
    if (politique_.parDefaut || numPA == slot) {
        const double pr = Arrondit(a.N * (100 + t.Fg.Value().toDouble()) / 100, dec);
        t.numPA.SetValue(slot);
        t.PA.SetValue(a.N);
        t.Pr.SetValue(pr);
        if (politique_.prixPublic) {
            t.Pv.SetValue(a.P);
            t.Ben.SetValue(pr == 0 ? 0.0 : Arrondit((a.P / pr - 1) * 100, 4));
            t.coef.SetValue(a.N == 0 ? 1.0 : Arrondit(a.P / a.N, 6));
            verifieMarge(a.code, a.P, pr);
        } else {
            t.Pv.SetValue(Arrondit(a.N * t.coef.Value().toDouble(), dec));
        }
        if (MarqueOuvragesARecalculerSur(a.code, *t.works, *t.lines, *t.queue, true))
            queued_ = true;
    }
    if (politique_.infosExistants)
        infos(a);
    finit(a);
    return ResultatArticle::MisAJour;
}

// A public price below the cost sells at a loss: the import says which.
void EcritureArticles::verifieMarge(const QString& code, double pv, double pr)
{
    if (pv < pr)
        sousPrixDeRevient_ << code;
}

void EcritureArticles::infos(const ArticleImporte& a)
{
    if (a.motCle)
        t_->motCle.set(*a.motCle);
    if (a.info)
        t_->info.set(*a.info);
    if (a.suiteInfo)
        t_->suiteInfo.set(*a.suiteInfo);
}

void EcritureArticles::ecritLigne(ArticleImporte& a, int slot, bool surFournisseur)
{
    const bool supplier = !a.codeFour.trimmed().isEmpty();
    dao::Recordset* rows = surFournisseur ? t_->bySupplier.get() : t_->rows.get();
    RowFields& f = surFournisseur ? t_->supplierFields : t_->rowFields;
    if (surFournisseur || ChercheCle(rows, QStringLiteral("="), {a.code, slot})) {
        rows->Edit();
    } else {
        rows->AddNew();
        f.codeElem.field.SetValue(a.code);
        f.numPA.SetValue(slot);
        f.RemiseFour.SetValue(0.0);
    }
    if (supplier) {
        f.codeFour.set(a.codeFour);
        f.refElemFour.set(a.refElemFour);
    }
    f.PAPublic.SetValue(a.P);
    if (a.sansRemise) {
        const double own = f.RemiseFour.Value().toDouble();
        a.N = Arrondit(a.P * (1 - own / 100), politique_.decPU);
    } else {
        f.RemiseFour.SetValue(a.D);
    }
    f.PaNet.SetValue(a.N);
    save(rows, wrote_);
}

void EcritureArticles::ajouteStock(const QString& code, double pamp)
{
    dao::Recordset* stock = t_->stock.get();
    if (ChercheCle(stock, QStringLiteral("="), {code}))
        return;
    stock->AddNew();
    t_->stockCode.field.SetValue(code);
    t_->PAMP.SetValue(pamp);
    save(stock, wrote_);
}

void EcritureArticles::finit(const ArticleImporte& a)
{
    Tables& t = *t_;
    if (politique_.parDefaut && !a.codeFour.trimmed().isEmpty())
        t.codeFour.set(a.codeFour);
    t.unite.set(a.unite);
    t.date.SetValue(a.date.isValid() ? a.date : today_);
    if (!politique_.motif.isEmpty())
        t.motifMAJ.set(politique_.motif);
    if (a.biblio)
        t.biblio.set(*a.biblio);
    if (a.familleReecrite)
        t.famille.set(a.famille);
    save(t.articles.get(), wrote_);
}
