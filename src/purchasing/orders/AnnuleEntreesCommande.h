#pragma once

#include <QString>

namespace dao {
class Database;
}

namespace purchasing {

// Takes a deleted order's deliveries back out of the stock: each entry
// lowers the article's supplied quantity, never below 0, and the average
// cost stays as it is; the entries are deleted. Runs inside the caller's
// transaction; engine errors are thrown.
void AnnuleEntreesCommande(dao::Database& db, const QString& code);

} // namespace purchasing
