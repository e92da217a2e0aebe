/*
 * Carries the articles and works that an estimate's lines name from the giving side to the
 * receiving side, then prices the works that were copied. transferElements walks the lines and
 * hands each code to one Copie object, which follows works down into their components and skips
 * whatever the receiving side already has. The works it wrote come back in two lists, and
 * recalculeOuvrages takes such lists through the recalculation queue. That second step runs on the
 * open company database and not on a Cotes, so the works must already be in that database when it
 * is called.
 */
#include "estimate_tools/transfer/LibraryTransfer.h"

#include "estimate_tools/transfer/CopyByName.h"

#include "core/format/SqlText.h"
#include "library/works/CalculeOuvrage.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "core/tables/Tables.h"

#include <QSet>

#include <cmath>

namespace transfer {

namespace {

// Scales, rounds to a whole number and scales back: 3.14159 with 2 decimals becomes 314.159, then
// 314, then 3.14. Halves go away from zero, as std::round does.
double arrondi(double v, int decimales)
{
    const double p = std::pow(10.0, decimales);
    return std::round(v * p) / p;
}

QString selection(const QString& table, const QString& champ, const QString& code)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, champ, sqlText(code));
}

// An article's purchase price in the receiving currency, its cost and
// sale prices following from its own rates.
QVariantMap prixArticle(const Cotes& cotes, dao::Recordset& article)
{
    // The rates are percentages applied one on the other, each result rounded before the next
    // step. With a converted PA of 100, Fg 10, Ben 20 and two decimals, Pr is 110, Pv is 132 and
    // coef is 1.32.
    const double pa = cotes.convertit(article.Fields(QStringLiteral("PA")).Value().toDouble());
    const double pr = arrondi(pa * (1 + article.Fields(QStringLiteral("Fg")).Value().toDouble() / 100),
                              cotes.decimalesPU);
    const double pv = arrondi(pr * (1 + article.Fields(QStringLiteral("Ben")).Value().toDouble() / 100),
                              cotes.decimalesPU);
    // A zero purchase price gives a coef of 0, since the division has no meaning there.
    return {{QStringLiteral("PA"), pa},
            {QStringLiteral("Pr"), pr},
            {QStringLiteral("Pv"), pv},
            {QStringLiteral("coef"), pa == 0 ? 0.0 : pv / pa}};
}

// One instance serves one estimate, so that vus_ spans all its lines. It keeps a reference to the
// Cotes, which must outlive it.
class Copie {
public:
    explicit Copie(const Cotes& cotes) : cotes_(cotes) {}

    void article(const QString& code)
    {
        // An element already on the receiving side is left as it is, prices included. vus_ is
        // shared with ouvrage(), so a code handled once is not looked up again in either role.
        if (vus_.contains(code) || existe(cotes_.receveur, QStringLiteral("ElementArt"), {code}))
            return;
        vus_.insert(code);
        auto from = cotes_.donneur.OpenRecordset(selection(QStringLiteral("ElementArt"), QStringLiteral("Code"), code),
                                                 dao::dbOpenSnapshot);
        // A line may name a code the giving side's library does not hold; nothing is written for
        // it and the transfer goes on.
        if (from->Eof())
            return;
        auto to = cotes_.receveur.OpenRecordset(QStringLiteral("ElementArt"), dao::dbOpenTable);
        // Without a currency change the map is empty and the article's own prices are copied as
        // they stand.
        copieParNom(*from, *to, cotes_.conversion() ? prixArticle(cotes_, *from) : QVariantMap());
        prixAchat(code);
    }

    // Copies one work, then its component lines, then the elements those lines name, calling
    // itself for works inside works. The flag only chooses the list that receives the code, and
    // the first call for a code settles it.
    void ouvrage(const QString& code, bool sousOuvrage)
    {
        if (vus_.contains(code) || existe(cotes_.receveur, QStringLiteral("ElementOuv"), {code}))
            return;
        // Marked before its components are followed, so a work that contains itself, directly or
        // through another, stops at the test above instead of recursing without end.
        vus_.insert(code);
        auto from = cotes_.donneur.OpenRecordset(selection(QStringLiteral("ElementOuv"), QStringLiteral("Code"), code),
                                                 dao::dbOpenSnapshot);
        if (from->Eof())
            return;
        auto to = cotes_.receveur.OpenRecordset(QStringLiteral("ElementOuv"), dao::dbOpenTable);
        copieParNom(*from, *to);
        (sousOuvrage ? copies.sousOuvrages : copies.ouvrages) << code;
        // Reached only for a work just written: one that was already there keeps its own component
        // lines.
        copieLignesParNom(cotes_.donneur,
                          selection(QStringLiteral("ElementCompo"), QStringLiteral("CodeOuv"), code)
                              + QStringLiteral(" ORDER BY NumLig"),
                          cotes_.receveur, QStringLiteral("ElementCompo"));
        // A work priced on the receiving side needs its components there.
        auto compo = cotes_.donneur.OpenRecordset(
            QStringLiteral("SELECT CodeCompo FROM ElementCompo WHERE CodeOuv = %1").arg(sqlText(code)),
            dao::dbOpenSnapshot);
        // All the codes are read out before any is followed, so the recursion does not run in the
        // middle of this walk.
        QStringList composantes;
        for (; !compo->Eof(); compo->MoveNext())
            composantes << compo->Fields(0).Value().toString();
        // A code found among the giving side's works is taken as a sub-work, even if an article
        // bears it too. Any other is tried as an article, which does nothing when that is missing
        // as well.
        for (const QString& c : composantes) {
            if (existe(cotes_.donneur, QStringLiteral("ElementOuv"), {c}))
                ouvrage(c, true);
            else
                article(c);
        }
    }

