#pragma once

#include "estimate_tools/survey/SurveyLines.h"

#include <QString>

#include <array>

namespace survey {
class SurveyEngine;
}

// What the survey window draws beside and under its quantity zone.
namespace surveyentry {

enum class Ink { Black, Grey, BoldBlack, Red };

struct ResultCell {
    QString text;
    Ink ink = Ink::Black;
};

// The results, totals and deductions cells of a quantity line.
std::array<ResultCell, 3> resultCells(const survey::SurveyLine& line);

// The figures under the columns and the unit price, by the survey's formats.
struct ResultFigures {
    QString quantity;
    bool quantityNegative = false;
    QString totals;     // empty for zero
    QString deductions; // as a positive number, empty for zero
    QString unitPrice;  // "Erreur" when it is no number
};
ResultFigures resultFigures(const survey::SurveyEngine& engine);

} // namespace surveyentry
