/*
 * Lets the user pick which finance tables to transfer, runs the transfer and shows what each gave.
 * VerifTransfert opens the dossier and counts the records before any window exists, then hands the
 * database to the form, which owns it from then on. run() calls Convertit on the interface thread,
 * and Convertit reports each record through avance, which moves the bar and lets pending events
 * in. A click on the second button can thus reach Bouton_Click during the copy and set stop_,
 * which avance returns to the copy as a request to end.
 */
#include "links/financeconversionwindow/frmConvFin.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/dao/Database.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace financeconversion;

namespace {

const QString kCaption = QStringLiteral("Transfert vers ZuvKyb Financier");

} // namespace

frmConvFin::frmConvFin(std::unique_ptr<dao::Database> dossier, QWidget* parent)
    : forms::ToolWindow(QStringLiteral("frmConvFin"), kCaption, parent), dossier_(std::move(dossier))
{
    setErrorCaption(QStringLiteral("Transfert Financier"));
    build();
}

// Defined here because deleting dossier_ needs the full type of dao::Database.
frmConvFin::~frmConvFin() = default;

// Grid row 0 holds the titles and rows 1 to 4 the tables of InitTabConv, so table i sits in row i
// + 1.
void frmConvFin::build()
{
    auto* grid = new QGridLayout;
    const char* const titles[] = {"  Fichiers", "Pradellonier", "Financier ", "Transférés", "Non transférés"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(titles[c]), this), 0, c);
    for (int i = 0; i < 4; ++i) {
        const TableConversion& t = InitTabConv()[size_t(i)];
        Coche[size_t(i)] = new ctl::StdCoche(t.titre, this);
        Coche[size_t(i)]->setObjectName(QStringLiteral("Coche%1").arg(i));
        // All four tables start ticked, a choice TestOk accepts without a remark on the links.
        Coche[size_t(i)]->setValeur(1);
        Copies[size_t(i)] = new QLabel(this);
        NonTransferes[size_t(i)] = new QLabel(this);
        grid->addWidget(Coche[size_t(i)], i + 1, 0);
        grid->addWidget(new QLabel(t.tableSociete, this), i + 1, 1);
        grid->addWidget(new QLabel(t.tableFinance, this), i + 1, 2);
        grid->addWidget(Copies[size_t(i)], i + 1, 3);
        grid->addWidget(NonTransferes[size_t(i)], i + 1, 4);
        if (i > 0)
            setTabOrder(Coche[size_t(i - 1)], Coche[size_t(i)]);
    }
    Progression = new QProgressBar(this);
    Bouton[0] = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton[1] = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton"));
        // Both buttons have the same object name; the Index property tells them apart, and the
        // handler captures i by value because the loop variable is gone when a click arrives.
        Bouton[size_t(i)]->setProperty("Index", i);
        buttons->addWidget(Bouton[size_t(i)]);
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Progression);
    layout->addLayout(buttons);
}

// The early returns leave the database in the local unique_ptr, which frees it; it passes to the
// form only once the window is certain to be made.
frmConvFin* frmConvFin::VerifTransfert(QWidget* parent, const QString& nomDb, bool propose)
{
    std::unique_ptr<dao::Database> dossier = OuvreDossierConversion(nomDb);
    if (!dossier)
        return nullptr;
    AfficheEtat(QStringLiteral("Estimation du nombre d'éléments à traiter"));
    // Counts all four tables, since the user has ticked nothing yet. The total also becomes the
    // maximum of the progress bar.
    const int total = CompteElements(*companyDatabase(), {true, true, true, true});
    AfficheEtat(QString());
    if (total == 0) {
        if (!propose)
            AfficheMessage(QStringLiteral("i#Aucune donnée financière n'est à transférer."),
                           QStringLiteral("Transfert vers ZUVKYB Financier"));
        return nullptr;
    }
    // The result is the rank of the button, so anything but 1 (Oui) means the window is not
    // opened.
    if (propose
        && AfficheMessage(QStringLiteral("?#Des données financières saisies précédemment (banques")
                              + QStringLiteral("@de remises, échéances, règlements...) sont présentes dans")
                              + QStringLiteral("@le dossier du logiciel.")
                              + QStringLiteral("@@Si vous souhaitez conserver ces données dans le logiciel")
                              + QStringLiteral("@ZUVKYB Financier, il est nécessaire de les transférer.")
                              + QStringLiteral("@@Souhaitez-vous accéder à l'option de transfert ?"),
                          kCaption, QStringLiteral("+&Oui;-&Non"))
               != 1)
        return nullptr;
    auto* form = new frmConvFin(std::move(dossier), parent);
    form->Progression->setMaximum(total);
    form->setWindowModality(Qt::ApplicationModal);
    CentreFeuille(form);
    return openedOver(parent, form, true, form->Coche[0]);
}

