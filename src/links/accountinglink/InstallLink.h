#pragma once

// Puts the accounting programs behind the accounting seam: checks, choice
// lists and creation of accounts, journals and analytic posts, the
// dossiers, and the closing of the link with the company.
#include <QString>

class QWidget;

namespace accounting {
void installAccountingLink();
// The dossier chosen among the edition's, the open one preselected; "" when
// none was chosen or there is none.
QString ListeDossiersCompta(QWidget* parent = nullptr);
} // namespace accounting
