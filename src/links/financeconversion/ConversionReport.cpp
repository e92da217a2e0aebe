/*
 * Builds the French text shown at the end of a conversion from the counters kept for journals, due
 * dates, payments and links. Kinds with nothing left out add no section; the others give a total
 * followed by the reasons whose count is not zero. Journals have singular and plural wording,
 * while the other three share one "(s)" form.
 */
#include "links/financeconversion/FinanceConversion.h"

#include <QStringList>

namespace financeconversion {

namespace {

struct Libelles {
    const char* un;       // "1 journal"
    const char* plusieurs; // " journaux"
};

// "@  . " + the count and its words, when there is something to count.
void detail(QString& texte, int n, const Libelles& l, const char* suite1, const char* suiteN)
{
    if (n == 0)
        return;
    texte += QStringLiteral("@  . ");
    // For existing journals, a count of 1 gives "1 journal déjà existant" and 3 gives "3 journaux
    // déjà existants"; the singular text already holds its number.
    texte += n == 1 ? QString::fromUtf8(l.un) + QString::fromUtf8(suite1)
                    : QString::number(n) + QString::fromUtf8(l.plusieurs) + QString::fromUtf8(suiteN);
}

QString journaux(const Compteurs& c)
{
    const int n = c.nonTransferes();
    const Libelles l{"1 journal", " journaux"};
    QString t = n == 1 ? QStringLiteral("1 journal non transféré :")
                       : QString::number(n) + QStringLiteral(" journaux non transférés :");
    detail(t, c.existants, l, " déjà existant", " déjà existants");
    detail(t, c.doubles, l, " en double", " en double");
    return t;
}

// The rows whose words carry "(s)" whatever the count.
QString enS(int n, const char* entete, const QList<QPair<int, const char*>>& lignes)
{
    // With 2 due dates in double and the other reasons at 0, a single line "2 échéance(s) en
    // double" follows the total.
    QString t = QString::number(n) + QString::fromUtf8(entete);
    for (const auto& [nombre, mots] : lignes)
        if (nombre != 0)
            t += QStringLiteral("@  . ") + QString::number(nombre) + QString::fromUtf8(mots);
    return t;
}

} // namespace

QString RapportConversion(const Resultat& r)
{
    // A stopped conversion gives no figures, whatever was counted before the stop.
    if (r.interrompu)
        return QStringLiteral("i#La conversion a été interrompue.");
    QStringList parties;
    const Compteurs& j = r.lignes[Journaux];
    const Compteurs& e = r.lignes[Echeances];
    const Compteurs& g = r.lignes[Reglements];
    const Compteurs& l = r.lignes[Liens];
    if (j.nonTransferes())
        parties << journaux(j);
    if (e.nonTransferes())
        parties << enS(e.nonTransferes(), " échéance(s) non transférée(s) :",
                       {{e.existants, " échéance(s) déjà existante(s)"},
                        {e.doubles, " échéance(s) en double"},
                        {e.sansPiece, " échéance(s) issue(s) de factures inexistantes"}});
    if (g.nonTransferes())
        parties << enS(g.nonTransferes(), " règlement(s) non transféré(s) :",
                       {{g.existants, " règlement(s) déjà existant(s)"}, {g.doubles, " règlement(s) en double"}});
    if (l.nonTransferes())
        parties << enS(l.nonTransferes(), " lien(s) non transféré(s) :",
                       {{l.existants, " lien(s) déjà existant(s)"},
                        {l.doubles, " lien(s) en double"},
                        {l.sansEcheance, " lien(s) issu(s) d'échéances inexistantes"},
                        {l.sansReglement, " lien(s) issu(s) de règlements inexistants"}});
    QString texte = QStringLiteral("i#La conversion est terminée.");
    // Sections are joined with "@@", which also sets them off from the opening sentence; with no
    // section that sentence stands alone.
    if (!parties.isEmpty())
        texte += QStringLiteral("@@") + parties.join(QStringLiteral("@@"));
    return texte;
}

} // namespace financeconversion
