/*
 * Loads a tab-separated library of chapters and works, Tessavore or Techniques Nouvelles, into
 * families, labour articles and priced works. Quirbal::choose() settles the format and the pair of
 * files and asks for confirmation; import() then reads both files once inside run_.entiere() and
 * again if that returned true. Chapters go before works, because chapter() writes the labour
 * articles and fills the chapter 18 table that labourOf() consults. The works come with selling
 * prices, from which derated() works back to costs.
 */
#include "catalogues/pricelibs/ImportQuirbal.h"

#include "catalogues/pricelibs/ImportBiblio.h"
#include "catalogues/pricelibs/LigneAsc.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"
#include "library/families/CodesFamille.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"

#include <QFile>
#include <QHash>

namespace pricelibs {

namespace {

QString unquoted(const QString& field)
{
    QString f = field.trimmed();
    if (f.startsWith(QLatin1Char('"')))
        f.remove(0, 1);
    if (f.endsWith(QLatin1Char('"')))
        f.chop(1);
    return f.trimmed();
}

class Quirbal {
public:
    Quirbal(ImportBiblio& run, const QString& chapitre) : run_(run), chapitre_(chapitre.trimmed()) {}
    bool import();

private:
    bool choose();
    bool read(const QString& path, const std::function<void(const QStringList&)>& line);
    void chapter(const QStringList& f);
    void work(const QStringList& f);
    QString labourOf(const QString& family, const QString& number) const;
    void generic(bool equipment);
    double derated(double part, double fg) const;

    ImportBiblio& run_;
    QString chapitre_;
    QString ext_;
    bool tessavore_ = true;
    // True for files of exactly kVersionQuirbal. They have another chapters file name, a header
    // line to skip, and equipment in chapter 20 instead of 19.
    bool current_ = false;
    QString chapters_, works_;
    // Chapter 18's labour by family, as the chapters are read.
    QHash<QString, QString> labour18_;
    // The labour article last written or borrowed. A chapter with a zero rate leaves it alone and
    // so inherits it.
    QString lastLabour_;
    QHash<QString, QString> labourOfChapter_;
    bool genericDone_[2] = {false, false};
};

bool Quirbal::choose()
{
    const QString folder = run_.dossier();
    const int version = LitVersionFichier(folder);
    if (version > kVersionQuirbal) {
        AfficheMessage(QStringLiteral("!#Votre version de \"ZUVKYB - Quirbal 700\" est plus ancienne que la version des "
                                      "fichiers que vous voulez intégrer!"
                                      "@@Veuillez contacter votre revendeur afin d'obtenir la version du logiciel "
                                      "permettant d'intégrer ces fichiers!.@@Intégration annulée!"),
                       run_.saisie().titre);
        return false;
    }
    current_ = version == kVersionQuirbal;
    const QString chapters = current_ ? QStringLiteral("Chapitres.") : QStringLiteral("Chapitre.");
    // Tessavore is tried first. Both files must carry the same extension, so one file of each
    // library is not accepted as a pair.
    for (const QString& ext : {QStringLiteral("Bta"), QStringLiteral("Tn")}) {
        chapters_ = TrouveFichier(folder, chapters + ext);
        works_ = TrouveFichier(folder, QStringLiteral("Ouvrages.") + ext);
        if (!chapters_.isEmpty() && !works_.isEmpty()) {
            ext_ = ext;
            break;
        }
    }
    if (ext_.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le répertoire spécifié ne contient pas TOUS@les fichiers "
                                      "'Tessavore' ou 'Techniques Nouvelles'."),
                       QStringLiteral("Erreur"));
        return false;
    }
    tessavore_ = ext_ == QLatin1String("Bta");
    const QString name = tessavore_ ? QStringLiteral("Tessavore") : QStringLiteral("Techniques Nouvelles");
    run_.biblio(name);
    return AfficheMessage(QStringLiteral("?#Confirmez-vous l'intégration de@la bibliothèque ") + name
                              + QStringLiteral(" ?"),
                          run_.saisie().titre, QStringLiteral("&Continuer;+-&Annuler"))
        == 1;
}

bool Quirbal::read(const QString& path, const std::function<void(const QStringList&)>& line)
{
    // The dot keeps neighbours apart: chapter 3 gives "3.", which takes 3.5. but not 30. The test
    // is on the first column, a family code in one file and a work code in the other.
    const QString filter = chapitre_.isEmpty() ? QString() : chapitre_ + QLatin1Char('.');
    bool header = current_;
    bool matched = false;
    bool past = false;
    return run_.litFichier(path, QStringLiteral("Familles et Ouvrages"), false, [&](const QString& l) {
        if (header) {
            header = false;
            return;
        }
        if (past || l.trimmed().isEmpty())
            return;
        const QStringList f = l.split(QLatin1Char('\t'));
        if (!filter.isEmpty()) {
            // The chapters follow each other: the filter's lines are all together.
            const bool in = unquoted(f.value(0)).startsWith(filter, Qt::CaseInsensitive);
            if (!in) {
                // Stays false until a line has matched; the first miss after that means the
                // chapter is over, and the remaining lines are ignored.
                past = matched;
                return;
            }
            matched = true;
        }
        line(f);
    });
}

