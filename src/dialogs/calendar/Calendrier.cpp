/*
 * Keeps the open company's calendar both in its database and in one process-wide CalendarCache,
 * which must agree. Ouvre opens the database and fills the cache; from then on the day tests read
 * only the cache, while the holiday toggles and EnregistreAlarme write to storage and bring the
 * cache into line. Weekly rest days go the other way: they change in the cache and are stored by
 * writeWeeklyRest. Movable holidays live in Calend.ini, outside the company's database.
 */
#include "dialogs/calendar/Calendrier.h"

#include "core/errors/GereErreur.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/WorkingDays.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/profile/Profile.h"
#include "schema/calendar/CalendarDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTemplate = QStringLiteral("Date.mdb");
const QString kCompanyFile = QStringLiteral("date.mdb");

std::function<void()>& windowCloser()
{
    static std::function<void()> closer;
    return closer;
}

// Opened as a table with its index set, because DAO can seek a key only on such a recordset; the
// key searches below depend on it.
std::unique_ptr<dao::Recordset> openCalendarTable(const QString& nom, const QString& index)
{
    auto rs = OuvreTable(BaseCalendrier().get(), {nom, dao::dbOpenTable});
    rs->SetIndex(index);
    return rs;
}

void removeDate(QString& liste, const QDate& jour)
{
    const QString item = QLatin1Char('@') + calendar::dayKey(jour);
    const int at = liste.indexOf(item);
    // Cuts the nine characters of "@ddMMyyyy" at once, separator included, so the rest of the list
    // stays well formed.
    if (at >= 0)
        liste.remove(at, item.size());
}

bool containsDate(const QString& liste, const QDate& jour)
{
    // An invalid date has an empty key, and a bare "@" would match a list holding some other date.
    return jour.isValid() && liste.contains(QLatin1Char('@') + calendar::dayKey(jour));
}

// Appends the date of each row, or of the rows whose `Ferie` is as asked.
QString dateList(const QString& table, int ferie)
{
    QString liste;
    auto rs = openCalendarTable(table, QStringLiteral("Date"));
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        // With `ferie` at -1 the field is not read; 0 keeps the rows where it is false and 1 those
        // where it is true.
        if (ferie >= 0 && rs->Fields(QStringLiteral("Ferie")).Value().toBool() != bool(ferie))
            continue;
        liste += QLatin1Char('@') + calendar::dayKey(rs->Fields(QStringLiteral("Date")).Value().toDate());
    }
    return liste;
}

void reloadAlarms()
{
    calendarCache().JoursAlarme = dateList(QStringLiteral("JoursAlarmes"), -1);
}

// The delivered empty calendar, or one written from the declaration when the
// data directory lacks it, so an opening never fails for want of it.
void copyTemplate(const QString& dossier, const QString& repertoire)
{
    const QString cible = dossier + kCompanyFile;
    const QString modele = company::fileIn(repertoire, kTemplate);
    // QFile::copy refuses to overwrite, so a failed copy, like a missing template, falls through
    // to writing the database from its declaration.
    if (QFileInfo::exists(modele) && QFile::copy(modele, cible)) {
        // The copy takes over the template's permissions; a read-only template would otherwise
        // give a calendar that cannot be changed.
        QFile::setPermissions(cible, QFile::permissions(cible) | QFile::WriteOwner);
        return;
    }
    schema::writeDatabase(schema::calendarDatabase(), cible);
}

QString withSlash(QString dossier)
{
    dossier = QDir::fromNativeSeparators(dossier);
    // An empty folder stays empty, as a slash would turn it into the root.
    if (!dossier.isEmpty() && !dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    return dossier;
}

} // namespace

CalendarCache& calendarCache()
{
    static CalendarCache memoire;
    return memoire;
}

bool EstceUnJourFerieLegal(const QDate& jour)
{
    if (!jour.isValid())
        return false;
    const CalendarCache& c = calendarCache();
    const bool ferie = calendar::isFixedHoliday(jour) || containsDate(c.FeriesVariables, jour);
    // A cancellation outranks both sources and counts for one year: with "@14072025" in
    // FeriesAnnules, 14 July 2025 is no holiday while 14 July 2026 still is.
    return ferie && !containsDate(c.FeriesAnnules, jour);
}

bool EstceUnJourFerieSociete(const QDate& jour)
{
    return containsDate(calendarCache().FeriesSociete, jour);
}

bool EstCeUnJourHebdo(const QDate& jour)
{
    if (!jour.isValid())
        return false;
    return calendarCache().ReposHebdo[size_t(jour.dayOfWeek() - 1)];
}

