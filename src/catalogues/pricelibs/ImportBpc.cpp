/*
 * Imports a BPC price file whose lines only have meaning in sequence. A heading sets the current
 * family, a level 9 line opens a work, product lines write articles and join that work as
 * components, and a closing price line writes the work. The family, the open work and the last
 * level are therefore carried from one line to the next, so lines must be handled in file order.
 * Writing, counting and progress belong to the run, which is ended here with a closing message or
 * abandoned on an exception.
 */
#include "catalogues/pricelibs/ImportBpc.h"

#include "catalogues/pricelibs/ImportBiblio.h"
#include "catalogues/pricelibs/LigneAsc.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "core/errors/GereErreur.h"
#include "core/messages/AfficheMessage.h"
#include "library/families/CodesFamille.h"

#include <optional>

namespace pricelibs {

namespace {

using wholesalers::champ;
using wholesalers::champNombre;

// A blank unit becomes "U"; otherwise only the first letter is raised, so "ml" gives "Ml".
QString unitOf(const QString& text)
{
    const QString u = text.trimmed();
    return u.isEmpty() ? QStringLiteral("U") : u.left(1).toUpper() + u.mid(1);
}

class Bpc {
public:
    Bpc(ImportBiblio& run, const QString& section) : run_(run), section_(section.trimmed()) {}
    bool import();

private:
    void line(const QString& l);
    QString elementCode(const QString& code) const;
    void heading(int level, const QString& code, const QString& label);
    void titleArticle(const QString& code, const QString& label);
    void product(const QString& l, const QString& code);
    void closeWork(const QString& l);

