/*
 * Reads an article row into a `FicheArticle` and checks the codes typed for articles. Loading
 * fills the stored fields only, leaving the derived prices at zero until the caller runs the price
 * chain. The code checks look in both `ElementArt` and `ElementOuv`, because an article may not
 * take the code of a work.
 */
#include "library/articlerecord/FicheArticle.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

QString text(dao::Recordset* rs, const QString& field)
{
    return LitValeurChamp(rs, field).toString();
}

double number(dao::Recordset* rs, const char* field)
{
    return LitValeurChamp(rs, QString::fromLatin1(field)).toDouble();
}

QString rightTrimmed(QString s)
{
    // Only the end is trimmed, line breaks included; leading spaces are part of the label and
    // stay.
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

bool exists(dao::Database& base, const QString& table, const QString& code)
{
    auto rs = openTableOnIndex(&base, table, QStringLiteral("Code"));
    return ChercheCle(rs.get(), QStringLiteral("="), {code});
}

} // namespace

QString LibelleCourt(const QString& libelleStd)
{
    QString s = libelleStd;
    // The pair goes first so that a Windows line break gives one space: "A\r\nB" becomes "A B",
    // where replacing each character alone would give two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s.left(50);
}

bool LitFicheArticle(dao::Recordset* articles, const QString& code, FicheArticle& f)
{
    // On a miss `f` is left untouched. On a hit the recordset stays on the article's row, which
    // the reads below depend on.
    if (!ChercheCle(articles, QStringLiteral("="), {code}))
        return false;
    // Starting from a fresh record keeps nothing of an article loaded earlier into the same `f`,
    // such as its VAT price and margins, which are not read here.
    f = FicheArticle();
    f.code = text(articles, QStringLiteral("Code"));
    f.type = text(articles, QStringLiteral("Type"));
    f.libelleStd = rightTrimmed(text(articles, QStringLiteral("libellestd")));
    f.libelleTec = rightTrimmed(text(articles, QStringLiteral("LibelleTec")));
    f.note = text(articles, QStringLiteral("note"));
    f.prix.PA = number(articles, "PA");
    // A supplier number left in the row of another type is ignored, in line with the save, which
    // resets it to 0.
    f.numPA = f.type == QLatin1String("F") ? int(number(articles, "NumPA")) : 0;
    f.prix.Fg = number(articles, "Fg");
    f.prix.Pr = number(articles, "Pr");
    f.prix.Ben = number(articles, "Ben");
    f.prix.coef = number(articles, "coef");
    f.prix.Pv = number(articles, "Pv");
    f.prix.CodeTva = int(number(articles, "CodeTva"));
    f.famille = text(articles, QStringLiteral("Famille"));
    f.motCle = text(articles, QStringLiteral("MotCle"));
    f.unite = text(articles, QStringLiteral("Unite"));
    f.compteVente = text(articles, QStringLiteral("CompteVente"));
    f.compteAchat = text(articles, QStringLiteral("CompteAchat"));
    for (int n = 0; n <= 5; ++n) {
        f.comptesVente[size_t(n)] = text(articles, QStringLiteral("CompteVenteTva%1").arg(n));
        f.comptesAchat[size_t(n)] = text(articles, QStringLiteral("CompteAchatTva%1").arg(n));
    }
    f.codeFour = text(articles, QStringLiteral("CodeFour"));
    f.info = text(articles, QStringLiteral("Info"));
    f.suiteInfo = text(articles, QStringLiteral("SuiteInfo"));
    // An empty column gives an invalid date, which the save turns back into an empty value.
    f.dateMaj = LitValeurChamp(articles, QStringLiteral("DateDernMAJ")).toDate();
    f.motifMaj = text(articles, QStringLiteral("MotifMAJ"));
    f.infoCso = text(articles, QStringLiteral("InfoCSO"));
    f.urlCso = text(articles, QStringLiteral("URLCSO"));
    return true;
}

bool EstCodeOuvrage(dao::Database& base, const QString& code)
{
    return exists(base, QStringLiteral("ElementOuv"), code);
}

bool EstCodeArticle(dao::Database& base, const QString& code)
{
    return exists(base, QStringLiteral("ElementArt"), code);
}

CodeArticleSaisi ControleCodeArticle(dao::Database& base, const QString& saisi, bool nouveau)
{
    CodeArticleSaisi r;
    r.code = saisi.trimmed();
    r.titre = QStringLiteral("Contrôle de saisie");
    // Tested before any table is opened, and on the trimmed code, the one handed back to the
    // caller.
    if (r.code.contains(QLatin1Char('(')) || r.code.contains(QLatin1Char(')'))) {
        r.message = QStringLiteral("!#Le code article ne peut contenir de parenthèses !");
        r.titre = QStringLiteral("Code invalide");
    } else if (r.code.isEmpty()) {
        // An empty code comes back without a message, so a caller that requires one has to test
        // `code` as well.
        return r;
    } else if (nouveau && EstCodeArticle(base, r.code)) {
        // Asked only for a new code: an existing article would otherwise be refused its own.
        r.message = QStringLiteral("!#Ce code article existe déjà !@Vous ne pouvez pas l'utiliser à nouveau.");
    } else if (EstCodeOuvrage(base, r.code)) {
        // Applies whether or not the code is new, so an article being modified is held to it too.
        r.message = QStringLiteral("!#Ce code correspond à un ouvrage !@Vous ne pouvez pas l'utiliser pour un article.");
    }
    return r;
}