// Takes the Ben rate, then the fg rate, out of a selling amount, rounding after each step. With
// Ben 10 and fg 20, 132 gives 132 / 1.1 = 120, then 120 / 1.2 = 100.
double Quirbal::derated(double part, double fg) const
{
    const double ben = run_.taux().Ben;
    return run_.arrondiPU(run_.arrondiPU(part / (1 + ben / 100)) / (1 + fg / 100));
}

void Quirbal::chapter(const QStringList& f)
{
    const QString code = unquoted(f.value(0));
    if (code.isEmpty())
        return;
    const QString label = unquoted(f.value(1));
    run_.ecritFamille(true, code, NiveauCodeFamille(code), label, unquoted(f.value(2)));
    const double rate = NombreAsc(f.value(3));
    // Without the final dot 3.5. gives MO3.5, the form that labourOf() returns.
    QString chapterCode = code;
    if (chapterCode.endsWith(QLatin1Char('.')))
        chapterCode.chop(1);
    if (rate > 0) {
        const double pv = run_.ConvertitMonnaie(rate);
        const TauxBiblio& t = run_.taux();
        ArticleFixe a;
        a.code = QStringLiteral("MO") + chapterCode;
        a.type = QLatin1Char('M');
        a.libelle = QStringLiteral("Main d'oeuvre ") + label;
        a.libelleTec = a.libelle;
        a.unite = QStringLiteral("H");
        a.Pv = pv;
        // The rate is a selling price, so costs are worked out backwards: with Ben 10 and FgMO 20,
        // 66 gives a Pr of 60, a PA of 50 and a coefficient of 66 / 50 = 1.32. A zero PA takes 1
        // to avoid dividing by zero.
        a.Pr = run_.arrondiPU(pv / (1 + t.Ben / 100));
        a.PA = run_.arrondiPU(a.Pr / (1 + t.FgMO / 100));
        a.coef = a.PA != 0 ? Arrondit(pv / a.PA, 6) : 1;
        a.Fg = t.FgMO;
        a.Ben = t.Ben;
        a.compteAchat = QStringLiteral("606000000");
        a.compteVente = QStringLiteral("706000000");
        run_.ecritArticleFixe(a);
        lastLabour_ = a.code;
        labourOfChapter_.insert(code, a.code);
    } else if (rate < 0) {
        // The chapter named by the rate lends its labour.
        const QString named = QString::number(int(-rate));
        for (auto it = labourOfChapter_.constBegin(); it != labourOfChapter_.constEnd(); ++it)
            if (it.key().section(QLatin1Char('.'), 0, 0) == named)
                lastLabour_ = it.value();
    }
    // Reached whatever the sign of the rate, so a chapter 18 family without a rate is tied to the
    // last labour seen.
    if (code.startsWith(QLatin1String("18.")) && !lastLabour_.isEmpty())
        labour18_.insert(code, lastLabour_);
}

// Gives the labour article of a work. The current format and Techniques Nouvelles use the chapter
// number alone: 7 gives MO7. In the older Tessavore, chapter 3 is split, so 3.5.2. gives MO3.5 and
// 3.2. gives MO3, and chapter 18 goes through the table filled by chapter(), with MO18 for a
// family absent from it.
QString Quirbal::labourOf(const QString& family, const QString& number) const
{
    if (current_ || !tessavore_)
        return QStringLiteral("MO") + number;
    if (number == QLatin1String("3"))
        return family.startsWith(QLatin1String("3.5.")) ? QStringLiteral("MO3.5") : QStringLiteral("MO3");
    if (number == QLatin1String("18"))
        return labour18_.value(family, QStringLiteral("MO18"));
    return QStringLiteral("MO") + number;
}

// Writes, at most once per pass, the single article that stands for material or for equipment. Its
// price is 1, so the quantity on a work's line carries the amount: 100 of it costs 100.
void Quirbal::generic(bool equipment)
{
    if (genericDone_[equipment])
        return;
    genericDone_[equipment] = true;
    ArticleFixe a;
    a.ecrase = false;
    a.PA = a.Pr = a.Pv = 1;
    if (equipment) {
        a.code = QStringLiteral("MATERIEL");
        a.libelle = QStringLiteral("Matériel");
        a.type = QLatin1Char('A');
        a.unite = QStringLiteral("Hm");
    } else {
        a.code = QStringLiteral("MATIERE");
        a.libelle = QStringLiteral("Matière générique");
        a.unite = QStringLiteral("U");
        a.compteVente = QStringLiteral("707000000");
        a.compteAchat = QStringLiteral("607000000");
    }
    run_.ecritArticleFixe(a);
}

