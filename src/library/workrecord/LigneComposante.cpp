#include "library/workrecord/LigneComposante.h"

#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"

#include <array>
#include <string>
#include <vector>

namespace works {

namespace {

void fill(dao::Recordset& rs, const QString& type, LigneComposante& ligne)
{
    ligne.type = type;
    ligne.code = LitValeurChamp(&rs, QStringLiteral("Code")).toString();
    ligne.libelle = SupprimeRetourLigne(LitValeurChamp(&rs, QStringLiteral("libellestd")).toString())
                        .left(kLongueurLibelle);
    ligne.unite = LitValeurChamp(&rs, QStringLiteral("Unite")).toString();
    ligne.deb = LitValeurChamp(&rs, QStringLiteral("PA")).toDouble();
    ligne.pr = LitValeurChamp(&rs, QStringLiteral("Pr")).toDouble();
    ligne.pv = LitValeurChamp(&rs, QStringLiteral("Pv")).toDouble();
}

// An article's type is one letter: each letter's text is built once.
QString typeArticle(QByteArrayView bytes)
{
    static const std::array<QString, 128> lettres = [] {
        std::array<QString, 128> t;
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = QString(QChar(char16_t(i)));
        return t;
    }();
    if (bytes.size() == 1 && uchar(bytes[0]) < lettres.size())
        return lettres[uchar(bytes[0])];
    return QString::fromUtf8(bytes);
}

// The label on one line, cut to its length; the bytes tell whether there
// is anything to replace or cut.
QString libelle(QByteArrayView bytes)
{
    QString texte = QString::fromUtf8(bytes);
    if (bytes.contains('\n') || bytes.contains('\r'))
        texte = SupprimeRetourLigne(texte);
    // A character takes one byte or more.
    if (bytes.size() > kLongueurLibelle)
        texte.truncate(kLongueurLibelle);
    return texte;
}

// The rows' texts as stored, kept while the statement runs and converted
// once it is done: the loop over the rows then runs little code besides
// the engine's, which the processor keeps at hand.
class TextesLus {
public:
    struct Place {
        qsizetype at = 0;
        qsizetype size = -1; // -1: Null
    };

    TextesLus() { octets_.reserve(16384); }

    Place ajoute(const dao::RowReader& row, int column)
    {
        QByteArrayView bytes;
        if (!row.Utf8(column, bytes))
            return ajoute(row.Text(column).toUtf8());
        return ajoute(bytes);
    }
    QByteArrayView octets(Place place) const
    {
        return place.size < 0 ? QByteArrayView() : QByteArrayView(octets_.data() + place.at, place.size);
    }

private:
    Place ajoute(QByteArrayView bytes)
    {
        if (bytes.isNull())
            return {};
        const Place place{qsizetype(octets_.size()), bytes.size()};
        octets_.append(bytes.data(), size_t(bytes.size()));
        return place;
    }

    std::string octets_;
};

struct LigneLue {
    bool article = false;
    TextesLus::Place type, code, libelle, unite;
    double deb = 0, pr = 0, pv = 0, qte = 0;
};

} // namespace

bool litComposante(dao::Recordset& articles, dao::Recordset& ouvrages, const QString& code, LigneComposante& ligne)
{
    if (ChercheCle(&articles, QStringLiteral("="), {code})) {
        fill(articles, LitValeurChamp(&articles, QStringLiteral("Type")).toString(), ligne);
        return true;
    }
    if (ChercheCle(&ouvrages, QStringLiteral("="), {code})) {
        fill(ouvrages, QStringLiteral("O"), ligne);
        return true;
    }
    return false;
}

void litLignesOuvrage(dao::Database& base, const QString& code, QVector<LigneComposante>& lignes)
{
    // One statement for the lines and their articles: a seek per line cost
    // more than the lines. A code that is no article is sought among the
    // works afterwards, line by line: sub-works are few, and the statement
    // stays as light as a plain read of the lines. Each text is the same
    // for every work, so the statements are prepared once.
    lignes.clear();
    TextesLus textes;
    std::vector<LigneLue> lues;
    dao::ReadRows(
        base,
        QStringLiteral("PARAMETERS pCode Text; SELECT c.Quantite, a.Code, a.libellestd, a.Unite, a.PA, a.Pr, a.Pv,"
                       " a.Type, c.CodeCompo FROM ElementCompo AS c LEFT JOIN ElementArt AS a ON a.Code = c.CodeCompo"
                       " WHERE c.CodeOuv = pCode ORDER BY c.NumLig"),
        [&](const dao::RowReader& row) {
            LigneLue& l = lues.emplace_back();
            l.qte = row.Double(0);
            l.article = !row.IsNull(1);
            if (!l.article) {
                l.code = textes.ajoute(row, 8);
                return;
            }
            l.type = textes.ajoute(row, 7);
            l.code = textes.ajoute(row, 1);
            l.libelle = textes.ajoute(row, 2);
            l.unite = textes.ajoute(row, 3);
            l.deb = row.Double(4);
            l.pr = row.Double(5);
            l.pv = row.Double(6);
        },
        {code});
    for (LigneLue& l : lues) {
        if (l.article)
            continue;
        const QString composante = QString::fromUtf8(textes.octets(l.code));
        l.code = {};
        dao::ReadRows(
            base,
            QStringLiteral("PARAMETERS pCode Text; SELECT Code, libellestd, Unite, PA, Pr, Pv FROM ElementOuv"
                           " WHERE Code = pCode"),
            [&](const dao::RowReader& row) {
                l.code = textes.ajoute(row, 0);
                l.libelle = textes.ajoute(row, 1);
                l.unite = textes.ajoute(row, 2);
                l.deb = row.Double(3);
                l.pr = row.Double(4);
                l.pv = row.Double(5);
            },
            {composante});
    }
    lignes.reserve(qsizetype(lues.size()));
    for (const LigneLue& l : lues) {
        // A component neither article nor work is left out.
        if (!l.article && l.code.size < 0)
            continue;
        LigneComposante& ligne = lignes.emplace_back();
        ligne.type = l.article ? typeArticle(textes.octets(l.type)) : QStringLiteral("O");
        ligne.code = QString::fromUtf8(textes.octets(l.code));
        ligne.libelle = libelle(textes.octets(l.libelle));
        ligne.unite = QString::fromUtf8(textes.octets(l.unite));
        ligne.deb = l.deb;
        ligne.pr = l.pr;
        ligne.pv = l.pv;
        ligne.qte = l.qte;
    }
}

void calculeMontants(LigneComposante& ligne, const Decimals& d)
{
    ligne.mtDeb = Arrondit(ligne.deb * ligne.qte, d.total);
    ligne.mtPr = Arrondit(ligne.pr * ligne.qte, d.total);
    ligne.mtPv = Arrondit(ligne.pv * ligne.qte, d.total);
}

} // namespace works
