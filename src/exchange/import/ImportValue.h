#pragma once

#include "exchange/import/CatalogueImport.h"
#include "exchange/import/DefinitionImport.h"

#include <optional>

class SourceImport;

// What the conversion of one value needs besides its line.
struct ContexteValeur {
    int modele = 0;
    bool oem = false;
    const QHash<QString, QString>* correspondances = nullptr;  // the line's
    QString decimal = QStringLiteral(",");  // the regional decimal separator
    // The line names a record (its key, or another record's code): a value
    // too long for it is refused, as cut it would name another record.
    bool code = false;
    // Told why a value that does not fit its field refuses the row (not a
    // number, a code too long); left alone for a row the selection leaves.
    QString* refus = nullptr;
};

// The value of a catalogue line for the source's current row
// (`ConvertitValeurImport`): extraction, OEM, selection bounds, translation,
// formula, cut, number reading and format codes. Numbers come as double,
// dates as QDate, booleans as bool, texts as QString; an empty number or
// date is Null. Nothing when the row is rejected (bounds, account code) or
// refused (a value that does not fit its field, said in `refus`).
// A formula of more than 19 waiting operations throws RuntimeError 5.
std::optional<QVariant> ConvertitValeurImport(const LigneImport& ligne, const SourceImport& source,
                                              const ContexteValeur& contexte);

// A raw date without "/" made day/month/year: "311299" and "31122024" (day,
// month, year), "31.12.99" (one-character separators); Null when no date.
QVariant NormaliseDateImport(const QString& valeur);
