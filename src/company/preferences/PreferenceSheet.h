#pragma once

#include "company/preferences/PreferenceCatalogue.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The lines the preference editor shows for a section, with what it keeps
// per line: whether it may be edited, whether its condition holds, its
// entry format and type, its action text and per-workstation flag.
namespace preferences {

struct SheetLine {
    QString id;
    QString libelle;
    QString note; // at most 500 characters
    QString condition;
    QString valeur;
    QString defaut;
    QString format;
    int type = 0;
    QString action;
    bool parPoste = false;
    bool modifiable = false;
    bool conditionOk = true;
    int aTester = 0;

    bool enterable() const { return modifiable && conditionOk; }
    bool heading() const { return id.isEmpty(); }
};

// Reads a stored value: identifier and, when known, the per-workstation flag.
using ValueReader = std::function<QString(const QString& id, std::optional<bool> parPoste)>;

class PreferenceSheet {
public:
    // The active items of the section; `allEditable` false (no right 104)
    // leaves only the per-workstation items editable.
    void fill(const QList<PreferenceItem>& catalogue, const QString& section, bool allEditable,
              const ValueReader& lire);

    QList<SheetLine>& lines() { return lines_; }
    const QList<SheetLine>& lines() const { return lines_; }

    // The values of the lines, by identifier.
    QHash<QString, QString> values() const;

    // The conditions of the editable lines but `except` (an index, -1 none)
    // evaluated again with the values of the lines; the indexes of the
    // lines whose state changed.
    QList<int> reevaluate(int except, const ValueReader& lire);

    // Whether a new value of the line is accepted: an item marked to be
    // tested is refused by its (empty) test routine.
    static bool changeAccepted(const SheetLine& line) { return line.aTester == 0; }

private:
    QList<int> reevaluateAll(int except, const ValueReader& lire, bool editableOnly);

    QList<SheetLine> lines_;
};

} // namespace preferences
