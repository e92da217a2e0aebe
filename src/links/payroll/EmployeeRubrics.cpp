/*
 * Moves the company's rubrics between the RubriquePaye table and a fixed-length list in which a
 * rubric's position is its stored order. Reading puts rows on their lines, checking reports the
 * first line that breaks a rule, and saving rewrites the whole table from the list. Saving does
 * not call the check, so the caller must do so beforehand. Values are held as text in between and
 * converted back to numbers on saving.
 */
#include "links/payroll/EmployeeRubrics.h"

#include "core/format/Arrondit.h"
#include "core/format/Numbers.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QStringList>

bool isReservedRubricCode(const QString& code)
{
    static const QStringList reserved{"HN", "HA", "HI", "H25", "H50", "H75", "H100"};
    QString bare = code.trimmed().toUpper();
    // Both brackets must be present to be removed: "[h25]" becomes "H25" and is reserved.
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    return reserved.contains(bare);
}

EmployeeRubrics readEmployeeRubrics(dao::Database& db)
{
    EmployeeRubrics rubrics;
    rubrics.lines.resize(kEmployeeRubricLines);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Code, Libelle, Valeur, Ordre, note FROM RubriquePaye ORDER BY Ordre"),
                               dao::dbOpenSnapshot);
    int free = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        // `Ordre` counts from 1 and the list from 0. If two rows both carry 3, the first takes
        // index 2 and the second the lowest index still empty, for instance 0.
        int line = rs->Fields(3).Value().toInt() - 1;
        // A row whose place is taken or out of the list goes to the first free line.
        while (line < 0 || line >= kEmployeeRubricLines || !rubrics.lines[line].code.isEmpty()) {
            if (free >= kEmployeeRubricLines)
                break;
            line = free++;
        }
        // Still no usable line means the search for a free one has run through the whole list, so
        // reading stops and the remaining rows are left out.
        if (line < 0 || line >= kEmployeeRubricLines || !rubrics.lines[line].code.isEmpty())
            break;
        EmployeeRubricLine& l = rubrics.lines[line];
        l.code = rs->Fields(0).Value().toString();
        l.label = rs->Fields(1).Value().toString();
        l.value = FormateNombre(rs->Fields(2).Value(), 2);
        // The first non-empty note met in `Ordre` sequence is kept, whichever row carries it.
        if (rubrics.note.isEmpty())
            rubrics.note = rs->Fields(4).Value().toString();
    }
    return rubrics;
}

RubricRefusal checkEmployeeRubrics(const QList<EmployeeRubricLine>& lines)
{
    QStringList seen;
    for (int i = 0; i < lines.size(); ++i) {
        const QString code = lines[i].code.trimmed();
        if (code.isEmpty())
            continue;
        // `seen` holds only the coded lines accepted so far, so empty lines do not count towards
        // the limit: with 20 accepted, the next coded line is refused before its label or code is
        // looked at.
        if (seen.size() >= kEmployeeRubricLines)
            return {i, QStringLiteral("!#Vous ne pouvez pas définir plus de 20 rubriques.@@Veuillez en supprimer.")};
        if (lines[i].label.trimmed().isEmpty())
            return {i, QStringLiteral("!#Le libellé de chacune des rubriques@définies doit être renseigné.")};
        if (isReservedRubricCode(code))
            return {i, QStringLiteral("!#Le code '") + code
                           + QStringLiteral("' est une référence réservée@à l'usage interne d'une autre rubrique."
                                            "@@Veuillez en choisir un autre.")};
        // Case is ignored, so "Pan" after "PAN" is a duplicate; the later of the two lines is the
        // one reported.
        if (seen.contains(code, Qt::CaseInsensitive))
            return {i, QStringLiteral("!#Le code '") + code
                           + QStringLiteral("' est déjà défini dans la liste.@@Veuillez en choisir un autre.")};
        seen << code;
    }
    return {};
}

bool saveEmployeeRubrics(dao::Database& db, const EmployeeRubrics& rubrics)
{
    dao::Transaction transaction(db);
    db.Execute(QStringLiteral("DELETE FROM RubriquePaye"));
    auto rs = OuvreTable(&db, {QStringLiteral("RubriquePaye"), dao::dbOpenTable});
    bool first = true;
    for (int i = 0; i < rubrics.lines.size(); ++i) {
        const EmployeeRubricLine& line = rubrics.lines[i];
        if (line.code.trimmed().isEmpty())
            continue;
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(line.code.trimmed());
        rs->Fields(QStringLiteral("Libelle")).SetValue(line.label.trimmed());
        // A unit value of two decimals: a longer one would price every
        // hour of the rubric a fraction of a cent away from what is shown.
        rs->Fields(QStringLiteral("Valeur")).SetValue(Arrondit(ConvertitNombre(line.value), 2));
        rs->Fields(QStringLiteral("Ordre")).SetValue(i + 1);
        // The note travels on the first row written, so it is stored only when at least one line
        // has a code.
        if (first)
            rs->Fields(QStringLiteral("note")).SetValue(rubrics.note);
        first = false;
        if (EnregistreModif(rs.get()) != 0)
            return false; // reported; the transaction rolls back
    }
    rs->Close();
    transaction.Commit();
    return true;
}
