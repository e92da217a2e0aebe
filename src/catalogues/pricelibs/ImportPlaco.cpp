/*
 * Turns two PlacoLog exports, one of components and one of works, into articles, families and
 * works of the library. ImportePlaco() builds a Placo, whose import() locates both files through
 * fetch() and then runs read() twice: inside run_.entiere(), and directly if that returned true.
 * Within read(), component() stores articles and collects their quantities in run_.liens() under
 * the work's code; work() takes them back by the same code, so the component file has to come
 * first.
 */
#include "catalogues/pricelibs/ImportPlaco.h"

#include "catalogues/pricelibs/ImportBiblio.h"
#include "catalogues/pricelibs/LigneAsc.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "catalogues/wholesalers/ImportGrossiste.h"
#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace pricelibs {

namespace {

const QString kRoot = QStringLiteral("PLACO.");
const QString kPlaco = QStringLiteral("Placoplatre");
const QChar kPilcrow(0xB6);

// Returns count entries even when the line runs out, the rest being empty; only a prior
// requireWhole() tells an empty field from an absent one.
QStringList fields(QString line, int count)
{
    QStringList f;
    for (int i = 0; i < count; ++i)
        f << LitChampPlb(line);
    return f;
}

// A line cut short lacks its last fields or leaves the last one open, and
// its price or quantity would be read as another number.
void requireWhole(const QString& line, int count)
{
    QString rest = line.trimmed();
    for (int i = 0; i < count; ++i) {
        if (!rest.startsWith(QLatin1Char('"')))
            throw wholesalers::LigneRefusee{QStringLiteral("ligne incomplète")};
        // Searching from position 1 steps over the opening quote, so the end of an empty field is
        // found too.
        const qsizetype end = rest.indexOf(QLatin1String("\";"), 1);
        if (end >= 0) {
            rest = rest.mid(end + 2);
            continue;
        }
        // Only the last field may lack its semicolon, and it still needs a closing quote. The size
        // test stops a lone quote from counting as both the opening and the closing one.
        if (i + 1 < count || rest.size() < 2 || !rest.endsWith(QLatin1Char('"')))
            throw wholesalers::LigneRefusee{QStringLiteral("ligne incomplète")};
        rest.clear();
    }
}

// The level-2 number of a family file from characters 5 to 8 of its name.
int typeNumber(const QString& fileName)
{
    // The order of this list sets the numbers: Fam_DOUB.txt gives DOUB, index 2, hence 3. An
    // unknown name gives -1 + 1 = 0, which familyFiles() skips.
    static const QStringList names{"PLAF", "CLOI", "DOUB", "HABI", "GAIN", "SOLS"};
    return int(names.indexOf(fileName.mid(4, 4).toUpper())) + 1;
}

class Placo {
public:
    Placo(ImportBiblio& run, const ChoixPlaco& c) : run_(run), c_(c) {}
    BilanPlaco import();

private:
    // Both files, and the family files when asked.
    void read(const QString& compos, const QString& ouvrag);
    QString source() const;
    bool fetch(const QString& name, QString& path);
    void component(const QString& line);
    void familyFiles();
    void familyFile(const QString& path, int level, const QString& base, int parts);
    void work(const QString& line);

