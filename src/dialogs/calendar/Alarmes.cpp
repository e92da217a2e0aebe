/*
 * Shows the due alarms one message at a time while updating their read dates, then rebuilds the
 * list of days that carry an alarm. The walk starts at the last alarm dated today or earlier and
 * goes back in time. Each text is prepared on one row and shown only when the next row is reached,
 * or after the loop for the last one.
 */
#include "dialogs/calendar/Alarmes.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/Calendrier.h"
#include "dialogs/calendar/WorkingDays.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "company/files/DataDirectory.h"

namespace calendar {

QString alarmMessageText(const QString& texte)
{
    QStringList morceaux;
    // A text of 170 characters gives pieces of 80, 80 and 10; an empty text gives none, leaving
    // just "i#".
    for (int i = 0; i < texte.size(); i += 80)
        morceaux << texte.mid(i, 80);
    return QStringLiteral("i#") + morceaux.join(QLatin1Char('@'));
}

void AfficheAlarmes()
{
    AfficheAlarmes(QDate::currentDate());
}

void AfficheAlarmes(const QDate& aujourdhui)
{
    // With no marked day the table is not even opened.
    if (calendarCache().JoursAlarme.isEmpty() || !BaseCalendrier())
        return;
    QString texte, titre;
    try {
        auto rs = OuvreTable(BaseCalendrier().get(), {QStringLiteral("JoursAlarmes"), dao::dbOpenTable});
        rs->SetIndex(QStringLiteral("Date"));
        bool trouve = ChercheCle(rs.get(), QStringLiteral("<="), {aujourdhui});
        // No transaction: each alarm is marked as it is shown, a row that
        // stands alone, and none may hold the file across the message. A
        // write that fails is reported by its wrapper and shown again later.
        while (trouve && !rs->Bof()) {
            const QDate date = rs->Fields(QStringLiteral("Date")).Value().toDate();
            if (date > aujourdhui)
                break;
            if (!texte.isEmpty()) {
                // texte and titre still belong to the previous row here. Waiting until another row
                // exists lets the last alarm appear without a "Suivant" button.
                if (AfficheMessage(texte, titre, QStringLiteral("+-&Suivant;&Quitter")) != 1) {
                    // Cleared so that the alarm just shown does not appear again after the loop.
                    // The current row has not been touched and keeps its read date.
                    texte.clear();
                    break;
                }
                texte.clear();
            }
            const QVariant lue = rs->Fields(QStringLiteral("DateLue")).Value();
            const QDate dateLue = lue.toDate();
            // An alarm first shown on the 10th is marked the 10th, shown again at each opening
            // that day, and deleted from the 11th on. A read date later than today is neither
            // shown nor changed.
            if (EstVide(lue) || !dateLue.isValid()) {
                titre = QStringLiteral("Alarme du ") + date.toString(QStringLiteral("dd/MM/yy"));
                texte = alarmMessageText(rs->Fields(QStringLiteral("TexteAlarme")).Value().toString());
                rs->Edit();
                rs->Fields(QStringLiteral("DateLue")).SetValue(aujourdhui);
                EnregistreModif(rs.get());
            } else if (dateLue < aujourdhui) {
                SupprimeEnregistrement(rs.get());
            } else if (dateLue == aujourdhui) {
                titre = QStringLiteral("Alarme du ") + date.toString(QStringLiteral("dd/MM/yy"));
                texte = alarmMessageText(rs->Fields(QStringLiteral("TexteAlarme")).Value().toString());
            }
            rs->MovePrevious();
        }
    } catch (...) {
        GereErreur(company::programTitle() + QStringLiteral(" - Velmarot (AA)"));
    }
    // Also reached after an error, so a text already prepared is still shown.
    if (!texte.isEmpty())
        AfficheMessage(texte, titre);
    // A deleted alarm no longer marks its day.
    try {
        QString dates;
        auto rs = OuvreTable(BaseCalendrier().get(), {QStringLiteral("JoursAlarmes"), dao::dbOpenTable});
        rs->SetIndex(QStringLiteral("Date"));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            dates += QLatin1Char('@') + dayKey(rs->Fields(QStringLiteral("Date")).Value().toDate());
        // Assigned only once the whole table has been read, so a failure midway cannot leave a
        // partial list.
        calendarCache().JoursAlarme = dates;
    } catch (...) {
        // The days keep their previous alarm marks until the next reading.
    }
}

} // namespace calendar
