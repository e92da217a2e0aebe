#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace entry {

// Type codes of edit fields.
enum TypeCode { TypeText = 0, TypeNumber = 1, TypeDate = 2, TypeChoice = 3, TypeAccount = 4 };

enum class LetterCase { AsTyped, Upper, Hidden };
enum class DateKind { DayMonthYear, MonthYear, HourMinute };

// What an edit field knows of its entry, from either form of its format.
struct EntryFormat {
    int type = TypeText;

    // text and account
    int length = 0; // 0: no limit
    LetterCase letters = LetterCase::AsTyped;

    // number: digits before the point and decimals; a marker "P", "Q" or "T"
    // stands for company decimals until the company settings replace it
    int digits = 0;
    int decimals = 0;
    QChar decimalsMarker;
    std::optional<double> lower; // inclusive
    std::optional<double> upper;
    bool blankZero = false;      // "B": zero shows as nothing

    DateKind dateKind = DateKind::DayMonthYear;

    // choice: captions with "&" before the letter that is the value
    QStringList choices;
    bool closedList = false;     // "#F"

    // account: roots the account must begin with; "F" makes it optional
    QStringList roots;

    bool search = false;         // "R": the field has a search button
    bool selectOnFocus = false;  // "S"
    bool leftAligned = false;    // "G"
    bool zeroPadded = false;     // "Z": numbers and texts padded with "0" on the left

    // Only the long form carries these; a short form set later keeps them.
    QString allowed;             // "Fil=": characters that may be typed
    QChar padChar;               // "Pad=": filling up to the length
    bool padRight = false;
    bool mandatory = false;      // "Obl=O"
    QString pattern;             // "Plg=" of a text: "4457*", "7[0-9]*"

    int effectiveDecimals() const;
};

// "A8 Car=M RCH Sel=-1 ", "N8.2 AFF=0: Plg=0->99.99", "D RCH Obl=N ",
// "M \"&Oui;&Non;\" Rch=F ".
EntryFormat parseLongFormat(const QString& format);

// Reads a short format ("20;m", "2.2;>0;<99.99;B", "JMA", "&Oui;&Non;#F",
// "4457;F") for the given type code into `into`, keeping its long-only options.
void applyShortFormat(EntryFormat& into, const QString& format, int type);

// The short form read back through the field's `Format`.
QString shortFormat(const EntryFormat& f);

// The value letter of a choice caption: the upper-cased letter after "&", or
// the first character when the caption has none.
QString choiceLetter(const QString& caption);
QString choiceDisplay(const QString& caption);

} // namespace entry
