#pragma once

#include <QString>
#include <QStringList>

// What a batch over documents (estimates, invoices, supplier orders) knows
// without its window: the documents chosen and the progress it reports.
namespace documents {

// One document by its code, the ones marked in its list, or all of them.
struct BatchChoice {
    enum Kind { One, Selection, All };
    Kind kind = All;
    QString code;
    QStringList selection; // in the list's order
};

// The progress window as the run sees it.
class BatchProgress {
public:
    virtual ~BatchProgress() = default;
    virtual void debut(const QString& titre, int total, const QString& panneau, const QString& texte) = 0;
    // False when the user asked to stop.
    virtual bool avance(int fait, const QString& texte) = 0;
    virtual void fin() = 0;
};

// The question before a batch runs; true when confirmed.
bool confirmeLot(const QString& texte, const QString& titre);

} // namespace documents
