#include "library/articleimport/ArticleWriting.h"

#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/tables/FieldLimits.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/RowUpdater.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/storage/Collation.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

struct WriteFailed {};

// A value the field does not take: the import names it in its end report
// rather than stop at a message for each article.
struct ValueRefused {
    RangeFault fault;
};

// Lines of a tariff are read by key, one statement each, kept prepared for
// the run.
const QString kWork = QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 Code FROM ElementOuv WHERE Code = [pCode]");
const QString kArticle = QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 Type, NumPA, Fg, coef, Famille"
                                        " FROM ElementArt WHERE Code = [pCode]");
const QString kRows = QStringLiteral("PARAMETERS [pCode] Text; SELECT NumPA, RemiseFour, CodeFour"
                                     " FROM ElementPrixAchat WHERE CodeElem = [pCode]");
const QString kInWork = QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 CodeOuv FROM ElementCompo"
                                       " WHERE CodeCompo = [pCode]");
const QString kStock = QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 CodeElem FROM ElementStock"
                                      " WHERE CodeElem = [pCode]");

// The lookups report a failure as the table seeks did, and find nothing.
bool found(dao::RowLookup& lookup, const QString& code, const std::function<void(const dao::RowReader&)>& onRow = {})
{
    try {
        lookup.SetText(0, code);
        return lookup.Read(onRow);
    } catch (const runtime::RuntimeError&) {
        GereErreur(QStringLiteral("Tache (SA)"));
        throw WriteFailed();
    }
}

// Whether a primary or unique index of `table` holds `fields` and no other.
bool uniqueOn(dao::Database& base, const QString& table, const QStringList& fields)
{
    const dao::Indexes indexes = base.TableDefs()[table].Indexes();
    for (int i = 0; i < indexes.Count(); ++i) {
        const dao::Index index = indexes[i];
        const dao::Fields of = index.Fields();
        if ((!index.Primary() && !index.Unique()) || of.Count() != fields.size())
            continue;
        bool same = true;
        for (int f = 0; f < of.Count(); ++f)
            same = same && fields.contains(of[f].Name(), Qt::CaseInsensitive);
        if (same)
            return true;
    }
    return false;
}

} // namespace

// The columns each writer names, numbered as listed: the article's one list
// for the new articles and the changed ones.
namespace art {
enum : int {
    CodeTva, Code, Type, Libellestd, Libelle, CompteVente, CompteAchat, Famille, NumPA, PA, Fg, Pr, Ben, Coef, Pv,
    LibelleTec, MotCle, Info, SuiteInfo, CodeFour, Unite, DateDernMAJ, MotifMAJ, Biblio, Count
};
const QStringList kNames = {
    QStringLiteral("CodeTva"),    QStringLiteral("Code"),        QStringLiteral("Type"),
    QStringLiteral("libellestd"), QStringLiteral("Libelle"),     QStringLiteral("CompteVente"),
    QStringLiteral("CompteAchat"), QStringLiteral("Famille"),    QStringLiteral("NumPA"),
    QStringLiteral("PA"),         QStringLiteral("Fg"),          QStringLiteral("Pr"),
    QStringLiteral("Ben"),        QStringLiteral("coef"),        QStringLiteral("Pv"),
    QStringLiteral("LibelleTec"), QStringLiteral("MotCle"),      QStringLiteral("Info"),
    QStringLiteral("SuiteInfo"),  QStringLiteral("CodeFour"),    QStringLiteral("Unite"),
    QStringLiteral("DateDernMAJ"), QStringLiteral("MotifMAJ"),   QStringLiteral("Biblio")};
} // namespace art

namespace row {
enum : int { CodeElem, NumPA, CodeFour, RefElemFour, PAPublic, RemiseFour, PaNet, Count };
const QStringList kNames = {QStringLiteral("CodeElem"),  QStringLiteral("NumPA"),      QStringLiteral("CodeFour"),
                            QStringLiteral("RefElemFour"), QStringLiteral("PAPublic"), QStringLiteral("RemiseFour"),
                            QStringLiteral("PaNet")};
} // namespace row

