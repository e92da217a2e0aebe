/*
 * Words the refusal of an entry and puts the two dates of a period in order. ValideSaisie takes
 * the type, format and decimals from the control and hands them to MessageSaisieRefusee, which
 * picks the wording by type. Number and account messages are built from the items of the format,
 * so they state the limits or roots that the field expects.
 */
#include "core/format/Saisie.h"

#include "core/format/Dates.h"
#include "platform/ctl/EntryFormat.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The bounds start very wide and each item can only narrow them, whatever its place.
// "8.2;>0;<5000" first allows 99999999.99 either side, then the limits bring it to 0 and 5000,
// shown with two decimals.
QString messageNombre(const QString& format, int decimalesSociete)
{
    double bas = -1e14;
    double haut = 1e14;
    int decimales = 0;
    for (const QString& item : format.split(QLatin1Char(';'))) {
        // The signs are tested before the point, so that "<12.5" is read as a limit and not as 12
        // digits and 5 decimals.
        if (item.startsWith(QLatin1Char('<'))) {
            haut = std::min(haut, runtime::Val(item.mid(1)));
        } else if (item.startsWith(QLatin1Char('>'))) {
            bas = std::max(bas, runtime::Val(item.mid(1)));
        } else if (item.contains(QLatin1Char('.'))) {
            const QString avant = item.section(QLatin1Char('.'), 0, 0);
            const QString apres = item.section(QLatin1Char('.'), 1);
            const int chiffres = static_cast<int>(runtime::Val(avant));
            bool numerique = false;
            // Settled before the largest value is worked out, since that value depends on it:
            // "2.P" with 3 company decimals allows up to 99.999.
            decimales = apres.toInt(&numerique);
            if (!numerique)
                decimales = decimalesSociete; // "P", "Q" or "T"
            // Two digits and two decimals allow up to 99.99.
            const double neufs = std::pow(10.0, chiffres) - std::pow(10.0, -decimales);
            haut = std::min(haut, neufs);
            bas = std::max(bas, -neufs);
        }
    }
    QString image = QStringLiteral("#,0");
    if (decimales > 0)
        image += QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
    return QStringLiteral("!#Vous devez saisir une valeur@comprise entre ") + runtime::Format(bas, image)
        + QStringLiteral(" et ") + runtime::Format(haut, image);
}

QString messageCompte(const QString& format)
{
    QString texte = QStringLiteral("!#Le compte saisi est invalide.@@")
        + QStringLiteral("Un compte doit être constitué de 2 chiffres@")
        + QStringLiteral("suivis de 7 caractères alphanumériques.");
    QStringList racines;
    // The items "R", "F" and "RF" are not roots and are left out. An empty item goes too, because
    // contains is true for an empty text.
    for (const QString& item : format.split(QLatin1Char(';')))
        if (!QStringLiteral("RF").contains(item))
            racines << item;
    if (racines.isEmpty())
        return texte;
    QString liste = racines.first();
    // The last root is joined by " ou ", those before it by commas: "4457, 401 ou 411".
    for (qsizetype i = 1; i < racines.size(); ++i)
        liste += (i == racines.size() - 1 ? QStringLiteral(" ou ") : QStringLiteral(", ")) + racines.at(i);
    return texte + QStringLiteral("@@Le compte attendu ici doit être de@racine ") + liste + QLatin1Char('.');
}

} // namespace

QString MessageSaisieRefusee(int typeChamp, const QString& format, int decimalesSociete)
{
    switch (typeChamp) {
    case ctl::TypeNombre:
        return messageNombre(format, decimalesSociete);
    case ctl::TypeDate:
        return QStringLiteral("!#La date saisie est invalide !");
    case ctl::TypeCompte:
        return messageCompte(format);
    default:
        return QString();
    }
}

QString ValideSaisie(const QWidget* champ)
{
    const auto* saisie = qobject_cast<const ctl::StdSais*>(champ);
    // The cast also gives null for a null pointer, so no control at all gives the empty text.
    if (!saisie)
        return QString();
    return MessageSaisieRefusee(saisie->TypeChamp(), saisie->Format(), saisie->entryFormat().effectiveDecimals());
}

void VerifiePeriode(ctl::StdSais* debut, ctl::StdSais* fin)
{
    if (!debut || !fin || debut->Text().isEmpty() || fin->Text().isEmpty())
        return;
    const QVariant d = ValideDate(debut->Text());
    const QVariant f = ValideDate(fin->Text());
    // A text that is no date leaves both fields as they are, and so do equal dates.
    if (d.isNull() || f.isNull() || d.toDate() <= f.toDate())
        return;
    // The typed texts are exchanged, not the dates read from them, so each keeps the form in which
    // it was entered.
    const QString texteDebut = debut->Text();
    debut->SetText(fin->Text());
    fin->SetText(texteDebut);
}
