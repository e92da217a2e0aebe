/*
 * Turns a fixed-width library into articles and works, all written through the run it is handed.
 * The same reading is done twice: first under the run's trial, where nothing is stored, then for
 * real if the trial accepts the files. Component links are loaded first, because each work takes
 * its lines from them by code, and articles go in before works. A heading line among the works
 * sets the family of those that follow. An exception on the way abandons the run and is reported.
 */
#include "catalogues/pricelibs/ImportAnabase.h"

#include "catalogues/pricelibs/ImportBiblio.h"
#include "catalogues/pricelibs/LigneAsc.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"

namespace pricelibs {

namespace {

using wholesalers::champ;
using wholesalers::champNombre;

const QString kAnabase = QStringLiteral("ANABASE.");
constexpr int kLines = 50;

// Rejoins a word cut at a column seam: "radia-" and "teur" joined by a space give "radia- teur",
// which becomes "radiateur". A dash used as a separator goes too: "A - B" becomes "A B".
QString withoutDashes(QString text)
{
    return text.remove(QStringLiteral("- "));
}

class Anabase {
public:
    Anabase(ImportBiblio& run, const QString& labour) : run_(run), labour_(labour.trimmed()) {}
    bool import();

private:
    // Every file of the library.
    void read();
    void supply(const QString& l);
    void equipment(const QString& l);
    void workLine(const QString& l);
    // Prices come in hundredths: 12345 is 123.45. The rounding to the company's price decimals is
    // done before the currency conversion.
    double hundredths(const QString& field) const
    {
        return run_.ConvertitMonnaie(run_.arrondiPU(NombreAsc(field) / 100));
    }

    ImportBiblio& run_;
    QString labour_;
    QString family_;
};

void Anabase::supply(const QString& l)
{
    const QString reference = champ(l, 1, 13);
    if (reference.isEmpty())
        return;
    ArticleImporte a;
    a.code = run_.code(reference);
    QString label = withoutDashes(champ(l, 14, 30) + QLatin1Char(' ') + champ(l, 44, 30));
    a.libelle = NettoieLibelle(label, 80);
    a.unite = champ(l, 83, 3);
    a.P = hundredths(champNombre(l, 103, 9));
    a.refElemFour = champ(l, 133, 20);
    // The VAT code is set only when the column holds a number; otherwise the article keeps its
    // unset value.
    bool ok = false;
    const int vat = champ(l, 165, 1).toInt(&ok);
    if (ok)
        a.codeTva = vat;
    a.famille = kAnabase;
    a.familleReecrite = true;
    a.memeType = true;
    run_.ecritArticle(a);
}

void Anabase::equipment(const QString& l)
{
    const QString reference = champ(l, 1, 5);
    if (reference.isEmpty())
        return;
    ArticleImporte a;
    a.code = run_.code(reference);
    QString label = champ(l, 6, 30);
    a.libelle = NettoieLibelle(label, 80);
    a.unite = champ(l, 36, 3);
    a.P = hundredths(champNombre(l, 38, 9));
    // Type 'A' makes the run price the article with the equipment overheads and post it to the
    // equipment sales account.
    a.type = QLatin1Char('A');
    a.famille = kAnabase;
    a.familleReecrite = true;
    a.memeType = true;
    a.prixAchat = false;
    a.prixExistant = true;
    run_.ecritArticle(a);
}

void Anabase::workLine(const QString& l)
{
    const QString code = champ(l, 1, 13);
    const QString first = champ(l, 14, 30);
    // A label such as "*TOITURE" is a heading: it creates the family "TOITURE" if needed and keeps
    // its cleaned code for the works below, so the order of the lines matters.
    if (first.startsWith(QLatin1Char('*'))) {
        family_ = run_.familleOuvrage(run_.code(code), first.mid(1).trimmed());
        return;
    }
    if (code.isEmpty())
        return;
    OuvrageBiblio o;
    o.code = run_.code(code);
    QStringList parts{first};
    // Seven more label columns of 30 characters, from 44 to 253, right up to the unit at 254.
    // Blank ones are dropped before joining so they leave no double spaces.
    for (int start = 44; start <= 224; start += 30)
        parts << champ(l, start, 30);
    parts.removeAll(QString());
    o.libelle = withoutDashes(parts.join(QLatin1Char(' ')));
    o.unite = champ(l, 254, 3);
    o.famille = family_;
    o.avecBiblio = false;
    o.lignes = run_.liens().de(o.code).mid(0, kLines);
    // Hours come in thousandths: 1500 is 1.5. They become one more line after the components,
    // unless 50 lines are already taken or no labour article was chosen, whose code is used
    // without the library prefix.
    const double hours = Arrondit(NombreAsc(champ(l, 266, 7)) / 1000, 3);
    if (hours > 0 && o.lignes.size() < kLines && !labour_.isEmpty())
        o.lignes.append({labour_, hours, QString()});
    run_.ecritOuvrage(o);
}

bool Anabase::import()
{
    if (!run_.source(QStringLiteral("PRODUIT1.TXT+PRODUIT2.TXT+ARTICLE.TXT+MATERIEL.TXT"), QStringLiteral("AnaBase")))
        return false;
    const bool whole = run_.entiere([this] { read(); });
    if (whole)
        read();
    // Also reached when the trial failed, since this is what shows the refusal or cancellation
    // message.
    run_.termine();
    return whole && !run_.annule();
}

void Anabase::read()
{
    // This method runs twice, so the links and the current family must not carry over from the
    // trial.
    run_.liens().vide();
    family_.clear();
    run_.litFichier(run_.trouve(QStringLiteral("PRODUIT2.TXT")), QStringLiteral("Création des liens"), true,
                    [this](const QString& l) {
                        const QString work = champ(l, 1, 13);
                        if (!work.isEmpty())
                            run_.liens().ajoute(run_.code(work), {run_.code(champ(l, 15, 13)),
                                                                  NombreAsc(champ(l, 28, 9)) / 1000, champ(l, 14, 1)});
                    });
    run_.familleArticle(kAnabase, QStringLiteral("AnaBase (FFB)"));
    // Works stay last: the run ignores a work whose code is already an article, a test that needs
    // the articles written.
    const std::pair<const char*, void (Anabase::*)(const QString&)> phases[] = {
        {"ARTICLE.TXT", &Anabase::supply}, {"MATERIEL.TXT", &Anabase::equipment}, {"PRODUIT1.TXT", &Anabase::workLine}};
    const char* const texts[] = {"Articles", "Matériels", "Ouvrages"};
    for (int i = 0; i < 3 && !run_.annule(); ++i) {
        const auto method = phases[i].second;
        run_.litFichier(run_.trouve(QString::fromLatin1(phases[i].first)), QString::fromUtf8(texts[i]), true,
                        [this, method](const QString& l) { (this->*method)(l); });
    }
    run_.liens().vide();
}

} // namespace

bool ImporteAnabase(ImportBiblio& run, const QString& mainOeuvre)
{
    try {
        return Anabase(run, mainOeuvre).import();
    } catch (...) {
        run.abandonne();
        GereErreur(run.saisie().titre + QStringLiteral(" (CA)"));
        return false;
    }
}

} // namespace pricelibs
