/*
 * Stores one imported article at a time across the article, price row and stock tables. ecrit
 * checks the values, sets aside codes that are works, then looks the code up and goes through
 * nouveau or existant. When there is a price row, both write it before the article, because
 * ecritLigne may settle the net price N from which cost and sale prices are worked out. Tables
 * keeps statements, writers and field limits for the run, and ArticleValues gathers a row so its
 * numbers are checked first. Failures come up as WriteFailed or ValueRefused, and wrote_ tells
 * ecrit whether part is already stored.
 */
#include "library/articleimport/EcritureArticles.h"

#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/tables/FieldLimits.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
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

#include <functional>

namespace {

// Carries nothing, since the error is reported where it happens; ecrit only has to turn it into
// Echec.
struct WriteFailed {};

// A value the field does not take: the import names it in its end report
// rather than stop at a message for each article.
struct ValueRefused {
    RangeFault fault;
};

// Lines of a tariff are read by key, one statement each, kept prepared for
// the run.
const QString kWork = QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 Code FROM ElementOuv WHERE Code = [pCode]");
// cherche reads these columns by position to fill Found, so their order here and there must change
// together.
const QString kArticle = QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 Type, NumPA, Fg, coef, Famille"
                                        " FROM ElementArt WHERE Code = [pCode]");
// No TOP 1 here: an article can have several price rows, and lignes needs all of them to choose a
// slot.
const QString kRows = QStringLiteral("PARAMETERS [pCode] Text; SELECT NumPA, RemiseFour, CodeFour"
                                     " FROM ElementPrixAchat WHERE CodeElem = [pCode]");
const QString kInWork = QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 CodeOuv FROM ElementCompo"
                                       " WHERE CodeCompo = [pCode]");
const QString kStock = QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 CodeElem FROM ElementStock"
                                      " WHERE CodeElem = [pCode]");

// The lookups report a failure as the table seeks did, and find nothing.
bool found(dao::RowLookup& lookup, const QString& code, const std::function<void(const dao::RowReader&)>& onRow = {})
{
    // A failed read must not pass for "no such row", or an existing article would be taken for a
    // new one. It leaves as an exception: ecrit answers Echec, while existe and famille catch it
    // and answer as if the article were absent.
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
    // The order of the fields in the index does not matter: with two fields asked for, an index on
    // NumPA then CodeElem passes, while one on CodeElem alone fails on the count.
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

// Checks the numbers of a row, then writes it (`write` sets its values and
// writes), waiting for locks as the recordset saves do.
void save(const FieldLimits::Row& numbers, const std::function<void()>& write, bool& wrote)
{
    // Checked before the write starts, so a refused number leaves this row untouched; rows saved
    // earlier for the same article stay, which is what `wrote` records.
    if (const std::optional<RangeFault> fault = numbers.fault())
        throw ValueRefused{*fault};
    if (runLockedWrite(WriteKind::RecordUpdate, write, false).result != 0)
        throw WriteFailed();
    // Set whenever `write` ends without a reported failure, even if it swallowed an error itself;
    // ajouteLigne relies on knowing this.
    wrote = true;
}

} // namespace