namespace stock {
enum : int { CodeElem, PAMP, Count };
const QStringList kNames = {QStringLiteral("CodeElem"), QStringLiteral("PAMP")};
} // namespace stock

namespace {

// The fields of a writer's columns, looked up once for the run: what cuts
// its texts and checks its numbers.
struct Layout {
    Layout(dao::Database& base, const QString& table, const QStringList& names) : limits(base, table)
    {
        for (const QString& name : names)
            fields.push_back(limits.field(name));
        for (int c = 0; c < int(fields.size()); ++c)
            if (fields[std::size_t(c)].isNumber())
                numbers.push_back(c);
        // A save names the first field that does not fit in the table's order.
        std::stable_sort(numbers.begin(), numbers.end(), [this](int a, int b) {
            return fields[std::size_t(a)].position() < fields[std::size_t(b)].position();
        });
    }
    QString cut(int c, const QString& value) const { return value.left(fields[std::size_t(c)].textSize()); }

    FieldLimits limits;
    std::vector<FieldLimits::Field> fields;  // by column
    std::vector<int> numbers;                // the number columns, in the table's order
};

// The values of one row, by column, set on its writer in the order of its
// columns; its numbers checked before anything is written.
template <int N>
class Values {
public:
    explicit Values(const Layout& layout) : layout_(layout) {}
    void text(int c, const QString& value)
    {
        kinds_[c] = Kind::Text;
        texts_[c] = value;
    }
    void number(int c, double value)
    {
        kinds_[c] = Kind::Double;
        numbers_[c] = value;
    }
    void integer(int c, int value)
    {
        kinds_[c] = Kind::Int;
        numbers_[c] = value;
    }
    void date(int c, const QDate& value)
    {
        kinds_[c] = Kind::Date;
        date_ = value;
    }
    void skip(int c) { kinds_[c] = Kind::Unset; }
    std::optional<RangeFault> fault() const
    {
        for (const int c : layout_.numbers)
            if (kinds_[c] == Kind::Double || kinds_[c] == Kind::Int)
                if (std::optional<RangeFault> f = layout_.fields[std::size_t(c)].fault(numbers_[c]))
                    return f;
        return std::nullopt;
    }
    template <class Writer>
    void setOn(Writer& w) const
    {
        for (int c = 0; c < N; ++c) {
            switch (kinds_[c]) {
            case Kind::Unset: break;
            case Kind::Text: w.SetText(c, texts_[c]); break;
            case Kind::Double: w.SetDouble(c, numbers_[c]); break;
            case Kind::Int: w.SetInt(c, int(numbers_[c])); break;
            case Kind::Date: w.SetValue(c, date_); break;
            }
        }
    }

private:
    enum class Kind : char { Unset, Text, Double, Int, Date };
    const Layout& layout_;
    std::array<Kind, N> kinds_{};
    std::array<QString, N> texts_;
    std::array<double, N> numbers_{};
    QDate date_;
};

using ArticleValues = Values<art::Count>;
using RowValues = Values<row::Count>;
using StockValues = Values<stock::Count>;

// Checks the numbers of a row, then writes it (`write` sets its values and
// writes), waiting for locks as the recordset saves do.
template <int N>
void save(const Values<N>& values, const std::function<void()>& write, bool& wrote)
{
    if (const std::optional<RangeFault> fault = values.fault())
        throw ValueRefused{*fault};
    if (runLockedWrite(WriteKind::RecordUpdate, write, false).result != 0)
        throw WriteFailed();
    wrote = true;
}

} // namespace

