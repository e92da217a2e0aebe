/*
 * Walks the lines in store order and replaces their VAT codes in place, from a string holding one
 * character per element type. When its first three characters agree on anything but B, that one
 * code goes to sections, works and elements alike. Otherwise an element takes the code of its own
 * type, and B sends the search to the article table. The result gathers whether a code moved and
 * how many account lookups failed, a count that the reporting function turns into a message.
 */
#include "documents/editor/VatRenewal.h"

#include "company/vat/ComptesTva.h"
#include "company/vat/ListeTva.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "documents/editor/LineStore.h"
#include "platform/dao/Recordset.h"

#include <optional>

namespace body {

namespace {

// A list too short for the type gives '0': with "12", type A looks at position 2 and gets 0.
QChar codeOfType(const QString& liste, QChar type)
{
    const int i = type == u'M' ? 1 : type == u'A' ? 2 : 0;
    return i < liste.size() ? liste.at(i) : QChar(u'0');
}

// An absent recordset and an unknown article both give 0, the same as a stored 0.
quint8 elementCode(dao::Recordset* articles, const QString& code)
{
    if (!articles || !ChercheCle(articles, QStringLiteral("="), {code.trimmed()}))
        return 0;
    return static_cast<quint8>(LitValeurChamp(articles, QStringLiteral("CodeTva")).toInt());
}

quint8 digit(QChar c)
{
    return c.isDigit() ? static_cast<quint8>(c.digitValue()) : 0;
}

} // namespace

VatRenewalResult renewVatCodes(LineStore& store, const QString& liste, bool comptes, dao::Recordset* articles)
{
    // "222" sets a common code 2. "BBB" leaves it unset, because the code then depends on the
    // article.
    std::optional<quint8> commun;
    if (liste.size() >= 3 && liste.at(0) == liste.at(1) && liste.at(1) == liste.at(2) && liste.at(0) != u'B')
        commun = digit(liste.at(0));

    VatRenewalResult r;
    for (int i = 1; i <= store.count(); ++i) {
        LigneDocument& l = store.at(i);
        const quint8 avant = l.Tva;
        const QChar t = l.Type;
        if (t == kSection) {
            // Without a common code a section falls back to 0, while a work keeps the code it had.
            l.Tva = commun.value_or(0);
        } else if (t == kWork || t == kSubWork) {
            l.Tva = commun.value_or(l.Tva);
        } else if (t == u'F' || t == u'M' || t == u'A') {
            if (commun) {
                l.Tva = *commun;
            } else {
                const QChar c = codeOfType(liste, t);
                l.Tva = c == u'B' ? elementCode(articles, l.CodeElem) : digit(c);
            }
            // The lookup runs even when the code stayed the same. On failure the line keeps its
            // former account and is counted.
            if (comptes) {
                QString compte;
                if (LitComptesTva(articles, l.CodeElem.trimmed(), l.Tva, compte, false))
                    l.Compte = compte;
                else
                    ++r.withoutAccount;
            }
        } else if (t == u' ' && LigneValorisee(l)) {
            // A valued line of blank type follows the supply position. B takes the default rate
            // here instead of an article's code, and no account is looked up.
            if (commun) {
                l.Tva = *commun;
            } else {
                const QChar c = codeOfType(liste, u'F');
                l.Tva = c == u'B' ? static_cast<quint8>(TauxTvaDefaut()) : digit(c);
            }
        }
        if (l.Tva != avant)
            r.changed = true;
    }
    return r;
}

void reportLinesWithoutAccount(int lignes)
{
    if (lignes <= 0)
        return;
    const QString debut = lignes == 1
                              ? QStringLiteral("i#1 ligne n'a pas de compte correspondant au taux@de TVA qui lui a été associé.")
                              : QStringLiteral("i#%1 lignes n'ont pas de compte correspondant au taux@de TVA qui leur a été associé.")
                                    .arg(lignes);
    AfficheMessage(debut + QStringLiteral("@@Veuillez vous référer à l'option d'initialisation des")
                       + QStringLiteral("@comptes par taux de TVA accessible depuis le@menu Initialisation."),
                   QStringLiteral("Comptes associés aux taux de TVA"));
}

} // namespace body
