#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace body {

class BodySurvey;
class LineStore;

struct LineSurveyResult {
    double qte = 1;
    QString formule;
    QString resultat;
};

// The survey of one line as the body computes it: the surveys around the
// line (the document's first, then its blocks outward in) are computed
// first so that the globals they declare exist; then the line's own, or,
// with `force`, that quantity written into it.
LineSurveyResult computeLineSurvey(BodySurvey& survey, int decQte, const QStringList& autour, const QString& formule,
                                   std::optional<double> force = std::nullopt);

// The survey texts around line n: `generale` (the document's), then those
// of the blocks the line lies in, outward in.
QStringList surveysAround(const LineStore& store, const QString& generale, int n);

} // namespace body
