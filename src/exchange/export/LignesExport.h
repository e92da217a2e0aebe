#pragma once

#include "exchange/export/ExportFieldColumns.h"

#include <QByteArray>
#include <QVariant>
#include <QVector>

// The text layouts of a data export, in Windows-1252.
enum class DispositionExport { Delimitee, Fiscale, Pure };

struct OptionsTexte {
    DispositionExport disposition = DispositionExport::Pure;
    QString separateur;        // delimited: as typed; "','" when blank
    bool suppression = false;  // delimited: values trimmed
};

// A value of a plain or delimited line through its column's format: a
// number by an operation ("*1.2") or a display format, a date by a
// "JJMMAA" kind of pattern, anything else behind a prefix.
QString formattedValue(const QVariant& valeur, const ExportFieldColumn& c);
// A fiscal value: numbers "0.00" right-aligned with zeros (the sign
// first), dates YYMMDD, texts without accented capitals padded to the
// length. Throws RuntimeError naming the row (`rang`, from 1) and the
// column when a number does not fit its length.
QString fiscalValue(const QVariant& valeur, const ExportFieldColumn& c, qint64 rang);

// One record of the layout, its end of line included.
QByteArray ligneExport(const OptionsTexte& o, const QVector<QVariant>& valeurs, const QList<ExportFieldColumn>& colonnes,
                       qint64 rang);
// The heading line of a delimited export: the field names.
QByteArray delimitedHeading(const OptionsTexte& o, const QList<ExportFieldColumn>& colonnes);

// "SELECT [t].[f], ... FROM  [t]  WHERE ... ORDER BY ... ;"; `from`, when
// given, stands for "  [t] ": the table with the joins the filter and sort
// need.
QString requeteExport(const QString& table, const QList<ExportFieldColumn>& colonnes, const QString& filtre,
                      const QString& tri, const QString& from = QString());
