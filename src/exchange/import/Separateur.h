#pragma once

#include <QList>
#include <QString>

// The separator of a separated text line: the candidate with most
// occurrences (up to 6 counted; the earlier on a tie; 5 ends the search),
// tried in the order tab, "," ";" "." ":" "-" each between double quotes,
// then the bare ones. Fewer than 2 occurrences: none (""). A tab is given
// as "TAB", the way the definition keeps it.
QString ChercheSeparateur(const QString& ligne);

// The separator a definition keeps ("TAB" for a tab) as the characters to split at.
QString separateurReel(const QString& garde);

// The fields of a separated line, cut once and only as far as they are
// asked: reading every field of a line costs one pass over it, however
// long it is. A separator longer than one character also loses the quote
// before the first field and after the last.
class LigneSeparee {
public:
    LigneSeparee() = default;
    LigneSeparee(QString ligne, QString separateur);
    // Field n (from 1); "" beyond the last.
    QString champ(int n) const;
    // The line stops before field n (from 1).
    bool manque(int n) const;

private:
    // Finds the field ends up to field n.
    void coupeJusqua(int n) const;

    QString line_;
    QString separator_;
    qsizetype begin_ = 0, end_ = 0;
    mutable QList<qsizetype> starts_, ends_;
    mutable bool complete_ = false;
};

// Field n (from 1) of a separated line, as LigneSeparee cuts it.
QString champSepare(const QString& ligne, const QString& separateur, int n);
