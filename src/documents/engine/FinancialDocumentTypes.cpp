/*
 * Answers questions about a document kind from its short code. A linear search of one constant
 * table gives the finance code, the party and the label, while three fixed lists of codes give the
 * yes-or-no answers. The lists do not derive from the table, so a new kind must be entered in the
 * table and in each list that applies to it.
 */
#include "documents/engine/FinancialDocumentTypes.h"

#include <array>

namespace {

struct Entry {
    const char* code;
    const char* codeFinancier;
    const char* tiers;
    const char* libelle;
};

// The size is written out: one row too many does not compile, and one too few leaves an entry with
// null strings.
constexpr std::array<Entry, 20> kTypes{{
    {"DC", "D", "", ""},
    {"DF", "D", "", ""},
    {"DO", "D", "", ""},
    {"CC", "C", "", ""},
    {"CF", "C", "", ""},
    {"CO", "C", "", ""},
    {"L", "B", "", ""},
    {"R", "B", "", ""},
    {"BO", "B", "", ""},
    {"FC", "F", "C", " Facture "},
    {"AC", "F", "C", " Avoir "},
    {"nC", "F", "C", " Avoir "},
    {"FF", "F", "F", " Facture "},
    {"AF", "F", "F", " Avoir "},
    {"FO", "F", "C", " Facture Comptoir "},
    {"AO", "F", "C", " Avoir Comptoir "},
    {"RE", "R", "C", " Relevé "},
    {"RO", "R", "C", " Relevé Comptoir "},
    {"RC", "", "", ""},
    {"RF", "", "", ""},
}};

bool isOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

} // namespace

// Codes are compared as written: "nC" and "NC" are not the same kind.
TypeFinancier typeFinancier(const QString& code)
{
    const QString cle = code.trimmed();
    for (const Entry& e : kTypes) {
        // The label alone goes through UTF-8, because "Relevé" has an accent.
        if (cle == QLatin1String(e.code))
            return {cle, QString::fromLatin1(e.codeFinancier), QString::fromLatin1(e.tiers),
                    QString::fromUtf8(e.libelle)};
    }
    return {cle, QString(), QString(), QString()};
}

QString LibelleDocumentFinancier(const QString& code)
{
    // Table labels carry a space on each side and the fallback does not: "FC" gives " Facture ",
    // "DC" or an unknown code gives "Facture".
    const QString libelle = typeFinancier(code).libelle;
    return libelle.isEmpty() ? QStringLiteral("Facture") : libelle;
}

bool estAvoirFinancier(const QString& code)
{
    return isOneOf(code.trimmed(), {"AC", "AF", "nC", "AO"});
}

bool transmisAuFinancier(const QString& code)
{
    // The test works by exclusion, so a code absent from the table also answers true.
    return !isOneOf(code.trimmed(), {"RC", "RF"});
}

bool supprimeDansFinancier(const QString& code)
{
    return isOneOf(code.trimmed(), {"FC", "AC", "nC", "FF", "AF", "FO", "AO"});
}
