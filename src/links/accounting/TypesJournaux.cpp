/*
 * Turns journal type letters into French labels and groups them for comparison. Both conversions
 * ignore case; an unknown letter gives an empty label but counts as "D" when grouped.
 */
#include "links/accounting/TypesJournaux.h"

QString LibelleTypeJournal(const QString& type, bool pluriel)
{
    struct Libelle {
        const char* type;
        const char* singulier;
        const char* pluriel;
    };
    static const Libelle libelles[] = {
        {"B", "Banque de remise", "Banques de remise"},
        {"C", "Caisse", "Caisses"},
        {"A", "Journal d'achat", "Journaux d'achat"},
        {"V", "Journal de vente", "Journaux de vente"},
        {"T", "Journal de trésorerie", "Journaux de trésorerie"},
        {"D", "Journal d'O.D.", "Journaux d'O.D."},
    };
    for (const Libelle& l : libelles) {
        if (type.compare(QLatin1String(l.type), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(pluriel ? l.pluriel : l.singulier);
    }
    return QString();
}

QString TypeJournal(const QString& type)
{
    const QString t = type.toUpper();
    if (t == QLatin1String("B") || t == QLatin1String("C"))
        return QStringLiteral("T");
    if (t == QLatin1String("T") || t == QLatin1String("A") || t == QLatin1String("V"))
        return t;
    return QStringLiteral("D");
}

namespace accounting {

// The label is that of the grouped type, so it is never empty: "B" becomes "T" and gives "Journal
// de trésorerie attendu", an empty type gives "Journal d'O.D. attendu".
QString journalAttendu(const QString& type)
{
    return LibelleTypeJournal(TypeJournal(type)) + QStringLiteral(" attendu");
}

} // namespace accounting
