/*
 * Imports a tariff whose fields are separated by "|", with discounts from one of two sources
 * chosen by a folder setting. When the setting is "Oui", the customer's conditions are loaded
 * first into a table keyed by reference or family path, and the article pass searches it.
 * Otherwise the discount comes from run.remises(), tried from the deepest family up. Each accepted
 * line then gets its date, texts and family path before it is written. The conditions must be
 * complete before the tariff is read, since articles are written as they come.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/FamillesTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/settings/Parametres.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TwoDigitYear.h"

#include <QHash>

namespace wholesalers {

namespace {
namespace malrieu {

const QString kRacine = QStringLiteral("MALRIEU.");

// A discount of 0 is a real condition, not a missing one: absence is shown by the key not being in
// the table. An invalid date leaves the article's own date alone.
struct Condition {
    double remise = 0;
    QDate date;
};

// "FAM.SFAM.SSFAM." down to the deepest level filled.
QString chemin(const QStringList& niveaux, int profondeur)
{
    QString c;
    for (int i = 0; i < profondeur && i < niveaux.size(); ++i)
        c += niveaux[i] + QLatin1Char('.');
    return c;
}

QDate dateDe(const QString& texte)
{
    // The four-digit year is tried first. "01/02/2024" matches at once, while "01/02/24" fails and
    // is read again with two digits, WithFullYear then completing the year.
    QDate d = QDate::fromString(texte.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = runtime::WithFullYear(QDate::fromString(texte.trimmed(), QStringLiteral("dd/MM/yy")));
    return d;
}

// The customer's conditions: by reference ("#" + reference) or by family
// path ("FAM.SFAM."), each with its discount and date.
QHash<QString, Condition> conditions(ImportGrossiste& run, const QString& fichier, const QString& client)
{
    QHash<QString, Condition> out;
    run.litFichier(fichier, QStringLiteral("Conditions Client"), [&](const QString& ligne) {
        const QStringList f = ligne.split(QLatin1Char('|'));
        // Lines of other customers are passed over; case does not matter.
        if (f.value(0).trimmed().compare(client, Qt::CaseInsensitive) != 0)
            return;
        QStringList niveaux;
        // Reading stops at the first blank level, so a path has no gaps: "A", "", "C" keeps just
        // "A".
        for (int i = 1; i <= 3 && !f.value(i).trimmed().isEmpty(); ++i)
            niveaux << f.value(i).trimmed();
        // The "#" keeps a reference from being taken for a family path in the shared table.
        const QString cle = niveaux.isEmpty() ? QLatin1Char('#') + f.value(4).trimmed()
                                              : chemin(niveaux, int(niveaux.size()));
        // Keys are put in upper case here and at the lookup, so both must change together. If a
        // key comes twice, the later line replaces the earlier.
        out.insert(cle.toUpper(), {runtime::Val(f.value(5)), dateDe(f.value(6))});
    });
    return out;
}

} // namespace malrieu
} // namespace

void importeMalrieu(ImportGrossiste& run)
{
    using namespace malrieu;
    const QString section = QStringLiteral("Grossistes");
    const bool avecConditions =
        LitParametreDossier(section, QStringLiteral("Condit Malrieu")).trimmed().compare(QStringLiteral("Oui"),
                                                                                         Qt::CaseInsensitive)
        == 0;
    const QString client = LitParametreDossier(section, QStringLiteral("Client Malrieu")).trimmed();
    QString fichiers = avecConditions ? QStringLiteral("Condit.dat|Tarif.dat") : QStringLiteral("Tarif.dat");
    if (!run.copie(fichiers))
        return;
    QHash<QString, Condition> conds;
    if (avecConditions)
        conds = conditions(run, run.dossier() + QStringLiteral("Condit.dat"), client);
    run.racine(kRacine, QStringLiteral("Malrieu"));
    static const char* const libelles[] = {"Grande famille Malrieu", "Famille Malrieu", "Sous-famille Malrieu"};
    run.litFichier(run.dossier() + QStringLiteral("Tarif.dat"), QStringLiteral("Conversion des Articles"),
                   [&](const QString& ligne) {
        const QStringList f = ligne.split(QLatin1Char('|'));
        const QString reference = f.value(0).trimmed();
        QStringList niveaux;
        for (int i = 5; i <= 7 && !f.value(i).trimmed().isEmpty(); ++i)
            niveaux << f.value(i).trimmed();
        std::optional<double> remise;
        QDate date;
        if (avecConditions) {
            // The article's own condition first, then its deepest family's.
            QStringList cles{QLatin1Char('#') + reference};
            for (int n = int(niveaux.size()); n >= 1; --n)
                cles << chemin(niveaux, n);
            // For levels A, B and C the keys tried are "#" plus the reference, "A.B.C.", "A.B."
            // and "A."; the first one found wins, even with a discount of 0.
            for (const QString& cle : std::as_const(cles)) {
                const auto c = conds.constFind(cle.toUpper());
                if (c != conds.cend()) {
                    remise = c->remise;
                    date = c->date;
                    break;
                }
            }
            // With no condition found, the line's own discount field is used.
            if (!remise)
                remise = runtime::Val(f.value(9));
        } else {
            // These keys lose their final dot, unlike those of the conditions table: "A.B.C",
            // "A.B", then "A".
            QStringList cascade;
            for (int n = int(niveaux.size()); n >= 1; --n)
                cascade << chemin(niveaux, n).chopped(1);
            remise = run.remises().cascade(cascade);
        }
        // A line that stops before the separator after its price may have
        // cut it.
        if (!reference.isEmpty())
            exigeChamps(f, 10);
        std::optional<ArticleImporte> a = articleStandard(run, reference, f.value(1).trimmed(), runtime::Val(f.value(8)),
                                                          remise);
        if (!a)
            return;
        // The conditions file's discount is written, 0 included.
        if (avecConditions)
            remiseDuFichier(*a, a->D, a->N);
        if (date.isValid())
            a->date = date;
        const QString suite = f.value(2).trimmed();
        if (!suite.isEmpty())
            a->libelleLong = a->libelle + QStringLiteral("\r\n") + suite;
        a->motCle = f.value(3).trimmed();
        a->unite = f.value(4).trimmed();
        // The root is level 1, so the first family is level 2. Parents are asked for before
        // children, and the article keeps the last code, the deepest. At most three levels were
        // read, which keeps the index within libelles.
        for (int n = 1; n <= niveaux.size(); ++n)
            a->famille = run.sousFamille(chemin(niveaux, n), n + 1, QString::fromUtf8(libelles[n - 1]));
        run.ecrit(*a);
    });
    run.termine();
}

} // namespace wholesalers