namespace calendar {

QString dayKey(const QDate& jour)
{
    return jour.toString(QStringLiteral("ddMMyyyy"));
}

bool isFixedHoliday(const QDate& jour)
{
    // Items are four digits parted by "@", so a four-digit search cannot match across two of them.
    return jour.isValid() && calendarCache().FeriesFixes.contains(jour.toString(QStringLiteral("ddMM")));
}

bool isAlarmDay(const QDate& jour)
{
    return containsDate(calendarCache().JoursAlarme, jour);
}

QString calendarIniPath(const QString& repertoireDonnees)
{
    QString chemin = QDir::fromNativeSeparators(repertoireDonnees);
    // "C:/App/Data/" and "C:/App/Data" both give "C:/App/Calend.ini"; with the final slash kept,
    // the cut below would remove only that slash.
    if (chemin.endsWith(QLatin1Char('/')))
        chemin.chop(1);
    const int barre = chemin.lastIndexOf(QLatin1Char('/'));
    if (barre >= 0)
        chemin = chemin.left(barre);
    return chemin + QStringLiteral("/Calend.ini");
}

bool Ouvre()
{
    return Ouvre(company::companyFolderPath(currentFolderName()), company::RepertoireDonnees());
}

bool Ouvre(const QString& dossierSociete, const QString& repertoireDonnees)
{
    CalendarCache& c = calendarCache();
    c = CalendarCache();
    try {
        const QString dossier = withSlash(dossierSociete);
        // Looked for as every company folder spells it: each other spelling
        // reads the whole folder to find it, whatever its case.
        QString fichier = company::fileIn(dossier, kTemplate);
        if (!QFileInfo(fichier).isFile()) {
            copyTemplate(dossier, withSlash(repertoireDonnees));
            fichier = company::fileIn(dossier, kCompanyFile);
        }
        FermeBase(BaseCalendrier());
        BaseCalendrier() = OuvreBase({fichier});
        // The database and this path are set before anything is read, since the reads below go
        // through these shared accessors.
        FichierCalendrier() = calendarIniPath(repertoireDonnees);

        const QString section = QString::fromLatin1(kSection);
        c.FeriesFixes = profile::readString(FichierCalendrier(), section, QStringLiteral("JoursFeriesLI")).trimmed();
        if (c.FeriesFixes.isEmpty())
            c.FeriesFixes = QString::fromLatin1(kDefaultHolidays);
        c.FeriesVariables =
            profile::readString(FichierCalendrier(), section, QStringLiteral("JoursFeriesLV")).trimmed();
        // One table, two meanings: a JFeriesForces row with Ferie false cancels a fixed holiday,
        // one with Ferie true is a company holiday.
        c.FeriesAnnules = dateList(QStringLiteral("JFeriesForces"), 0);

        auto hebdo = openCalendarTable(QStringLiteral("JFeriesHebdo"), QStringLiteral("Jour"));
        // A weekday without a row counts as worked; the field is read only when the key was found.
        for (int jour = 0; jour < 7; ++jour)
            c.ReposHebdo[size_t(jour)] = ChercheCle(hebdo.get(), QStringLiteral("="), {jour})
                && hebdo->Fields(QStringLiteral("Ferie")).Value().toBool();
        hebdo.reset();

        c.FeriesSociete = dateList(QStringLiteral("JFeriesForces"), 1);
        reloadAlarms();
        PeriodeCalendrier().JourChome = 7;
        return true;
    } catch (...) {
        GereErreur(company::programTitle() + QStringLiteral(" - Velmarot (O)"));
        // A failure halfway leaves some lists filled, so what was loaded is dropped along with the
        // database.
        c = CalendarCache();
        FermeBase(BaseCalendrier());
        return false;
    }
}

void setWindowCloser(std::function<void()> closer)
{
    windowCloser() = std::move(closer);
}

void Ferme()
{
    // The window goes first, while the database it uses is still open. The test is needed because
    // calling an empty std::function throws.
    if (windowCloser())
        windowCloser()();
    FermeBase(BaseCalendrier());
    CalendarCache& c = calendarCache();
    c.FeriesFixes.clear();
    c.FeriesVariables.clear();
    c.FeriesAnnules.clear();
    c.FeriesSociete.clear();
    c.JoursAlarme.clear();
}

void BasculeFerieLegal(const QDate& jour)
{
    CalendarCache& c = calendarCache();
    // Fixed holidays hold by default, so a row records the exception: it is added to cancel the
    // day and deleted to restore it. The cache follows only when the database call returns 0.
    if (isFixedHoliday(jour)) {
        auto rs = openCalendarTable(QStringLiteral("JFeriesForces"), QStringLiteral("Date"));
        if (!ChercheCle(rs.get(), QStringLiteral("="), {jour})) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Date")).SetValue(jour);
            rs->Fields(QStringLiteral("Ferie")).SetValue(false);
            if (EnregistreModif(rs.get()) == 0)
                c.FeriesAnnules += QLatin1Char('@') + dayKey(jour);
        } else if (SupprimeEnregistrement(rs.get()) == 0) {
            removeDate(c.FeriesAnnules, jour);
        }
        return;
    }
    if (containsDate(c.FeriesVariables, jour)) {
        removeDate(c.FeriesVariables, jour);
    } else {
        // Added before the call below, in which BasculeFerieSociete finds the day's row and
        // deletes it without coming back here. The day thus moves from one list to the other.
        c.FeriesVariables += QLatin1Char('@') + dayKey(jour);
        if (EstceUnJourFerieSociete(jour))
            BasculeFerieSociete(jour);
    }
    // Calend.ini sits above the data directory, so unlike the rows in the company's database this
    // change is not tied to one company.
    profile::writeString(FichierCalendrier(), QString::fromLatin1(kSection), QStringLiteral("JoursFeriesLV"),
                         c.FeriesVariables);
}

