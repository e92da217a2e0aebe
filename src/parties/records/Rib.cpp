/*
 * Pads the four parts of a RIB and checks its key. The check reads the text as one long number,
 * letters turned into digits, and accepts it when the remainder by 97 is 0. NormaliseChampsRib
 * works part by part and VerifieCleRib on the parts joined, so padding has to come first for the
 * digits to line up.
 */
#include "parties/records/Rib.h"

#include "core/messages/AfficheMessage.h"

namespace {

const QString kTitre = QStringLiteral("Contrôle Clé RIB");

void pad(QString& part, int width)
{
    if (!part.isEmpty())
        part = part.rightJustified(width, QLatin1Char('0'));
}

bool allZeros(const QString& s)
{
    // An empty text also counts as all zeros.
    for (QChar c : s)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// A to I read 1 to 9, J to R 1 to 9, S to Z 2 to 9; -1 for anything else.
int digitOf(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'I')
        return u - u'A' + 1;
    if (u >= u'J' && u <= u'R')
        return u - u'J' + 1;
    // This group starts at 2, so S gives 2 and Z gives 9.
    if (u >= u'S' && u <= u'Z')
        return u - u'S' + 2;
    return -1;
}

bool refuse(bool message, const char* texte)
{
    if (message)
        AfficheMessage(QString::fromUtf8(texte), kTitre);
    return false;
}

} // namespace

void NormaliseChampsRib(QString& banque, QString& guichet, QString& compte, QString& cle)
{
    pad(banque, 5);
    pad(guichet, 5);
    pad(compte, 11);
    pad(cle, 2);
    const QString reference = banque + guichet + compte;
    // 21 is 5 + 5 + 11: a missing part makes the text shorter, and the parts are then kept.
    if (reference.size() == 21 && allZeros(reference)) {
        banque.clear();
        guichet.clear();
        compte.clear();
        cle.clear();
    }
}

bool VerifieCleRib(const QString& rib, bool message)
{
    const QString texte = rib.trimmed();
    // Zeros name no account, yet their remainder is 0 as a right key's is.
    if (texte.isEmpty() || allZeros(texte))
        return refuse(message, "!#Le RIB (Code Banque, Code Guichet,@Compte Banque) n'est pas renseigné.");
    qint64 reste = 0;
    for (QChar c : texte) {
        const int chiffre = digitOf(c);
        if (chiffre < 0) {
            // Any value but 0 refuses, so an unreadable character ends like a wrong key.
            reste = -1;
            break;
        }
        // Reducing at each digit keeps the number small whatever the length: "194" goes 1, 19,
        // then 194 % 97 = 0.
        reste = (reste * 10 + chiffre) % 97;
    }
    if (reste != 0)
        return refuse(message, "!#La clé RIB ne correspond pas aux références@du compte bancaire :@@Code Banque, "
                               "Code Guichet, Compte Banque");
    return true;
}