// A text is cut to its field: the engine refuses longer texts.
struct EcritureArticles::Tables {
    explicit Tables(dao::Database& b)
        : base(b), article(b, QStringLiteral("ElementArt"), art::kNames),
          row(b, QStringLiteral("ElementPrixAchat"), row::kNames), stock(b, QStringLiteral("ElementStock"), stock::kNames),
          works(openTableOnIndex(&b, QStringLiteral("ElementOuv"), QStringLiteral("Code"))),
          lines(openTableOnIndex(&b, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"))),
          queue(openTableOnIndex(&b, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code"))),
          work(b, kWork), existing(b, kArticle), rows(b, kRows), inWork(b, kInWork), stockRow(b, kStock),
          rowKeyUnique(uniqueOn(b, QStringLiteral("ElementPrixAchat"),
                                {QStringLiteral("CodeElem"), QStringLiteral("NumPA")}))
    {
        open();
    }
    // After a failed write a writer may hold part of its row: started again.
    void open()
    {
        newArticle = std::make_unique<dao::RowWriter>(base, QStringLiteral("ElementArt"), art::kNames);
        changedArticle = std::make_unique<dao::RowUpdater>(base, QStringLiteral("ElementArt"), art::kNames,
                                                           QStringList{QStringLiteral("Code")});
        newRow = std::make_unique<dao::RowWriter>(base, QStringLiteral("ElementPrixAchat"), row::kNames);
        // The slot first: rows of one article are not read ahead, as the
        // lines of one document are.
        changedRow = std::make_unique<dao::RowUpdater>(base, QStringLiteral("ElementPrixAchat"), row::kNames,
                                                       QStringList{QStringLiteral("NumPA"), QStringLiteral("CodeElem")});
        newStock = std::make_unique<dao::RowWriter>(base, QStringLiteral("ElementStock"), stock::kNames);
    }

    dao::Database& base;
    Layout article, row, stock;
    std::unique_ptr<dao::Recordset> works, lines, queue;
    std::unique_ptr<dao::RowWriter> newArticle, newRow, newStock;
    std::unique_ptr<dao::RowUpdater> changedArticle, changedRow;
    dao::RowLookup work, existing, rows, inWork, stockRow;
    bool rowKeyUnique;  // the engine refuses a second price row of a slot
};

// What the library holds of an article the line names.
struct EcritureArticles::Found {
    QString type;
    int numPA = 0;
    double Fg = 0;
    double coef = 0;
    QString famille;
};

// One price row of the article.
struct EcritureArticles::Row {
    int numPA = 0;
    double remise = 0;
    bool supplier = false;  // the line's supplier's
    bool sameSupplier = false;  // holding the very code the line writes
};

EcritureArticles::EcritureArticles(dao::Database& base, PolitiqueArticles politique)
    : politique_(std::move(politique)), t_(std::make_unique<Tables>(base)), today_(QDate::currentDate())
{
}

EcritureArticles::~EcritureArticles() = default;

std::optional<EcritureArticles::Found> EcritureArticles::cherche(const QString& code)
{
    std::optional<Found> f;
    found(t_->existing, code, [&](const dao::RowReader& r) {
        f = Found{r.Text(0), r.Int(1), r.Double(2), r.Double(3), r.Text(4)};
    });
    return f;
}

bool EcritureArticles::existe(const QString& code)
{
    try {
        return cherche(code).has_value();
    } catch (const WriteFailed&) {
        return false;
    }
}

std::optional<QString> EcritureArticles::famille(const QString& code)
{
    try {
        if (const std::optional<Found> f = cherche(code))
            return f->famille;
    } catch (const WriteFailed&) {
    }
    return std::nullopt;
}

ResultatArticle EcritureArticles::ecrit(ArticleImporte& a)
{
    motif_ = refusArticle(a);
    if (!motif_.isEmpty())
        return ResultatArticle::Refus;
    wrote_ = false;
    try {
        if (found(t_->work, a.code))
            return ResultatArticle::Ouvrage;
        if (const std::optional<RangeFault> fault = codeTooLong(a); fault) {
            motif_ = refusal(*fault);
            return ResultatArticle::Refus;
        }
        if (const std::optional<Found> f = cherche(a.code))
            return existant(a, *f);
        return nouveau(a);
    } catch (const WriteFailed&) {
        // Already reported by the locked write or the lookup.
        t_->open();
        return ResultatArticle::Echec;
    } catch (const ValueRefused& r) {
        motif_ = refusal(r.fault);
        // Refused once part of the article was written: the caller takes
        // back its batch rather than keep half an article.
        return wrote_ ? ResultatArticle::Echec : ResultatArticle::Refus;
    }
}

QString EcritureArticles::refusalBeforeWriting(const ArticleImporte& a) const
{
    if (QString why = refusArticle(a); !why.isEmpty())
        return why;
    if (const std::optional<RangeFault> fault = codeTooLong(a))
        return refusal(*fault);
    return QString();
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
    const std::pair<int, QString> fields[] = {
        {t.row.fields[row::CodeElem].textSize(), QStringLiteral("CodeElem")},
        {t.stock.fields[stock::CodeElem].textSize(), QStringLiteral("CodeElem")},
        {t.article.fields[art::Code].textSize(), QStringLiteral("Code")}};
    for (const auto& [size, name] : fields)
        if (a.code.size() > size)
            return RangeFault{name, QStringLiteral("plus de ") + QString::number(size) + QStringLiteral(" caractères")};
    return std::nullopt;
}

std::vector<EcritureArticles::Row> EcritureArticles::lignes(const ArticleImporte& a)
{
    std::vector<Row> rows;
    const QByteArray supplier = a.codeFour.toUtf8();
    const QByteArray written = t_->row.cut(row::CodeFour, a.codeFour).toUtf8();
    found(t_->rows, a.code, [&](const dao::RowReader& r) {
        QByteArrayView four;
        const bool text = r.Utf8(2, four);
        // Compared as the engine compares codes.
        const bool his = text
                         && dao::collation::compare(four.data(), int(four.size()), supplier.constData(),
                                                    int(supplier.size()))
                                == 0;
        rows.push_back({r.Int(0), r.Double(1), his, his && four == QByteArrayView(written)});
    });
    return rows;
}

namespace {

// The fields of an article written on new and existing ones alike.
void finit(ArticleValues& v, const Layout& l, const PolitiqueArticles& politique, const ArticleImporte& a,
           const QDate& today)
{
    if (politique.parDefaut && !a.codeFour.trimmed().isEmpty())
        v.text(art::CodeFour, l.cut(art::CodeFour, a.codeFour));
    v.text(art::Unite, l.cut(art::Unite, a.unite));
    v.date(art::DateDernMAJ, a.date.isValid() ? a.date : today);
    if (!politique.motif.isEmpty())
        v.text(art::MotifMAJ, l.cut(art::MotifMAJ, politique.motif));
    if (a.biblio)
        v.text(art::Biblio, l.cut(art::Biblio, *a.biblio));
    if (a.familleReecrite)
        v.text(art::Famille, l.cut(art::Famille, a.famille));
}

void infos(ArticleValues& v, const Layout& l, const ArticleImporte& a)
{
    if (a.motCle)
        v.text(art::MotCle, l.cut(art::MotCle, *a.motCle));
    if (a.info)
        v.text(art::Info, l.cut(art::Info, *a.info));
    if (a.suiteInfo)
        v.text(art::SuiteInfo, l.cut(art::SuiteInfo, *a.suiteInfo));
}

} // namespace

ResultatArticle EcritureArticles::nouveau(ArticleImporte& a)
{
    const int dec = politique_.decPU;
    const bool supplier = a.prixAchat && !a.codeFour.trimmed().isEmpty();
    Tables& t = *t_;
    if (a.prixAchat) {
        const int slot = supplier ? 1 : 0;
        if (!ajouteLigne(a, slot))
            ecritLigne(a, slot, lignes(a));
        // Only when missing: a stock row left by a deleted article stays its own.
        ajouteStock(a.code, a.N);
    } else if (a.N == 0) {
        // A price library gives one price: it is the cost.
        a.N = a.P;
    }
    const Layout& l = t.article;
    ArticleValues v(l);
    v.integer(art::CodeTva, a.codeTva.value_or(politique_.codeTva));
    // A code is never cut: cut, it could stand for another article.
    v.text(art::Code, a.code);
    v.text(art::Type, l.cut(art::Type, QString(a.type)));
    v.text(art::Libellestd, a.libelleLong ? *a.libelleLong : a.libelle.left(80));
    v.text(art::Libelle, l.cut(art::Libelle, a.libelle.left(50)));
    v.text(art::CompteVente, l.cut(art::CompteVente, politique_.compteVente));
    v.text(art::CompteAchat, l.cut(art::CompteAchat, politique_.compteAchat));
    v.text(art::Famille, l.cut(art::Famille, a.famille));
    v.integer(art::NumPA, supplier ? 1 : 0);
    const double pr = Arrondit(a.N * (100 + politique_.Fg) / 100, dec);
    v.number(art::PA, a.N);
    v.number(art::Fg, politique_.Fg);
    v.number(art::Pr, pr);
    if (politique_.prixPublic) {
        const double coef = a.N == 0 ? 1.0 : Arrondit(a.P / a.N, 6);
        const double pv = Arrondit(a.N * coef, dec);
        v.number(art::Coef, coef);
        v.number(art::Pv, pv);
        v.number(art::Ben, pr == 0 ? 0.0 : Arrondit((pv - pr) / pr * 100, 4));
        verifieMarge(a.code, pv, pr);
    } else {
        v.number(art::Ben, politique_.Ben);
        v.number(art::Coef, politique_.coef);
        v.number(art::Pv, Arrondit(a.N * politique_.coef, dec));
    }
    if (a.libelleTec)
        v.text(art::LibelleTec, *a.libelleTec);
    infos(v, l, a);
    finit(v, l, politique_, a, today_);
    save(v,
         [&] {
             v.setOn(*t.newArticle);
             t.newArticle->Append();
         },
         wrote_);
    return ResultatArticle::Nouveau;
}

int EcritureArticles::emplacement(const ArticleImporte& a, int numPA, const std::vector<Row>& rows,
                                  bool& surFournisseur)
{
    surFournisseur = false;
    if (a.codeFour.trimmed().isEmpty())
        return numPA;
    const auto his = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.supplier; });
    if (his != rows.end()) {
        surFournisseur = true;
        return his->numPA;
    }
    for (int slot = 1; slot <= 3; ++slot)
        if (std::none_of(rows.begin(), rows.end(), [slot](const Row& r) { return r.numPA == slot; }))
            return slot;
    // Slot 0 is the article's own price, never a supplier's.
    return 0;
}

ResultatArticle EcritureArticles::existant(ArticleImporte& a, const Found& f)
{
    const int dec = politique_.decPU;
    Tables& t = *t_;
    if (a.memeType && f.type.trimmed() != QString(a.type))
        return ResultatArticle::AutreType;
    const Layout& l = t.article;
    ArticleValues v(l);
    const auto write = [&] {
        save(v,
             [&] {
                 v.setOn(*t.changedArticle);
                 if (t.changedArticle->Update({a.code}) == 0)
                     throw runtime::RuntimeError(dao::err::RecordDeleted, QString());
             },
             wrote_);
    };
    if (!a.prixAchat) {
        if (a.prixExistant) {
            const double cost = a.N != 0 ? a.N : a.P;
            v.number(art::PA, cost);
            v.number(art::Pr, Arrondit(cost * (100 + f.Fg) / 100, dec));
            v.number(art::Pv, Arrondit(cost * f.coef, dec));
        }
        finit(v, l, politique_, a, today_);
        write();
        return ResultatArticle::MisAJour;
    }
    const int numPA = f.numPA;
    const bool supplier = !a.codeFour.trimmed().isEmpty();
    bool surFournisseur = false;
    const std::vector<Row> rows = lignes(a);
    const int slot = emplacement(a, numPA, rows, surFournisseur);
    if (supplier && slot == 0)
        return ResultatArticle::SansEmplacement;
    ecritLigne(a, slot, rows, surFournisseur);
    if (politique_.parDefaut || numPA == slot) {
        const double pr = Arrondit(a.N * (100 + f.Fg) / 100, dec);
        v.integer(art::NumPA, slot);
        v.number(art::PA, a.N);
        v.number(art::Pr, pr);
        if (politique_.prixPublic) {
            v.number(art::Pv, a.P);
            v.number(art::Ben, pr == 0 ? 0.0 : Arrondit((a.P / pr - 1) * 100, 4));
            v.number(art::Coef, a.N == 0 ? 1.0 : Arrondit(a.P / a.N, 6));
            verifieMarge(a.code, a.P, pr);
        } else {
            v.number(art::Pv, Arrondit(a.N * f.coef, dec));
        }
        // Most articles go into no work: looked up first, no savepoint.
        if (found(t.inWork, a.code) && MarqueOuvragesARecalculerSur(a.code, *t.works, *t.lines, *t.queue, true))
            queued_ = true;
    }
    if (politique_.infosExistants)
        infos(v, l, a);
    finit(v, l, politique_, a, today_);
    write();
    return ResultatArticle::MisAJour;
}

// A public price below the cost sells at a loss: the import says which.
void EcritureArticles::verifieMarge(const QString& code, double pv, double pr)
{
    if (pv < pr)
        sousPrixDeRevient_ << code;
}

bool EcritureArticles::ajouteLigne(ArticleImporte& a, int slot)
{
    // Rows outlive their article only in files written otherwise: the row is
    // added at once, and the article's rows read only when one holds its
    // slot. Without an index refusing a second row of the slot, read first.
    if (!t_->rowKeyUnique)
        return false;
    const bool wrote = wrote_;
    bool taken = false;
    ecritLigne(a, slot, {}, false, &taken);
    if (taken) {
        wrote_ = wrote;
        // The writer still holds the row refused.
        t_->open();
    }
    return !taken;
}

void EcritureArticles::ecritLigne(ArticleImporte& a, int slot, const std::vector<Row>& rows, bool surFournisseur,
                                  bool* taken)
{
    Tables& t = *t_;
    const bool supplier = !a.codeFour.trimmed().isEmpty();
    const auto existing = std::find_if(rows.begin(), rows.end(), [slot](const Row& r) { return r.numPA == slot; });
    const bool edit = surFournisseur || existing != rows.end();
    const Layout& l = t.row;
    RowValues v(l);
    // A new row starts without a discount of its own.
    const double own = edit && existing != rows.end() ? existing->remise : 0;
    if (!edit) {
        v.text(row::CodeElem, a.code);
        v.integer(row::NumPA, slot);
    }
    if (supplier) {
        // A supplier code rewritten as it stands would only move the row in
        // the engine's index of suppliers.
        const bool same = edit && existing != rows.end()
                          && std::all_of(rows.begin(), rows.end(),
                                         [slot](const Row& r) { return r.numPA != slot || r.sameSupplier; });
        if (!same)
            v.text(row::CodeFour, l.cut(row::CodeFour, a.codeFour));
        v.text(row::RefElemFour, l.cut(row::RefElemFour, a.refElemFour));
    }
    v.number(row::PAPublic, a.P);
    if (a.sansRemise) {
        if (!edit)
            v.number(row::RemiseFour, 0.0);
        a.N = Arrondit(a.P * (1 - own / 100), politique_.decPU);
    } else {
        v.number(row::RemiseFour, a.D);
    }
    v.number(row::PaNet, a.N);
    save(v,
         [&] {
             if (edit) {
                 v.setOn(*t.changedRow);
                 if (t.changedRow->Update({slot, a.code}) == 0)
                     throw runtime::RuntimeError(dao::err::RecordDeleted, QString());
             } else {
                 v.setOn(*t.newRow);
                 try {
                     t.newRow->Append();
                 } catch (const runtime::RuntimeError& e) {
                     if (!taken || e.number() != dao::err::DuplicateKey)
                         throw;
                     *taken = true;
                 }
             }
         },
         wrote_);
}

void EcritureArticles::ajouteStock(const QString& code, double pamp)
{
    if (found(t_->stockRow, code))
        return;
    Tables& t = *t_;
    StockValues v(t.stock);
    v.text(stock::CodeElem, code);
    v.number(stock::PAMP, pamp);
    save(v,
         [&] {
             v.setOn(*t.newStock);
             t.newStock->Append();
         },
         wrote_);
}
