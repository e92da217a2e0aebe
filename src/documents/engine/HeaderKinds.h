#pragma once

#include <QList>
#include <QString>

// What the header of a document kind works on: "DEVCLI" estimates,
// "FACCLI" invoices and "AVOIRCLI" credit notes (invoices with `Avoir`).
struct HeaderKind {
    QString typeCode;
    QString table;      // also the caption word and the prefix of error tags
    int task = 0;       // task kind of the reservation
    QList<int> conflicts;
    bool estimate = false;
};

// Any code but "DEVCLI" is an invoice kind.
HeaderKind headerKind(const QString& typeCode);
