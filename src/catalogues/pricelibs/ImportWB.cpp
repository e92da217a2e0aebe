/*
 * Loads a library of five fixed-width files: article families, work families, articles, works and
 * the lines that make up the works. WeberBroutin::import() runs read() inside run_.entiere() and
 * once more if that returned true. In read(), phase() handles one file at a time in an order that
 * counts, since articles and works name families, work() turns away codes held by articles, and
 * the composition lines refer to both. Absent files are gathered in missing_ and reported together
 * at the end.
 */
#include "catalogues/pricelibs/ImportWB.h"

#include "catalogues/pricelibs/ImportBiblio.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"
#include "core/format/Numbers.h"
#include "core/messages/AfficheMessage.h"
#include "library/families/CodesFamille.h"

namespace pricelibs {

namespace {

using wholesalers::champ;

class WeberBroutin {
public:
    explicit WeberBroutin(ImportBiblio& run) : run_(run) {}
    bool import();

private:
    // Every file of the library.
    void read();
    void phase(const QString& file, const QString& text, const QString& part,
               const std::function<void(const QString&)>& line);
    void article(const QString& l);
    void work(const QString& l);

    ImportBiblio& run_;
    QStringList missing_;
};

void WeberBroutin::phase(const QString& file, const QString& text, const QString& part,
                         const std::function<void(const QString&)>& line)
{
    // Tested before the search, so that after a cancellation the files not yet looked for are not
    // listed as missing.
    if (run_.annule())
        return;
    const QString path = run_.trouve(file);
    if (path.isEmpty()) {
        missing_ << part;
        return;
    }
    run_.litFichier(path, text, false, line);
}

// Adds an article only if its code is used by neither an article nor a work. Column 1 is the type,
// 2 to 21 the code, 22 to 276 the label, 277 to 279 the unit and 280 to 295 the family. mid()
// counts from 0, hence its 21 for column 22.
void WeberBroutin::article(const QString& l)
{
    const QString code = champ(l, 2, 20);
    const QString family = run_.familleArticle(champ(l, 280, 16), QString());
    if (code.isEmpty() || run_.estOuvrage(code) || run_.estArticle(code))
        return;
    const QChar type = l.isEmpty() ? QLatin1Char('F') : l.at(0).toUpper();
    const bool labour = type == QLatin1Char('M');
    const TauxBiblio& t = run_.taux();
    ArticleFixe a;
    a.code = code;
    a.type = type;
    a.libelle = l.mid(21, 255).trimmed();
    a.unite = champ(l, 277, 3);
    a.famille = family;
    // No price is read from the line: the purchase price starts from 0, and Pr and Pv are computed
    // from it.
    a.PA = run_.ConvertitMonnaie(0);
    a.Fg = labour ? t.FgMO : t.FgF;
    a.Pr = run_.arrondiPU(a.PA * (100 + a.Fg) / 100);
    a.Ben = t.Ben;
    a.coef = run_.coefficient(labour ? QLatin1Char('M') : QLatin1Char('F'));
    a.Pv = run_.arrondiPU(a.PA * a.coef);
    if (type == QLatin1Char('F')) {
        a.compteVente = run_.societe().compteF;
        a.compteAchat = run_.societe().compteAchatF;
    } else {
        a.compteVente = run_.societe().compteMO;
    }
    a.ecrase = false;
    if (run_.ecritArticleFixe(a))
        run_.compteArticle();
}

// There is no type letter here, so the columns sit one place earlier than in article(): code at 1,
// label at 21, unit at 276, family at 279. The work is written without lines; those come from
// COMPOS.DAT through ajouteLigne().
void WeberBroutin::work(const QString& l)
{
    OuvrageBiblio o;
    o.code = champ(l, 1, 20);
    o.famille = run_.familleOuvrage(champ(l, 279, 16), QString());
    if (o.code.isEmpty() || run_.estArticle(o.code))
        return;
    o.libelle = l.mid(20, 255).trimmed();
    o.unite = champ(l, 276, 3);
    o.nouveauSeul = true;
    o.enFile = false;
    run_.ecritOuvrage(o);
}

bool WeberBroutin::import()
{
    const bool whole = run_.entiere([this] { read(); });
    if (whole)
        read();
    // Cancellation is tested first because it has its own closing message; a run that is merely
    // not whole closes without one.
    if (run_.annule()) {
        run_.termine(QStringLiteral("i#La conversion est annulée."));
        return false;
    }
    if (!whole) {
        run_.termine();
        return false;
    }
    if (!missing_.isEmpty())
        AfficheMessage(MessagePartiesManquantes(missing_), run_.saisie().titre);
    run_.termine();
    return true;
}

void WeberBroutin::read()
{
    // Cleared for each pass, or a file absent in both would be reported twice.
    missing_.clear();
    phase(QStringLiteral("FAMART.DAT"), QStringLiteral("Familles Articles"), QStringLiteral("Familles Article"),
          [this](const QString& l) {
              const QString code = champ(l, 1, 16);
              run_.ecritFamille(false, code, NiveauCodeFamille(code), champ(l, 17, 65), std::nullopt, false);
          });
    phase(QStringLiteral("FAMOUV.DAT"), QStringLiteral("Familles Ouvrages"), QStringLiteral("Familles Ouvrage"),
          [this](const QString& l) {
              const QString code = champ(l, 1, 16);
              run_.ecritFamille(true, code, NiveauCodeFamille(code), champ(l, 17, 65), std::nullopt, false);
          });
    phase(QStringLiteral("ARTICLES.DAT"), QStringLiteral("Articles"), QStringLiteral("Articles"),
          [this](const QString& l) { article(l); });
    phase(QStringLiteral("OUVRAGES.DAT"), QStringLiteral("Ouvrages"), QStringLiteral("Ouvrages"),
          [this](const QString& l) { work(l); });
    phase(QStringLiteral("COMPOS.DAT"), QStringLiteral("Composantes"), QStringLiteral("composantes"),
          [this](const QString& l) {
              run_.ajouteLigne(champ(l, 1, 20), int(ConvertitNombre(champ(l, 41, 6))), champ(l, 21, 20),
                               ConvertitNombre(champ(l, 47, 15)));
          });
}

} // namespace

// Gives an empty text for no part and a singular sentence for one. With A, B and C, the loop lists
// A and B with commas and leaves C to the last line, after "et".
QString MessagePartiesManquantes(const QStringList& parties)
{
    if (parties.isEmpty())
        return QString();
    const QString head = QStringLiteral("!#Impossible d'intégrer correctement la bibliothèque :@");
    if (parties.size() == 1)
        return head + QStringLiteral("Le fichier ") + parties.first() + QStringLiteral(" est manquant!");
    const QString indent = QStringLiteral("                - ");
    QString t = head + QStringLiteral("Les fichiers suivant sont manquants :@");
    for (int i = 0; i < parties.size() - 1; ++i)
        t += indent + parties.at(i) + QStringLiteral(",@");
    return t + indent + QStringLiteral("et ") + parties.last();
}

bool ImporteWB(ImportBiblio& run)
{
    try {
        return WeberBroutin(run).import();
    } catch (...) {
        run.abandonne();
        GereErreur(run.saisie().titre + QStringLiteral(" (CB)"));
        return false;
    }
}

} // namespace pricelibs
