#pragma once

#include <QString>

class QWidget;

namespace financelink {

// A finance dossier chosen in the list "Dossiers"; empty when there is none
// (the user is told) or none was chosen.
QString ListeDossiersFinanciers(QWidget* parent);

} // namespace financelink
