/*
 * Imports one section of the GIBLE library from its set of fixed-column text files. The section is
 * first looked up in the file of sections, which settles its exact code and the width of that code
 * in the other files. All the files are then read twice by the same method, once with nothing
 * written to check them and once for real. Links are loaded before works, which pick up their
 * components from them; works are limited to the chosen section, while articles are taken whatever
 * their section.
 */
#include "catalogues/pricelibs/ImportGible.h"

#include "catalogues/pricelibs/ImportBiblio.h"
#include "catalogues/pricelibs/LigneAsc.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "core/errors/GereErreur.h"
#include "core/format/ValueChecks.h"
#include "core/messages/AfficheMessage.h"
#include "library/families/CodesFamille.h"
#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"

#include <QFile>

namespace pricelibs {

namespace {

using wholesalers::champ;
using wholesalers::champNombre;

const QString kBiblio = QStringLiteral("GIBLE (CAPEB)");

// Blanks around the number are accepted; an empty text, or digits beyond the range of an int, are
// not numeric.
bool numeric(const QString& t)
{
    bool ok = false;
    t.trimmed().toInt(&ok);
    return ok;
}

class Gible {
public:
    Gible(ImportBiblio& run, const QString& corps, bool oem) : run_(run), code_(CodeCorpsEtat(corps)), oem_(oem) {}
    bool import();

private:
    bool findSection();
    // Every file of the section.
    void read();
    void article(const QString& l);
    void work(const QString& l);
    void family(const QString& l, int kind);
    QString end(const QString& how) const
    {
        return QStringLiteral("i#La conversion du corps d'état ") + code_ + how;
    }