    ImportBiblio& run_;
    QString section_;
    // Set before the first line is read; it selects the columns of the fields as well as the text
    // conversion.
    bool y2000_ = false;
    // The last level from 1 to 9 met on a line; it tells a text line whether it continues a work
    // or a family.
    int lastLevel_ = 0;
    QString family_;
    // The work under way, written at its price line.
    std::optional<OuvrageBiblio> work_;
    bool workIsArticle_ = false;
};

// Only the first dot is replaced: "641.41" becomes "641-41", then takes the run's prefix.
QString Bpc::elementCode(const QString& code) const
{
    QString c = code;
    const int dot = c.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        c[dot] = QLatin1Char('-');
    return run_.code(c);
}

void Bpc::heading(int level, const QString& code, const QString& label)
{
    if (level == 1) {
        family_ = section_;
    } else {
        const QString padded = code.rightJustified(7, QLatin1Char('0'));
        static const int digitOfLevel[] = {0, 0, 1, 2, 4, 5, 6};
        QStringList parts{section_};
        for (int l = 2; l <= level; ++l)
            parts << padded.mid(digitOfLevel[l], 1);
        family_ = parts.join(QLatin1Char('.'));
    }
    const QString cleaned = NettoieCode(family_);
    run_.ecritFamille(true, cleaned, NiveauCodeFamille(cleaned), label.left(30));
    // Kept in its cleaned form, since the products, works and notes that follow must name the
    // family as it was written.
    family_ = cleaned;
    // A level 1 heading ignores the code of its line: section "5" gives "500-000", while section
    // "0" gives "00-000".
    if (level == 1)
        titleArticle(run_.code(section_ == QLatin1String("0") ? QStringLiteral("00-000")
                                                              : section_ + QStringLiteral("00-000")),
                     label);
    else
        titleArticle(elementCode(code), label);
}

// Writes a heading as an article without a price. A code already held by an article or a work is
// left untouched, so importing again does not overwrite it.
void Bpc::titleArticle(const QString& code, const QString& label)
{
    if (run_.estArticle(code) || run_.estOuvrage(code))
        return;
    ArticleFixe a;
    a.code = code;
    a.libelle = label;
    a.famille = family_;
    a.codeTva = 0;
    a.coef = 0;
    a.ecrase = false;
    a.stock = true;
    run_.ecritArticleFixe(a);
}

void Bpc::product(const QString& l, const QString& code)
{
    ArticleImporte a;
    a.code = run_.code(code);
    a.libelle = y2000_ ? champ(l, 16, 48) : champ(l, 16, 28);
    a.unite = unitOf(y2000_ ? champ(l, 64, 2) : champ(l, 44, 2));
    double quantity = NombreAsc(y2000_ ? champ(l, 66, 10) : champ(l, 46, 10));
    a.P = run_.ConvertitMonnaie(NombreAsc(y2000_ ? champNombre(l, 76, 12) : champNombre(l, 56, 12)));
    a.type = TypeProduitBpc(code);
    a.prixAchat = a.type == QLatin1Char('F');
    a.famille = family_;
    run_.ecritArticle(a);
    // The products of a work that is an article are not its components.
    if (!work_ || workIsArticle_)
        return;
    // A product repeated within a work keeps its first line and quantity, although its article has
    // been written again above.
    for (const Lien& existing : work_->lignes)
        if (existing.composant == a.code)
            return;
    // A missing or zero quantity counts as one, so the component still weighs in the work.
    if (quantity == 0)
        quantity = 1;
    work_->lignes.append({a.code, quantity, QString()});
}

void Bpc::closeWork(const QString& l)
{
    if (!work_)
        return;
    // The work is copied out and closed before any return, so a product line after the price line
    // cannot join it.
    OuvrageBiblio o = *work_;
    work_.reset();
    if (workIsArticle_)
        return;
    o.unite = unitOf(y2000_ ? champ(l, 64, 2) : champ(l, 49, 2));
    o.famille = run_.familleOuvrage(o.famille, QString());
    // Zero lifts the default limit of 50 lines.
    o.limite = 0;
    o.avecBiblio = false;
    run_.ecritOuvrage(o);
}

void Bpc::line(const QString& l)
{
    if (l.size() < 2)
        return;
    const QChar kind = l.at(0).toUpper();
    // digitValue() gives -1 for a character that is not a digit; such a line matches no level and
    // leaves lastLevel_ as it was.
    const int level = l.at(1).digitValue();
    // A character in column 13 means the code sits in columns 7 to 13; otherwise it is looked for
    // in columns 3 to 13.
    const QString code = l.size() >= 13 && !l.at(12).isSpace() ? champ(l, 7, 7) : champ(l, 3, 11);
    const QString label = y2000_ ? champ(l, 14, 50) : champ(l, 14, 35);
    if (kind == QLatin1Char('D')) {
        // Level 6 is the last with an entry in digitOfLevel. A new heading drops a work whose
        // price line never came.
        if (level >= 1 && level <= 6) {
            work_.reset();
            heading(level, code, label);
        } else if (level == 9) {
            OuvrageBiblio o;
            o.code = elementCode(code);
            o.libelle = label;
            o.famille = family_;
            // Tested here, not at the price line: its products must not become its lines.
            workIsArticle_ = run_.estArticle(o.code);
            work_ = o;
        }
    } else if (kind == QLatin1Char('T')) {
        const QString text = champ(l, 3, 82);
        if (lastLevel_ == 9 && work_)
            work_->libelle += QLatin1Char(' ') + text;
        else if (lastLevel_ != 9 && !text.startsWith(QLatin1String("==")) && !family_.isEmpty())
            run_.ajouteNoteFamille(family_, text);
    } else if (kind == QLatin1Char('F') && level == 9) {
        closeWork(l);
    } else if (kind == QLatin1Char('P')) {
        product(l, code);
    }
    if (level > 0)
        lastLevel_ = level;
}

bool Bpc::import()
{
    const QString name = QStringLiteral("BPC") + section_ + QStringLiteral(".TXT");
    if (!run_.source(name, QStringLiteral("BPC")))
        return false;
    // The mere presence of this file selects the wide layout and turns the OEM conversion off; it
    // is looked up after source(), which may have changed the folder's contents.
    y2000_ = !run_.trouve(QStringLiteral("BPC2000.TXT")).isEmpty();
    run_.litFichier(run_.trouve(name), QStringLiteral("Conversion en cours..."), !y2000_,
                    [this](const QString& l) { line(l); });
    const bool done = !run_.annule();
    run_.termine(QStringLiteral("i#La conversion du corps d'état ") + section_
                 + (done ? QStringLiteral(" est terminée.@") + QString::number(run_.ouvrages())
                               + QStringLiteral(" ouvrages ont été mis à jour.")
                         : QStringLiteral(" est annulée.")));
    return done;
}

} // namespace

QChar TypeProduitBpc(const QString& code)
{
    const QString c = code.trimmed();
    if (!c.startsWith(QLatin1String("64")))
        return QLatin1Char('F');
    if (c.startsWith(QLatin1String("641.5")))
        return QLatin1Char('M');
    // The dot is skipped to compare numbers: "641.45" gives 64145, a supply, and "642.10" gives
    // 64210, equipment. Text that is not a number gives 0 and so falls to equipment.
    const int n = (c.left(3) + c.mid(4, 2)).toInt();
    if (n >= 64141 && n <= 64149)
        return QLatin1Char('F');
    return QLatin1Char('A');
}

bool ImporteBpc(ImportBiblio& run, const QString& section)
{
    try {
        return Bpc(run, section).import();
    } catch (...) {
        // The batch under way is taken back first, then the error is handled.
        run.abandonne();
        GereErreur(run.saisie().titre + QStringLiteral(" (CG)"));
        return false;
    }
}

} // namespace pricelibs
