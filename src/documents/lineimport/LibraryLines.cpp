/*
 * Copies works and articles of the open library into document lines, each started from the blank
 * line and appended to one vector that the caller reads through lines(). addWork pushes the work's
 * line, then goes through its components in order and hands each to addArticle or, one level down,
 * to itself. The ImportRecord passed along carries the level, quantity, rates and sub-contractor
 * from a work to what it contains. ensureWork is the one method here that writes to the library,
 * and it adds no line.
 */
#include "documents/lineimport/LibraryLines.h"

#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodySurvey.h"
#include "documents/editor/CellSearch.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <memory>
#include <utility>

namespace lineimport {

namespace {

std::unique_ptr<dao::Recordset> element(dao::Database& db, const QString& table, const QString& code)
{
    // The table name goes into the statement as it stands, so callers pass fixed names; the code
    // is data and goes through sqlText.
    return db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Code = %2").arg(table, sqlText(code)),
                            dao::dbOpenSnapshot);
}

// A field of the record; Null when an older library lacks the column.
QVariant value(dao::Recordset& rs, const char* nom)
{
    const QString n = QString::fromLatin1(nom);
    return rs.Fields().Contains(n) ? rs.Fields(n).Value() : QVariant();
}
// A missing column gives 0 here and an empty string in text(), since that is what an empty
// QVariant converts to.
double number(dao::Recordset& rs, const char* nom) { return value(rs, nom).toDouble(); }
QString text(dao::Recordset& rs, const char* nom) { return value(rs, nom).toString(); }

bool modeS() { return !totalDryCostMode(); }

double tauxEuro()
{
    // A rate of zero or less counts as 1, which keeps the division in setSalePrice defined and
    // leaves both prices equal.
    const double t = documentSettings().TauxEuro;
    return t > 0 ? t : 1;
}

// A sale price of the company's currency into both price fields.
void setSalePrice(LinePrices& p, double pv)
{
    // Only the converted price is rounded; the given one is stored as it came. With a rate of 2
    // and pv 10, a DossierEuro document gets PvEuro 10 and Pv 20, any other gets Pv 10 and PvEuro
    // 5.
    const int dec = documentSettings().DecPU;
    if (documentSettings().DossierEuro) {
        p.PvEuro = pv;
        p.Pv = Arrondit(pv * tauxEuro(), dec);
    } else {
        p.Pv = pv;
        p.PvEuro = Arrondit(pv / tauxEuro(), dec);
    }
    // The net prices are copied last, once both gross prices are known.
    p.PvNet = p.Pv;
    p.PvNetEuro = p.PvEuro;
}

// Every type but M and A ends up in FgF, so a caller that writes through this reference must check
// the type first, as addArticle does.
double& slot(LinePrices& p, QChar type) { return type == u'M' ? p.FgMO : type == u'A' ? p.FgMat : p.FgF; }

double rateFor(const ImportRecord& r, QChar type) { return type == u'M' ? r.FgMO : type == u'A' ? r.FgMat : r.FgF; }

double companyRateFor(QChar type)
{
    const CompanyParameters& s = companyParameters();
    return type == u'M' ? s.FgMO : type == u'A' ? s.FgMat : s.FgF;
}

} // namespace

LibraryLines::LibraryLines(dao::Database& db, body::BodySurvey* survey, const LigneDocument& blank)
    : db_(db), survey_(survey), blank_(blank)
{
}

bool LibraryLines::hasWork(const QString& code) { return !element(db_, QStringLiteral("ElementOuv"), code)->Eof(); }

bool LibraryLines::hasArticle(const QString& code) { return !element(db_, QStringLiteral("ElementArt"), code)->Eof(); }

int LibraryLines::push(LigneDocument l)
{
    // NumBuf counts from 1 while the returned index counts from 0: the first line has NumBuf 1 and
    // index 0.
    l.NumBuf = static_cast<qint32>(lines_.size()) + 1;
    lines_.push_back(std::move(l));
    return static_cast<int>(lines_.size()) - 1;
}

