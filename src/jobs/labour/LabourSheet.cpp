/*
 * Holds the hours of one site or one employee over a period in memory, takes edits line by line
 * and writes them back as day rows. load sets the code and period that later calls rely on, and
 * gives each line a text of its stored rows. The edit methods change lines and flag them; save
 * writes the flagged lines, while saveSplit writes one column at once. Both compare a line's text
 * with the rows as they stand inside the transaction, so that another workstation's work isn't
 * overwritten, and take the text again after writing.
 */
#include "jobs/labour/LabourSheet.h"

#include "jobs/labour/LabourRows.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>

namespace labour {

namespace {

const QString kTitle = QStringLiteral("Suivi de la main-d'oeuvre");

const QString kTransferred = QStringLiteral(
    "i#Les modifications apportées ont affectées une ou@plusieurs heures déjà transférées en paye."
    "@@Ces modifications ne seront pas prise en compte@lors du prochain transfert en paye de cette période.");

const QString kOvertaken = QStringLiteral("!# Les données ont été mises à jour par une autre tâche.");

// A line whose rows another workstation changed since they were read.
struct Overtaken {};
// A line whose site or employee another workstation deleted since it was read.
struct SiteGone {};
// Just saveSplit throws SiteGone and EmployeeGone, as it has a single line to write; save notes
// the code and goes on with the other lines.
struct EmployeeGone {};

const QString kNoWorkingDay = QStringLiteral(
    "!#Cette période ne contient aucun jour ouvré :@les heures ne peuvent pas y être réparties."
    "@@Saisissez-les par jour.");

// `noun` is masculine, as both "suivi" and "salarié" are.
QString goneMessage(const QString& noun, const QStringList& codes)
{
    return codes.size() == 1
        ? QStringLiteral("!#Le ") + noun + QStringLiteral(" '") + codes.first()
              + QStringLiteral("' a été supprimé par une autre tâche :@les heures saisies pour ce ") + noun
              + QStringLiteral(" n'ont pas été enregistrées.")
        : QStringLiteral("!#Les ") + noun + QStringLiteral("s ") + codes.join(QStringLiteral(", "))
              + QStringLiteral(" ont été supprimés par une autre tâche :@les heures saisies pour ces ") + noun
              + QStringLiteral("s n'ont pas été enregistrées.");
}

} // namespace

LabourView labourViewOf(const QString& typeScroll)
{
    return typeScroll.trimmed().toUpper() == QLatin1String("SALARI") ? LabourView::Employee : LabourView::Site;
}

QString labourViewCode(LabourView view)
{
    return view == LabourView::Employee ? QStringLiteral("SALARI") : QStringLiteral("SUIVI");
}

LabourSheet::LabourSheet(dao::Database& db, LabourView view, QList<LabourColumn> columns)
    : db_(db), view_(view), columns_(std::move(columns))
{
}

void LabourSheet::load(const QString& code, const LabourPeriod& period)
{
    code_ = code;
    period_ = period;
    // Cleared before the check, so an empty code or invalid period leaves an empty sheet and not
    // the former lines.
    lines_.clear();
    if (code.isEmpty() || !period.isValid())
        return;
    const bool bySite = view_ == LabourView::Site;
    // Place of each line in `lines_`, keyed by employee in the view by site and by site in the
    // view by employee; `states` runs parallel to it.
    QHash<QString, int> lineOf;
    const QString sql =
        QStringLiteral("PARAMETERS [pCode] %1, [pDeb] DateTime, [pFin] DateTime;"
                       " SELECT m.CodeSalarie, m.CodeSuivi, m.Tranche, m.Info, h.CodeRub, h.Quantite,"
                       " m.CodeHisto, m.[Date]"
                       " FROM SuiviMo AS m LEFT JOIN SuiviMOHisto AS h ON m.CodeHisto = h.CodeHisto"
                       " WHERE m.%2 = [pCode] AND m.[Date] >= [pDeb] AND m.[Date] <= [pFin]"
                       " ORDER BY m.[Date], m.CodeHisto")
            .arg(bySite ? QStringLiteral("Text") : QStringLiteral("Long"),
                 bySite ? QStringLiteral("CodeSuivi") : QStringLiteral("CodeSalarie"));
    const QVariant key = bySite ? QVariant(code) : QVariant(code.toInt());
    QList<QStringList> states;
    dao::ReadRows(
        db_, sql,
        [&](const dao::RowReader& r) {
            const QString other = bySite ? QString::number(r.Int(0)) : r.Text(1);
            auto it = lineOf.find(other);
            if (it == lineOf.end()) {
                LabourLine line;
                line.employee = r.Int(0);
                line.site = r.Text(1);
                // Taken from the line's first row by date; later rows don't replace it, and a save
                // writes it to every row it keeps.
                line.info = r.Text(3);
                line.hours.resize(columns_.size());
                it = lineOf.insert(other, int(lines_.size()));
                lines_.append(line);
                states.append(QStringList());
            }
            // Recorded before the column filters below, so quantities of columns not shown and
            // rows without quantities count too, as they do in rowsState.
            states[*it] << rowStateEntry(r.Int(6), r.Value(7), r.Int(2), r.Text(3), r.Value(4), r.Value(5));
            if (r.IsNull(4))
                return;
            const QString rub = r.Text(4);
            const auto column = std::find_if(columns_.cbegin(), columns_.cend(),
                                             [&](const LabourColumn& c) { return c.code == rub; });
            if (column == columns_.cend())
                return;
            const int c = int(column - columns_.cbegin());
            LabourLine& line = lines_[*it];
            // Hours take in all tranches, splits just the non-zero ones: rows of 6 in tranche 0
            // and 4 in tranche 1 give 10 hours with 4 split, and targetRows later takes the 4 off
            // again.
            line.hours[c] += r.Double(5);
            if (const int tranche = r.Int(2); tranche != 0) {
                QVector<double>& split = line.splits[tranche];
                split.resize(columns_.size());
                split[c] += r.Double(5);
            }
        },
        {key, storedDay(period.first), storedDay(period.last)});
    // Has to come before the sort, which would break the match of index between `lines_` and
    // `states`.
    for (qsizetype i = 0; i < lines_.size(); ++i)
        lines_[i].stored = joinedState(states[i]);
    for (LabourLine& line : lines_)
        line.label = labelOf(line);
    std::sort(lines_.begin(), lines_.end(), [this](const LabourLine& a, const LabourLine& b) {
        return view_ == LabourView::Site ? a.employee < b.employee : a.site < b.site;
    });
}

// The view names what the sheet is opened on, so the lookup goes to the other table: by site, the
// code is an employee's. `exists` is kept apart from the label, since a known code can have an
// empty one.
QString lineLabel(dao::Database& db, LabourView view, const QString& code, bool* exists)
{
    QString label;
    bool found = false;
    const bool bySite = view == LabourView::Site;
    dao::ReadRows(db,
                  bySite ? QStringLiteral("PARAMETERS [pCode] Long; SELECT Nom FROM Salarie WHERE Code = [pCode]")
                         : QStringLiteral("PARAMETERS [pCode] Text; SELECT Libelle FROM Suivi WHERE Code = [pCode]"),
                  [&](const dao::RowReader& r) {
                      found = true;
                      label = r.Text(0);
                  },
                  {bySite ? QVariant(code.toInt()) : QVariant(code)});
    if (exists)
        *exists = found;
    // The pair is replaced first; otherwise its carriage return would stay in the label.
    label.replace(QLatin1String("\r\n"), QLatin1String(" "));
    label.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return label;
}

QString LabourSheet::labelOf(const LabourLine& line) const
{
    return lineLabel(db_, view_, line.code(view_));
}

bool LabourSheet::codeExists(const QString& code) const
{
    bool found = false;
    lineLabel(db_, view_, code, &found);
    return found;
}

// Asks with the view by employee whatever the sheet's own view, because that is the one whose line
// codes are sites.
bool LabourSheet::siteGone(const LabourLine& line) const
{
    bool found = false;
    lineLabel(db_, LabourView::Employee, line.site, &found);
    return !found;
}

// The mirror case: the view by site has employees as line codes.
bool LabourSheet::employeeGone(const LabourLine& line) const
{
    bool found = false;
    lineLabel(db_, LabourView::Site, QString::number(line.employee), &found);
    return !found;
}

// Hours written to a site that is no longer there would count nowhere, and
// for an employee no longer there, for no one.
void LabourSheet::tellGone(QStringList sites, QStringList employees)
{
    sites.removeDuplicates();
    employees.removeDuplicates();
    if (!sites.isEmpty())
        AfficheMessage(goneMessage(QStringLiteral("suivi"), sites), kTitle);
    if (!employees.isEmpty())
        AfficheMessage(goneMessage(QStringLiteral("salarié"), employees), kTitle);
    // Reading again drops whatever was typed and not written.
    load(code_, period_);
}

// Fills in just the code the whole sheet shares; until setLineCode gives the other one, the line
// has no code in this view and save passes over it.
int LabourSheet::addLine()
{
    LabourLine line;
    if (view_ == LabourView::Site)
        line.site = code_;
    else
        line.employee = code_.toInt();
    line.hours.resize(columns_.size());
    lines_.append(line);
    return int(lines_.size()) - 1;
}

void LabourSheet::removeLine(int row)
{
    if (row >= 0 && row < lines_.size())
        lines_.removeAt(row);
}

QStringList LabourSheet::addCodes(const QStringList& codes, QStringList* refusals)
{
    QStringList present;
    for (const QString& code : codes) {
        const bool there = std::any_of(lines_.cbegin(), lines_.cend(),
                                       [&](const LabourLine& l) { return l.code(view_) == code; });
        if (there) {
            present << code;
            continue;
        }
        // setLineCode works on a row in place, so a provisional line is added and taken away again
        // when the code is refused.
        const int row = addLine();
        if (const QString refusal = setLineCode(row, code); !refusal.isEmpty()) {
            removeLine(row);
            if (refusals)
                *refusals << refusal;
        }
    }
    return present;
}

// A code is fixed once given: only the same code is accepted again. `row` must be a valid index.
// By site, "007" becomes 7 and text that isn't a number becomes 0, which counts as empty; by
// employee, the code is trimmed and upper-cased.
QString LabourSheet::setLineCode(int row, const QString& entered)
{
    LabourLine& line = lines_[row];
    const QString code = view_ == LabourView::Site ? QString::number(entered.trimmed().toInt())
                                                   : entered.trimmed().toUpper();
    const bool empty = view_ == LabourView::Site ? code == QLatin1String("0") : code.isEmpty();
    if (line.hasCode(view_)) {
        if (empty)
            return QStringLiteral("!#Veuillez faire F10 pour supprimer une ligne !");
        if (code != line.code(view_))
            return QStringLiteral("!#Avant de faire une modification de code,@veuillez faire F10 pour supprimer"
                                  " la ligne !");
        return {};
    }
    if (empty)
        return {};
    if (!codeExists(code))
        return QStringLiteral("!#Ce ") +
               (view_ == LabourView::Site ? QStringLiteral("salarié") : QStringLiteral("suivi")) +
               QStringLiteral(" n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche pour"
                              " consulter la liste.");
    // Two lines with one code would stand for the same stored rows, and each would rewrite the
    // other's.
    for (int i = 0; i < lines_.size(); ++i)
        if (i != row && lines_[i].code(view_) == code)
            return QStringLiteral("!#Ce code est déjà présent dans la liste !");
    if (view_ == LabourView::Employee && siteHold_)
        if (const QString refusal = siteHold_(code); !refusal.isEmpty())
            return refusal;
    if (view_ == LabourView::Site)
        line.employee = code.toInt();
    else
        line.site = code;
    line.label = labelOf(line);
    line.changed = true;
    return {};
}

// Refused below the split hours, since targetRows would then find a negative rest for tranche 0
// and skip it, and the stored rows would add up to more than was typed. With 3 hours split, 2.5 is
// refused and 3 accepted; the 1e-9 absorbs rounding in the sum.
QString LabourSheet::setHours(int row, int column, double hours)
{
    LabourLine& line = lines_[row];
    const double split = line.split(column);
    if (hours < split - 1e-9)
        return QStringLiteral("!#Vous ne pouvez pas déclarer moins d'heures@travaillées que le nombre d'heures"
                              " réparties (") +
               runtime::Format(split, QStringLiteral("#,0.00")) +
               QStringLiteral(") !@@Appuyez sur la touche 'F11' pour diminuer la@répartition de ces heures.");
    if (line.hours[column] != hours) {
        line.hours[column] = hours;
        line.changed = true;
    }
    return {};
}

void LabourSheet::setInfo(int row, const QString& info)
{
    if (lines_[row].info != info) {
        lines_[row].info = info;
        lines_[row].changed = true;
    }
}

void LabourSheet::setSplit(int row, int column, int tranche, double hours)
{
    LabourLine& line = lines_[row];
    QVector<double>& split = line.splits[tranche];
    split.resize(columns_.size());
    split[column] = hours;
    // The hours are raised but not lowered: with 5 hours and splits of 4 and 3 they become 7, and
    // reducing a split later leaves them at 7. Nothing is stored until save, unlike with
    // saveSplit.
    line.hours[column] = std::max(line.hours[column], line.split(column));
    line.changed = true;
}

double LabourSheet::columnTotal(int column) const
{
    double total = 0;
    for (const LabourLine& line : lines_)
        total += line.hours.value(column);
    return total;
}

bool LabourSheet::hasChanges() const
{
    return std::any_of(lines_.cbegin(), lines_.cend(),
                       [this](const LabourLine& l) { return l.changed && l.hasCode(view_); });
}

// Runs `write` in one transaction; its answer tells whether rows already
// sent to payroll changed, which is told once written.
bool LabourSheet::writeInTransaction(const char* tag, const std::function<bool()>& write)
{
    // Only RuntimeError is caught here. Overtaken, SiteGone and EmployeeGone thrown by `write`
    // pass through to the caller before commit is reached.
    bool touchedTransferred = false;
    try {
        tables::LockedTransaction transaction(db_);
        if (!transaction.started())
            return false;
        touchedTransferred = write();
        if (transaction.commit() != 0)
            return false;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(kTitle + QLatin1String(tag), e);
        return false;
    }
    // Told after the commit, so a failed write doesn't announce changes to transferred hours.
    if (touchedTransferred)
        AfficheMessage(kTransferred, QStringLiteral("Information"));
    return true;
}

bool LabourSheet::save()
{
    if (!hasChanges())
        return true;
    const QList<QDate> days = period_.spreadDays();
    if (days.isEmpty()) {
        AfficheMessage(kNoWorkingDay, kTitle);
        return false;
    }
    // The hours are written as loaded plus typed: over rows another
    // workstation changed meanwhile they would undo its save.
    QHash<int, QString> written;
    QStringList gone, employeesGone;
    bool saved = false;
    try {
        saved = writeInTransaction(" (RS)", [&] {
            bool touchedTransferred = false;
            for (int i = 0; i < lines_.size(); ++i) {
                const LabourLine& line = lines_[i];
                if (!line.changed || !line.hasCode(view_))
                    continue;
                if (siteGone(line)) {
                    gone << line.site;
                    continue;
                }
                if (employeeGone(line)) {
                    employeesGone << QString::number(line.employee);
                    continue;
                }
                // A new line has an empty text, so it passes only if no one stored rows for the
                // same employee and site meanwhile.
                if (rowsState(db_, line, period_) != line.stored)
                    throw Overtaken{};
                // The costs in `columns_` belong to one employee at a time; valuedEmployee_ tells
                // whose, so consecutive lines of one employee need no second call.
                if (line.employee != valuedEmployee_) {
                    applyEmployeeCosts(db_, line.employee, columns_);
                    valuedEmployee_ = line.employee;
                }
                touchedTransferred |= writeLineRows(db_, line, columns_, period_, days);
                // Kept aside until the commit succeeds; the next save then compares with this
                // sheet's own rows and not with those first loaded.
                written.insert(i, rowsState(db_, line, period_));
            }
            return touchedTransferred;
        });
    } catch (const Overtaken&) {
        AfficheMessage(kOvertaken, kTitle);
        load(code_, period_);
        return false;
    }
    if (saved && !(gone.isEmpty() && employeesGone.isEmpty())) {
        tellGone(gone, employeesGone);
        return false;
    }
    if (saved)
        for (int i = 0; i < lines_.size(); ++i) {
            lines_[i].changed = false;
            if (written.contains(i))
                lines_[i].stored = written.value(i);
        }
    return saved;
}

bool LabourSheet::saveSplit(int row, int column, const QMap<int, double>& tranches)
{
    if (row < 0 || row >= lines_.size() || column < 0 || column >= columns_.size() || !lines_[row].hasCode(view_))
        return false;
    const QList<QDate> days = period_.spreadDays();
    if (days.isEmpty()) {
        AfficheMessage(kNoWorkingDay, kTitle);
        return false;
    }
    // Works on a copy, so the sheet's line takes the new split only after a successful write.
    // Tranches not in the map keep their hours.
    LabourLine line = lines_[row];
    for (auto it = tranches.begin(); it != tranches.end(); ++it) {
        QVector<double>& split = line.splits[it.key()];
        split.resize(columns_.size());
        split[column] = it.value();
    }
    line.hours[column] = std::max(line.hours[column], line.split(column));

    // Only this column is written: the line's other columns may hold hours
    // typed and not saved yet.
    LabourLine one = line;
    // The reduced line has one column, at index 0, matching the one-element column list given to
    // writeLineRows; a day row that still has quantities in other columns survives there.
    one.hours = {line.hours[column]};
    one.splits.clear();
    for (auto it = line.splits.begin(); it != line.splits.end(); ++it)
        one.splits.insert(it.key(), {it->value(column)});
    // Valued in a copy, since `columns_` must go on matching valuedEmployee_.
    QList<LabourColumn> valued = columns_;
    applyEmployeeCosts(db_, line.employee, valued);
    QString stored;
    try {
        if (!writeInTransaction(" (RS)", [&] {
                if (siteGone(line))
                    throw SiteGone{};
                if (employeeGone(line))
                    throw EmployeeGone{};
                if (rowsState(db_, line, period_) != line.stored)
                    throw Overtaken{};
                const bool touched = writeLineRows(db_, one, {valued[column]}, period_, days);
                stored = rowsState(db_, line, period_);
                return touched;
            }))
            return false;
    } catch (const Overtaken&) {
        AfficheMessage(kOvertaken, kTitle);
        load(code_, period_);
        return false;
    } catch (const SiteGone&) {
        tellGone({line.site}, {});
        return false;
    } catch (const EmployeeGone&) {
        tellGone({}, {QString::number(line.employee)});
        return false;
    }
    // The new text is needed, or the next save would take this write for another workstation's.
    // The `changed` flag is left alone, so hours typed in other columns still go with that save.
    lines_[row].stored = stored;
    lines_[row].splits = line.splits;
    lines_[row].hours[column] = line.hours[column];
    return true;
}

bool LabourSheet::deleteLine(int row)
{
    if (row < 0 || row >= lines_.size())
        return false;
    // A line without a code has no stored rows and just leaves the list; otherwise it leaves only
    // once the deletion is committed.
    if (lines_[row].hasCode(view_)
        && !writeInTransaction(" (FKD)", [&] { return deleteLineRows(db_, lines_[row], period_); }))
        return false;
    lines_.removeAt(row);
    return true;
}

} // namespace labour
