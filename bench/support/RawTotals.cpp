/*
 * Writes one amount over the totals of an estimate's header row, then looks up five footer keys,
 * stopping once a step fails and finalizing both statements on either path.
 */
#include "support/RawTotals.h"

#include <string>

namespace bench {

namespace {

// The columns written by the engine's save of a document's totals.
std::string headerUpdate()
{
    std::string sql = "UPDATE Devis SET Temps = ?1, TotalDeb = ?1, TotalPR = ?1, Actua = 0, TotalPv = ?1,"
                      " TotalHT = ?1, TotalHTNet = ?1, TotalTVA = ?1, TvaReelle = ?1, TotalTTC = ?1, Variante = ?1,"
                      " NetAPayer = ?1";
    // Adds HT0, HTNet0, TVA0 and so on up to TVA5, 18 columns; each reuses ?1, so a single bind
    // fills them.
    for (int i = 0; i < 6; ++i)
        for (const char* name : {"HT", "HTNet", "TVA"})
            sql += std::string(", ") + name + std::to_string(i) + " = ?1";
    return sql + " WHERE Code = ?2";
}

} // namespace

bool rawWriteEstimateTotals(sqlite3* db, const char* code, double amount)
{
    sqlite3_stmt* header = nullptr;
    sqlite3_stmt* footer = nullptr;
    bool ok = sqlite3_prepare_v2(db, headerUpdate().c_str(), -1, &header, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(db, "SELECT NumLig FROM DevisPoste WHERE Code = ? AND NumLig = ?", -1, &footer,
                                    nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_double(header, 1, amount);
        sqlite3_bind_text(header, 2, code, -1, SQLITE_STATIC);
        // An update that matches no row ends in SQLITE_DONE too: true does not tell that the code
        // exists.
        ok = sqlite3_step(header) == SQLITE_DONE;
        for (int n = 1; ok && n <= 5; ++n) {
            sqlite3_bind_text(footer, 1, code, -1, SQLITE_STATIC);
            sqlite3_bind_int(footer, 2, n);
            ok = sqlite3_step(footer) != SQLITE_ERROR;
            sqlite3_reset(footer);
        }
    }
    // Null when its prepare failed or was skipped, which sqlite3_finalize accepts.
    sqlite3_finalize(header);
    sqlite3_finalize(footer);
    return ok;
}

} // namespace bench
