/*
 * Adapts the common library import window to a range of Batiprix lots and a correction
 * coefficient. Once the window is open, avertit() warns about company settings that do not suit
 * this library, without blocking anything. On validation the base class calls avantImport(), which
 * checks and orders the range, then tauxSaisis(), then importe(). A blank rate has its own meaning
 * here, so rates are read through filled() instead of directly.
 */
#include "catalogues/pricelibswindow/frmInterBatiprix.h"

#include "catalogues/pricelibs/ImportBatiprix.h"
#include "company/settings/ParametresSociete.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "platform/ctl/StdSais.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// Separates a blank field from a typed zero: blank gives no value, while "0" gives 0 and counts as
// a rate entered by the user.
std::optional<double> filled(const ctl::StdSais* s)
{
    if (s->Text().trimmed().isEmpty())
        return std::nullopt;
    return s->valeur();
}

} // namespace

frmInterBatiprix::frmInterBatiprix(QWidget* parent)
    : frmInterBiblio({QStringLiteral("frmInterBatiprix"), QStringLiteral("Interface Batiprix"),
                      QStringLiteral("Batiprix"), 4, false},
                     parent)
{
    LotDe = new ctl::StdSais(this);
    LotDe->setObjectName(QStringLiteral("LotDe"));
    LotA = new ctl::StdSais(this);
    LotA->setObjectName(QStringLiteral("LotA"));
    for (ctl::StdSais* s : {LotDe, LotA})
        s->setEntryFormat(QStringLiteral("N2.0 AFF=0: Pad=G0 Plg=0->"));
    Correction = new ctl::StdSais(this);
    Correction->setObjectName(QStringLiteral("Correction"));
    Correction->setEntryFormat(QStringLiteral("N2.4 Plg=0.1->"));
    // A coefficient of 1 is the neutral starting value.
    Correction->setValeur(1);
    QGridLayout* g = champsPropres();
    auto* lots = new QLabel(QStringLiteral("Numéros des lots à convertir:"), this);
    lots->setBuddy(LotDe);
    g->addWidget(lots, 0, 0);
    g->addWidget(LotDe, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("à"), this), 0, 2);
    g->addWidget(LotA, 0, 3);
    auto* correction = new QLabel(QStringLiteral("Coefficient de correction:"), this);
    correction->setBuddy(Correction);
    g->addWidget(correction, 1, 0);
    g->addWidget(Correction, 1, 1);
    setTabOrder(LotDe, LotA);
    setTabOrder(LotA, Correction);
    // The fields made here come after those of the base class, so without these calls the tab key
    // would reach them last. The chain ends on Prefixe, where the common fields begin.
    setTabOrder(Correction, Prefixe);
}

frmInterBatiprix* frmInterBatiprix::Ouvre(QWidget* parent)
{
    auto* f = new frmInterBatiprix(parent);
    // A refused opening returns before the warnings, and f must not be used after it.
    if (!openedOver(parent, f, f->charge(), f->LotDe))
        return nullptr;
    f->avertit();
    return f;
}

void frmInterBatiprix::avertit()
{
    const QString titre = windowTitle();
    if (!totalDryCostMode())
        AfficheMessage(QStringLiteral("i#Le mode de calcul des ouvrages défini en préférence"
                                      "@n'est pas compatible avec les tarifs BATIPRIX."
                                      "@@Avant de réaliser l'intégration de la bibliothèque, pensez"
                                      "@à rectifier le mode de calcul dans les renseignements généraux."),
                       titre);
    const int dec = documentSettings().DecQte;
    // With 2 decimals set, the message quotes "2 déc." against the 3 the library uses; with 3 or
    // more nothing is shown.
    if (dec < 3)
        AfficheMessage(QStringLiteral("i#Le nombre de décimales définie pour les quantités (") + QString::number(dec)
                           + QStringLiteral(" déc.) est"
                                            "@infèrieur à celui utilisé pour quantifier les éléments provenant de"
                                            "@la bibliothèque BATIPRIX (3 déc.)."
                                            "@@Avant de réaliser l'intégration de la bibliothèque, il est recommandé"
                                            "@d'augmenter le nombre de décimales dans l'option 'Préférences'"
                                            "@des renseignements généraux."),
                       titre);
}

bool frmInterBatiprix::avantImport()
{
    // Both bounds are required, and the focus goes to the first one left blank.
    for (ctl::StdSais* s : {LotDe, LotA})
        if (s->Text().trimmed().isEmpty()) {
            AfficheMessage(QStringLiteral("!#Vous devez renseigner l'intervalle@des lots à convertir."), windowTitle());
            s->setFocus();
            return false;
        }
    // A reversed range is put in order instead of refused: 12 to 5 becomes 5 to 12, on screen too.
    // importe() can then rely on the first lot not exceeding the last.
    if (LotDe->valeur() > LotA->valeur()) {
        const QString de = LotDe->Text();
        LotDe->SetText(LotA->Text());
        LotA->SetText(de);
    }
    // Tests whether each optional holds a value, not whether that value is zero, so a typed 0 also
    // asks for confirmation.
    const bool ratesEntered = filled(FgF) || filled(FgMO) || filled(Ben);
    if (ratesEntered
        && AfficheMessage(QStringLiteral("!#Les pourcentages de frais généraux et de bénéfice"
                                         "@que vous avez saisis remplaceront les pourcentages"
                                         "@initiaux de Batiprix."
                                         "@@Si vous souhaitez adopter les pourcentages spécifiés"
                                         "@par Batiprix, vous devez effacer les valeurs que vous"
                                         "@venez de saisir (laisser ces zones vides)."
                                         "@@Souhaitez-vous maintenir votre saisie ?"),
                          windowTitle(), QStringLiteral("&Oui;+-&Non"))
            != 1) {
        // Any answer other than the first button stops the import and returns to the rates, so
        // that they can be erased.
        FgF->setFocus();
        return false;
    }
    return true;
}

pricelibs::TauxBiblio frmInterBatiprix::tauxSaisis() const
{
    // This structure cannot express a blank, so blanks become 0 here; importe() passes the
    // optionals themselves, which keep the difference. The third rate, for equipment, is fixed at
    // 0.
    return {filled(FgF).value_or(0), filled(FgMO).value_or(0), 0, filled(Ben).value_or(0)};
}

void frmInterBatiprix::importe(pricelibs::ImportBiblio& run)
{
    pricelibs::ChoixBatiprix c;
    c.de = int(LotDe->valeur());
    c.a = int(LotA->valeur());
    c.correction = Correction->valeur();
    // Left empty when the field is blank, which tells the import to keep the rates of the library.
    c.FgF = filled(FgF);
    c.FgMO = filled(FgMO);
    c.Ben = filled(Ben);
    pricelibs::ImporteBatiprix(run, c);
}