    ImportBiblio& run_;
    ChoixPlaco c_;
    BilanPlaco bilan_;
    bool familiesConverted_ = false;
};

QString Placo::source() const
{
    if (c_.donnees == QLatin1Char('R'))
        return files::folderText(c_.repertoirePlaco);
    return QString(c_.donnees) + QStringLiteral(":\\");
}

// Sets path to the file to read. A file missing from the folder ends the search at once with a
// message; for a diskette the loop asks and looks again until the file turns up or the user
// cancels.
bool Placo::fetch(const QString& name, QString& path)
{
    const bool diskette = c_.donnees != QLatin1Char('R');
    for (;;) {
        path = TrouveFichier(source(), name);
        if (!path.isEmpty())
            break;
        if (!diskette) {
            AfficheMessage(QStringLiteral("!#Le répertoire spécifié ne contient pas le fichier '") + name
                               + QStringLiteral("'.@Afin de pouvoir utiliser cet import, vous devez d'abord"
                                                "@générer un export à partir du logiciel PLACOLOG."),
                           run_.saisie().titre);
            return false;
        }
        if (AfficheMessage(QStringLiteral("i#Insérez la disquette contenant le fichier '@") + name
                               + QStringLiteral("' dans le lecteur ") + source() + QLatin1Char('.'),
                           run_.saisie().titre, QStringLiteral("+&Ok;-&Annuler"))
            != 1)
            return false;
    }
    if (!diskette)
        return true;
    // A diskette is read from a copy, removed at the end.
    const QString copy = wholesalers::ImportGrossiste::dossierTravail() + name;
    // QFile::copy does not overwrite, so an earlier copy in the work folder would make it fail.
    QFile::remove(files::nativePath(copy));
    if (!QFile::copy(files::nativePath(path), files::nativePath(copy))) {
        AfficheMessage(QStringLiteral("!#Vérifiez que la disquette est correctement insérée."), run_.saisie().titre);
        return false;
    }
    run_.copie(copy);
    path = copy;
    return true;
}

// Stores one component as an article and links it to its work. Fields 0 to 4 joined form the
// work's code, 5 is the article's code, 8 its price and 9 the quantity in the work.
void Placo::component(const QString& line)
{
    if (line.trimmed().isEmpty())
        return;
    requireWhole(line, 10);
    const QStringList f = fields(line, 10);
    const QString workCode = run_.code(f.mid(0, 5).join(QString()));
    ArticleImporte a;
    a.code = run_.code(f.at(5));
    if (a.code == run_.saisie().reglages.prefixe.trimmed())
        return;
    a.libelle = f.at(6);
    a.unite = f.at(7);
    a.P = run_.ConvertitMonnaie(NombreAsc(f.at(8)));
    a.famille = kRoot;
    a.refElemFour = a.code;
    a.memeType = true;
    const ResultatArticle r = run_.ecritArticle(a, false);
    // The link is kept only for these three results; with another one the work will not list this
    // component.
    if (r == ResultatArticle::Nouveau || r == ResultatArticle::MisAJour || r == ResultatArticle::SansEmplacement)
        run_.liens().ajoute(workCode, {a.code, NombreAsc(f.at(9)), QStringLiteral("F")});
}

// Writes one family per line, its code being base followed by the first parts pieces of the line.
// With base PLACO.1. and two parts, a line starting with A and B gives PLACO.1.A.B.; the next
// piece is the label.
void Placo::familyFile(const QString& path, int level, const QString& base, int parts)
{
    run_.litFichier(path, QStringLiteral("Familles"), false, [&](const QString& line) {
        if (line.trimmed().isEmpty())
            return;
        const QStringList cut = line.split(kPilcrow);
        // Without its code parts and its label, the line would give another family's code.
        wholesalers::exigeChamps(cut, parts + 1);
        QString code = base;
        for (int i = 0; i < parts; ++i) {
            const QString part = cut.at(i).trimmed();
            if (part.isEmpty())
                throw wholesalers::LigneRefusee{QStringLiteral("ligne incomplète")};
            code += part + QLatin1Char('.');
        }
        QString label = cut.at(parts).trimmed().left(50);
        if (label.isEmpty())
            label = kPlaco;
        run_.ecritFamille(true, code.left(16), level, label);
    });
}

void Placo::familyFiles()
{
    const QString lst = source() + QStringLiteral("LST/");
    const QString works = TrouveFichier(lst, QStringLiteral("Ouvrages.txt"));
    if (!works.isEmpty()) {
        // Numbered by their place among the lines that are not blank, a
        // refused line's number included: the family files point at them.
        qint64 blank = 0;
        run_.litFichier(works, QStringLiteral("Familles"), false, [&](const QString& line) {
            if (line.trimmed().isEmpty()) {
                ++blank;
                return;
            }
            const QString label = line.section(kPilcrow, 0, 0).trimmed().left(50);
            run_.ecritFamille(true, kRoot + QString::number(run_.ligneLue() - blank) + QLatin1Char('.'), 2,
                              label.isEmpty() ? kPlaco : label);
        });
    }
    for (const auto& [pattern, level] : {std::pair{QStringLiteral("Fam_*.txt"), 3}, {QStringLiteral("Typ_*.txt"), 4}})
        for (const QString& name : files::listDirectory(files::folderText(lst) + pattern)) {
            const int n = typeNumber(name);
            // Level less 2 is the number of code parts per line, one for Fam_ and two for Typ_,
            // since PLACO. and the type number already fill two levels.
            if (n > 0)
                familyFile(files::folderText(lst) + name, level, kRoot + QString::number(n) + QLatin1Char('.'),
                           level - 2);
        }
    familiesConverted_ = true;
}

void Placo::work(const QString& line)
{
    if (line.trimmed().isEmpty())
        return;
    requireWhole(line, 20);
    const QStringList f = fields(line, 20);
    // Each filled field adds a level, and the parent is handled before the child: 1, 2 and an
    // empty third give PLACO.1., then PLACO.1.2.
    QString family = kRoot;
    for (int i = 0; i < 3; ++i)
        if (!f.at(i).isEmpty()) {
            family += f.at(i) + QLatin1Char('.');
            run_.familleOuvrage(family, kPlaco);
        }
    OuvrageBiblio o;
    // Must be built from the same five fields as in component(), or liens().de() would not find
    // the components.
    o.code = run_.code(f.mid(0, 5).join(QString()));
    QStringList label;
    for (int i = 5; i < 13; ++i)
        if (!f.at(i).isEmpty())
            label << f.at(i);
    o.libelle = label.join(QLatin1Char(' '));
    if (run_.estArticle(o.code)) {
        bilan_.rejets << o.code + QStringLiteral(" - ") + o.libelle.left(20);
        return;
    }
    o.famille = family;
    o.unite = f.at(13).left(3);
    TauxBiblio t = run_.taux();
    t.FgMat = run_.societe().taux.FgMat;
    if (c_.garderCoefficients) {
        // The file holds multipliers while the rates are percentages: 1.25 gives (1.25 - 1) x 100
        // = 25.
        t.FgF = Arrondit((NombreAsc(f.at(17)) - 1) * 100, 4);
        t.FgMO = Arrondit((NombreAsc(f.at(18)) - 1) * 100, 4);
        t.Ben = Arrondit((NombreAsc(f.at(19)) - 1) * 100, 4);
    }
    o.taux = t;
    o.lignes = run_.liens().de(o.code).mid(0, 50);
    const double time = NombreAsc(f.at(15));
    // Labour needs a free place: a work that already has 50 component lines gets none, nor does
    // one without laying time or without a labour code.
    if (time > 0 && o.lignes.size() < 50 && !c_.mainOeuvre.trimmed().isEmpty())
        o.lignes.append({c_.mainOeuvre.trimmed(), time, QString()});
    o.avecBiblio = false;
    run_.ecritOuvrage(o);
}

void Placo::read(const QString& compos, const QString& ouvrag)
{
    // Reset here because read() runs twice; otherwise the works rejected in the first pass would
    // be listed again by the second.
    bilan_.rejets.clear();
    familiesConverted_ = false;
    run_.liens().vide();
    run_.familleArticle(kRoot, kPlaco);
    run_.litFichier(compos, QStringLiteral("Articles"), false, [this](const QString& l) { component(l); });
    if (!run_.annule()) {
        run_.familleOuvrage(kRoot, kPlaco);
        if (c_.donnees == QLatin1Char('R') && c_.convertirTypes)
            familyFiles();
        run_.litFichier(ouvrag, QStringLiteral("Ouvrages"), false, [this](const QString& l) { work(l); });
    }
    run_.liens().vide();
}

BilanPlaco Placo::import()
{
    QString compos, ouvrag;
    if (!fetch(QStringLiteral("Compos.Plb"), compos) || !fetch(QStringLiteral("Ouvrag.Plb"), ouvrag)) {
        run_.abandonne();
        return bilan_;
    }
    const bool whole = run_.entiere([&] { read(compos, ouvrag); });
    if (whole)
        read(compos, ouvrag);
    bilan_.termine = whole && !run_.annule();
    if (!bilan_.termine) {
        bilan_.reponse = run_.termine(QStringLiteral("i#La conversion est annulée."));
        return bilan_;
    }
    QString message = QStringLiteral("i#La conversion est terminée.@");
    if (familiesConverted_)
        message += QString::number(run_.familles()) + QStringLiteral(" familles d'ouvrages,@");
    message += QString::number(run_.ouvrages()) + QStringLiteral(" ouvrages ont été mis à jour.");
    if (bilan_.rejets.isEmpty()) {
        bilan_.reponse = run_.termine(message);
        return bilan_;
    }
    message += QStringLiteral("@@Des éléments ont été rejetés pour cause de doublon :@ - ")
        + QString::number(bilan_.rejets.size()) + QStringLiteral(" ouvrages");
    // The heading goes in after the message has taken the size of the list, so it is not counted
    // as a work.
    bilan_.rejets.prepend(QStringLiteral("************ Ouvrages ************"));
    bilan_.reponse = run_.termine(message, QStringLiteral("&Ok;&Détails"));
    return bilan_;
}

} // namespace

