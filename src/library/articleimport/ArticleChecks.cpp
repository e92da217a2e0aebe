/*
 * Decides whether an imported article may be written, giving an empty string when it may and
 * otherwise the first reason met: control characters, then the two prices, then the discount.
 */
#include "library/articleimport/ArticleWriting.h"

#include "core/format/ValueChecks.h"
#include "platform/dao/Types.h"

namespace {

// As the article and supplier-price forms let them be typed: prices of
// eight digits and not negative, a discount of three.
constexpr double kLargestPrice = 99999999.99;
// In a net price worked out as P * (1 - discount / 100), a discount of 100 gives 0 and one of -50
// turns 10 into 15.
constexpr double kDiscountLower = -999.9999;
constexpr double kDiscountUpper = 100;

bool controlIn(const std::optional<QString>& text, bool multiline)
{
    // A text the import does not carry has nothing to refuse.
    return text && valuecheck::hasControlCharacter(*text, multiline);
}

} // namespace

QString refusArticle(const ArticleImporte& a)
{
    for (const QString* text : {&a.code, &a.libelle, &a.famille, &a.unite, &a.codeFour, &a.refElemFour})
        if (valuecheck::hasControlCharacter(*text))
            return QStringLiteral("caractère de contrôle");
    if (controlIn(a.motCle, false) || controlIn(a.info, false) || controlIn(a.suiteInfo, false)
        || controlIn(a.biblio, false) || controlIn(a.libelleLong, true) || controlIn(a.libelleTec, true))
        return QStringLiteral("caractère de contrôle");
    // EcritureArticles::ecrit calls this before ecritLigne may work N out again, so N is checked
    // here as the import gave it.
    for (const double price : {a.P, a.N}) {
        const QString why = valuecheck::numberProblem(price, dao::dbDouble, 0, kLargestPrice);
        if (!why.isEmpty())
            return why;
    }
    return valuecheck::numberProblem(a.D, dao::dbDouble, kDiscountLower, kDiscountUpper);
}
