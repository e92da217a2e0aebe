#pragma once

#include <QString>
#include <QVariant>

namespace lists {
class frmZUVListe;
}
namespace printing {
class PrintCallback;
}

// Prints a record form's list window: its current view, with the layout
// named and the default destination of the print engine proposed, the
// list's display held still for the time of the print. The list answers the
// engine and forwards its requests to its owner; it also gives the print
// its filter, so the filter text and the option are not needed here.
void ImprimeListeFiche(lists::frmZUVListe* liste, const QString& titre, printing::PrintCallback* proprietaire,
                       const QString& nomParam, int numParam, const QString& filtre = QString(),
                       const QVariant& option = QVariant());
