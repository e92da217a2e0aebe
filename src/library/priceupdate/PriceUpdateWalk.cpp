/*
 * Walks a range of articles one at a time, works out the new prices of the article reached and
 * writes them on request. The public moves all end in affiche, which looks an article up, computes
 * its new values and publishes them in saisie, or returns false for an article to pass over.
 * valide stores what saisie then holds, including changes made to it since, so it needs a
 * successful move before it. The recordsets stay open for the life of the object and searches move
 * their current record, which is why valide looks its records up again.
 */
#include "library/priceupdate/PriceUpdateWalk.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QDate>

namespace {

// Serves both as the index name when opening tables and as the field name when reading a record.
const QString kCodeField = QStringLiteral("Code");

double num(dao::Recordset* rs, const QString& field)
{
    return LitValeurChamp(rs, field).toDouble();
}

QString text(dao::Recordset* rs, const QString& field)
{
    return LitValeurChamp(rs, field).toString();
}

// A selection takes precedence over a code, and a code made of blanks counts as none.
bool singleArticle(const PorteeTarifs& p)
{
    return !p.selection && !p.code.trimmed().isEmpty();
}

} // namespace

PriceUpdateWalk::PriceUpdateWalk(dao::Database& base, const ChangeTarif& change, const QString& fournisseur,
                               const PorteeTarifs& portee)
    : change_(change), fournisseur_(fournisseur.trimmed()), portee_(portee)
{
    // Upper case is needed because affiche compares this code directly with 'R'.
    change_.code = change_.code.toUpper();
    change_.decPU = documentSettings().DecPU;
    articles_ = openTableOnIndex(&base, QStringLiteral("ElementArt"), kCodeField);
    // The same table is opened twice because two search orders are needed: rows_ finds a row by
    // article and NumPA, bySupplier_ by supplier and article.
    rows_ = openTableOnIndex(&base, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"));
    bySupplier_ = openTableOnIndex(&base, QStringLiteral("ElementPrixAchat"), QStringLiteral("FourElem"));
    suppliers_ = openTableOnIndex(&base, QStringLiteral("Fournisseur"), kCodeField);
    works_ = openTableOnIndex(&base, QStringLiteral("ElementOuv"), kCodeField);
    lines_ = openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"));
    queue_ = openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), kCodeField);
}

PriceUpdateWalk::~PriceUpdateWalk() = default;

// Takes the first key of the scope and, if that article cannot be shown, goes forward from it
// until one can.
bool PriceUpdateWalk::premier()
{
    QString first;
    if (singleArticle(portee_)) {
        first = portee_.code.trimmed();
    } else if (portee_.selection) {
        // nextKey counts from index_, so a new start on a selection has to put it back to 0.
        index_ = 0;
        first = portee_.cles.isEmpty() ? QString() : portee_.cles.at(0).toString();
    } else if (LitPremier(articles_.get()) == 0 && !articles_->Eof()) {
        first = text(articles_.get(), kCodeField);
    }
    if (first.isEmpty())
        return false;
    if (affiche(first))
        return true;
    // affiche sets code only on success, and moves starts from code. With keys A, B, C and A
    // refused, code becomes A here and the search goes on with B.
    code = first;
    return moves(1);
}

bool PriceUpdateWalk::suivant()
{
    return moves(1);
}

bool PriceUpdateWalk::precedent()
{
    return moves(-1);
}

// Returns the key one step away, forward for 1 and backward for -1, or an empty string at the end
// of the range. A single article has no neighbours.
QString PriceUpdateWalk::nextKey(const QString& from, int sens)
{
    if (singleArticle(portee_))
        return {};
    if (portee_.selection) {
        const qsizetype i = index_ + sens;
        if (i < 0 || i >= portee_.cles.size())
            return {};
        const QVariant key = portee_.cles.at(i);
        // Besides a Null key, a key equal to the one just left ends the walk in that direction.
        if (key.isNull() || key.toString() == from)
            return {};
        // The position changes only once the key is accepted, so a step past either end leaves it
        // alone.
        index_ = i;
        return key.toString();
    }
    // The search is strict and starts from the key given, so it does not depend on which record
    // articles_ was left on.
    if (!ChercheCle(articles_.get(), sens > 0 ? QStringLiteral(">") : QStringLiteral("<"), {from}))
        return {};
    return text(articles_.get(), kCodeField);
}

bool PriceUpdateWalk::moves(int sens)
{
    const QString shown = code;
    const qsizetype shownIndex = index_;
    QString at = code;
    for (QString key = nextKey(at, sens); !key.isEmpty(); key = nextKey(at, sens)) {
        if (affiche(key))
            return true;
        // Going on from the refused key, not from code, is what lets the loop get past it.
        at = key;
    }
    // None found: the article shown stays, its new values computed again.
    index_ = shownIndex;
    // A refused attempt has already changed nonEcrit and perhaps hasRow_ and rowNumPA_, so loading
    // the shown article again also restores the state that valide relies on.
    if (!shown.isEmpty() && affiche(shown))
        code = shown;
    return false;
}