// A text is cut to its field: the engine refuses longer texts.
struct EcritureArticles::Tables {
    explicit Tables(dao::Database& b)
        : base(b), articleLimits(b, QStringLiteral("ElementArt")), rowLimits(b, QStringLiteral("ElementPrixAchat")),
          stockLimits(b, QStringLiteral("ElementStock")),
          works(openTableOnIndex(&b, QStringLiteral("ElementOuv"), QStringLiteral("Code"))),
          lines(openTableOnIndex(&b, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"))),
          queue(openTableOnIndex(&b, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code"))),
          work(b, kWork), existing(b, kArticle), rows(b, kRows), inWork(b, kInWork), stock(b, kStock),
          rowKeyUnique(uniqueOn(b, QStringLiteral("ElementPrixAchat"),
                                {QStringLiteral("CodeElem"), QStringLiteral("NumPA")}))
    {
        open();
    }
    // After a failed write a writer may hold part of its row: started again.
    void open()
    {
        // Only the writers are made again; the limits, lookups and recordsets live as long as the
        // object. The column lists given here fix the positions that setOn uses later.
        newArticle = std::make_unique<dao::RowWriter>(base, QStringLiteral("ElementArt"), kNewArticle);
        article = std::make_unique<dao::RowUpdater>(base, QStringLiteral("ElementArt"), kArticleChange,
                                                    QStringList{QStringLiteral("Code")});
        newRow = std::make_unique<dao::RowWriter>(base, QStringLiteral("ElementPrixAchat"), kRowColumns);
        // The slot first: rows of one article are not read ahead, as the
        // lines of one document are.
        row = std::make_unique<dao::RowUpdater>(base, QStringLiteral("ElementPrixAchat"), kRowColumns,
                                                QStringList{QStringLiteral("NumPA"), QStringLiteral("CodeElem")});
        newStock = std::make_unique<dao::RowWriter>(
            base, QStringLiteral("ElementStock"), QStringList{QStringLiteral("CodeElem"), QStringLiteral("PAMP")});
    }
    // A value that already fits comes back whole. The article's own code does not go through here:
    // codeTooLong refuses it instead.
    QString cut(const FieldLimits& limits, const QString& field, const QString& value) const
    {
        return value.left(limits.textSize(field));
    }

    static inline const QStringList kNewArticle = {
        QStringLiteral("CodeTva"),   QStringLiteral("Code"),       QStringLiteral("Type"),
        QStringLiteral("libellestd"), QStringLiteral("Libelle"),   QStringLiteral("CompteVente"),
        QStringLiteral("CompteAchat"), QStringLiteral("Famille"),  QStringLiteral("NumPA"),
        QStringLiteral("PA"),        QStringLiteral("Fg"),         QStringLiteral("Pr"),
        QStringLiteral("Ben"),       QStringLiteral("coef"),       QStringLiteral("Pv"),
        QStringLiteral("LibelleTec"), QStringLiteral("MotCle"),    QStringLiteral("Info"),
        QStringLiteral("SuiteInfo"), QStringLiteral("CodeFour"),   QStringLiteral("Unite"),
        QStringLiteral("DateDernMAJ"), QStringLiteral("MotifMAJ"), QStringLiteral("Biblio")};
    // Fg is not among them: an existing article keeps its own overheads, and its cost price is
    // worked out from the rate read into Found. Label, type, VAT code and accounts are likewise
    // left as they are.
    static inline const QStringList kArticleChange = {
        QStringLiteral("NumPA"),     QStringLiteral("PA"),          QStringLiteral("Pr"),
        QStringLiteral("Ben"),       QStringLiteral("coef"),        QStringLiteral("Pv"),
        QStringLiteral("MotCle"),    QStringLiteral("Info"),        QStringLiteral("SuiteInfo"),
        QStringLiteral("CodeFour"),  QStringLiteral("Unite"),       QStringLiteral("DateDernMAJ"),
        QStringLiteral("MotifMAJ"),  QStringLiteral("Biblio"),      QStringLiteral("Famille")};
    // Shared by the writer of new rows and the updater. An edit leaves CodeElem and NumPA unset,
    // as they are the key that finds the row.
    static inline const QStringList kRowColumns = {QStringLiteral("CodeElem"),   QStringLiteral("NumPA"),
                                                   QStringLiteral("CodeFour"),   QStringLiteral("RefElemFour"),
                                                   QStringLiteral("PAPublic"),   QStringLiteral("RemiseFour"),
                                                   QStringLiteral("PaNet")};

    dao::Database& base;
    FieldLimits articleLimits, rowLimits, stockLimits;
    std::unique_ptr<dao::Recordset> works, lines, queue;
    std::unique_ptr<dao::RowWriter> newArticle, newRow, newStock;
    std::unique_ptr<dao::RowUpdater> article, row;
    dao::RowLookup work, existing, rows, inWork, stock;
    bool rowKeyUnique;  // the engine refuses a second price row of a slot
};

// What the library holds of an article the line names.
struct EcritureArticles::Found {
    QString type;
    int numPA = 0;
    // The article's own overheads and coefficient, from which existant works out new prices
    // instead of using the policy's rates.
    double Fg = 0;
    double coef = 0;
    QString famille;
};

// One price row of the article.
struct EcritureArticles::Row {
    int numPA = 0;
    double remise = 0;
    bool supplier = false;  // the line's supplier's
};

namespace {

// The values of an article's row, set in the order of its columns; the
// numbers checked before anything is written.
class ArticleValues {
public:
    explicit ArticleValues(const FieldLimits& limits) : numbers(limits) {}
    void text(const QString& column, const QString& value) { texts.emplace_back(column, value); }
    void number(const QString& column, double value)
    {
        numbers.number(column, value);
        doubles.emplace_back(column, value);
    }
    // Goes through the same range check as the decimals, so an integer too large for its field is
    // refused too.
    void integer(const QString& column, int value)
    {
        numbers.number(column, value);
        ints.emplace_back(column, value);
    }
    // For values that are not plain text or numbers to check, such as the date and the technical
    // label; nothing is cut or checked here, so the caller does any cutting.
    void value(const QString& column, const QVariant& value) { others.emplace_back(column, value); }
    // Each value finds its position by column name, so the order in which values were added is
    // free. Every name used must be in `columns`: indexOf gives -1 for one that is not.
    template <class Writer>
    void setOn(Writer& w, const QStringList& columns) const
    {
        for (const auto& [c, v] : texts)
            w.SetText(int(columns.indexOf(c)), v);
        for (const auto& [c, v] : doubles)
            w.SetDouble(int(columns.indexOf(c)), v);
        for (const auto& [c, v] : ints)
            w.SetInt(int(columns.indexOf(c)), v);
        for (const auto& [c, v] : others)
            w.SetValue(int(columns.indexOf(c)), v);
    }
    FieldLimits::Row numbers;

private:
    std::vector<std::pair<QString, QString>> texts;
    std::vector<std::pair<QString, double>> doubles;
    std::vector<std::pair<QString, int>> ints;
    std::vector<std::pair<QString, QVariant>> others;
};

} // namespace

EcritureArticles::EcritureArticles(dao::Database& base, PolitiqueArticles politique)
    : politique_(std::move(politique)), t_(std::make_unique<Tables>(base)), today_(QDate::currentDate())
{
}

// Defined here because Tables is only declared in the header, and unique_ptr needs the complete
// type to destroy it.
EcritureArticles::~EcritureArticles() = default;

std::optional<EcritureArticles::Found> EcritureArticles::cherche(const QString& code)
{
    // Filled only if a row is read, so an unknown code leaves it empty. A failed read throws
    // WriteFailed instead.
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
        // An article with a blank family gives an empty string; nullopt is for a code not found or
        // a read that failed.
        if (const std::optional<Found> f = cherche(code))
            return f->famille;
    } catch (const WriteFailed&) {
    }
    return std::nullopt;
}

ResultatArticle EcritureArticles::ecrit(ArticleImporte& a)
{
    // Also clears the reason left by the previous article when this one can be stored.
    motif_ = refusArticle(a);
    if (!motif_.isEmpty())
        return ResultatArticle::Refus;
    wrote_ = false;
    try {
        // Works come first: a code that names a work is left alone before its length is even
        // looked at. Nothing has been written up to the call of existant or nouveau, so the
        // returns before it leave the library unchanged.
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
        // Answered even when nothing was written yet; the writers have just been made again so
        // that the next article starts with empty ones.
        return ResultatArticle::Echec;
    } catch (const ValueRefused& r) {
        // For a new article, the price row may be saved and the cost price then refused by its
        // range: wrote_ is true and the answer is Echec, with the reason in motif_. Had the price
        // row itself been refused, the answer would be Refus.
        motif_ = refusal(r.fault);
        // Refused once part of the article was written: the caller takes
        // back its batch rather than keep half an article.
        return wrote_ ? ResultatArticle::Echec : ResultatArticle::Refus;
    }
}

QString EcritureArticles::refusalBeforeWriting(const ArticleImporte& a) const
{
    // Reads no table rows, so it says nothing about works, occupied slots or computed prices;
    // those are only found by ecrit.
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
    const std::pair<int, QString> fields[] = {{t.rowLimits.textSize(QStringLiteral("CodeElem")), QStringLiteral("CodeElem")},
                                              {t.stockLimits.textSize(QStringLiteral("CodeElem")), QStringLiteral("CodeElem")},
                                              {t.articleLimits.textSize(QStringLiteral("Code")), QStringLiteral("Code")}};
    // The first field too short is the one named. A code exactly as long as the field passes.
    for (const auto& [size, name] : fields)
        if (a.code.size() > size)
            return RangeFault{name, QStringLiteral("plus de ") + QString::number(size) + QStringLiteral(" caractères")};
    return std::nullopt;
}

std::vector<EcritureArticles::Row> EcritureArticles::lignes(const ArticleImporte& a)
{
    std::vector<Row> rows;
    const QByteArray supplier = a.codeFour.toUtf8();
    found(t_->rows, a.code, [&](const dao::RowReader& r) {
        // A row whose supplier cannot be read stays unmarked. When the line has no supplier the
        // mark has no effect, since emplacement returns before looking at it.
        QByteArrayView four;
        // Compared as the engine compares codes.
        const bool his = r.Utf8(2, four)
                         && dao::collation::compare(four.data(), int(four.size()), supplier.constData(),
                                                    int(supplier.size()))
                                == 0;
        rows.push_back({r.Int(0), r.Double(1), his});
    });
    return rows;
}

namespace {

// The fields of an article written on new and existing ones alike.
void finit(ArticleValues& v, const FieldLimits& limits, const PolitiqueArticles& politique, const ArticleImporte& a,
           const QDate& today)
{
    const auto cut = [&](const QString& field, const QString& value) { return value.left(limits.textSize(field)); };
    // Without parDefaut, or with a blank supplier, the column is not set and the article's default
    // supplier is not touched.
    if (politique.parDefaut && !a.codeFour.trimmed().isEmpty())
        v.text(QStringLiteral("CodeFour"), cut(QStringLiteral("CodeFour"), a.codeFour));
    v.text(QStringLiteral("Unite"), cut(QStringLiteral("Unite"), a.unite));
    // DateDernMAJ takes the date of the import line when it is valid, otherwise the day this
    // object was created, the same for the whole run.
    v.value(QStringLiteral("DateDernMAJ"), a.date.isValid() ? a.date : today);
    if (!politique.motif.isEmpty())
        v.text(QStringLiteral("MotifMAJ"), cut(QStringLiteral("MotifMAJ"), politique.motif));
    if (a.biblio)
        v.text(QStringLiteral("Biblio"), cut(QStringLiteral("Biblio"), *a.biblio));
    if (a.familleReecrite)
        v.text(QStringLiteral("Famille"), cut(QStringLiteral("Famille"), a.famille));
}

// A text that was not given leaves its column unset, while one given as empty is still written.
// nouveau calls this in every case, existant only when the policy has infosExistants.
void infos(ArticleValues& v, const FieldLimits& limits, const ArticleImporte& a)
{
    const auto cut = [&](const QString& field, const QString& value) { return value.left(limits.textSize(field)); };
    if (a.motCle)
        v.text(QStringLiteral("MotCle"), cut(QStringLiteral("MotCle"), *a.motCle));
    if (a.info)
        v.text(QStringLiteral("Info"), cut(QStringLiteral("Info"), *a.info));
    if (a.suiteInfo)
        v.text(QStringLiteral("SuiteInfo"), cut(QStringLiteral("SuiteInfo"), *a.suiteInfo));
}

} // namespace

ResultatArticle EcritureArticles::nouveau(ArticleImporte& a)
{
    const int dec = politique_.decPU;
    // Decides the slot: a supplier's price goes to slot 1, a price without supplier to slot 0, the
    // article's own. NumPA below must name that same slot.
    const bool supplier = a.prixAchat && !a.codeFour.trimmed().isEmpty();
    Tables& t = *t_;
    // The price row comes before the article because ecritLigne can change a.N: with sansRemise it
    // is worked out from P and any discount kept on a row left behind. The stock value, PA, Pr and
    // Pv below all start from that settled N.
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
    const FieldLimits& limits = t.articleLimits;
    ArticleValues v(limits);
    v.integer(QStringLiteral("CodeTva"), a.codeTva.value_or(politique_.codeTva));
    // A code is never cut: cut, it could stand for another article.
    v.text(QStringLiteral("Code"), a.code);
    v.text(QStringLiteral("Type"), t.cut(limits, QStringLiteral("Type"), QString(a.type)));
    // The two labels differ in length: a label of 70 characters is whole in libellestd and cut to
    // 50 in Libelle. A long label, when given, goes to libellestd as it is.
    v.value(QStringLiteral("libellestd"), a.libelleLong ? *a.libelleLong : a.libelle.left(80));
    v.text(QStringLiteral("Libelle"), t.cut(limits, QStringLiteral("Libelle"), a.libelle.left(50)));
    v.text(QStringLiteral("CompteVente"), t.cut(limits, QStringLiteral("CompteVente"), politique_.compteVente));
    v.text(QStringLiteral("CompteAchat"), t.cut(limits, QStringLiteral("CompteAchat"), politique_.compteAchat));
    v.text(QStringLiteral("Famille"), t.cut(limits, QStringLiteral("Famille"), a.famille));
    v.integer(QStringLiteral("NumPA"), supplier ? 1 : 0);
    // Cost price is the net price plus overheads: N = 100 with Fg = 10 gives 110.
    const double pr = Arrondit(a.N * (100 + politique_.Fg) / 100, dec);
    v.number(QStringLiteral("PA"), a.N);
    v.number(QStringLiteral("Fg"), politique_.Fg);
    v.number(QStringLiteral("Pr"), pr);
    if (politique_.prixPublic) {
        // The coefficient is worked back from the public price. With P = 150, N = 100 and Fg = 10:
        // coef = 1.5, Pv = 150, and Ben = (150 - 110) / 110 * 100 = 36.3636. A zero N cannot be
        // divided by, so coef is then 1 and Pv 0.
        const double coef = a.N == 0 ? 1.0 : Arrondit(a.P / a.N, 6);
        const double pv = Arrondit(a.N * coef, dec);
        v.number(QStringLiteral("coef"), coef);
        v.number(QStringLiteral("Pv"), pv);
        v.number(QStringLiteral("Ben"), pr == 0 ? 0.0 : Arrondit((pv - pr) / pr * 100, 4));
        verifieMarge(a.code, pv, pr);
    } else {
        // Pv follows the coefficient alone; Ben is stored as the policy gives it and takes no part
        // in the price.
        v.number(QStringLiteral("Ben"), politique_.Ben);
        v.number(QStringLiteral("coef"), politique_.coef);
        v.number(QStringLiteral("Pv"), Arrondit(a.N * politique_.coef, dec));
    }
    if (a.libelleTec)
        v.value(QStringLiteral("LibelleTec"), *a.libelleTec);
    infos(v, limits, a);
    finit(v, limits, politique_, a, today_);
    save(v.numbers,
         [&] {
             v.setOn(*t.newArticle, Tables::kNewArticle);
             t.newArticle->Append();
         },
         wrote_);
    return ResultatArticle::Nouveau;
}

int EcritureArticles::emplacement(const ArticleImporte& a, int numPA, const std::vector<Row>& rows,
                                  bool& surFournisseur)
{
    surFournisseur = false;
    // Without a supplier the line updates the price the article uses now, so in existant the slot
    // equals NumPA and the article's prices follow.
    if (a.codeFour.trimmed().isEmpty())
        return numPA;
    // A supplier already on the article keeps his slot, even when a lower one is free; if he has
    // several rows, the first one read is used.
    const auto his = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.supplier; });
    if (his != rows.end()) {
        surFournisseur = true;
        return his->numPA;
    }
    // The first free slot of the three: with slots 1 and 3 held by others it is 2. With all three
    // held the result is 0, which existant answers with SansEmplacement.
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
    // Before any write, so an article of another type stays exactly as it was.
    if (a.memeType && f.type.trimmed() != QString(a.type))
        return ResultatArticle::AutreType;
    ArticleValues v(t.articleLimits);
    // Called once v is complete. The lambda holds v by reference, so it writes what v contains at
    // the time of the call.
    const auto write = [&] {
        save(v.numbers,
             [&] {
                 v.setOn(*t.article, Tables::kArticleChange);
                 // An update that touches no row raises no error by itself; it is made one here so
                 // that save does not count the article as written.
                 if (t.article->Update({a.code}) == 0)
                     throw runtime::RuntimeError(dao::err::RecordDeleted, QString());
             },
             wrote_);
    };
    if (!a.prixAchat) {
        if (a.prixExistant) {
            // A price library may give only P. With N = 0, P = 50, Fg = 20 and coef = 1.5: PA =
            // 50, Pr = 60 and Pv = 75. The rates are the article's own, not the policy's.
            const double cost = a.N != 0 ? a.N : a.P;
            v.number(QStringLiteral("PA"), cost);
            v.number(QStringLiteral("Pr"), Arrondit(cost * (100 + f.Fg) / 100, dec));
            v.number(QStringLiteral("Pv"), Arrondit(cost * f.coef, dec));
        }
        finit(v, t.articleLimits, politique_, a, today_);
        write();
        return ResultatArticle::MisAJour;
    }
    const int numPA = f.numPA;
    const bool supplier = !a.codeFour.trimmed().isEmpty();
    bool surFournisseur = false;
    // Read once and used twice: to choose the slot, then by ecritLigne to tell an edit from a new
    // row and to find the discount kept.
    const std::vector<Row> rows = lignes(a);
    const int slot = emplacement(a, numPA, rows, surFournisseur);
    // Must stay ahead of ecritLigne, which would otherwise put a supplier's price in slot 0.
    if (supplier && slot == 0)
        return ResultatArticle::SansEmplacement;
    ecritLigne(a, slot, rows, surFournisseur);
    // The article's prices change only if this row is the one it uses. If it uses slot 1 and the
    // supplier is in slot 2, only row 2 gets the new price; with parDefaut, NumPA becomes 2 and
    // the prices follow.
    if (politique_.parDefaut || numPA == slot) {
        const double pr = Arrondit(a.N * (100 + f.Fg) / 100, dec);
        v.integer(QStringLiteral("NumPA"), slot);
        v.number(QStringLiteral("PA"), a.N);
        v.number(QStringLiteral("Pr"), pr);
        if (politique_.prixPublic) {
            // The public price is taken as it is, and margin and coefficient are worked back from
            // it. With P = 150, N = 100 and Fg = 10, Pr is 110 and Ben 36.3636.
            v.number(QStringLiteral("Pv"), a.P);
            v.number(QStringLiteral("Ben"), pr == 0 ? 0.0 : Arrondit((a.P / pr - 1) * 100, 4));
            v.number(QStringLiteral("coef"), a.N == 0 ? 1.0 : Arrondit(a.P / a.N, 6));
            verifieMarge(a.code, a.P, pr);
        } else {
            v.number(QStringLiteral("Pv"), Arrondit(a.N * f.coef, dec));
        }
        // Most articles go into no work: looked up first, no savepoint.
        if (found(t.inWork, a.code) && MarqueOuvragesARecalculerSur(a.code, *t.works, *t.lines, *t.queue, true))
            queued_ = true;
    }
    if (politique_.infosExistants)
        infos(v, t.articleLimits, a);
    finit(v, t.articleLimits, politique_, a, today_);
    write();
    return ResultatArticle::MisAJour;
}

// A public price below the cost sells at a loss: the import says which.
void EcritureArticles::verifieMarge(const QString& code, double pv, double pr)
{
    // Equal prices are not listed; only a sale price strictly below cost is.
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
    // save sets wrote_ even when the row was refused as a duplicate, because ecritLigne swallows
    // that error. The earlier value is put back, or a later refusal would answer Echec with
    // nothing stored.
    const bool wrote = wrote_;
    bool taken = false;
    // The empty list of rows makes ecritLigne add a row rather than edit one. If the slot is
    // taken, nouveau reads the rows and calls ecritLigne again, which then edits the row found and
    // works N out afresh with its discount.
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
    // Decides between updating the row of this slot and adding one; the key columns, the discount
    // and the writer used below all depend on it.
    const bool edit = surFournisseur || existing != rows.end();
    ArticleValues v(t.rowLimits);
    // A new row starts without a discount of its own.
    const double own = edit && existing != rows.end() ? existing->remise : 0;
    if (!edit) {
        v.text(QStringLiteral("CodeElem"), a.code);
        v.integer(QStringLiteral("NumPA"), slot);
    }
    // Without a supplier both columns stay unset, so an edit does not put a blank supplier over
    // the one on the row.
    if (supplier) {
        v.text(QStringLiteral("CodeFour"), t.cut(t.rowLimits, QStringLiteral("CodeFour"), a.codeFour));
        v.text(QStringLiteral("RefElemFour"), t.cut(t.rowLimits, QStringLiteral("RefElemFour"), a.refElemFour));
    }
    v.number(QStringLiteral("PAPublic"), a.P);
    if (a.sansRemise) {
        if (!edit)
            v.number(QStringLiteral("RemiseFour"), 0.0);
        // N follows the discount kept on the row: P = 200 with a kept discount of 25 gives 150,
        // and a new row, having none, gives N = P. The result goes back to the caller in a.N.
        a.N = Arrondit(a.P * (1 - own / 100), politique_.decPU);
    } else {
        // Here N is stored as the source gave it and is not worked out again from P and D.
        v.number(QStringLiteral("RemiseFour"), a.D);
    }
    v.number(QStringLiteral("PaNet"), a.N);
    save(v.numbers,
         [&] {
             if (edit) {
                 v.setOn(*t.row, Tables::kRowColumns);
                 // The key values follow the order given to the updater in open: the slot, then
                 // the code. No row touched is an error, as for the article.
                 if (t.row->Update({slot, a.code}) == 0)
                     throw runtime::RuntimeError(dao::err::RecordDeleted, QString());
             } else {
                 v.setOn(*t.newRow, Tables::kRowColumns);
                 // Only a duplicate key is swallowed, and only when the caller passed `taken`; the
                 // write then ends normally and no failure is raised. Any other error goes on to
                 // the locked write.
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
    if (found(t_->stock, code))
        return;
    Tables& t = *t_;
    ArticleValues v(t.stockLimits);
    v.text(QStringLiteral("CodeElem"), code);
    v.number(QStringLiteral("PAMP"), pamp);
    save(v.numbers,
         [&] {
             // The column list must match the one given to newStock in open, since values are set
             // by position.
             v.setOn(*t.newStock, {QStringLiteral("CodeElem"), QStringLiteral("PAMP")});
             t.newStock->Append();
         },
         wrote_);
}
