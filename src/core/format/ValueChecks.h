#pragma once

#include <QString>
#include <QStringList>

// Checks of values read from outside (imported files, callers below the
// forms) before they are stored: numbers finite and within their field's
// range, codes and texts free of control characters.
namespace valuecheck {

// The widest a number field takes without a format of its own, as the
// entry formats bound a field without digits.
constexpr double kLargest = 1e14;

// Why `value` cannot go into a number field of engine `type` within
// [lower, upper] (the type's own range narrows it): "nombre non valide",
// "nombre hors limites"; empty when it can.
QString numberProblem(double value, int type, double lower = -kLargest, double upper = kLargest);

// C0 and C1 controls and DEL; tabs and line breaks are allowed in a
// `multiline` text (notes, long labels).
bool hasControlCharacter(const QString& text, bool multiline = false);

// The lines an import refused, counted, the first few kept with their line
// number for the closing message.
class RefusedLines {
public:
    // A line of 0 or less is not from a file: `why` names the record itself.
    void add(qint64 line, const QString& why, const QString& file = QString());
    int count() const { return count_; }
    // "ligne 4 (nombre hors limites), ligne 9 (caractère de contrôle), ..."
    QString firstOnes() const;
    // The closing message's line: "3 lignes refusées : ligne 4 (...), ...".
    QString summary() const;

private:
    int count_ = 0;
    QStringList first_;
};

} // namespace valuecheck
