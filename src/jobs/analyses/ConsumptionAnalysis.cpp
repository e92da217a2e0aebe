/*
 * Adds up the materials consumed on job sites and writes the result into a work table. The
 * analysis loads one site at a time with its tranches, then reads its history, and for a global
 * analysis its planned quantities, into rows shared by all the sites. Each line is first assigned
 * to a group by the chosen level, then summed into the row of its site, period, group and element.
 * Ancestor tranches may get heading rows without amounts. The rows are written in one transaction
 * at the end, so nothing reaches the table while the reading goes on.
 */
#include "jobs/analyses/ConsumptionAnalysis.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>

#include <optional>

namespace analyses {

namespace {

struct TrancheInfo {
    QString nom;
    int niveau = 0;
    int ordre = 0;
    // The parent tranche's code; 0 for none, where the climb for headings stops.
    int pere = 0;
};

struct Group {
    int code = 0;
    QString nom;
    int niveau = 1;
    int ordre = 0;
};

struct Element {
    QString aAfficher;
    QString type;
    QString libelle;
};

struct WorkRow {
    QString site;
    QDate date;
    QString dateAAfficher;
    Group group;
    QString code;
    Element element;
    double qteRea = 0;
    double mtRea = 0;
    double qtePrev = 0;
    double mtPrev = 0;
    // True for a title row of a tranche: it has no element, and its amounts are not written.
    bool heading = false;
};

// The unit separator keeps the parts apart, so that tranche 1 with code "23" and tranche 12 with
// code "3" give different keys. A null date gives an empty part, as in a global analysis. Rows
// sort by this text, which puts tranche 10 before tranche 2.
QString rowKey(const QString& site, const QDate& date, int tranche, const QString& code)
{
    return site + QChar(0x1f) + date.toString(Qt::ISODate) + QChar(0x1f) + QString::number(tranche) + QChar(0x1f)
           + code;
}

// Holds the criteria by reference, so they must outlive it and have their sites filled in before
// the loop over them. Call site() once for each site, then read rows(): the tranches and elements
// are replaced at each site, while the rows keep accumulating.
class Analysis {
public:
    Analysis(dao::Database& db, const ConsumptionCriteria& c) : db_(db), c_(c)
    {
        // The deepest level that may form a group of its own. It plays no part for 'N', where
        // group() answers before using it.
        maxLevel_ = c.niveau == u'S' ? 2 : c.niveau == u'O' ? 3 : 1;
        decimals_ = decimalSettings().total;
        if (!c.info.isEmpty()) {
            // Only the entered text loses its trailing blanks.
            QString wanted = c.info;
            while (!wanted.isEmpty() && wanted.back() == u' ')
                wanted.chop(1);
            // Both sides are put in upper case, so the filter ignores case. A filter made only of
            // blanks ends up empty and accepts everything.
            infoWanted_ = wanted.toUpper();
            dao::ReadRows(db_, QStringLiteral("SELECT CodeInfo, Info FROM SuiviConsoInfo"),
                          [&](const dao::RowReader& r) { infos_.insert(r.Int(0), r.Text(1).toUpper()); });
        }
    }

    void site(const QString& site)
    {
        site_ = site;
        tranches_.clear();
        // Labels of codes in parentheses belong to one site, so the cache must not carry over to
        // the next.
        elements_.clear();
        dao::ReadRows(db_,
                      QStringLiteral("PARAMETERS [pSuivi] Text; SELECT Code, Nom, Niveau, Ordre, TranchePere"
                                     " FROM SuiviTranche WHERE CodeSuivi = [pSuivi]"),
                      [&](const dao::RowReader& r) {
                          tranches_.insert(r.Int(0), {r.Text(1), r.Int(2), r.Int(3), r.Int(4)});
                      },
                      {site});
        c_.type == u'H' ? history() : global();
    }