// The record is taken by value because it is rewritten on the way down to the components. An
// unknown code adds nothing and returns -1.
int LibraryLines::addWork(const QString& code, ImportRecord r)
{
    auto rs = element(db_, QStringLiteral("ElementOuv"), code);
    if (rs->Eof())
        return -1;
    LigneDocument l = blank_;
    l.CodeElem = text(*rs, "Code");
    l.NivOuv = r.niveau;
    l.Type = r.niveau == 1 ? QLatin1Char('O') : QLatin1Char('o');
    l.Unite = text(*rs, "Unite");
    if (!r.formule.isEmpty()) {
        l.FormuleMetre = r.formule;
        if (survey_) {
            // The calculator normalises the text; the quantity stays the
            // import's.
            survey_->InitFormules(true, true);
            survey_->DecQtt(documentSettings().DecQte);
            survey_->Calcule(r.formule, true, false);
            l.FormuleMetre = survey_->Formules();
            l.ResultatMetre = survey_->Resultats();
        }
    }
    l.Qte = r.quantite;
    l.Tva = static_cast<quint8>(value(*rs, "CodeTva").toInt());
    // At level 2 the sub-contractor handed down is kept even when blank, so a sub-work follows its
    // enclosing work. At level 1 a blank one is replaced by the library's, which is also put back
    // into the record for the sub-works to receive.
    if (r.niveau == 2 || !r.sousTraitant.trimmed().isEmpty()) {
        l.FourSsTrait = r.sousTraitant;
    } else {
        l.FourSsTrait = text(*rs, "SsTrait");
        r.sousTraitant = l.FourSsTrait;
    }
    l.Libelle = text(*rs, "libellestd");
    LinePrices& p = l.Prix;
    p.FgF = number(*rs, "FgF");
    p.FgMO = number(*rs, "FgMO");
    p.FgMat = number(*rs, "FgMat");
    p.Ben = number(*rs, "Ben");
    // The work goes in before its components so that its line precedes theirs; the index is kept
    // now because further pushes follow.
    const int index = push(l);
    // A sub-work outside modeS leaves the record's rates alone: its own line shows its library
    // rates, but its articles are priced with the rates it was given.
    if (r.niveau == 1 || modeS()) {
        r.FgF = p.FgF;
        r.FgMO = p.FgMO;
        r.FgMat = p.FgMat;
        r.Ben = p.Ben;
    }
    // The level is remembered because the loop sets r.niveau to 2 for a sub-work, and the next
    // article needs the original. The formula belongs to the work's line alone, so it is cleared
    // before the record goes on.
    const quint8 niveau = r.niveau;
    r.formule.clear();
    auto compos = db_.OpenRecordset(
        QStringLiteral("SELECT CodeCompo, Quantite FROM ElementCompo WHERE CodeOuv = %1 ORDER BY NumLig").arg(sqlText(code)),
        dao::dbOpenSnapshot);
    for (; !compos->Eof(); compos->MoveNext()) {
        const QString compo = compos->Fields(0).Value().toString();
        // The stored quantity is not multiplied by the work's: a work of 3 with a component of 2
        // gives lines of 3 and 2.
        r.quantite = compos->Fields(1).Value().toDouble();
        // A code present in both tables is taken as an article; one present in neither adds no
        // line.
        if (hasArticle(compo)) {
            r.niveau = niveau;
            addArticle(compo, r);
        } else if (niveau == 1 && hasWork(compo)) {
            // One level of sub-works: a sub-work's own works are skipped, so
            // that a work that contains itself cannot loop.
            r.niveau = 2;
            addWork(compo, r);
        }
    }
    return index;
}

