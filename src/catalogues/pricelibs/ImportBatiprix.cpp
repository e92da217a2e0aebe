/*
 * Imports a range of numbered lots from files of quoted, comma-separated fields. In each lot file
 * the first line sets the rates and the labour article, and the other lines are works whose
 * components are noted as used. The common article file is read next and only the noted components
 * are kept, then the family files move the works to their final families. The whole sequence runs
 * once as a trial and once to write. A first line that is not in the expected form stops
 * everything and leaves no closing message beyond its own.
 */
#include "catalogues/pricelibs/ImportBatiprix.h"

#include "catalogues/pricelibs/ImportBiblio.h"
#include "catalogues/pricelibs/LigneAsc.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"

#include <QFile>

namespace pricelibs {

namespace {

// What separates two quoted fields; its absence from a first line shows that the file is not
// readable text.
const QString kQuoteCommaQuote = QStringLiteral("\",\"");

// Codes of the files are cut to 14 characters.
QString fileCode(const QString& field)
{
    return field.left(14).trimmed();
}

// Fields are numbered from 1, so `number` must be at least 1. A number past the end gives an empty
// text, which lets short lines through.
QString field(const QStringList& fields, int number)
{
    return number <= fields.size() ? fields.at(number - 1) : QString();
}

// A coefficient of 1.15 gives 15 percent; the rounding removes the binary remainder of the
// subtraction.
double percentOf(const QString& coefficient)
{
    return Arrondit((NombreAsc(coefficient) - 1) * 100, 4);
}

// Reads one range of lots. The lot members hold what the latest header line gave, and both
// labour() and work() depend on them, so the header has to be handled first.
class Batiprix {
public:
    Batiprix(ImportBiblio& run, const ChoixBatiprix& c) : run_(run), c_(c) {}

    bool import();

private:
    QString range() const { return NumeroLot(c_.de) + QStringLiteral(" à ") + NumeroLot(c_.a); }
    QString end(const QString& how) const
    {
        return QStringLiteral("i#La conversion des lots ") + range() + how;
    }
    // Every file of the lots chosen.
    void read();
    bool lot(const QString& path, const QString& lot);
    void header(const QStringList& f);
    void labour();
    void work(const QStringList& f);
    bool articles();
    bool families(const QString& lot);