    const QMap<QString, WorkRow>& rows() const { return rows_; }

private:
    // The group a line of `tranche` counts in; none when it is left out.
    std::optional<Group> group(int tranche, bool headings, const QDate& date = QDate())
    {
        // Without grouping, every line falls into the single group 0. With grouping, only lines
        // attached to no tranche do, and they are left out when tranches were chosen and 0 is not
        // among them.
        if (c_.niveau == u'N' || tranche == 0) {
            if (c_.niveau != u'N' && !c_.tranches.isEmpty() && !c_.tranches.contains(0))
                return std::nullopt;
            return Group{0, QStringLiteral("Consommations globales"), 1, 0};
        }
        auto t = tranches_.constFind(tranche);
        // A line whose tranche is unknown to the site is left out, as is one whose chain of
        // parents breaks before the grouping level.
        if (t == tranches_.cend())
            return std::nullopt;
        int code = tranche;
        // A tranche below the level of grouping counts in its ancestor there.
        while (t->niveau > maxLevel_) {
            // The group takes the ancestor's code, name and order. Grouping by 'T', a line on a
            // level 3 tranche climbs to its level 2 parent and then to the level 1 one.
            code = t->pere;
            t = tranches_.constFind(code);
            if (t == tranches_.cend())
                return std::nullopt;
        }
        const Group g{code, t->nom, t->niveau, t->ordre};
        // The choice is tested on the group reached by the climb, not on the line's own tranche.
        // When tranches are chosen, no headings are added.
        if (!c_.tranches.isEmpty())
            return c_.tranches.contains(code) ? std::optional<Group>(g) : std::nullopt;
        if (headings)
            addHeadings(*t, date);
        return g;
    }

    // A heading row for each ancestor the work table has no row of yet. In
    // a history it takes the period of the line that calls for it: its date
    // is part of the table's key, which holds no Null.
    void addHeadings(TrancheInfo t, const QDate& date)
    {
        // Climbs from the group to the top, passing over ancestors that already have a row but
        // still going on to those above them.
        while (t.niveau >= 2 && t.pere != 0) {
            const int pere = t.pere;
            const auto p = tranches_.constFind(pere);
            if (p == tranches_.cend())
                return;
            // The test is by site and tranche, without the date: in a history an ancestor gets one
            // heading per site, at the first period that needs it, and none if it already has rows
            // of its own.
            if (!groupsWithRows_.contains(site_ + QChar(0x1f) + QString::number(pere))) {
                WorkRow h;
                h.site = site_;
                h.group = {pere, p->nom, p->niveau, p->ordre};
                h.date = date;
                h.heading = true;
                put(rowKey(site_, date, pere, QString()), h);
            }
            t = *p;
        }
    }

    // Looks an element up once per site and keeps it. The reference points into the cache and may
    // not survive the next lookup, so callers copy it at once.
    const Element& element(const QString& code)
    {
        auto e = elements_.find(code);
        if (e != elements_.end())
            return *e;
        // What an element found in no table keeps: type "F" and an empty label.
        Element el{QString(), QStringLiteral("F"), QString()};
        // A code opening with a parenthesis is described by the site's own labels and has no code
        // to display. Other codes come from the article table.
        if (code.startsWith(u'(')) {
            dao::ReadRows(db_,
                          QStringLiteral("PARAMETERS [pSuivi] Text, [pCode] Text; SELECT Libelle FROM SuiviConsoLib"
                                         " WHERE CodeSuivi = [pSuivi] AND CodeElem = [pCode]"),
                          [&](const dao::RowReader& r) { el.libelle = r.Text(0); }, {site_, code});
        } else {
            el.aAfficher = code;
            dao::ReadRows(db_,
                          QStringLiteral("PARAMETERS [pCode] Text; SELECT libellestd, Type FROM ElementArt"
                                         " WHERE Code = [pCode]"),
                          [&](const dao::RowReader& r) {
                              el.libelle = r.Text(0);
                              el.type = r.Text(1).isEmpty() ? QStringLiteral("F") : r.Text(1);
                          },
                          {code});
        }
        return *elements_.insert(code, el);
    }

    bool infoAccepted(int codeInfo) const
    {
        // An unknown information code gives an empty text, which never equals a filter that is
        // set.
        return infoWanted_.isEmpty() || infos_.value(codeInfo) == infoWanted_;
    }

    // Gives the row already under the key, or inserts the new one. An existing row keeps its sums
    // and the new one is dropped, so callers can prepare a zeroed row each time and add to what
    // comes back.
    WorkRow& put(const QString& key, const WorkRow& fresh)
    {
        auto r = rows_.find(key);
        if (r == rows_.end()) {
            r = rows_.insert(key, fresh);
            // Lets addHeadings see that this tranche is already shown for the site.
            groupsWithRows_.insert(fresh.site + QChar(0x1f) + QString::number(fresh.group.code));
        }
        return *r;
    }