int LibraryLines::addArticle(const QString& code, const ImportRecord& r)
{
    auto rs = element(db_, QStringLiteral("ElementArt"), code);
    if (rs->Eof())
        return -1;
    const DocumentSettings& d = documentSettings();
    const auto pu = [&](double v) { return Arrondit(v, d.DecPU); };
    LigneDocument l = blank_;
    const QString type = text(*rs, "Type");
    l.Type = type.isEmpty() ? QLatin1Char('F') : type.at(0);
    l.CodeElem = text(*rs, "Code");
    l.NivOuv = r.niveau;
    l.Unite = text(*rs, "Unite");
    l.Qte = r.quantite;
    LinePrices& p = l.Prix;
    p.Deb = number(*rs, "PA");
    double pv = 0;
    // Here the library's sale price stands and the profit rate is worked back from it: PA 100 with
    // Fg 10 gives Pr 110, and a Pv of 132 then gives Ben 20. A zero Pr would divide by zero, so
    // Ben is 0.
    if (r.niveau == 0 || modeS()) {
        p.Fg = number(*rs, "Fg");
        p.Pr = pu(p.Deb * (1 + p.Fg / 100));
        p.coef = number(*rs, "coef");
        pv = number(*rs, "Pv");
        p.Ben = p.Pr == 0 ? 0 : Arrondit((pv - p.Pr) / p.Pr * 100, 4);
    } else {
        // Inside a work the sale price is built up instead, from the enclosing work's rates: Deb
        // 100, Fg 10 and Ben 20 give Pr 110, pv 132 and coef 1.32. The company's rates replace
        // both rates together when their sum is 0, so an Fg of 0 beside a Ben of 20 is kept.
        p.Fg = rateFor(r, l.Type);
        p.Ben = r.Ben;
        if (p.Fg + p.Ben == 0) {
            p.Fg = companyRateFor(l.Type);
            p.Ben = companyParameters().Ben;
        }
        p.Pr = pu(p.Deb * (1 + p.Fg / 100));
        pv = pu(p.Pr * (1 + p.Ben / 100));
        if (p.Deb != 0)
            p.coef = Arrondit(pv / p.Deb, 6);
    }
    // The rate is filed under its cost type only for these three; slot would put another type's
    // rate in FgF.
    if (l.Type == u'F' || l.Type == u'M' || l.Type == u'A')
        slot(p, l.Type) = p.Fg;
    setSalePrice(p, pv);
    if (l.Type == u'M') {
        l.Temps = 1;
    } else if (l.Type == u'A') {
        l.Temps = d.TempsMat ? 1 : 0;
    } else if (l.Type == u'O') {
        l.Temps = number(*rs, "Temps");
        l.FourSsTrait = text(*rs, "SsTrait");
    } else {
        // A NumPA of 0 or a missing column means no supplier lookup, and the blank line's
        // FourSsTrait stays.
        const int numPA = value(*rs, "NumPA").toInt();
        if (numPA != 0)
            l.FourSsTrait = body::preferredSupplier(db_, l.CodeElem, numPA);
    }
    l.Compte = text(*rs, "CompteVente");
    l.Tva = static_cast<quint8>(value(*rs, "CodeTva").toInt());
    l.Libelle = text(*rs, "libellestd");
    return push(l);
}

int LibraryLines::addFree(QChar type, const QString& code, const QString& designation, double quantite)
{
    // Level, unit, prices and VAT code stay those of the blank line, as the library is not
    // consulted.
    LigneDocument l = blank_;
    l.Type = type;
    l.CodeElem = code;
    l.Libelle = designation;
    l.Qte = quantite;
    return push(l);
}

void LibraryLines::ensureWork(const QString& code, const QString& designation)
{
    // An existing work is left untouched, whatever its designation.
    if (hasWork(code))
        return;
    const CompanyParameters& s = companyParameters();
    // The cut comes before the line breaks are removed, so the result can be shorter than 30
    // characters. It can also fall between a CR and its LF, which is why a lone CR is removed as
    // well.
    QString libelle = designation.left(30);
    libelle.remove(QLatin1String("\r\n"));
    libelle.remove(QLatin1Char('\r'));
    auto rs = db_.OpenRecordset(QStringLiteral("ElementOuv"), dao::dbOpenTable);
    // The new record is stored only by Update; the fields set before it are just the pending copy.
    rs->AddNew();
    rs->Fields(QStringLiteral("Code")).SetValue(code);
    rs->Fields(QStringLiteral("libellestd")).SetValue(designation);
    rs->Fields(QStringLiteral("Libelle")).SetValue(libelle);
    rs->Fields(QStringLiteral("FgF")).SetValue(s.FgF);
    rs->Fields(QStringLiteral("FgMO")).SetValue(s.FgMO);
    rs->Fields(QStringLiteral("FgMat")).SetValue(s.FgMat);
    rs->Fields(QStringLiteral("Ben")).SetValue(s.Ben);
    rs->Update();
}

} // namespace lineimport