// Reads into locals and publishes at the end, so that a refusal leaves saisie, code and the names
// as they were. nonEcrit and the private row fields are the exception: they change on the way.
bool PriceUpdateWalk::affiche(const QString& cle)
{
    nonEcrit = false;
    if (cle.trimmed().isEmpty() || !ChercheCle(articles_.get(), QStringLiteral("="), {cle}))
        return false;
    const QString type = text(articles_.get(), QStringLiteral("Type"));
    const bool labour = type == QLatin1String("M") || type == QLatin1String("A");
    // Articles of type M or A are passed over for a discount change.
    if (change_.code == QLatin1Char('R') && labour)
        return false;
    const int n = LitValeurChamp(articles_.get(), QStringLiteral("NumPA")).toInt();
    SaisieTarif s;
    s.fourniture = !labour;
    ValeursTarif& a = s.actuel;
    hasRow_ = false;
    QString four, nom;
    auto fromRow = [&] {
        a.PAPublic = num(rows_.get(), QStringLiteral("PAPublic"));
        a.Remise = num(rows_.get(), QStringLiteral("RemiseFour"));
        a.PaNet = num(rows_.get(), QStringLiteral("PaNet"));
        s.W = a.PaNet;
        rowNumPA_ = LitValeurChamp(rows_.get(), QStringLiteral("NumPA")).toInt();
        hasRow_ = true;
    };
    auto supplierName = [&](const QString& c, const QString& missing) {
        if (!c.trimmed().isEmpty() && ChercheCle(suppliers_.get(), QStringLiteral("="), {c})) {
            four = c;
            nom = text(suppliers_.get(), QStringLiteral("Nom"));
        } else {
            four = missing;
        }
    };
    if (fournisseur_.isEmpty()) {
        // With no default row, the article's own PA stands for public price, net price and W, and
        // the discount stays 0.
        if (n == 0) {
            a.PAPublic = a.PaNet = s.W = num(articles_.get(), QStringLiteral("PA"));
        } else {
            if (!ChercheCle(rows_.get(), QStringLiteral("="), {cle, n}))
                return false;
            fromRow();
            supplierName(text(rows_.get(), QStringLiteral("CodeFour")), QStringLiteral("Origine"));
        }
    } else {
        // This search only yields the row number. The row is then found again through rows_, the
        // recordset that valide edits.
        if (!ChercheCle(bySupplier_.get(), QStringLiteral("="), {fournisseur_, cle}))
            return false;
        const int numRow = LitValeurChamp(bySupplier_.get(), QStringLiteral("NumPA")).toInt();
        if (!ChercheCle(rows_.get(), QStringLiteral("="), {cle, numRow}))
            return false;
        fromRow();
        nonEcrit = rowNumPA_ != n;
        supplierName(fournisseur_, QStringLiteral("Inconnu"));
    }
    a.Fg = num(articles_.get(), QStringLiteral("Fg"));
    a.Ben = num(articles_.get(), QStringLiteral("Ben"));
    a.coef = num(articles_.get(), QStringLiteral("coef"));
    // The article's stored Pr and Pv belong to its default row, so for another row they are
    // derived from that row's net price. W 80, Fg 25 and coef 1.5 give Pr 100 and Pv 120.
    if (nonEcrit) {
        a.Pr = s.W * (100 + a.Fg) / 100;
        a.Pv = s.W * a.coef;
    } else {
        a.Pr = num(articles_.get(), QStringLiteral("Pr"));
        a.Pv = num(articles_.get(), QStringLiteral("Pv"));
    }
    publicModifiable = type == QLatin1String("F") && n != 0 && n != 5;
    CalculeNouvellesValeurs(change_, s);
    saisie = s;
    code = cle;
    libelle = text(articles_.get(), QStringLiteral("libellestd"));
    codeFour = four;
    nomFour = nom;
    return true;
}

bool PriceUpdateWalk::valide()
{
    if (code.isEmpty() || !ChercheCle(articles_.get(), QStringLiteral("="), {code}))
        return false;
    const int dec = change_.decPU;
    const ValeursTarif& v = saisie.nouveau;
    // The row shown is written whenever there is one: a supplier's row on an
    // article without a default row would otherwise never change.
    if (hasRow_) {
        // rowNumPA_ was noted by affiche, so the row edited is the one whose prices were shown.
        if (!ChercheCle(rows_.get(), QStringLiteral("="), {code, rowNumPA_}))
            return false;
        rows_->Edit();
        rows_->Fields(QStringLiteral("PAPublic")).SetValue(Arrondit(v.PAPublic, dec));
        rows_->Fields(QStringLiteral("RemiseFour")).SetValue(Arrondit(v.Remise, 2));
        rows_->Fields(QStringLiteral("PaNet")).SetValue(Arrondit(v.PaNet, dec));
        if (EnregistreModif(rows_.get()) != 0)
            return false;
    }
    // For a row that is not the default one the work ends here, as a success: the article keeps
    // its prices.
    if (nonEcrit)
        return true;
    articles_->Edit();
    articles_->Fields(QStringLiteral("PA")).SetValue(Arrondit(saisie.W, dec));
    // Rates are stored with 4 decimals, the coefficient with 6 and amounts with decPU; saisie
    // itself keeps the unrounded values.
    articles_->Fields(QStringLiteral("Fg")).SetValue(Arrondit(v.Fg, 4));
    articles_->Fields(QStringLiteral("Pr")).SetValue(Arrondit(v.Pr, dec));
    articles_->Fields(QStringLiteral("Ben")).SetValue(Arrondit(v.Ben, 4));
    articles_->Fields(QStringLiteral("coef")).SetValue(Arrondit(v.coef, 6));
    articles_->Fields(QStringLiteral("Pv")).SetValue(Arrondit(v.Pv, dec));
    articles_->Fields(QStringLiteral("DateDernMAJ")).SetValue(QDate::currentDate());
    articles_->Fields(QStringLiteral("MotifMAJ")).SetValue(QStringLiteral("Tarifs articles"));
    if (EnregistreModif(articles_.get()) != 0)
        return false;
    // Reached only once the article is saved, so works are not marked for a change that failed or
    // that touched a supplier row alone.
    MarqueOuvragesARecalculer(code, works_.get(), lines_.get(), queue_.get());
    return true;
}
