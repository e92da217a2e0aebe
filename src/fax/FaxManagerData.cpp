/*
 * Reads the fax tables into lists of name-to-value maps, so that callers hold no open recordset,
 * and changes rows through short SQL statements keyed by `IdFax` or `Code`. The computers allowed
 * on the modem travel as one string of names between slashes: allowedOf builds it, saveFaxSettings
 * stores it, allowedComputers reads it back and isAllowed tests it for waitingFaxes. Saving the
 * settings or deleting a mailing fax also updates the fax state shared with the service.
 */
#include "fax/FaxManagerData.h"

#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "fax/FaxService.h"
#include "fax/FaxServices.h"
#include "fax/FaxSettings.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"

namespace fax {

namespace {

QList<FaxRow> rows(dao::Database& db, const QString& sql)
{
    QList<FaxRow> list;
    auto rs = db.OpenRecordset(sql);
    const int n = rs->Fields().Count();
    for (; !rs->Eof(); rs->MoveNext()) {
        FaxRow row;
        for (int i = 0; i < n; ++i)
            row.insert(rs->Fields(i).Name(), rs->Fields(i).Value());
        list << row;
    }
    return list;
}

// Makes an SQL text literal, each apostrophe doubled so that it does not end the text: L'Art
// becomes 'L''Art'.
QString text(const QString& value) { return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

} // namespace

QList<FaxRow> waitingFaxes(dao::Database& db, const QString& allowed, bool hasPort, const QString& poste)
{
    QList<FaxRow> kept;
    for (const FaxRow& r : rows(db, QStringLiteral("Select * from ListeFax order by DateHeureEnv desc, IdFax desc"))) {
        const QString maker = r.value(QStringLiteral("Concepteur")).toString();
        // With a modem the allowed list decides and `poste` plays no part; without one it is the
        // reverse. The filter keeps the query's order.
        if (hasPort ? isAllowed(allowed, maker) : maker.compare(poste, Qt::CaseInsensitive) == 0)
            kept << r;
    }
    return kept;
}

QList<FaxRow> journalLines(dao::Database& db, bool archive)
{
    return rows(db, QStringLiteral("Select * from %1 order by DateHeureEnv desc, IdFax desc")
                        .arg(archive ? QStringLiteral("Archive") : QStringLiteral("Journal")));
}

QList<FaxRow> failedFaxes(dao::Database& db)
{
    return rows(db, QStringLiteral("Select * from Erreur order by DateHeureEnv desc, IdFax desc"));
}

QList<FaxRow> addressBook(dao::Database& db) { return rows(db, QStringLiteral("Select * from Annuaire order by Code")); }

QString titleText(const FaxRow& row)
{
    const QString t = row.value(QStringLiteral("TitreFax")).toString();
    return t.isEmpty() ? QStringLiteral("Pas de Titre") : t;
}

QString nameText(const FaxRow& row)
{
    const QString n = row.value(QStringLiteral("NomTiers")).toString();
    return n.isEmpty() ? QStringLiteral("Pas de nom") : n;
}

QStringList networkComputers()
{
    QStringList names;
    for (int i = 0; i <= 60; ++i) {
        // Keys are two digits wide, 7 being read as "07". Blank names are skipped, so a position
        // in the list is not its key.
        const QString name =
            LitParametre(QStringLiteral("Réseau"), QString::number(i).rightJustified(2, QLatin1Char('0'))).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QString allowedComputers()
{
    const QString util = LitParametreFax(kFaxSection, QStringLiteral("UTIL"));
    // The fallback wears the same slashes, without which isAllowed would not find it.
    return util.isEmpty() ? QLatin1Char('/') + IdentifiantPoste() + QLatin1Char('/') : util;
}

bool isAllowed(const QString& allowed, const QString& computer)
{
    // The slashes make whole names match: PC1 is not found in "/PC10/". An empty name is refused
    // first, as it would search for "//", which "/A//B/" contains.
    return !computer.isEmpty() && allowed.contains(QLatin1Char('/') + computer + QLatin1Char('/'), Qt::CaseInsensitive);
}

// No computer gives an empty text, which allowedComputers reads back as this workstation alone.
QString allowedOf(const QStringList& computers)
{
    QString util;
    for (const QString& c : computers)
        util += QLatin1Char('/') + c + QLatin1Char('/');
    return util;
}

void saveFaxSettings(const QString& allowed, const QString& port, const QString& header, const QString& attempts)
{
    EcritParametreFax(kFaxSection, QStringLiteral("UTIL"), allowed);
    EcritParametreFax(kFaxSection, QStringLiteral("PORT"), port);
    EcritParametreFax(kFaxSection, QStringLiteral("ENTETE"), header);
    EcritParametreFax(kFaxSection, QStringLiteral("TENTATIVE"), attempts);
    FaxState& s = faxState();
    s.port = port;
    s.header = header;
    // Text that is not a number counts as 0 here, though the setting keeps it as typed.
    s.attempts = attempts.toInt();
}

void deleteWaiting(dao::Database& db, long id)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select Mailing from ListeFax where IdFax=") + QString::number(id));
    // The flag has to be read before the row goes. When the row is already gone, the mailing
    // request is left alone.
    if (!rs->Eof() && rs->Fields(0).Value().toBool()) {
        EcritParametre(QStringLiteral("Mailing"), QStringLiteral("Demande"), QString());
        faxState().mailingRunning = false;
        currentFax().mailing = false;
    }
    rs->Close();
    db.Execute(QStringLiteral("Delete from ListeFax where IdFax=") + QString::number(id));
}

void deleteFailed(dao::Database& db, long id)
{
    db.Execute(QStringLiteral("Delete from Erreur where IdFax=") + QString::number(id));
}

void deleteAddressBookEntry(dao::Database& db, const QString& code)
{
    db.Execute(QStringLiteral("Delete from Annuaire where Code=") + text(code));
}

void renumberFailed(dao::Database& db, long id, const QString& number)
{
    // The cut to 30 characters comes before the quoting, so a doubled apostrophe is neither
    // counted nor split.
    db.Execute(QStringLiteral("Update Erreur set NumFax=") + text(number.left(30)) + QStringLiteral(" where IdFax=")
               + QString::number(id));
}

} // namespace fax