// Checks from the firmest rule to the plain confirmation: at least one table, no links without
// both their ends, a question when the links are left out, then the final question.
bool frmConvFin::TestOk()
{
    std::array<bool, 4> choix{};
    for (size_t i = 0; i < 4; ++i)
        choix[i] = Coche[i]->valeur() != 0;
    if (!choix[0] && !choix[1] && !choix[2] && !choix[3]) {
        AfficheMessage(QStringLiteral("i#Pour lancer le transfert des données vers")
                           + QStringLiteral("@ZUVKYB Financier, vous devez sélectionner")
                           + QStringLiteral("@au moins un type de données à transférer."),
                       QStringLiteral("Transfert"));
        return false;
    }
    // Links are rewritten with the numbers given to due dates and payments during the same run,
    // and Convertit empties the work tables at its start. Ticking the links with the due dates
    // alone is therefore refused.
    if (choix[Liens] && !(choix[Echeances] && choix[Reglements])) {
        AfficheMessage(QStringLiteral("i#Le transfert des liens ne peut être effectuer que")
                           + QStringLiteral("@si les échéances et les règlements sont transférés."),
                       QStringLiteral("Liens échéances/règlements"));
        return false;
    }
    if (choix[Echeances] && choix[Reglements] && !choix[Liens]
        && AfficheMessage(QStringLiteral("?#Vous avez choisi de transférer les échéances et")
                              + QStringLiteral("@les règlements sans transférer les liens entre ces")
                              + QStringLiteral("@deux fichiers.") + QStringLiteral("@@Confirmez-vous ce choix ?"),
                          QStringLiteral("Transfert"), QStringLiteral("&Oui;+-&Non"))
               != 1)
        return false;
    return AfficheMessage(QStringLiteral("?#Confirmez-vous le transfert des données")
                              + QStringLiteral("@financières vers ZUVKYB Financier ?"),
                          QStringLiteral("Transfert"), QStringLiteral("&Oui;+-&Non"))
           == 1;
}

void frmConvFin::Bouton_Click(int index)
{
    if (index == 0) {
        // Events are handled during a run, so without this test a second start could nest inside
        // the first.
        if (!running_)
            guard(" (VT)", [this] { run(); });
        return;
    }
    if (!running_) {
        close();
        return;
    }
    // Reached from the processEvents call in avance, so the copy waits beneath this question.
    // stop_ takes effect when avance returns.
    if (AfficheMessage(QStringLiteral("?#Abandonner le transfert ?"), QStringLiteral("Confirmation"),
                       QStringLiteral("&Oui;+-&Non"))
        == 1)
        stop_ = true;
}

// Called by Convertit for each record; false stops the copy and leaves the current table
// uncommitted.
bool frmConvFin::avance(int ligne, int fait)
{
    Q_UNUSED(fait);
    // The status text changes only when a new table begins, not at each record.
    if (ligne != currentRow_) {
        currentRow_ = ligne;
        AfficheEtat(QStringLiteral("Conversion en cours : ") + InitTabConv()[size_t(ligne)].titre
                    + QStringLiteral(" ..."));
    }
    // The bar advances by one over the whole run because fait starts again with each table; it is
    // capped at the maximum in case more records turn up than were counted.
    Progression->setValue(std::min(Progression->maximum(), Progression->value() + 1));
    // Keeps the window painted and lets the stop button be clicked, as the copy holds this thread.
    QCoreApplication::processEvents();
    return !stop_;
}

void frmConvFin::run()
{
    if (!TestOk())
        return;
    // TestOk returns only its verdict, so the boxes are read again here.
    std::array<bool, 4> choix{};
    for (size_t i = 0; i < 4; ++i)
        choix[i] = Coche[i]->valeur() != 0;
    running_ = true;
    stop_ = false;
    // No row has this value, so the first call of avance displays its table's title.
    currentRow_ = -1;
    Bouton[0]->setEnabled(false);
    Bouton[1]->setText(QStringLiteral("&Arrêter"));
    AfficheEtat(QStringLiteral("Préparation du transfert en cours..."));
    AfficheEtat(QStringLiteral("Transfert en cours..."));
    Progression->setValue(0);
    resultat_ = Convertit(*companyDatabase(), *dossier_, choix,
                          [this](int ligne, int fait) { return avance(ligne, fait); });
    AfficheEtat(QStringLiteral("Traitement de fin de transfert en cours..."));
    // Rows left unticked keep whatever their labels showed before. In an interrupted run, the
    // table that was stopped and those after it show 0.
    for (size_t i = 0; i < 4; ++i) {
        if (!choix[i])
            continue;
        Copies[i]->setText(QString::number(resultat_.lignes[i].copies));
        NonTransferes[i]->setText(QString::number(resultat_.lignes[i].nonTransferes()));
    }
    running_ = false;
    Bouton[1]->setText(QStringLiteral("&Quitter"));
    AfficheEtat(QString());
    bool manquants = false;
    for (const Compteurs& c : resultat_.lignes)
        manquants = manquants || c.nonTransferes() > 0;
    if (manquants && !resultat_.interrompu)
        AfficheMessage(RapportConversion(resultat_), QStringLiteral("Transfert"), QStringLiteral("&Détail;+-&Fermer"));
    else
        AfficheMessage(RapportConversion(resultat_), QStringLiteral("Transfert"));
}

// With stop_ set, a copy still in progress ends at its next record.
void frmConvFin::release()
{
    stop_ = true;
    AfficheEtat(QString());
}
