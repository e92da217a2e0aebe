/*
 * Adds, replaces or removes one component across the lines of a set of works. controle() checks
 * the typed codes and ouvragesATraiter() settles which works are concerned; execute() then takes
 * them one at a time through metAJourOuvrage(). Each work changes in its own transaction, which
 * also queues it for recalculation, and the queue is run once at the end. The remaining functions
 * word the questions and results.
 */
#include "estimate_tools/componentupdate/ComponentUpdate.h"

#include "core/format/SqlText.h"
#include "library/works/WorkRepricing.h"
#include "library/works/WorkProgress.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <algorithm>
#include <vector>

namespace componentupdate {

namespace {

// A row of a work's composition as it stood before the update; numero and the work's code together
// address it.
struct Line {
    int numero;
    QString composant;
    double quantite;
};

bool sameCode(const QString& a, const QString& b)
{
    // Component codes match whatever their case, so "ab1" finds "AB1".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool exists(dao::Database& base, const QString& sql)
{
    auto rs = base.OpenRecordset(sql, dao::dbOpenSnapshot);
    return !rs->Eof();
}

bool isWork(dao::Database& base, const QString& code)
{
    return exists(base, QStringLiteral("SELECT Code FROM ElementOuv WHERE Code = ") + sqlText(code));
}

bool isArticle(dao::Database& base, const QString& code)
{
    return exists(base, QStringLiteral("SELECT Code FROM ElementArt WHERE Code = ") + sqlText(code));
}

// Read before the first change, so that renumbering never walks rows it
// has already moved.
std::vector<Line> linesOf(dao::Database& base, const QString& ouvrage)
{
    // Ascending order matters beyond display: add() takes the last number from the end of the
    // list, and remove() shifts rows downwards in turn.
    std::vector<Line> lines;
    auto rs = base.OpenRecordset(QStringLiteral("SELECT NumLig, CodeCompo, Quantite FROM ElementCompo WHERE CodeOuv = ")
                                     + sqlText(ouvrage) + QStringLiteral(" ORDER BY NumLig"),
                                 dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        lines.push_back({rs->Fields(0).Value().toInt(), rs->Fields(1).Value().toString(), rs->Fields(2).Value().toDouble()});
    return lines;
}

QString lineKey(const QString& ouvrage, int numero)
{
    return QStringLiteral(" WHERE CodeOuv = ") + sqlText(ouvrage) + QStringLiteral(" AND NumLig = ")
        + QString::number(numero);
}

bool add(dao::Database& base, const QString& ouvrage, const Demande& d, const std::vector<Line>& lines)
{
    // A component already present gets no second line. Its quantity grows instead, on each line
    // that holds it: lines of 2 and 5 with 1 added become 3 and 6.
    bool held = false;
    for (const Line& l : lines) {
        if (!sameCode(l.composant, d.composante))
            continue;
        held = true;
        // Seventeen significant digits keep the double exact through the text, and
        // QString::number() writes a point whatever the locale, as SQL needs.
        base.Execute(QStringLiteral("UPDATE ElementCompo SET Quantite = ") + QString::number(l.quantite + d.quantite, 'g', 17)
                     + lineKey(ouvrage, l.numero));
    }
    if (held)
        return true;
    auto rs = base.OpenRecordset(QStringLiteral("ElementCompo"), dao::dbOpenTable);
    rs->AddNew();
    rs->Fields(QStringLiteral("CodeOuv")).SetValue(ouvrage);
    rs->Fields(QStringLiteral("CodeCompo")).SetValue(d.composante);
    // Numbering continues after the highest line, gaps included: 1, 2, 5 gives 6. An empty work
    // starts at 1.
    rs->Fields(QStringLiteral("NumLig")).SetValue(lines.empty() ? 1 : lines.back().numero + 1);
    rs->Fields(QStringLiteral("Quantite")).SetValue(d.quantite);
    rs->Update();
    return true;
}

bool replace(dao::Database& base, const QString& ouvrage, const Demande& d, const std::vector<Line>& lines)
{
    // Only the code changes; each line keeps its number and quantity.
    bool changed = false;
    for (const Line& l : lines) {
        if (!sameCode(l.composant, d.composante))
            continue;
        base.Execute(QStringLiteral("UPDATE ElementCompo SET CodeCompo = ") + sqlText(d.remplacement)
                     + lineKey(ouvrage, l.numero));
        changed = true;
    }
    return changed;
}

bool remove(dao::Database& base, const QString& ouvrage, const Demande& d, const std::vector<Line>& lines)
{
    int removed = 0;
    for (const Line& l : lines) {
        if (sameCode(l.composant, d.composante)) {
            base.Execute(QStringLiteral("DELETE FROM ElementCompo") + lineKey(ouvrage, l.numero));
            ++removed;
        } else if (removed > 0) {
            // Ascending, so the number taken was freed by a deletion or a move.
            base.Execute(QStringLiteral("UPDATE ElementCompo SET NumLig = ") + QString::number(l.numero - removed)
                         + lineKey(ouvrage, l.numero));
        }
    }
    return removed > 0;
}

} // namespace

QStringList ouvragesATraiter(dao::Database& base, const QString& code, const QStringList& coches)
{
    // A typed code wins over the ticked works; if it names no work, the result is empty rather
    // than all works.
    if (!code.trimmed().isEmpty())
        return isWork(base, code.trimmed()) ? QStringList{code.trimmed()} : QStringList();
    QStringList works;
    if (!coches.isEmpty()) {
        for (const QString& c : coches) {
            // The list ends at the first empty, immediately repeated or unknown code instead of
            // skipping it: A, A, B gives A alone.
            if (c.isEmpty() || (!works.isEmpty() && works.last() == c) || !isWork(base, c))
                break;
            works << c;
        }
        return works;
    }
    // With neither a code nor a ticked work, all works are taken.
    auto rs = base.OpenRecordset(QStringLiteral("SELECT Code FROM ElementOuv ORDER BY Code"), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        works << rs->Fields(0).Value().toString();
    return works;
}

bool imbricationRefusee(dao::Database& base, const QString& ouvrage, const QString& composant)
{
    // A work cannot contain itself.
    if (sameCode(ouvrage, composant))
        return true;
    // Looked up as the entry field does: articles first.
    const bool work = !isArticle(base, composant) && isWork(base, composant);
    // An article can go into any work, since it brings no nesting; so can a code found in neither
    // table.
    if (!work)
        return false;
    // The target is itself a component somewhere, so putting a work into it would make a third
    // level.
    if (exists(base, QStringLiteral("SELECT CodeOuv FROM ElementCompo WHERE CodeCompo = ") + sqlText(ouvrage)))
        return true;
    // The same limit seen from the other side: the work to insert must not already contain a work.
    return exists(base, QStringLiteral("SELECT ElementCompo.CodeCompo FROM ElementCompo INNER JOIN ElementOuv ON "
                                       "ElementCompo.CodeCompo = ElementOuv.Code WHERE ElementCompo.CodeOuv = ")
                            + sqlText(composant));
}

bool metAJourOuvrage(dao::Database& base, const QString& ouvrage, const Demande& demande)
{
    // Refused before anything is written, so the work stays as it was and is not counted as
    // modified.
    if (demande.mode == Ajout && imbricationRefusee(base, ouvrage, demande.composante))
        return false;
    const std::vector<Line> lines = linesOf(base, ouvrage);
    if (demande.mode == Remplacement) {
        // A work without the component is left out before the nesting check, which costs further
        // queries.
        const bool holds = std::any_of(lines.begin(), lines.end(),
                                       [&](const Line& l) { return sameCode(l.composant, demande.composante); });
        if (!holds || imbricationRefusee(base, ouvrage, demande.remplacement))
            return false;
    }
    // The line changes and the queue entry belong together: Commit() is reached only when both
    // have succeeded.
    dao::Transaction transaction(base);
    bool changed = false;
    switch (demande.mode) {
    case Ajout:
        changed = add(base, ouvrage, demande, lines);
        break;
    case Remplacement:
        changed = replace(base, ouvrage, demande, lines);
        break;
    // Any mode other than Ajout and Remplacement removes, so a new mode needs its own case above.
    default:
        changed = remove(base, ouvrage, demande, lines);
        break;
    }
    if (!changed)
        return false;
    // The work's price depends on its lines, so it is queued for the RecalculeOuvrage() call that
    // ends execute().
    auto queue = base.OpenRecordset(QStringLiteral("OuvrageRecalcul"), dao::dbOpenTable);
    if (!AjouteSiAbsent(queue.get(), ouvrage))
        return false;
    queue->Close();
    transaction.Commit();
    return true;
}

Resultat execute(dao::Database& base, const Demande& demande, const QStringList& ouvrages, int total,
                 works::Progress& progress, const QString& titre)
{
    Resultat r;
    // The total comes from the caller and is not checked against the length of the list.
    r.total = total;
    progress.start(titre, total, QString());
    for (const QString& ouvrage : ouvrages) {
        if (metAJourOuvrage(base, ouvrage, demande))
            ++r.modifies;
        // The step counts works already modified, not works visited. A false answer stops the
        // loop, but the works committed before it stay changed.
        if (!progress.step(r.modifies))
            break;
    }
    progress.finish();
    // Runs after an early stop too, so that the works already changed are still recalculated.
    RecalculeOuvrage();
    return r;
}

Refus controle(int mode, const QString& composante, const QString& remplacement)
{
    // The first failure wins. The number beside the message tells which code is at fault, 1 for
    // the component and 2 for its replacement; a default Refus means both are acceptable.
    const QString c = composante.trimmed();
    const QString r = remplacement.trimmed();
    if (c.isEmpty()) {
        const char* what = mode == Ajout ? "ajouter" : mode == Remplacement ? "remplacer" : "enlever";
        return {QStringLiteral("!#Le code de la composante à@%1 doit être renseigné !").arg(QLatin1String(what)), 1};
    }
    if (mode == Remplacement) {
        if (r.isEmpty())
            return {QStringLiteral("!#Le code de la composante de@remplacement doit être renseigné !"), 2};
        if (c == r)
            return {QStringLiteral("!#La nouvelle composante doit être@différente de celle à remplacer !"), 2};
    }
    return {};
}

QString texteConfirmation(int mode, const QString& ouvrage, bool selection, const QString& composante)
{
    QString text = QStringLiteral("?#Confirmez-vous la mise à jour");
    // A named work comes first, then the selection, then all works, the same precedence as in
    // ouvragesATraiter().
    if (!ouvrage.trimmed().isEmpty())
        text += QStringLiteral("@de l'ouvrage [") + ouvrage + QStringLiteral("] ?");
    else if (selection)
        text += QStringLiteral("@des ouvrages sélectionnés ?");
    else if (mode == Ajout)
        text += QStringLiteral("@de tous les ouvrages ?");
    else
        text += QStringLiteral(" de tous les ouvrages@contenant la composante [") + composante + QStringLiteral("] ?");
    return text;
}

QString messageFinal(const Resultat& resultat)
{
    // French keeps the singular for 0 and 1: "1 / 10 ouvrage modifié.", but "3 / 10 ouvrages
    // modifiés."
    return QStringLiteral("i#") + QString::number(resultat.modifies) + QStringLiteral(" / ")
        + QString::number(resultat.total) + QStringLiteral(" ouvrage")
        + (resultat.modifies > 1 ? QStringLiteral("s modifiés.") : QStringLiteral(" modifié."));
}

QString texteSelection(const QStringList& codes)
{
    // Four codes A, B, C, D read "A, B, C ..."; exactly three show no dots.
    QString text = codes.mid(0, 3).join(QStringLiteral(", "));
    if (codes.size() > 3)
        text += QStringLiteral(" ...");
    return text;
}

} // namespace componentupdate