    WorkRow fresh(const Group& g, const QString& code)
    {
        WorkRow w;
        w.site = site_;
        w.group = g;
        w.code = code;
        w.element = element(code);
        return w;
    }

    // Reads the site's history rows between two days, both included.
    void readHistory(const QDate& debut, const QDate& fin,
                     const std::function<void(int, const QString&, const QDate&, double, double)>& onRow)
    {
        // The upper bound is the midnight after the last day and is excluded, so entries with a
        // time on the last day are still read.
        dao::ReadRows(db_,
                      QStringLiteral("PARAMETERS [pSuivi] Text, [pDebut] DateTime, [pFin] DateTime;"
                                     " SELECT Tranche, CodeElem, Date, Quantite, Prix, CodeInfo FROM SuiviConsoHisto"
                                     " WHERE CodeSuivi = [pSuivi] AND Date >= [pDebut] AND Date < [pFin]"
                                     " ORDER BY Tranche, CodeElem"),
                      [&](const dao::RowReader& r) {
                          if (infoAccepted(r.Int(5)))
                              onRow(r.Int(0), r.Text(1), r.Value(2).toDate(), r.Double(3), r.Double(4));
                      },
                      {site_, QDateTime(debut, QTime()), QDateTime(fin.addDays(1), QTime())});
    }

    void global()
    {
        // Actual consumption goes first, because the planned pass may need to know which rows it
        // created. The null date in the key merges the whole period into one row.
        readHistory(c_.debut, c_.fin, [&](int tranche, const QString& code, const QDate&, double q, double prix) {
            const std::optional<Group> g = group(tranche, true);
            if (!g)
                return;
            WorkRow& w = put(rowKey(site_, QDate(), g->code, code), fresh(*g, code));
            w.qteRea += q;
            // Each line is rounded before it is added, so the total is the sum of rounded lines:
            // with two decimals, three lines of 0.333 give 0.99.
            w.mtRea += Arrondit(q * prix, decimals_);
        });
        const bool all = c_.option == u'F';
        dao::ReadRows(db_,
                      QStringLiteral("PARAMETERS [pSuivi] Text; SELECT Tranche, CodeElem, Quantite, Prix"
                                     " FROM SuiviConsoPrev WHERE CodeSuivi = [pSuivi] ORDER BY Tranche, CodeElem"),
                      [&](const dao::RowReader& r) {
                          // Headings are only called for when planned elements may create rows;
                          // otherwise the planned amounts just complete existing ones.
                          const std::optional<Group> g = group(r.Int(0), all);
                          if (!g)
                              return;
                          const QString code = r.Text(1);
                          const QString key = rowKey(site_, QDate(), g->code, code);
                          // Planned but never consumed: listed only with option 'F'.
                          if (!all && !rows_.contains(key))
                              return;
                          WorkRow& w = put(key, fresh(*g, code));
                          w.qtePrev += r.Double(2);
                          w.mtPrev += Arrondit(r.Double(2) * r.Double(3), decimals_);
                      },
                      {site_});
    }

    void history()
    {
        // The bounds are widened to whole periods, so the first and last weeks or months are
        // complete even when the dates asked for fall inside them.
        const Period p = historyBounds(c_.debut, c_.fin, c_.option);
        readHistory(p.debut, p.fin, [&](int tranche, const QString& code, const QDate& jour, double q, double prix) {
            // All days of a period share its first day as key, which is what adds them into one
            // row.
            const QDate cle = periodKey(jour, c_.option);
            const std::optional<Group> g = group(tranche, true, cle);
            if (!g)
                return;
            WorkRow f = fresh(*g, code);
            f.date = cle;
            f.dateAAfficher = periodLabel(cle, c_.option);
            WorkRow& w = put(rowKey(site_, cle, g->code, code), f);
            w.qteRea += q;
            w.mtRea += Arrondit(q * prix, decimals_);
        });
    }

