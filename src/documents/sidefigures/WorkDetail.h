#pragma once

#include <array>
#include <optional>

namespace body {

class BodyDocument;

// A section or work broken down by kind (supplies, labour, equipment),
// each for one unit of the line, with the line's own figures.
struct DetailSource {
    std::array<double, 3> deb{};
    std::array<double, 3> pr{};
    std::array<double, 3> pv{};
    std::array<double, 3> temps{};
    double lineDeb = 0;
    double linePr = 0;
    double linePv = 0;    // in the currency the document keeps its amounts in
    double lineTemps = 0; // for one unit
    double qte = 0;
};

// The block of line `ligne` summed by the document engine.
DetailSource detailSource(const BodyDocument& doc, int ligne);

struct DetailDecimals {
    int pu = 2;
    int qte = 2;
    int total = 2;
};

// What the detail window shows, by kind where there are three.
struct DetailFigures {
    std::array<double, 3> deb{};
    std::array<double, 3> pr{};
    std::array<double, 3> pv{};
    std::array<double, 3> part{}; // share of each kind in the sale price, %
    double tempsMO = 0;
    double tempsMat = 0;
    double totalDeb = 0;
    double totalPr = 0;
    double totalPv = 0;
    double totalTemps = 0;
    double qte = 0;
};

// Unit values, or total values for the line's quantity; the kinds always
// add up to the line's figures as shown.
DetailFigures detailFigures(const DetailSource& s, bool total, const DetailDecimals& d);

// The fields of the detail whose change scales times.
enum class TimeField { Labour, Equipment, Total };

// The ratios a time typed over `ancien` asks for: labour, equipment or
// both; equipment only where the company counts time on it. Nothing when
// the value must be put back.
struct TimeScaling {
    std::optional<double> labour;
    std::optional<double> equipment;
    bool any() const { return labour || equipment; }
};
TimeScaling timeScaling(TimeField champ, double ancien, double nouveau, bool tempsMateriel);

// Scales the quantities of the labour and equipment lines of the block of
// line `ligne`, then lets its works and sections follow. False when
// nothing was asked or the document cannot change.
bool scaleBlockTimes(BodyDocument& doc, int ligne, const TimeScaling& ratios);

} // namespace body
