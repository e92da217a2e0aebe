/*
 * Gathers the hours recorded for each employee, adds them up by week and correspondence, and
 * inserts the sums into the payroll dossier's `Journal`. transferHours() settles the period, loads
 * the correspondences and hands the employees one by one to a Transfer. That object reads an
 * employee's day rows in date order, adds quantities into its own copy of the correspondences, and
 * calls writeWeek() at each change of week. writeWeek() inserts the sums, marks the day rows and
 * sets the sums back to zero, which the next week and the next employee rely on.
 */
#include "links/payrolltransfer/HoursTransfer.h"

#include "dialogs/calendar/Weeks.h"
#include "links/payroll/PayrollDossier.h"
#include "links/payroll/VariablesPaye.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QDateTime>

namespace payrolltransfer {

namespace {

// Midnight of the day, for the DateTime query parameters. As an upper bound it takes in the last
// day for stored dates that carry no time.
QVariant day(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

struct Employee {
    int code = 0;
    QString name, address, address2, postcode, town;
};

// The result follows the code order of the table, not the order of `wanted`, and a wanted code
// absent from `Salarie` is passed over silently.
QList<Employee> readEmployees(dao::Database& company, const QList<int>& wanted)
{
    QList<Employee> all;
    dao::ReadRows(company, QStringLiteral("SELECT Code, Nom, Adr, SuiteAdr, CP, Ville FROM Salarie ORDER BY Code"),
                  [&](const dao::RowReader& r) {
                      if (wanted.isEmpty() || wanted.contains(r.Int(0)))
                          all.append({r.Int(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5)});
                  });
    return all;
}

// The table and field names are put into the SQL text itself, so pass fixed names only; the code
// travels as a parameter. No matching row gives an empty text.
QString catalogueText(dao::Database& payroll, const QString& table, const QString& field, const QString& code)
{
    QString text;
    dao::ReadRows(payroll,
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT [%1] FROM [%2] WHERE Code = [pCode]").arg(field, table),
                  [&](const dao::RowReader& r) { text = r.Text(0); }, {code});
    return text;
}

// An employee already in the payroll dossier is left as is: a name or address changed on the
// company side is not carried over.
void addMissingEmployee(dao::Database& payroll, const Employee& e)
{
    bool there = false;
    dao::ReadRows(payroll, QStringLiteral("PARAMETERS [pCode] Long; SELECT Code FROM Employe WHERE Code = [pCode]"),
                  [&](const dao::RowReader&) { there = true; }, {e.code});
    if (there)
        return;
    payroll.Execute(QStringLiteral("PARAMETERS [pCode] Long, [pNom] Text, [pA1] Text, [pA2] Text, [pCp] Text,"
                                   " [pVille] Text; INSERT INTO Employe (Code, Nom, AdrBul1, AdrBul2, CpBul, VilleBul)"
                                   " VALUES ([pCode], [pNom], [pA1], [pA2], [pCp], [pVille])"),
                    0, {e.code, e.name, e.address, e.address2, e.postcode, e.town});
}

// One week of one employee being gathered.
struct Week {
    QDate monday;
    QDate lastDay;
    QList<int> rowsToMark;
};

class Transfer {
public:
    // The dossier must be open already and stay open for the life of this object, which keeps a
    // reference to its database. `afterWeek` is also kept by reference, so it must outlive the
    // object.
    Transfer(dao::Database& company, PayrollDossier& dossier, QList<Correspondence> correspondences,
             const QDate& firstDay, const WeekWritten& afterWeek)
        : company_(company), payroll_(*dossier.database()), withExtensions_(dossier.withExtensions()),
          correspondences_(std::move(correspondences)), firstDay_(firstDay), afterWeek_(afterWeek)
    {
    }

    void employee(const Employee& e, const QDate& lastDay)
    {
        struct Row {
            int codeHisto;
            QDate date;
            bool transferred;
            QString rub;
            double quantity;
        };
        QList<Row> rows;
        // The rows are copied into a list before any week is written, because writeWeek() updates
        // `SuiviMo`, the table being read. The join repeats a day row once for each of its
        // `SuiviMOHisto` rows and keeps a day that has none.
        dao::ReadRows(company_,
                      QStringLiteral("PARAMETERS [pSal] Long, [pDeb] DateTime, [pFin] DateTime;"
                                     " SELECT m.CodeHisto, m.[Date], m.TransPaye, h.CodeRub, h.Quantite FROM SuiviMo"
                                     " AS m LEFT JOIN SuiviMOHisto AS h ON m.CodeHisto = h.CodeHisto WHERE"
                                     " m.CodeSalarie = [pSal] AND m.[Date] >= [pDeb] AND m.[Date] <= [pFin]"
                                     " ORDER BY m.[Date], m.CodeHisto"),
                      [&](const dao::RowReader& r) {
                          rows.append({r.Int(0), r.Value(1).toDate(), r.Bool(2), r.Text(3), r.Double(4)});
                      },
                      {e.code, day(firstDay_), day(lastDay)});
        Week week;
        int previous = 0;
        for (const Row& row : std::as_const(rows)) {
            // The date order makes this enough: the first row outside the current week closes it.
            // The last week has no such row after it and is written after the loop.
            if (week.monday.isValid() && !EstDansSemaine(week.monday, row.date)) {
                writeWeek(e, week);
                week = Week();
            }
            if (!week.monday.isValid())
                week.monday = DebutSemaine(row.date);
            // Set before the test on `transferred`, so days already sent still extend the week's
            // end date, though they add no hours.
            week.lastDay = row.date;
            if (row.transferred)
                continue;
            // Rows of one day record follow each other, so comparing with the previous code lists
            // it once. It is listed whether or not a correspondence matches, and so gets marked
            // even when it sends nothing.
            if (row.codeHisto != previous)
                week.rowsToMark.append(row.codeHisto);
            previous = row.codeHisto;
            // There is no stop at the first match: two correspondences with the same code each
            // receive the full quantity.
            for (Correspondence& c : correspondences_)
                if (c.code == row.rub && !c.payrollCode.isEmpty())
                    c.quantity += row.quantity;
        }
        if (week.monday.isValid())
            writeWeek(e, week);
    }

    int written() const { return written_; }

private:
    void writeWeek(const Employee& e, const Week& week)
    {
        {
            // Both held until the marks are written: the journal rows are
            // committed first, so a failure never leaves days marked unsent.
            dao::Transaction marks(company_);
            dao::Transaction journal(payroll_);
            bool any = false;
            for (Correspondence& c : correspondences_) {
                // Sums of zero give no journal row, including those where +8 and -8 cancel out.
                if (c.quantity == 0)
                    continue;
                // Done at the first non-zero sum only, so an employee with nothing to send is not
                // added to the payroll dossier.
                if (!any)
                    addMissingEmployee(payroll_, e);
                any = true;
                addJournalRow(e, week, c);
                c.quantity = 0;
            }
            for (int code : week.rowsToMark)
                company_.Execute(QStringLiteral("PARAMETERS [pCode] Long; UPDATE SuiviMo SET TransPaye = True"
                                                " WHERE CodeHisto = [pCode]"),
                                 0, {code});
            journal.Commit();
            marks.Commit();
        }
        // Called once the block above has closed both transactions, and also for a week that
        // produced no journal row.
        if (afterWeek_)
            afterWeek_(e.code, week.monday);
    }

    void addJournalRow(const Employee& e, const Week& week, const Correspondence& c)
    {
        // A week that straddles the start of the period is cut to it: with a period from 1 May and
        // a week starting on 29 April, the journal row starts on 1 May. The query has already cut
        // the other end.
        const QDate start = week.monday < firstDay_ ? firstDay_ : week.monday;
        payroll_.Execute(QStringLiteral("PARAMETERS [pSal] Long, [pJal] Text, [pExt] Text, [pDeb] DateTime,"
                                        " [pFin] DateTime, [pVal] Double, [pLib] Text, [pAff] Text, [pRep] Text;"
                                        " INSERT INTO Journal (Etat, CodeSal, CodeJal, Extension, DateDebut, DateFin,"
                                        " valeur, Libelle, Affectation, Repartition, Remarque) VALUES (0, [pSal],"
                                        " [pJal], [pExt], [pDeb], [pFin], [pVal], [pLib], [pAff], [pRep], '')"),
                         0,
                         {e.code, c.payrollCode, withExtensions_ ? c.extension : QString(), day(start),
                          day(week.lastDay), c.quantity, c.label.left(40), c.assignment.left(20),
                          withExtensions_ ? QStringLiteral("C") : QString()});
        ++written_;
    }

    dao::Database& company_;
    dao::Database& payroll_;
    bool withExtensions_;
    QList<Correspondence> correspondences_;
    QDate firstDay_;
    const WeekWritten& afterWeek_;
    int written_ = 0;
};

} // namespace

// The dossier must be open. A correspondence without a payroll code stays in the list but gets no
// label, and employee() adds nothing to it.
QList<Correspondence> readCorrespondences(dao::Database& company, const PayrollDossier& dossier)
{
    QList<Correspondence> list;
    dao::ReadRows(company, QStringLiteral("SELECT CodeVel, CodePaye FROM CorresPaye"), [&](const dao::RowReader& r) {
        Correspondence c;
        c.code = r.Text(0).trimmed();
        c.payrollCode = r.Text(1).trimmed();
        list.append(c);
    });
    dao::Database& payroll = *dossier.database();
    for (Correspondence& c : list) {
        if (c.payrollCode.isEmpty())
            continue;
        if (!dossier.withExtensions()) {
            c.label = catalogueText(payroll, QStringLiteral("RubJournal"), QStringLiteral("Libelle"), c.payrollCode);
            c.assignment =
                catalogueText(payroll, QStringLiteral("RubJournal"), QStringLiteral("Affectation"), c.payrollCode);
            continue;
        }
        // A variable keeps its whole code and an empty extension. Otherwise "ABC.TAUX" is split
        // into the rubric "ABC" and the extension "TAUX", and the label is looked up with "ABC"
        // alone.
        c.label = LibelleVariablePaye(c.payrollCode);
        if (!c.label.isEmpty())
            continue;
        const int point = c.payrollCode.indexOf(QLatin1Char('.'));
        if (point >= 0) {
            c.extension = c.payrollCode.mid(point + 1);
            c.payrollCode = c.payrollCode.left(point);
        }
        c.label = catalogueText(payroll, QStringLiteral("Rubrique"), QStringLiteral("Nom"), c.payrollCode);
    }
    return list;
}

int transferHours(dao::Database& company, PayrollDossier& dossier, const TransferRequest& request,
                  const std::function<void(const QString& name)>& onEmployee, const WeekWritten& afterWeek)
{
    // Both dates are brought to the first of their month before being compared, and put in order
    // if reversed. From 15 March to 20 January gives 1 January and 1 March, and the last day is
    // then 1 April less one day, 31 March.
    QDate first(request.startMonth.year(), request.startMonth.month(), 1);
    QDate end(request.endMonth.year(), request.endMonth.month(), 1);
    if (end < first)
        std::swap(first, end);
    const QDate lastDay = end.addMonths(1).addDays(-1);
    Transfer transfer(company, dossier, readCorrespondences(company, dossier), first, afterWeek);
    for (const Employee& e : readEmployees(company, request.employees)) {
        if (onEmployee)
            onEmployee(e.name);
        transfer.employee(e, lastDay);
    }
    return transfer.written();
}

} // namespace payrolltransfer
