/*
 * Copies the open company's rest days and forced days into the calendars of other companies.
 * exportCalendar turns each line into a folder, opens the calendar found there and hands it to
 * copyCalendar, which empties and refills both tables in one transaction. A failure concerns one
 * company only: its folder is noted and the loop goes on.
 */
#include "dialogs/calendar/CalendarExport.h"

#include "core/tables/Tables.h"
#include "dialogs/calendar/Calendrier.h"
#include "dialogs/calendar/WorkingDays.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "company/files/DataDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace calendar {

namespace {

void copyCalendar(dao::Database& cible)
{
    // Declared before the recordsets, so if a write throws they are released before the
    // transaction ends.
    dao::Transaction transaction(cible);
    // Without dbFailOnError, DAO would silently skip rows it could not delete.
    cible.Execute(QStringLiteral("Delete * From JFeriesForces"), dao::dbFailOnError);
    cible.Execute(QStringLiteral("Delete * From JFeriesHebdo"), dao::dbFailOnError);

    auto hebdo = cible.OpenRecordset(QStringLiteral("JFeriesHebdo"), dao::dbOpenTable);
    for (int jour = 0; jour < 7; ++jour) {
        hebdo->AddNew();
        hebdo->Fields(QStringLiteral("Jour")).SetValue(jour);
        // The weekly days come from the cache, one row for each day from 0 to 6, whereas the
        // forced days below are read from the table.
        hebdo->Fields(QStringLiteral("Ferie")).SetValue(calendarCache().ReposHebdo[size_t(jour)]);
        hebdo->Update();
    }
    hebdo.reset();

    auto source = BaseCalendrier()->OpenRecordset(QStringLiteral("JFeriesForces"), dao::dbOpenTable);
    auto forces = cible.OpenRecordset(QStringLiteral("JFeriesForces"), dao::dbOpenTable);
    const int champs = source->Fields().Count();
    for (source->MoveFirst(); !source->Eof(); source->MoveNext()) {
        forces->AddNew();
        // Fields are matched by position, so both tables must have theirs in the same order.
        for (int i = 0; i < champs; ++i)
            forces->Fields(i).SetValue(source->Fields(i).Value());
        forces->Update();
    }
    forces.reset();
    transaction.Commit();
}

} // namespace

QString folderOfLine(const QString& ligne)
{
    // The second trim is for a cut that ends on a space: "ABC DEF GHI" is cut to "ABC DEF " and
    // becomes "ABC DEF". A line without a tab is taken whole.
    return ligne.section(QLatin1Char('\t'), 0, 0).trimmed().left(8).trimmed();
}

QStringList exportCalendar(const QStringList& lignes, const QString& repertoireDonnees)
{
    QStringList echecs;
    QString repertoire = QDir::fromNativeSeparators(repertoireDonnees);
    if (!repertoire.endsWith(QLatin1Char('/')))
        repertoire += QLatin1Char('/');
    for (const QString& ligne : lignes) {
        const QString dossier = folderOfLine(ligne);
        // An empty folder name would point at the data directory itself; such a line is skipped
        // without being reported.
        if (dossier.isEmpty())
            continue;
        try {
            // Tested for each line, so with no calendar open every named folder is returned as
            // failed.
            if (!BaseCalendrier())
                throw std::runtime_error("no calendar open");
            const QString fichier = company::fileIn(repertoire + dossier + QLatin1Char('/'), QStringLiteral("Date.mdb"));
            // Opening creates nothing: a company without a calendar is reported.
            if (!QFileInfo::exists(fichier))
                throw std::runtime_error("no calendar file");
            auto cible = dao::OpenDatabase(fichier);
            copyCalendar(*cible);
            cible->Close();
        } catch (...) {
            echecs << dossier;
        }
    }
    return echecs;
}

} // namespace calendar