    ImportBiblio& run_;
    ChoixBatiprix c_;
    // Tells an unreadable file, whose message has already been shown, from a cancellation, which
    // still needs a closing message.
    bool refused_ = false;
    bool firstLine_ = true;
    QString lotCode_, lotLabel_;
    double hourlyRate_ = 0;
    // The rates of the latest header as the file gives them, without the values typed in the form.
    TauxBiblio lotRates_;
};

bool Batiprix::import()
{
    const QString drive = run_.saisie().reglages.repertoire.trimmed().left(2).toUpper();
    if (drive == QLatin1String("A:") || drive == QLatin1String("B:")) {
        // The MATERIAUX diskette, then the diskettes of the lots, into the company folder.
        if (!run_.source(QStringLiteral("BATIPRIX.DBF+*.ASC"), QStringLiteral("Batiprix")))
            return false;
        run_.copie(run_.trouve(QStringLiteral("BATIPRIX.DBF")));
    }
    // After source() the search looks in the folder that call settled on; otherwise it looks in
    // the folder typed in the settings.
    if (run_.trouve(QStringLiteral("BATIPRIX.DBF")).isEmpty()) {
        AfficheMessage(QStringLiteral("!#Ce répertoire ne contient pas le fichier MATERIAUX !@"
                                      "Veuillez modifier le répertoire."),
                       run_.saisie().titre);
        return false;
    }
    if (run_.trouve(QStringLiteral("*.ASC")).isEmpty()) {
        if (!run_.trouve(QStringLiteral("*.SEQ")).isEmpty())
            AfficheMessage(QStringLiteral("!#Les fichiers de cette bibliothèque BATIPRIX (1998 et suivantes)"
                                          "@sont chiffrés : ils ne peuvent pas être intégrés."
                                          "@@Aucun élément n'a été modifié.")
                               + QStringLiteral("@@La conversion des lots ") + range()
                               + QStringLiteral(" est annulée."),
                           run_.saisie().titre);
        else
            AfficheMessage(QStringLiteral("!#Avant de pouvoir utiliser cette interface,"
                                          "@vous devez d'abord quitter le logiciel,"
                                          "@quitter WINDOWS, puis taper BTP : cette"
                                          "@première étape décryptera les fichiers de"
                                          "@données BATIPRIX."),
                           run_.saisie().titre);
        return false;
    }
    const bool whole = run_.entiere([this] { read(); });
    if (whole)
        read();
    // lot() has already told the user why, so the run is abandoned without the second message
    // termine() would show.
    if (refused_) {
        run_.abandonne();
        return false;
    }
    const bool done = whole && !run_.annule();
    // The counts are put into the text before the run closes. termine() still replaces this text
    // when the trial refused a file.
    QString message = end(done ? QStringLiteral(" est terminée.@") + QString::number(run_.articles())
                                     + QStringLiteral(" articles et ") + QString::number(run_.ouvrages())
                                     + QStringLiteral(" ouvrages ont été mis à jour.")
                               : QStringLiteral(" est annulée."));
    if (done)
        message += run_.noteSansEmplacement();
    run_.termine(message);
    return done;
}

void Batiprix::read()
{
    run_.liens().vide();
    // The second pass must start from the rates of the form, not from those the trial's last
    // header left behind.
    run_.taux(run_.saisie().taux);
    lotRates_ = {};
    for (int n = c_.de; n <= c_.a && !run_.annule(); ++n) {
        const QString lot = NumeroLot(n);
        const QString path = run_.trouve(QStringLiteral("??OUV") + lot + QStringLiteral(".ASC"));
        if (!path.isEmpty() && !this->lot(path, lot))
            break;
    }
    if (refused_)
        return;
    // A lot without rates of its own leaves the company's to the articles.
    if (lotRates_.FgF == 0 && lotRates_.FgMO == 0 && lotRates_.Ben == 0)
        run_.taux(run_.societe().taux);
    // The rates in force are now those of the last header read, unless the company's have just
    // replaced them. The list of used components is complete only after the lots.
    if (!run_.annule())
        articles();
    // Families come after the works because classing a work edits its stored record.
    for (int n = c_.de; n <= c_.a && !run_.annule(); ++n)
        families(NumeroLot(n));
}

bool Batiprix::lot(const QString& path, const QString& lot)
{
    firstLine_ = true;
    return run_.litFichier(path, QStringLiteral("Ouvrages du lot n° ") + lot, true, [&](const QString& line) {
        // Lines may still arrive after a refusal. With the first-line flag already cleared they
        // would be taken for works.
        if (refused_)
            return;
        if (firstLine_) {
            firstLine_ = false;
            if (!line.contains(kQuoteCommaQuote)) {
                AfficheMessage(QStringLiteral("!#Les fichiers BATIPRIX n'ont pas été"
                                              "@correctement décryptés !"
                                              "@@Quittez WINDOWS, puis relancer BTP.")
                                   + QStringLiteral("@@La conversion des lots ") + range()
                                   + QStringLiteral(" est annulée."),
                               run_.saisie().titre);
                refused_ = true;
                run_.annule(true);
                return;
            }
            header(DecoupeLigneAsc(line));
            labour();
            return;
        }
        if (!line.trimmed().isEmpty())
            work(DecoupeLigneAsc(line));
    });
}

// The file gives one overhead coefficient, applied to supplies and labour alike, and none for
// equipment. With coefficients 1.15 and 1.10 and a blank form, the run gets 15, 15, 0 and 10
// percent. A typed 0 counts as a choice and replaces the file's rate.
void Batiprix::header(const QStringList& f)
{
    lotCode_ = fileCode(field(f, 1));
    lotLabel_ = field(f, 2).trimmed();
    hourlyRate_ = NombreAsc(field(f, 3));
    const double overheads = percentOf(field(f, 4));
    const double profit = percentOf(field(f, 5));
    lotRates_ = {overheads, overheads, 0, profit};
    TauxBiblio rates = lotRates_;
    rates.FgF = c_.FgF.value_or(overheads);
    rates.FgMO = c_.FgMO.value_or(overheads);
    rates.Ben = c_.Ben.value_or(profit);
    run_.taux(rates);
}

void Batiprix::labour()
{
    ArticleImporte a;
    // work() builds this same code from a component named "MO", so the two must stay alike.
    a.code = run_.code(QStringLiteral("MO ") + lotCode_);
    a.type = QLatin1Char('M');
    a.libelle = QStringLiteral("Main d'Oeuvre ") + lotLabel_;
    a.unite = QStringLiteral("H");
    a.P = run_.ConvertitMonnaie(run_.arrondiPU(hourlyRate_ * c_.correction));
    a.prixAchat = false;
    a.memeType = true;
    // Left out of the article count shown at the end.
    run_.ecritArticle(a, false);
}

void Batiprix::work(const QStringList& f)
{
    OuvrageBiblio o;
    o.code = run_.code(fileCode(field(f, 1)));
    // A blank reference comes back as the prefix alone, hence the second test.
    if (o.code.isEmpty() || o.code == run_.saisie().reglages.prefixe.trimmed())
        return;
    o.libelle = field(f, 2);
    o.unite = field(f, 3).trimmed();
    // A provisional family: lot "01" gives "01.". families() replaces it for the works it lists.
    o.famille = lotCode_ + QLatin1Char('.');
    // Pairs of component and quantity start at field 4. With eight fields, 4/5 and 6/7 are read
    // and the lone eighth is dropped.
    for (int i = 4; i + 1 <= f.size(); i += 2) {
        QString component = fileCode(f.at(i - 1));
        if (component.isEmpty() || component.compare(QLatin1String("PV"), Qt::CaseInsensitive) == 0)
            continue;
        if (component.compare(QLatin1String("MO"), Qt::CaseInsensitive) == 0)
            component = QStringLiteral("MO ") + lotCode_;
        const QString code = run_.code(component);
        o.lignes.append({code, NombreAsc(field(f, i + 1)), QString()});
    }
    // A work that is an article keeps out of the articles it would use.
    if (run_.ecritOuvrage(o) == ResultatOuvrage::Article)
        return;
    // Done in the trial as well, so that the trial checks the same article lines as the real pass.
    for (const Lien& l : o.lignes)
        run_.liens().ajouteComposant(l.composant);
}

bool Batiprix::articles()
{
    const QString path = run_.trouve(QStringLiteral("??MATER.ASC"));
    if (path.isEmpty())
        return true;
    return run_.litFichier(path, QStringLiteral("Articles"), true, [&](const QString& line) {
        const QStringList f = DecoupeLigneAsc(line);
        const QString reference = fileCode(field(f, 1));
        ArticleImporte a;
        // The set of used components holds prefixed codes, so the prefix goes on before the
        // lookup. Unused lines leave before the format checks and cannot get the file refused.
        a.code = run_.code(reference);
        if (reference.isEmpty() || !run_.liens().composantUtilise(a.code))
            return;
        wholesalers::exigeChamps(f, 4);
        // Its price closes the line: cut inside it, the line lacks its quote.
        if (!line.trimmed().endsWith(QLatin1Char('"')))
            throw wholesalers::LigneRefusee{QStringLiteral("ligne incomplète")};
        a.libelle = field(f, 2).trimmed();
        a.unite = field(f, 3).trimmed();
        // A unit starting with H, in either case, marks labour timed in hours. Anything else is a
        // supply, and only supplies carry a purchase price, hence a supplier.
        a.type = a.unite.startsWith(QLatin1Char('H'), Qt::CaseInsensitive) ? QLatin1Char('M') : QLatin1Char('F');
        a.prixAchat = a.type == QLatin1Char('F');
        a.refElemFour = reference;
        a.P = run_.ConvertitMonnaie(run_.arrondiPU(NombreAsc(field(f, 4)) * c_.correction));
        run_.ecritArticle(a);
    });
}

bool Batiprix::families(const QString& lot)
{
    const QString path = run_.trouve(QStringLiteral("??SOM") + lot + QStringLiteral(".ASC"));
    if (path.isEmpty())
        return true;
    return run_.litFichier(path, QStringLiteral("Familles du lot n° ") + lot, true, [&](const QString& line) {
        const QStringList f = DecoupeLigneAsc(line);
        // The family is created even if no work is named beside it or the work is not stored.
        const QString family = run_.familleOuvrage(FamilleBatiprix(field(f, 1)), field(f, 3).trimmed().left(50));
        const QString work = fileCode(field(f, 2));
        if (!family.isEmpty() && !work.isEmpty())
            run_.classeOuvrage(run_.code(work), family);
    });
}

} // namespace

bool ImporteBatiprix(ImportBiblio& run, ChoixBatiprix choix)
{
    // The loops count upwards and would read nothing from a reversed range such as 12 to 3.
    if (choix.de > choix.a)
        std::swap(choix.de, choix.a);
    try {
        return Batiprix(run, choix).import();
    } catch (...) {
        run.abandonne();
        GereErreur(run.saisie().titre + QStringLiteral(" (CB97)"));
        return false;
    }
}

} // namespace pricelibs