    ImportBiblio& run_;
    QString code_;
    bool oem_;
    // Width in columns of the section code, settled with code_ by findSection() before the other
    // files are read.
    int n_ = 2;
};

// Looks for the section as text first, and returns at the first line that starts with it. A line
// whose first two characters have only the same numeric value is remembered and used when the
// whole file holds no exact match. code_ then takes the file's spelling, because later lines are
// compared with it as text.
bool Gible::findSection()
{
    // When the file is not found or cannot be opened, the loop is skipped and the user gets the
    // same message as for an unknown section.
    QFile f(files::nativePath(run_.trouve(QStringLiteral("FCORP0.TXT"))));
    if (f.open(QIODevice::ReadOnly)) {
        QString byValue;
        while (!f.atEnd()) {
            QString l = files::fromWindows1252(f.readLine());
            // The reading of the families refuses such a line: it names no section.
            if (l.contains(QChar(0)) || valuecheck::hasControlCharacter(l.trimmed(), true))
                continue;
            wholesalers::PrepareLigne(l, oem_);
            if (l.startsWith(code_)) {
                n_ = int(code_.size());
                return true;
            }
            if (byValue.isEmpty() && numeric(code_) && numeric(l.left(2)) && l.left(2).toInt() == code_.toInt())
                byValue = l.left(2);
        }
        if (!byValue.isEmpty()) {
            code_ = byValue;
            n_ = int(code_.size());
            return true;
        }
    }
    AfficheMessage(QStringLiteral("!#Le corps d'état '") + code_ + QStringLiteral("' n'a pas été ")
                       + (run_.disquette() ? QStringLiteral("@trouvé sur la disquette !")
                                           : QStringLiteral("@dans le répertoire précisé !")),
                   run_.saisie().titre);
    return false;
}

void Gible::article(const QString& l)
{
    const QString reference = champ(l, 1, 13);
    if (reference.isEmpty())
        return;
    // The wide layout has a decimal point where the narrow one has its section.
    const int shift = l.mid(88 + n_ - 2, 1) == QLatin1String(".") ? 9 : 0;
    ArticleImporte a;
    a.code = run_.code(reference);
    a.libelle = champ(l, 14, 60);
    a.unite = champ(l, 74, 3);
    // The nine extra columns of the wide layout all belong to the price, 19 wide instead of 10.
    // Each field after it starts nine columns later: the type moves from column 86 to 95, the
    // section from 88 to 97.
    const double price = NombreAsc(shift ? champNombre(l, 76, 19) : champNombre(l, 76, 10));
    a.P = run_.ConvertitMonnaie(run_.arrondiPU(price));
    a.type = champ(l, 86 + shift, 2).compare(QLatin1String("MO"), Qt::CaseInsensitive) == 0 ? QLatin1Char('M')
                                                                                             : QLatin1Char('F');
    a.famille = FamilleGible(champ(l, 88 + shift, n_), champ(l, 90 + shift, 3), champ(l, 93 + shift, 3));
    a.familleReecrite = true;
    // The supplier in the line serves only when the form gives none.
    if (run_.saisie().reglages.fournisseur.trimmed().isEmpty())
        a.codeFour = champ(l, 96 + shift, 4);
    a.refElemFour = champ(l, 100 + shift, 15);
    a.memeType = true;
    a.biblio = kBiblio;
    run_.ecritArticle(a);
}

void Gible::work(const QString& l)
{
    if (champ(l, 256, n_) != code_)
        return;
    OuvrageBiblio o;
    o.code = run_.code(champ(l, 1, 13));
    // A blank reference leaves nothing but the prefix, which cannot name a work.
    if (o.code == run_.saisie().reglages.prefixe.trimmed())
        return;
    o.libelle = (l.mid(13, 60).trimmed() + QLatin1Char(' ') + champ(l, 74, 180)).left(400);
    o.unite = champ(l, 254, 2);
    o.famille = FamilleGible(code_, champ(l, 258, 3), champ(l, 261, 3));
    o.familleReecrite = true;
    o.avecBiblio = false;
    // Found by the prefixed code, the same key under which read() stored the links.
    o.lignes = run_.liens().de(o.code);
    run_.ecritOuvrage(o);
}

// The kind is the depth of the family: 0 for a section, 1 for a family, 2 for a subfamily. With
// kind 2, "03", "012" and "005" give "03.012.005." and the label starts at column 9. A blank part
// would leave two dots in a row, which is how the check below detects it.
void Gible::family(const QString& l, int kind)
{
    const QString section = champ(l, 1, n_);
    if (section.isEmpty())
        return;
    QString dotted = section + QLatin1Char('.');
    int label = 3;
    if (kind >= 1) {
        dotted += champ(l, 3, 3) + QLatin1Char('.');
        label = 6;
    }
    if (kind >= 2) {
        dotted += champ(l, 6, 3) + QLatin1Char('.');
        label = 9;
    }
    // A line cut inside its codes would give another family, or the label to the wrong one.
    if (l.size() < label || dotted.contains(QLatin1String("..")))
        throw wholesalers::LigneRefusee{QStringLiteral("ligne incomplète")};
    const QString text = champ(l, label);
    run_.familleOuvrage(dotted, text);
    if (section == code_)
        run_.familleArticle(dotted, text);
}

bool Gible::import()
{
    if (!run_.source(QStringLiteral("FCORP0.TXT+FFAM0.TXT+FSFAM0.TXT+FOUVRA0.TXT+FDETAI0.TXT+FCOMPO0.TXT"),
                     QStringLiteral("Gible")))
        return false;
    if (!findSection()) {
        // source() may already have copied files from a diskette; ending the run here deletes
        // them.
        run_.abandonne();
        return false;
    }
    // The first pass writes nothing and decides whether the library can be taken whole, so read()
    // must be repeatable and leave nothing behind that would alter the second pass.
    const bool whole = run_.entiere([this] { read(); });
    if (whole)
        read();
    // Settled before termine() is called, as it chooses the closing message as well as the result.
    const bool done = whole && !run_.annule();
    run_.termine(done ? end(QStringLiteral(" est terminée.@")) + QString::number(run_.articles())
                            + QStringLiteral(" articles et ") + QString::number(run_.ouvrages())
                            + QStringLiteral(" ouvrages ont été mis à jour.")
                      : end(QStringLiteral(" est annulée.")));
    return done;
}

void Gible::read()
{
    // Emptied first, since the trial pass fills the links too and the second would otherwise add
    // to them.
    run_.liens().vide();
    run_.litFichier(run_.trouve(QStringLiteral("FDETAI0.TXT")), QStringLiteral("Création des liens"), oem_,
                    [this](const QString& l) {
                        const QString work = champ(l, 1, 13);
                        if (!work.isEmpty())
                            run_.liens().ajoute(run_.code(work), {run_.code(champ(l, 14, 13)),
                                                                  NombreAsc(champ(l, 27, 8)), champ(l, 35, 1)});
                    });
    // Each phase checks for cancellation, so an interrupted run skips the remaining files.
    if (!run_.annule())
        run_.litFichier(run_.trouve(QStringLiteral("FCOMPO0.TXT")), QStringLiteral("Articles"), oem_,
                        [this](const QString& l) { article(l); });
    if (!run_.annule())
        run_.litFichier(run_.trouve(QStringLiteral("FOUVRA0.TXT")), QStringLiteral("Ouvrages"), oem_,
                        [this](const QString& l) { work(l); });
    const QString files[] = {QStringLiteral("FCORP0.TXT"), QStringLiteral("FFAM0.TXT"), QStringLiteral("FSFAM0.TXT")};
    for (int kind = 0; kind < 3 && !run_.annule(); ++kind)
        run_.litFichier(run_.trouve(files[kind]), QStringLiteral("Familles"), oem_,
                        [this, kind](const QString& l) { family(l, kind); });
    // This file is optional: it is not among those asked of source(), and its absence just leaves
    // the suppliers out.
    const QString suppliers = run_.trouve(QStringLiteral("FFOUR0.TXT"));
    if (!run_.annule() && !suppliers.isEmpty())
        run_.litFichier(suppliers, QStringLiteral("Fournisseur"), oem_,
                        [this](const QString& l) { run_.ajouteFournisseur(champ(l, 1, 4), champ(l, 5, 30)); });
    run_.liens().vide();
}

} // namespace

// Numbers are brought to at least two digits: "3" and "003" both give "03", and "123" stays as it
// is. Other text is only trimmed.
QString CodeCorpsEtat(const QString& saisie)
{
    const QString t = saisie.trimmed();
    return numeric(t) ? QStringLiteral("%1").arg(t.toInt(), 2, 10, QLatin1Char('0')) : t;
}

// Blank and "000" parts are left out: "03", "012" and "000" give "03 012" before cleaning.
QString FamilleGible(const QString& corps, const QString& famille, const QString& sousFamille)
{
    QString code = corps.trimmed();
    for (const QString& part : {famille.trimmed(), sousFamille.trimmed()})
        if (!part.isEmpty() && part != QLatin1String("000"))
            code += QLatin1Char(' ') + part;
    return NettoieCode(code);
}

bool ImporteGible(ImportBiblio& run, const QString& corps, bool oem)
{
    try {
        return Gible(run, corps, oem).import();
    } catch (...) {
        // Takes back the batch under way and ends the run as cancelled, whichever pass or phase
        // threw.
        run.abandonne();
        GereErreur(run.saisie().titre + QStringLiteral(" (CG)"));
        return false;
    }
}

} // namespace pricelibs