// Given "AB";"12"; it returns AB and leaves "12"; in ligne. A last field without its semicolon is
// still returned, less its closing quote, and empties the line. Text that does not open with a
// quote also empties it and gives an empty field, so repeated calls come to an end.
QString LitChampPlb(QString& ligne)
{
    if (!ligne.startsWith(QLatin1Char('"'))) {
        ligne.clear();
        return QString();
    }
    const int end = ligne.indexOf(QLatin1String("\";"), 1);
    if (end < 0) {
        QString rest = ligne.mid(1);
        if (rest.endsWith(QLatin1Char(';')))
            rest.chop(1);
        if (rest.endsWith(QLatin1Char('"')))
            rest.chop(1);
        ligne.clear();
        return rest.trimmed();
    }
    const QString field = ligne.mid(1, end - 1).trimmed();
    ligne = ligne.mid(end + 2);
    return field;
}

BilanPlaco ImportePlaco(ImportBiblio& run, const ChoixPlaco& choix)
{
    try {
        return Placo(run, choix).import();
    } catch (...) {
        // The caller gets a fresh BilanPlaco, with termine false and no rejections, whatever had
        // been gathered before the exception.
        run.abandonne();
        GereErreur(run.saisie().titre + QStringLiteral(" (CPP)"));
        return {};
    }
}

} // namespace pricelibs
