#include "documents/editor/DecoupeTexte.h"

namespace body {

namespace {

// A switch rather than a search of a string: every character of every
// designation of a large body is asked at its opening.
bool isBreak(QChar c)
{
    switch (c.unicode()) {
    case u' ': case u',': case u'.': case u';': case u':': case u'!': case u'(': case u')': case u'+': case u'-':
    case u'=':
        return true;
    default:
        return false;
    }
}

// The piece before the CR at `cr`; the text resumes after CR LF.
bool cutAtReturn(QString& txt, QString& decoup, int cr)
{
    decoup = txt.left(cr);
    const int suite = (cr + 1 < txt.size() && txt.at(cr + 1) == u'\n') ? cr + 2 : cr + 1;
    txt = txt.mid(suite);
    return true;
}

} // namespace

bool DecoupeTexte(QString& Txt, QString& Decoup, const TextMeasure& mesure, int largeurColonne)
{
    const int disponible = largeurColonne - mesure.width(u"0");
    if (mesure.width(Txt) <= disponible) {
        const int cr = static_cast<int>(Txt.indexOf(u'\r'));
        if (cr >= 0)
            return cutAtReturn(Txt, Decoup, cr);
        Decoup = Txt;
        Txt.clear();
        return false;
    }
    int derniere = -1;
    int avantDerniere = -1;
    int coupe = static_cast<int>(Txt.size());
    for (int i = 0; i < Txt.size(); ++i) {
        const QChar c = Txt.at(i);
        if (c == u'\r')
            return cutAtReturn(Txt, Decoup, i);
        if (isBreak(c)) {
            avantDerniere = derniere;
            derniere = i;
        }
        if (mesure.width(QStringView(Txt).left(i + 1)) > disponible) {
            coupe = i;
            break;
        }
    }
    int rupture = derniere;
    if (rupture == coupe && (Txt.at(rupture) == u' ' || Txt.at(rupture) == u'('))
        rupture = avantDerniere;
    // A text that does not fit one character still gives one per line.
    const int longueur = rupture >= 0 ? rupture + 1 : std::max(coupe, 1);
    Decoup = Txt.left(longueur);
    Txt = Txt.mid(longueur);
    return false;
}

std::vector<DisplayPiece> cutDesignation(const QString& libelle, const TextMeasure& mesure, int largeurColonne)
{
    std::vector<DisplayPiece> pieces;
    QString reste = libelle;
    do {
        DisplayPiece piece;
        piece.sautLigne = DecoupeTexte(reste, piece.texte, mesure, largeurColonne);
        pieces.push_back(std::move(piece));
    } while (!reste.isEmpty());
    return pieces;
}

} // namespace body
