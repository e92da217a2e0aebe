/*
 * Imports CEDEO and DUPONT tariffs, which share one reader with three column sets.
 * importeCedeoDupont() picks the column set from the name of the copied file, loads the optional
 * customer conditions, then sends the lines to line(). There prices() reads amounts, status and
 * date, and the discount comes either from the conditions or from the recorded discounts, never
 * from both. The root family has to be set before the lines, because the families of the articles
 * are built under it.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/messages/AfficheMessage.h"
#include "library/families/CodesFamille.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>
#include <QHash>

namespace wholesalers {

namespace {
namespace cedeo {

enum class Kind { Api, Tardupon, Other };

// Where each file keeps its fields; prices and status depend on the line's
// length (see prices()).
struct Fields {
    // Starts count from 1 and go with a length; the reference is 6 characters long in all three
    // column sets. sub must directly follow fam, because line() reads both as one field for the
    // combined key.
    int ref, lib, libLen, supRef, supRefLen, famLib, famLibLen, unit, unitLen, fam, famLen, sub, subLen, subLib,
        subLibLen;
};
const Fields kApi{2, 7, 250, 257, 8, 265, 30, 295, 3, 312, 3, 315, 2, 328, 50};
const Fields kTardupon{1, 7, 35, 42, 12, 61, 20, 81, 2, 83, 3, 86, 2, 90, 35};
const Fields kOther{2, 8, 35, 43, 12, 63, 20, 83, 2, 85, 4, 89, 3, 92, 35};

// The customer conditions: entries of ":" and the line from its third
// character, keyed by their first 12 characters.
struct Conditions {
    bool used = false;
    QHash<QString, QString> articles;
    QHash<QString, QString> families;
};

struct Prices {
    double pub = 0;
    double net = 0;
    // An Api line leaves status and date empty, so it neither deletes an article nor gives a date.
    QString status;
    QDate date;
};

// With a = 04 and b = 99 the result is the first day of April 99; with 15, 04 and 99 the parts
// pass as they are.
QDate lineDate(const QString& a, const QString& b, const QString& c)
{
    // A middle part above 12 is a month and a year.
    if (runtime::Val(b) > 12)
        return dateLigne(QStringLiteral("01"), a, b);
    return dateLigne(a, b, c);
}

// Amounts are in hundredths: 0012345 is 123.45. Api is tested first since its positions do not
// depend on the length; below 149 characters the two other kinds share the same positions.
Prices prices(const QString& text, Kind kind)
{
    Prices p;
    if (kind == Kind::Api) {
        p.pub = runtime::Val(champNombre(text, 305, 7, false)) / 100;
        p.net = runtime::Val(champNombre(text, 298, 7, false)) / 100;
    } else if (text.size() < 149) {
        p.pub = runtime::Val(champNombre(text, 54, 7, false)) / 100;
        p.net = runtime::Val(champNombre(text, 130, 7, false)) / 100;
        p.status = champ(text, 137, 1);
    } else if (kind == Kind::Tardupon) {
        p.pub = runtime::Val(champNombre(text, 54, 7, false)) / 100;
        p.net = runtime::Val(champNombre(text, 136, 7, false)) / 100;
        p.status = champ(text, 143, 1);
        p.date = lineDate(champ(text, 130, 2), champ(text, 132, 2), champ(text, 134, 2));
    } else {
        p.pub = runtime::Val(champNombre(text, 55, 8, false)) / 100;
        p.net = runtime::Val(champNombre(text, 138, 8, false)) / 100;
        p.status = champ(text, 146, 1);
        p.date = lineDate(champ(text, 132, 2), champ(text, 134, 2), champ(text, 136, 2));
    }
    return p;
}

Conditions readConditions(ImportGrossiste& run)
{
    Conditions c;
    const QStringList files = run.trouveTous(QStringLiteral("CND*.PRN"));
    if (files.isEmpty()
        || AfficheMessage(QStringLiteral("?#Un fichier de conditions client@a été détecté."
                                         "@@Voulez-vous en tenir compte ?"),
                          QStringLiteral("ATTENTION"), QStringLiteral("&Oui;+-&Non"))
            != 1)
        return c;
    // Set before reading, so even an empty file turns the recorded discounts off.
    c.used = true;
    QFile f(run.dossier() + files.first());
    if (!f.open(QIODevice::ReadOnly))
        throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable"));
    while (!f.atEnd()) {
        QString text = files::fromWindows1252(f.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // Dropping two characters and adding the colon puts column 3 at index 1, so index 13 of
        // the entry is column 15 of the line. A repeated key keeps its last line.
        const QString entry = QLatin1Char(':') + text.mid(2);
        (text.startsWith(QLatin1Char('A')) ? c.articles : c.families).insert(entry.left(12), entry);
    }
    return c;
}

QString key(const QString& k)
{
    // Padded with blanks to 11 characters to equal the 12-character start of an entry: 123456
    // becomes the colon, 123456 and five blanks.
    return QLatin1Char(':') + k.leftJustified(11);
}

// The entry of a line's article, else of its family and sub-family, else of
// its family. A code longer than 11 characters would be cut and could take
// another article's condition: it is not looked up.
std::optional<QString> condition(const Conditions& c, const QString& code, const QString& famSub,
                                 const QString& fam)
{
    if (code.size() <= 11)
        if (auto it = c.articles.constFind(key(code)); it != c.articles.constEnd())
            return *it;
    for (const QString& k : {famSub, fam})
        if (auto it = c.families.constFind(key(k)); it != c.families.constEnd())
            return *it;
    return std::nullopt;
}

void line(ImportGrossiste& run, const QString& text, Kind kind, const Conditions& c)
{
    const Fields& f = kind == Kind::Api ? kApi : kind == Kind::Tardupon ? kTardupon : kOther;
    const QString reference = champ(text, f.ref, 6);
    if (reference.isEmpty())
        return run.ignore();
    const QString code = run.code(reference);
    Prices p = prices(text, kind);
    if (p.status == QLatin1String("A"))
        return run.supprime(code);
    const QString fam = champ(text, f.fam, f.famLen);
    const QString sub = champ(text, f.sub, f.subLen);
    const QString famSub = champ(text, f.fam, f.famLen + f.subLen);
    double D = 0;
    double P = run.prix(p.pub);
    double N0 = run.prix(p.net);
    // With conditions, a line that matches no entry keeps D at 0 and the file's net price stands;
    // without them, a missing discount drops the line.
    if (c.used) {
        if (const std::optional<QString> entry = condition(c, code, famSub, fam)) {
            const double value = runtime::Val(entry->mid(14, 11));
            // F marks a fixed price, which replaces both prices; otherwise the value is a discount
            // to take off the file's net price.
            if (entry->mid(13, 1) == QLatin1String("F"))
                P = N0 = run.arrondi(value);
            else
                D = value;
        }
    } else {
        const std::optional<double> found = run.remise(run.remises().cascade({famSub, fam}));
        if (!found)
            return run.ignore();
        D = *found;
    }
    ArticleImporte a;
    a.code = code;
    a.libelle = ImportGrossiste::libelle(champ(text, f.lib, f.libLen));
    a.P = P;
    if (D == 0) {
        a.N = N0;
    } else if (c.used) {
        a.N = run.net(N0, D);
    } else {
        a.N = run.net(P, D);
    }
    // With conditions, the stored discount is worked out from the public price: public 100, file
    // net 80 and a condition of 10 give a net of 72, hence 28 and not 10.
    a.D = D == 0 || c.used ? ImportGrossiste::remiseDe(a.P, a.N) : D;
    a.unite = champ(text, f.unit, f.unitLen);
    // On a short line of these files the public price starts at 54: the
    // supplier's reference stops before it, not on its first digit.
    const bool shortOther = kind == Kind::Other && text.size() < 149;
    // On such a short line the length is 54 - 43 = 11 instead of 12.
    a.refElemFour = champ(text, f.supRef, shortOther ? 54 - f.supRef : f.supRefLen);
    a.date = p.date;
    a.famille = run.codeRacine();
    // Without a family the article stays under the root, and a sub-family is used only below a
    // family.
    if (!fam.isEmpty()) {
        const QString famLib = champ(text, f.famLib, f.famLibLen);
        a.famille = run.sousFamille(fam + QLatin1Char('.'), 2,
                                    famLib.isEmpty() ? QStringLiteral("Famille non définie") : famLib);
        if (!sub.isEmpty()) {
            const QString subLib = champ(text, f.subLib, f.subLibLen);
            a.famille = run.sousFamille(fam + QLatin1Char('.') + sub + QLatin1Char('.'), 3,
                                        subLib.isEmpty() ? QStringLiteral("Sous-Famille non définie") : subLib);
        }
    }
    run.ecrit(a);
}

} // namespace cedeo
} // namespace

void importeCedeoDupont(ImportGrossiste& run)
{
    const bool dupont = run.grossiste().numero == Dupont;
    QString fichiers = dupont ? QStringLiteral("DUPONT.TXT|TARDUPON.PRN")
                              : QStringLiteral("CEDEOPRO.PRN|CEDEO.PRN|Cdoapi.txt");
    if (!run.copie(fichiers))
        return;
    if (dupont)
        run.racine(NettoieCode(QStringLiteral("DUP")), QStringLiteral("DUPONT"));
    else
        run.racine(NettoieCode(QStringLiteral("CED")), QStringLiteral("CEDEO PRO"));
    // Compared without regard to case, as the candidate is spelled Cdoapi.txt; DUPONT.TXT and the
    // two CEDEO PRN files fall to Other.
    const cedeo::Kind kind = fichiers.compare(QLatin1String("CDOAPI.TXT"), Qt::CaseInsensitive) == 0
        ? cedeo::Kind::Api
        : fichiers.compare(QLatin1String("TARDUPON.PRN"), Qt::CaseInsensitive) == 0 ? cedeo::Kind::Tardupon
                                                                                    : cedeo::Kind::Other;
    const cedeo::Conditions conditions = cedeo::readConditions(run);
    run.litFichier(run.dossier() + fichiers, QStringLiteral("Intégration des Articles"),
                   [&](const QString& text) { cedeo::line(run, text, kind, conditions); });
    run.termine();
}

} // namespace wholesalers
