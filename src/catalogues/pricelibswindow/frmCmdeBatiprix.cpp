/*
 * Prints an order form for the ticked diskettes. Ouvre() builds the window, and charge() checks
 * the right and the print layout before openedOver() receives the result. valide() describes the
 * edition and hands it to the print engine with this window as its form. The printed values come
 * from FROMZUVIMPR(), which reads the controls through bon() at each request rather than from a
 * saved copy.
 */
#include "catalogues/pricelibswindow/frmCmdeBatiprix.h"

#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "security/rights/Works.h"

#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int kDroitBon = 105;
const QString kEditionBon = QStringLiteral("CDEBTP98");
const QString kTitreBon = QStringLiteral("Bon de commande Batiprix");

} // namespace

frmCmdeBatiprix::frmCmdeBatiprix(QWidget* parent)
    : EditionWindowFrame(QStringLiteral("frmCmdeBatiprix"), QStringLiteral("Bon de commande BATIPRIX"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setErrorCaption(kTitreBon);
    QGridLayout* grid = criteriaGrid();
    const char* const themes[] = {
        "Gros-oeuvre, Plâtrerie, Isolation intérieure extérieure, Carrelage",
        "Plomberie, Chauffage, Ventilation, Climatisation",
        "Electricité, Chauffage électrique",
        "Menuiseries, Métallerie, Stores et fermetures",
        "Peinture, Plafonds, Cloisons, Agencement, Ravalement, Vitrerie, Sols souples",
        "Charpente, Couverture-Zinguerie, Etanchéité",
    };
    // The index counts from 0 and the caption from 1: Coche[0] reads "Disquette n° 1:". The array
    // must keep as many entries as the loop has turns.
    for (int i = 0; i < 6; ++i) {
        Coche[size_t(i)] = new ctl::StdCoche(QStringLiteral("Disquette n° %1:").arg(i + 1), this);
        Coche[size_t(i)]->setObjectName(QStringLiteral("Coche%1").arg(i));
        grid->addWidget(Coche[size_t(i)], i, 0);
        grid->addWidget(new QLabel(QString::fromUtf8(themes[i]), this), i, 1, 1, 2);
    }
    Format = addCriterion({6, QStringLiteral("Format disquettes:"), entry::TypeChoice, QStringLiteral("&3 ½;&5 ¼;#F")});
    Format->SetText(QStringLiteral("3"));
    Sortie = addCriterion({7, QStringLiteral("Sortie:"), entry::TypeChoice, printing::ListeSorties()});
    // Enter in the last field acts as the "Valider" button.
    connect(Sortie, &QLineEdit::returnPressed, this, [this] { Bouton_Click(1); });
    addButtonBar({"&Quitter;Ech", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmCmdeBatiprix::~frmCmdeBatiprix() = default;

frmCmdeBatiprix* frmCmdeBatiprix::Ouvre(QWidget* parent)
{
    auto* f = new frmCmdeBatiprix(parent);
    return openedOver(parent, f, f->charge(), f->Coche[0]);
}

// The result stays false until the last step, so a refused right, a missing layout or an early
// exit from the guarded block all count as not loaded.
bool frmCmdeBatiprix::charge()
{
    bool loaded = false;
    guard(" (FL)", [&] {
        registered_ = security::VerifieDroitAcces(kDroitBon, QString::number(kDroitBon));
        if (!registered_)
            return;
        QChar sortie = printing::SortieParDefaut();
        // The form is meant for paper: a default output set to the screen is replaced by the
        // printer, though the user can still change the field.
        if (sortie == QLatin1Char(printing::kOutputScreen))
            sortie = QLatin1Char(printing::kOutputPrinter);
        Sortie->SetText(QString(sortie));
        // No layout number means nothing could be printed, so opening stops here. registered_ is
        // already true by then, which lets release() give the right back.
        if (printing::LitParamDefaut(kEditionBon) == 0) {
            AfficheMessage(QStringLiteral("i#Aucun paramétrage d'édition n'a été@défini pour cette option."
                                          "@@Veuillez vous référer à l'option : @'Utilitaires : Paramétrage Editions'."),
                           kTitreBon);
            return;
        }
        loaded = true;
    });
    return loaded;
}

pricelibs::BonCommandeBatiprix frmCmdeBatiprix::bon() const
{
    pricelibs::BonCommandeBatiprix b;
    for (size_t i = 0; i < Coche.size(); ++i)
        b.disquettes[i] = Coche[i]->isChecked();
    // Only the first character is kept, the one that identifies the choice.
    b.format = Format->Text().left(1);
    return b;
}

void frmCmdeBatiprix::Bouton_Click(int index)
{
    guard(" (BC)", [&] {
        if (index == 0)
            close();
        else if (index == 1)
            valide();
    });
}

// A null sortie, the default used by the button, goes to outputOf() along with the Sortie field;
// FROMZUVIMPR() passes a character when the request names an output.
void frmCmdeBatiprix::valide(QChar sortie)
{
    if (bon().nombre() == 0) {
        AfficheMessage(QStringLiteral("!#Vous devez choisir au moins une disquette à commander !"), kTitreBon);
        Coche[0]->setFocus();
        return;
    }
    // Has to be a named object: a temporary would be destroyed at the end of its own statement,
    // before the edition is launched.
    const printing::EditionBusy busy;
    printing::DescriptionEdition edition;
    edition.TypeEdition = kEditionBon;
    edition.NumParam = printing::LitParamDefaut(kEditionBon);
    edition.Sortie = outputOf(Sortie, sortie);
    edition.Exemplaires = 1;
    edition.Titre = QStringLiteral("Bon de commande BATIPRIX");
    edition.Feuille = this;
    printing::LanceEdition(edition);
}

QVariant frmCmdeBatiprix::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer;
    guard(" (TO)", [&] {
        // Message 3 asks for one value by its number; message 11 starts the edition again, with
        // the first character of its argument as output, or a null one when that text is empty.
        if (Msg == 3 && !ARG.isEmpty())
            answer = bon().valeur(ARG.first().toInt());
        else if (Msg == 11 && !ARG.isEmpty())
            valide(ARG.first().toString().isEmpty() ? QChar() : ARG.first().toString().at(0));
    });
    return answer;
}

void frmCmdeBatiprix::release()
{
    // The flag is cleared afterwards, so a second call does not release the right twice, and a
    // window whose right was refused releases nothing.
    if (registered_)
        security::TravailExclusifEnCours(kDroitBon);
    registered_ = false;
}