void BasculeFerieSociete(const QDate& jour)
{
    if (isFixedHoliday(jour))
        return;
    CalendarCache& c = calendarCache();
    auto rs = openCalendarTable(QStringLiteral("JFeriesForces"), QStringLiteral("Date"));
    if (!ChercheCle(rs.get(), QStringLiteral("="), {jour})) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Date")).SetValue(jour);
        rs->Fields(QStringLiteral("Ferie")).SetValue(true);
        if (EnregistreModif(rs.get()) != 0)
            return;
        c.FeriesSociete += QLatin1Char('@') + dayKey(jour);
        // The row is stored and the recordset released before the legal toggle runs. The day being
        // in FeriesVariables, that toggle takes it out, which ends the exchange.
        rs.reset();
        if (containsDate(c.FeriesVariables, jour))
            BasculeFerieLegal(jour);
    } else if (SupprimeEnregistrement(rs.get()) == 0) {
        removeDate(c.FeriesSociete, jour);
    }
}

void EnregistreAlarme(const QDate& jour, const QString& texte)
{
    // Trimming strips spaces and line breaks at both ends, so a text made only of these becomes
    // empty and removes the alarm.
    const QString propre = texte.trimmed();
    bool vide = true;
    for (QChar ch : propre)
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            vide = false;

    auto rs = openCalendarTable(QStringLiteral("JoursAlarmes"), QStringLiteral("Date"));
    const bool existe = ChercheCle(rs.get(), QStringLiteral("="), {jour});
    if (vide) {
        if (existe)
            SupprimeEnregistrement(rs.get());
    } else {
        if (existe) {
            rs->Edit();
        } else {
            rs->AddNew();
            rs->Fields(QStringLiteral("Date")).SetValue(jour);
        }
        rs->Fields(QStringLiteral("DateLue")).SetValue(QVariant());
        rs->Fields(QStringLiteral("TexteAlarme")).SetValue(propre);
        EnregistreModif(rs.get());
    }
    // Released first because reloadAlarms opens the same table. The list is read again whole, so
    // it matches the table even when the save failed.
    rs.reset();
    reloadAlarms();
}

QString TexteAlarme(const QDate& jour)
{
    auto rs = openCalendarTable(QStringLiteral("JoursAlarmes"), QStringLiteral("Date"));
    if (!ChercheCle(rs.get(), QStringLiteral("="), {jour}))
        return QString();
    return rs->Fields(QStringLiteral("TexteAlarme")).Value().toString();
}

bool writeWeeklyRest()
{
    if (!BaseCalendrier())
        return false;
    // Declared before the recordset, so an early return destroys the recordset first and the
    // transaction after it.
    tables::LockedTransaction transaction(*BaseCalendrier());
    if (!transaction.started())
        return false;
    auto rs = openCalendarTable(QStringLiteral("JFeriesHebdo"), QStringLiteral("Jour"));
    for (int jour = 0; jour < 7; ++jour) {
        if (ChercheCle(rs.get(), QStringLiteral("="), {jour})) {
            rs->Edit();
        } else {
            rs->AddNew();
            rs->Fields(QStringLiteral("Jour")).SetValue(jour);
        }
        rs->Fields(QStringLiteral("Ferie")).SetValue(calendarCache().ReposHebdo[size_t(jour)]);
        // Reported already; the week is written whole or not at all.
        if (EnregistreModif(rs.get()) != 0)
            return false;
    }
    rs.reset();
    return transaction.commit() == 0;
}

} // namespace calendar