void Quirbal::work(const QStringList& f)
{
    OuvrageBiblio o;
    o.code = unquoted(f.value(0)).toUpper();
    if (o.code.isEmpty())
        return;
    o.libelle = unquoted(f.value(1));
    o.libelleTec = o.libelle;
    o.famille = unquoted(f.value(2));
    o.unite = unquoted(f.value(3));
    // value() gives an empty string for an absent column, so without this check a short line would
    // go on with missing amounts.
    wholesalers::exigeChamps(f, 7);
    const double hours = NombreAsc(f.value(4));
    const double labour = run_.ConvertitMonnaie(NombreAsc(f.value(5)));
    const double total = run_.ConvertitMonnaie(NombreAsc(f.value(6)));
    const QString number = o.famille.section(QLatin1Char('.'), 0, 0);
    const bool equipment = o.code.startsWith(current_ ? QLatin1String("20.") : QLatin1String("19."));
    const TauxBiblio& t = run_.taux();
    generic(equipment);
    if (equipment) {
        o.lignes.append({QStringLiteral("MATERIEL"), derated(total, t.FgMat), QString()});
        o.PA = derated(total, t.FgMat);
    } else {
        // With Ben 10 and both FgF and FgMO 20, a total of 198 with 66 of labour leaves 132 of
        // material, costing 100, and labour costing 50: PA is 150 and Pr is 198 / 1.1 = 180. The
        // labour line holds hours, not money.
        const double material = total - labour;
        o.lignes.append({QStringLiteral("MATIERE"), derated(material, t.FgF), QString()});
        o.lignes.append({labourOf(o.famille, number), hours, QString()});
        o.PA = derated(material, t.FgF) + derated(labour, t.FgMO);
    }
    o.Pv = total;
    o.Pr = run_.arrondiPU(total / (1 + t.Ben / 100));
    o.enFile = false;
    o.ecrase = true;
    if (run_.ecritOuvrage(o) == ResultatOuvrage::Article)
        return;
    run_.prixBiblio(o.code, total);
}

bool Quirbal::import()
{
    if (!choose())
        return false;
    const auto both = [this] {
        // Each pass starts empty; otherwise labour from the first would reach chapters of the
        // second, and generic() would not write its articles again.
        labour18_.clear();
        lastLabour_.clear();
        labourOfChapter_.clear();
        genericDone_[0] = genericDone_[1] = false;
        read(chapters_, [this](const QStringList& f) { chapter(f); });
        if (!run_.annule())
            read(works_, [this](const QStringList& f) { work(f); });
    };
    const bool whole = run_.entiere(both);
    if (whole)
        both();
    const QString counts = QString::number(run_.familles()) + QStringLiteral(" familles et ")
        + QString::number(run_.ouvrages()) + QStringLiteral(" ouvrages ont été mis à jour.");
    const bool done = whole && !run_.annule();
    run_.termine(done ? QStringLiteral("i#La conversion est terminée.@") + counts
                      : QStringLiteral("i#La conversion est annulée.@") + counts);
    return done;
}

} // namespace

// For " : 1.3.3" the part up to the colon is dropped, then 1 x 10000 + 3 x 1000 + 3 gives 13003,
// equal to kVersionQuirbal. A plain 13003 gives the same number.
int VersionDe(const QString& texte)
{
    QString t = texte.trimmed();
    const int colon = t.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        t = t.mid(colon + 1).trimmed();
    if (!t.contains(QLatin1Char('.')))
        return int(NombreAsc(t));
    const QStringList parts = t.split(QLatin1Char('.'));
    return int(NombreAsc(parts.value(0))) * 10000 + int(NombreAsc(parts.value(1))) * 1000
        + int(NombreAsc(parts.value(2)));
}

// The older name wins: with Chapitre.Bta present the answer is 0 even if Chapitres.Bta stands
// beside it. It is also 0 when Ouvrages.Bta is absent, the file cannot be opened or its first line
// lacks VERSION.
int LitVersionFichier(const QString& dossier)
{
    if (!TrouveFichier(dossier, QStringLiteral("Chapitre.Bta")).isEmpty())
        return 0;
    const QString chapters = TrouveFichier(dossier, QStringLiteral("Chapitres.Bta"));
    if (chapters.isEmpty() || TrouveFichier(dossier, QStringLiteral("Ouvrages.Bta")).isEmpty())
        return 0;
    QFile f(files::nativePath(chapters));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString first = files::fromWindows1252(f.readLine());
    const int at = first.indexOf(QLatin1String("VERSION"), 0, Qt::CaseInsensitive);
    return at < 0 ? 0 : VersionDe(first.mid(at + 7));
}

bool ImporteQuirbal(ImportBiblio& run, const QString& chapitre)
{
    try {
        return Quirbal(run, chapitre).import();
    } catch (...) {
        run.abandonne();
        GereErreur(run.saisie().titre + QStringLiteral(" (CD)"));
        return false;
    }
}

} // namespace pricelibs
