/*
 * Imports a library of fixed-width files into the company's articles, works and families through
 * the run. Links between works and components are gathered first, then article families, articles,
 * work families and works, so that each record finds what it refers to. The sequence runs as a
 * trial, then again to write if the trial passes. A file that is absent is skipped.
 */
#include "catalogues/pricelibs/ImportBatitheque.h"

#include "catalogues/pricelibs/ImportBiblio.h"
#include "catalogues/pricelibs/LigneAsc.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "core/errors/GereErreur.h"
#include "library/families/CodesFamille.h"

namespace pricelibs {

namespace {

using wholesalers::champ;

class Batitheque {
public:
    explicit Batitheque(ImportBiblio& run) : run_(run) {}
    bool import();

private:
    // Every file of the library, in the order its parts depend on each other.
    void read();
    bool phase(const QString& file, const QString& text, const std::function<void(const QString&)>& line);
    void article(const QString& l);
    void work(const QString& l);

    ImportBiblio& run_;
};

// An absent file or a cancelled run counts as success, so the phases that follow a cancellation
// fall through without opening anything.
bool Batitheque::phase(const QString& file, const QString& text, const std::function<void(const QString&)>& line)
{
    const QString path = run_.trouve(file);
    return run_.annule() || path.isEmpty() || run_.litFichier(path, text, true, line);
}

void Batitheque::article(const QString& l)
{
    const QString reference = champ(l, 1, 13);
    if (reference.isEmpty())
        return;
    ArticleImporte a;
    a.code = run_.code(reference);
    a.libelle = champ(l, 14, 60);
    a.unite = champ(l, 74, 2);
    a.P = run_.ConvertitMonnaie(run_.arrondiPU(NombreAsc(wholesalers::champNombre(l, 76, 10))));
    // "MO" in either case marks labour; everything else is a supply, the one type here with a
    // purchase price.
    a.type = champ(l, 86, 2).compare(QLatin1String("MO"), Qt::CaseInsensitive) == 0 ? QLatin1Char('M')
                                                                                    : QLatin1Char('F');
    a.prixAchat = a.type == QLatin1Char('F');
    // With no label given, a family already stored keeps its own, and a missing one is created
    // with a placeholder label.
    a.famille = run_.familleArticle(champ(l, 90, 6), QString());
    a.refElemFour = champ(l, 100, 15);
    a.memeType = true;
    run_.ecritArticle(a);
}

void Batitheque::work(const QString& l)
{
    const QString reference = champ(l, 1, 13);
    if (reference.isEmpty())
        return;
    OuvrageBiblio o;
    o.code = run_.code(reference);
    // mid() counts from 0, so this is columns 14 to 73, followed by columns 74 to 253.
    o.libelle = (l.mid(13, 60).trimmed() + QLatin1Char(' ') + champ(l, 74, 180)).left(400);
    o.unite = champ(l, 254, 2);
    o.famille = run_.familleOuvrage(champ(l, 258, 6), QString());
    // The links were stored under the same prefixed code. Building either code differently would
    // leave the work without lines.
    o.lignes = run_.liens().de(o.code);
    run_.ecritOuvrage(o);
}

void Batitheque::read()
{
    run_.liens().vide();
    phase(QStringLiteral("FDETAI0.TXT"), QStringLiteral("Création des liens"), [this](const QString& l) {
        const QString work = champ(l, 1, 13);
        if (!work.isEmpty())
            run_.liens().ajoute(run_.code(work),
                                {run_.code(champ(l, 14, 13)), NombreAsc(champ(l, 27, 8)), champ(l, 35, 1)});
    });
    phase(QStringLiteral("FFAMC0.TXT"), QStringLiteral("Familles Articles"), [this](const QString& l) {
        // The ten characters are passed untrimmed because the regrouping goes by position.
        run_.familleArticle(FamilleBatitheque(l.left(10)), champ(l, 11, 30));
    });
    phase(QStringLiteral("FCOMPO0.TXT"), QStringLiteral("Articles"), [this](const QString& l) { article(l); });
    phase(QStringLiteral("FFAMO0.TXT"), QStringLiteral("Familles Ouvrages"),
          [this](const QString& l) { run_.familleOuvrage(champ(l, 1, 10), champ(l, 11, 30)); });
    phase(QStringLiteral("FOUVRA0.TXT"), QStringLiteral("Ouvrages"), [this](const QString& l) { work(l); });
    run_.liens().vide();
}

bool Batitheque::import()
{
    if (!run_.source(QStringLiteral("FOUVRA0.TXT+FCOMPO0.TXT+FDETAI0.TXT"), QStringLiteral("Batithèque")))
        return false;
    const bool whole = run_.entiere([this] { read(); });
    if (whole)
        read();
    run_.termine();
    return whole && !run_.annule();
}

} // namespace

QString FamilleBatitheque(const QString& code)
{
    // Padding to ten keeps the positions of a short code. "001002 3" splits into "001", "002" and
    // "3", joined by spaces before the cleaning.
    const QString c = code.leftJustified(10);
    return NettoieCode(c.mid(0, 3).trimmed() + QLatin1Char(' ') + c.mid(3, 3).trimmed() + QLatin1Char(' ')
                       + c.mid(6, 4).trimmed());
}

bool ImporteBatitheque(ImportBiblio& run)
{
    try {
        return Batitheque(run).import();
    } catch (...) {
        // Pending writes are dropped before the error is shown.
        run.abandonne();
        GereErreur(run.saisie().titre + QStringLiteral(" (CB)"));
        return false;
    }
}

} // namespace pricelibs