    dao::Database& db_;
    const ConsumptionCriteria& c_;
    int maxLevel_ = 1;
    int decimals_ = 2;
    QString infoWanted_;
    QHash<int, QString> infos_;
    QString site_;
    QHash<int, TrancheInfo> tranches_;
    QHash<QString, Element> elements_;
    QMap<QString, WorkRow> rows_;
    // Site and tranche code of each row inserted, headings included.
    QSet<QString> groupsWithRows_;
};

void writeRows(dao::Database& db, const QString& table, bool history, const QMap<QString, WorkRow>& rows)
{
    // All rows are added under one transaction, committed only after the last.
    dao::Transaction transaction(db);
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    const auto set = [&](const char* field, const QVariant& v) { rs->Fields(QString::fromLatin1(field)).SetValue(v); };
    for (const WorkRow& w : rows) {
        rs->AddNew();
        set("CodeSuivi", w.site);
        set("CodeTranche", w.group.code);
        set("NomTranche", w.group.nom);
        set("Niveau", w.group.niveau);
        set("Ordre", w.group.ordre);
        set("CodeElem", w.code);
        // Headings get the date too, since it belongs to the history table's key.
        if (history)
            set("Date", w.date);
        // A heading leaves the element and amount fields unset.
        if (!w.heading) {
            set("CodeAAfficher", w.element.aAfficher);
            set("TypeElem", w.element.type);
            set("Libelle", w.element.libelle);
            if (history) {
                set("DateAAfficher", w.dateAAfficher);
                set("Quantite", w.qteRea);
                set("Montant", w.mtRea);
            } else {
                set("QuantiteRea", w.qteRea);
                set("MontantRea", w.mtRea);
                set("QuantitePrev", w.qtePrev);
                set("MontantPrev", w.mtPrev);
            }
        }
        rs->Update();
    }
    transaction.Commit();
}

} // namespace

// The criteria come by value, so that swapping the dates and filling in the sites does not touch
// the caller's copy.
int analyseConsumption(dao::Database& db, const QString& table, ConsumptionCriteria criteria)
{
    if (criteria.debut > criteria.fin)
        std::swap(criteria.debut, criteria.fin);
    if (criteria.sites.isEmpty())
        dao::ReadRows(db, QStringLiteral("SELECT Code FROM Suivi ORDER BY Code"),
                      [&](const dao::RowReader& r) { criteria.sites << r.Text(0); });
    Analysis analysis(db, criteria);
    for (const QString& site : std::as_const(criteria.sites))
        analysis.site(site);
    writeRows(db, table, criteria.type == u'H', analysis.rows());
    int elements = 0;
    // Headings are written to the table but not counted.
    for (const WorkRow& w : analysis.rows())
        elements += w.heading ? 0 : 1;
    return elements;
}

QString indentedLabel(const QString& texte, int niveau)
{
    // Level 1 gets four blanks; max keeps levels below -1 from asking for a negative length.
    return QString(std::max(0, (niveau + 1) * 2), u' ') + texte;
}

Period historyBounds(const QDate& debut, const QDate& fin, QChar option)
{
    // From 15 March to 10 April, this reads 1 March to 30 April.
    if (option == u'M')
        return {QDate(debut.year(), debut.month(), 1), QDate(fin.year(), fin.month(), fin.daysInMonth())};
    if (option == u'S')
        // Weeks run Monday to Sunday, as the follow-up's calendar has them.
        return {debut.addDays(1 - debut.dayOfWeek()), fin.addDays(7 - fin.dayOfWeek())};
    return {debut, fin};
}

// Must cut periods as historyBounds does, or a row could cover days that were not read.
QDate periodKey(const QDate& jour, QChar option)
{
    if (option == u'M')
        return QDate(jour.year(), jour.month(), 1);
    if (option == u'S')
        return jour.addDays(1 - jour.dayOfWeek());
    return jour;
}

QString periodLabel(const QDate& cle, QChar option)
{
    // Labels are in French whatever the system's language.
    const QLocale fr(QLocale::French, QLocale::France);
    const QString format = QStringLiteral("dd MMMM yyyy");
    if (option == u'M')
        return QStringLiteral("Pour ") + fr.toString(cle, QStringLiteral("MMMM yyyy"));
    // Expects the Monday given by periodKey; six days later is the Sunday.
    if (option == u'S')
        return QStringLiteral("Du ") + fr.toString(cle, format) + QStringLiteral(" Au ")
               + fr.toString(cle.addDays(6), format);
    return fr.toString(cle, format);
}

} // namespace analyses
