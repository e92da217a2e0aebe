/*
 * Sets up the data and the process-wide settings that the labour tests count on: two sites, two
 * employees, two rubrics, a known calendar and three decimals for unit prices. The calendar cache
 * is replaced in SetUp and put back in TearDown, so holidays added by one test do not reach the
 * next.
 */
#pragma once

#include "company/settings/DecimalSettings.h"
#include "dialogs/calendar/Calendrier.h"
#include "support/SchemaCompany.h"

#include <QDate>

// A company with sites, employees, payroll rubrics and the labour tables;
// its calendar rests on Saturdays and Sundays, with no holiday unless a
// test adds one.
class LabourTest : public SchemaCompanyTest {
protected:
    LabourTest() : SchemaCompanyTest({"Suivi", "SuiviTranche", "SuiviMo", "SuiviMOHisto", "Salarie", "RubriquePaye"}) {}

    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        savedCalendar_ = calendarCache();
        calendarCache() = CalendarCache();
        // The days count from Monday as 0, so 5 and 6 are Saturday and Sunday.
        calendarCache().ReposHebdo[5] = calendarCache().ReposHebdo[6] = true;
        setDecimalSettings(2, 3, 2);
        add("Suivi", {{"Code", "CH1"}, {"Libelle", "Chantier\r\nun"}});
        add("Suivi", {{"Code", "CH2"}, {"Libelle", "Chantier deux"}});
        add("Salarie", {{"Code", 1}, {"Nom", "DUPONT"}, {"CoutTrav", 20.333}, {"CoutAbsence", 10}, {"CoutIntemp", 12}});
        add("Salarie", {{"Code", 2}, {"Nom", "MARTIN"}, {"CoutTrav", 15}, {"CoutAbsence", 8}, {"CoutIntemp", 9}});
        add("RubriquePaye", {{"Code", "PANIER"}, {"Libelle", "Panier"}, {"Valeur", 8.5}, {"Ordre", 1}});
        add("RubriquePaye", {{"Code", "TRAJET"}, {"Libelle", "Trajet"}, {"Valeur", 0}, {"Ordre", 2}});
    }
    void TearDown() override
    {
        calendarCache() = savedCalendar_;
        setDecimalSettings(2, 2, 2);
        SchemaCompanyTest::TearDown();
    }

    static QDate d(int day, int month, int year) { return QDate(year, month, day); }
    static void companyHoliday(const QDate& day)
    {
        // Holidays are kept in one string, each as "@" and eight digits: 9 March 2026 adds
        // "@09032026".
        calendarCache().FeriesSociete += QLatin1Char('@') + day.toString(QStringLiteral("ddMMyyyy"));
    }

    double sumOfRows(const QString& where = QStringLiteral("1 = 1"))
    {
        // Date and tranche are in `m`, quantities in `h`; conditions passed in must use these
        // aliases.
        return value(QStringLiteral("SELECT Sum(h.Quantite) FROM SuiviMo AS m INNER JOIN SuiviMOHisto AS h"
                                    " ON m.CodeHisto = h.CodeHisto WHERE ") +
                     where)
            .toDouble();
    }

private:
    CalendarCache savedCalendar_;
};