    OuvragesCopies copies;

private:
    // Called by article() once the article itself is written; every purchase price row of the code
    // is copied.
    void prixAchat(const QString& code)
    {
        auto from = cotes_.donneur.OpenRecordset(
            selection(QStringLiteral("ElementPrixAchat"), QStringLiteral("CodeElem"), code), dao::dbOpenSnapshot);
        auto to = cotes_.receveur.OpenRecordset(QStringLiteral("ElementPrixAchat"), dao::dbOpenTable);
        for (; !from->Eof(); from->MoveNext()) {
            QVariantMap prix;
            if (cotes_.conversion())
                for (const char* champ : {"PA", "PAPublic", "PaNet"}) {
                    const QString nom = QString::fromLatin1(champ);
                    // The test on the field name lets the table lack some of these price fields;
                    // asking for an absent field would be an error.
                    if (from->Fields().Contains(nom))
                        prix.insert(nom, cotes_.convertit(from->Fields(nom).Value().toDouble()));
                }
            copieParNom(*from, *to, prix);
        }
    }

    const Cotes& cotes_;
    QSet<QString> vus_;
};

} // namespace

OuvragesCopies transferElements(const Cotes& cotes, const QString& code)
{
    Copie copie(cotes);
    auto lignes = cotes.donneur.OpenRecordset(
        QStringLiteral("SELECT Type, CodeElem FROM DevisLigne WHERE Code = %1 ORDER BY NumLig").arg(sqlText(code)),
        dao::dbOpenSnapshot);
    for (; !lignes->Eof(); lignes->MoveNext()) {
        const QString type = lignes->Fields(0).Value().toString();
        const QString element = lignes->Fields(1).Value().toString();
        // The empty type must be dropped here, because every string contains the empty string and
        // the test below would take it for an article.
        if (element.isEmpty() || type.isEmpty())
            continue;
        // F, M and A lines name articles. For works the case matters: "O" is a work and "o" a
        // sub-work, which decides the list it goes to.
        if (QStringLiteral("FMA").contains(type))
            copie.article(element);
        else if (type == QLatin1String("O") || type == QLatin1String("o"))
            copie.ouvrage(element, type == QLatin1String("o"));
    }
    return copie.copies;
}

void recalculeOuvrages(const OuvragesCopies& ouvrages)
{
    dao::Database* base = companyDatabase().get();
    if (!base)
        return;
    auto file = base->OpenRecordset(QStringLiteral("OuvrageRecalcul"), dao::dbOpenTable);
    // Seek works on the current index of a table recordset, so the index has to be set before the
    // first one.
    file->SetIndex(QStringLiteral("PrimaryKey"));
    // A code already on the queue is not added twice and keeps the SSOuvrage value it has.
    const auto inscrit = [&](const QString& code, bool sous) {
        file->Seek(QStringLiteral("="), {code});
        if (!file->NoMatch())
            return;
        file->AddNew();
        file->Fields(QStringLiteral("Code")).SetValue(code);
        file->Fields(QStringLiteral("SSOuvrage")).SetValue(sous);
        file->Update();
    };
    for (const QString& c : ouvrages.sousOuvrages)
        inscrit(c, true);
    for (const QString& c : ouvrages.ouvrages)
        inscrit(c, false);
    // Sub-works first: the works holding them read their prices.
    for (const QString& c : ouvrages.sousOuvrages + ouvrages.ouvrages) {
        // The entry is removed after the pricing returns, so if an error leaves this loop, that
        // work and those after it are still queued.
        CalculeOuvrage(c);
        // The current record is not necessarily this work's after the queueing above, so it is
        // sought again before the deletion.
        file->Seek(QStringLiteral("="), {c});
        if (!file->NoMatch())
            file->Delete();
    }
}

} // namespace transfer
