/*
 * Turns the family button and the type boxes of a list into the condition the list filters on.
 * Both entry points build the same pair, type and family, and hand the joined text to AddWhere: a
 * family choice reads the ticked box again, and a box click asks the family search for its
 * condition through MakeFiltre. The caller owns the search object, so the family can be kept from
 * one click to the next.
 */
#include "library/listfilters/FiltresListe.h"

#include "library/listfilters/RechercheFamille.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdCoche.h"

namespace {

// Either side may be empty, and no stray AND is then left: a family without a type gives the
// family condition alone.
QString join(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral(" AND ") + b;
}

// The type boxes of the list, in the order of its controls.
QList<ctl::StdCoche*> typeBoxes(lists::frmZUVListe* liste)
{
    QList<ctl::StdCoche*> boxes;
    // findChildren also goes into nested widgets, so the object name and a known caption are both
    // required.
    for (ctl::StdCoche* box : liste->findChildren<ctl::StdCoche*>())
        if (box->objectName() == QLatin1String("Coche") && !lists::typeOfBox(box->text()).isEmpty())
            boxes << box;
    return boxes;
}

QString typeCondition(const QString& letter)
{
    return letter.isEmpty() ? QString() : QStringLiteral("Type LIKE \"") + letter + QLatin1Char('"');
}

// The list's caption: its title, its view when named otherwise, the family.
QString caption(lists::frmZUVListe* liste, const QString& famille, const QString& libelle)
{
    QString text = liste->GetTitre();
    const QString vue = liste->GetInfosVueCourante().nomVue;
    if (!vue.isEmpty() && vue != text)
        text += QStringLiteral(" : ") + vue;
    if (!famille.isEmpty())
        text += QStringLiteral(" [Famille ") + libelle + QLatin1Char(']');
    return text;
}

} // namespace

namespace lists {

QString typeOfBox(const QString& caption)
{
    // Four characters are compared once the access key mark is gone: "&Fourniture" gives "FOUR"
    // and so F, "Matériels" gives "MATÉ" and so A.
    const QString head = QString(caption).remove(QLatin1Char('&')).left(4).toUpper();
    if (head == QLatin1String("FOUR"))
        return QStringLiteral("F");
    if (head == QLatin1String("MO") || head == QLatin1String("M.O.") || head == QLatin1String("MAIN"))
        return QStringLiteral("M");
    if (head == QLatin1String("MATE") || head == QStringLiteral("MATÉ"))
        return QStringLiteral("A");
    return QString();
}

} // namespace lists

void FiltreListeFamille(lists::frmZUVListe* liste, int index, std::unique_ptr<RechercheFamille>& recherche,
                        const QString& typeFamille)
{
    if (!liste)
        return;
    if (index == kBoutonFamille) {
        if (!recherche)
            recherche = creeRechercheFamille();
        if (!recherche)
            return;
        // With ajouteWhere set, Go returns a condition and not a code, so it can be joined as it
        // is.
        const QString famille = recherche->Go(liste, typeFamille, true, true);
        liste->setWindowTitle(caption(liste, famille, recherche->LibelleFamille()));
        liste->AddWhere(join(FiltreTypesCoches(liste), famille));
    } else if (index >= 10 && index <= 12) {
        FiltreListeType(liste, index, recherche ? recherche->MakeFiltre() : QString());
    }
}

void FiltreListeType(lists::frmZUVListe* liste, int index, const QString& condition)
{
    // One flag serves every list. Reset clears it on each way out, exceptions included; otherwise
    // all later clicks would be ignored.
    static bool running = false;
    if (running || !liste)
        return;
    running = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running};
    QString letter;
    for (ctl::StdCoche* box : typeBoxes(liste)) {
        if (box->property("Index").toInt() == index) {
            // A clicked box that is now unticked leaves the letter empty, which drops the type
            // from the filter.
            if (box->valeur())
                letter = lists::typeOfBox(box->text());
        } else if (box->valeur()) {
            box->setValeur(0);
        }
    }
    liste->AddWhere(join(typeCondition(letter), condition));
}

QString FiltreTypesCoches(lists::frmZUVListe* liste)
{
    QString letter;
    if (liste)
        for (ctl::StdCoche* box : typeBoxes(liste))
            if (box->valeur())
                letter = lists::typeOfBox(box->text());
    return typeCondition(letter);
}
