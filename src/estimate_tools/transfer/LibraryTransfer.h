#pragma once

#include "estimate_tools/transfer/TransferSides.h"

#include <QString>
#include <QStringList>

// The library articles and works an estimate's lines use, copied to the
// receiving side when missing there.
namespace transfer {

struct OuvragesCopies {
    QStringList ouvrages;
    QStringList sousOuvrages; // held by another work
};

// Copies what the lines of the estimate `code` (on the giving side) use:
// articles with their purchase prices, works with their components and
// the articles and works those use. Gives the works copied.
OuvragesCopies transferElements(const Cotes& cotes, const QString& code);

// Queues the works in the open company's recalculation queue, prices them
// (sub-works first) and takes them off the queue.
void recalculeOuvrages(const OuvragesCopies& ouvrages);

} // namespace transfer
