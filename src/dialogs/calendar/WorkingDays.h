#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <memory>

// The working-days module: the calendar's shared data and the working-day
// count of a period. Dates that are "no date" are null QDates.

// The selected period and the results of its count.
struct Period {
    QDate DateDebut;
    QDate DateFin;
    // Weekday (1 = Sunday ... 7 = Saturday) that is a working day but not a
    // worked day.
    qint16 JourChome = 7;
    // Wide enough for the whole 1930-2099 range.
    int NbJours = 0;
    int NbOuvrables = 0;
    int NbOuvres = 0;
    int NbChomes = 0;
    QDate DernierOuvre;
    QDate DernierOuvrable;
    QDate DernierNonTravaille;
};

// The period chosen last; callers of the date picker read it once the
// calendar has closed.
Period& PeriodeCalendrier();

// The open calendar database of the company (none when no company is open).
std::shared_ptr<dao::Database>& BaseCalendrier();
// Path of `Calend.ini`.
QString& FichierCalendrier();
// Days of the month shown.
qint16& NbJoursMois();

// A company holiday, a legal holiday or a weekly rest day.
bool EstJourNonTravaille(const QDate& jour);

// Counts the days of the period (put in order first); nothing but the reset
// when either date is missing.
void CompteJoursOuvres(Period& periode);

// Working days from one date to the other, both included, in either order.
int NbJoursOuvres(const QDate& date1, const QDate& date2);

// The nearest working day after (before) the date; a null date when the
// date is none or no working day lies within ten years (every weekday a
// rest day), so a bad calendar cannot hang the caller.
QDate JourOuvreSuivant(const QDate& jour);
QDate JourOuvrePrecedent(const QDate& jour);

// Weekday numbered 1 = Sunday ... 7 = Saturday.
int sundayBasedWeekday(const QDate& jour);
