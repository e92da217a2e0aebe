/*
 * Runs the wholesaler import window, which has two pages: a list of wholesalers, then the settings
 * of the one chosen. Ouvre builds and loads the window; validating the list calls choisit, which
 * reads the stored settings into the fields and turns the page; validating again calls valide,
 * which checks the entries and asks for confirmation before lance writes the settings and runs the
 * import. The current wholesaler is kept in g_, and choisi_ tells which of the two meanings the
 * Valider button has.
 */
#include "catalogues/wholesalerswindow/frmInterGrossistes.h"

#include "catalogues/wholesalers/FormatsGrossistes.h"
#include "catalogues/wholesalers/ImportGrossiste.h"
#include "catalogues/wholesalers/WholesalerSettings.h"
#include "catalogues/wholesalers/RemisesGrossiste.h"
#include "catalogues/wholesalers/TauxGrossiste.h"
#include "catalogues/wholesalerswindow/ProgressionImport.h"
#include "catalogues/wholesalerswindow/frmRemGrossistes.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/NotAvailable.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/files/Paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using namespace wholesalers;

namespace {

constexpr int kDroit = 100;
const QString kSection = QStringLiteral("Grossistes");
// One paragraph: the message box wraps it to its own width.
const QString kInformation =
    QStringLiteral("i#Si vous travaillez localement avec un fournisseur qui vous adresse ses tarifs sur "
                   "disquettes et que l'interface permettant la récupération de ses fichiers n'est pas "
                   "disponible dans notre logiciel, faites-en part à votre distributeur. Si le tarif de ce "
                   "grossiste peut être intéressant pour l'ensemble des utilisateurs, nous contacterons "
                   "alors votre fournisseur afin de pouvoir intégrer ses tarifs automatiquement.");
const QString kTitreConditions = QStringLiteral("Conditions tarifaires");

QString captionCoche(int numero)
{
    switch (numero) {
    case BrossetteBTI:
        return QStringLiteral("Tenir compte du prix de vente de Brossette");
    case Cedeo:
        return QStringLiteral("Appliquer le prix Public Cedeo au prix de vente");
    case Dupont:
        return QStringLiteral("Appliquer le prix Public Dupont au prix de vente");
    default:
        return QStringLiteral("Appliquer le prix Public au prix de vente");
    }
}

} // namespace

// One object serves the whole program and is returned by reference, so a hook set through it is
// the one importInternet finds.
InterGrossistesHooks& interGrossistesHooks()
{
    static InterGrossistesHooks hooks;
    return hooks;
}

frmInterGrossistes::frmInterGrossistes(QWidget* parent)
    : ImportWindowFrame(QStringLiteral("frmInterGrossistes"), QStringLiteral("Interface Grossistes"),
                        QStringLiteral("Tarif"), parent)
{
    // Matches the first row, which build selects before the list's signal is connected;
    // listClicked therefore does not set it.
    g_ = grossiste(0);
    build();
}

frmInterGrossistes::~frmInterGrossistes() = default;

frmInterGrossistes* frmInterGrossistes::Ouvre(QWidget* parent)
{
    auto* f = new frmInterGrossistes(parent);
    // The information message comes only over a window that really opened.
    if (!openedOver(parent, f, f->load(), f->Liste))
        return nullptr;
    f->information();
    return f;
}

// The name is compared without regard to case or outer spaces. When none matches, the window is
// still returned, showing its list.
frmInterGrossistes* frmInterGrossistes::ActiveGrossiste(QWidget* parent, const QString& nom, const QString& dossier)
{
    frmInterGrossistes* f = Ouvre(parent);
    if (!f)
        return nullptr;
    for (const Grossiste& g : tableGrossistes()) {
        if (g.nom.toUpper() != nom.trimmed().toUpper())
            continue;
        f->guard(" (FL)", [&] {
            // Before the folder is set, because choisit fills that field with the stored one.
            f->choisit(g.numero);
            if (!dossier.trimmed().isEmpty())
                f->Saisie[6]->SetText(dossier.trimmed());
        });
        break;
    }
    return f;
}

bool frmInterGrossistes::load()
{
    // Turned true by the last step alone, so a refused right or an error on the way leaves it
    // false.
    bool charge = false;
    guard(" (FL)", [&] {
        // Asked first: without the right, the company's tables are not touched.
        if (!holdWork(kDroit, QStringLiteral("{")))
            return;
        auto base = companyDatabase();
        AfficheEtat(QStringLiteral("Initialisation en cours ..."));
        CreeTableGrossiste(*base);
        AfficheEtat(QString());
        openSuppliers(*base);
        const CompanyParameters& p = companyParameters();
        societeEuro_ = p.DossierEuro;
        setEuro(societeEuro_);
        Saisie[3]->setValeur(p.FgF);
        Saisie[4]->setValeur(p.Ben);
        // Worked out from the two others, so the three rates agree from the start.
        Saisie[5]->setValeur(coefficientDe(p.FgF, p.Ben));
        afficheMonnaie();
        charge = true;
    });
    return charge;
}

void frmInterGrossistes::build()
{
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("LstInt"));
    for (const Grossiste& g : tableGrossistes()) {
        auto* item = new QListWidgetItem(g.nom, Liste);
        // The handler takes the wholesaler's number from the item, not from its row.
        item->setData(Qt::UserRole, g.numero);
    }
    Liste->setCurrentRow(0);
    // Connected after the first row is selected: listClicked uses entry fields that are created
    // further down.
    connect(Liste, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            listClicked(Liste->item(row)->data(Qt::UserRole).toInt());
    });
    // A double click or Enter.
    connect(Liste, &QListWidget::itemActivated, this, [this] { Bouton_Click(1); });
    Liste->installEventFilter(this);

    PanInfos = new QWidget(this);
    PanInfos->setObjectName(QStringLiteral("PanInfos"));
    // The index is the field's identity throughout: 0 prefix, 1 supplier, 2 by default, 3
    // overheads, 4 profit, 5 coefficient, 6 folder, 7 account number or client code.
    for (int i = 0; i < 8; ++i) {
        Saisie[size_t(i)] = new ctl::StdSais(PanInfos);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Texte[size_t(i)] = new QLabel(PanInfos);
        Texte[size_t(i)]->setBuddy(Saisie[size_t(i)]);
    }
    Saisie[0]->setEntryFormat(QStringLiteral("A8 Car=M"));
    Saisie[1]->setEntryFormat(QStringLiteral("A8 Car=M RCH"));
    Saisie[2]->setTypeChamp(entry::TypeChoice);
    Saisie[2]->setFormat(QStringLiteral("&Oui;&Non;#F"));
    // No unless changed; lance looks for the letter O.
    Saisie[2]->SetText(QStringLiteral("N"));
    for (int i : {3, 4, 5}) {
        Saisie[size_t(i)]->setTypeChamp(entry::TypeNumber);
        Saisie[size_t(i)]->setFormat(i == 5 ? QStringLiteral("1.6;B;G") : QStringLiteral("3.4;B;G"));
    }
    Saisie[6]->setEntryFormat(QStringLiteral("A30000 RCH"));
    Saisie[7]->setEntryFormat(QStringLiteral("A8"));
    const char* const libelles[] = {"Préfixe des références:", "Code:", "Par défaut:", "Frais généraux:",
                                    "Bénéfice:", "Coef. multiplicateur:", "Répertoire :", "N° Compte:"};
    for (int i = 0; i < 8; ++i)
        Texte[size_t(i)]->setText(QString::fromUtf8(libelles[i]));
    Label = new QLabel(PanInfos);
    Label->setObjectName(QStringLiteral("Label"));

    auto* fournisseur = new QGroupBox(QStringLiteral("Fournisseur associé"), PanInfos);
    auto* gf = new QGridLayout(fournisseur);
    gf->addWidget(Texte[1], 0, 0);
    gf->addWidget(Saisie[1], 0, 1);
    gf->addWidget(Label, 0, 2);
    gf->addWidget(Texte[2], 1, 0);
    gf->addWidget(Saisie[2], 1, 1);
    gf->setColumnStretch(2, 1);
    auto* taux = new QGroupBox(QStringLiteral("Taux des nouveaux éléments"), PanInfos);
    auto* gt = new QGridLayout(taux);
    for (int i : {3, 4, 5}) {
        gt->addWidget(Texte[size_t(i)], i - 3, 0);
        gt->addWidget(Saisie[size_t(i)], i - 3, 1);
    }
    Coche = new QCheckBox(PanInfos);
    Coche->setObjectName(QStringLiteral("Coche"));
    CocheCondit = new QCheckBox(QStringLiteral("Tenir compte des conditions client"), PanInfos);
    CocheCondit->setObjectName(QStringLiteral("CocheCondit"));
    ImageMonnaie = new QLabel(PanInfos);
    ImageMonnaie->setObjectName(QStringLiteral("ImageMonnaie"));

    auto* champs = new QGridLayout;
    int ligne = 0;
    // The row moves on only with the entry field, so each caption stays beside it: prefix on row
    // 0, folder on row 1, account on row 2.
    for (int i : {0, 6, 7}) {
        champs->addWidget(Texte[size_t(i)], ligne, 0);
        champs->addWidget(Saisie[size_t(i)], ligne++, 1);
    }
    auto* pan = new QVBoxLayout(PanInfos);
    pan->setContentsMargins(0, 0, 0, 0);
    pan->addWidget(fournisseur);
    pan->addLayout(champs);
    pan->addWidget(taux);
    pan->addWidget(Coche);
    pan->addWidget(CocheCondit);
    pan->addWidget(ImageMonnaie);
    // Stays hidden until showSettings swaps it with the list.
    PanInfos->hide();

    const char* const legendes[] = {"&Quitter;Esc", "&Valider;F2", "&Remises;F3", "&Import Internet;F6", "&Monnaie"};
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    // This is the order on screen, with Quitter last. The index itself must not change, since
    // click closes on 0 and Bouton_Click passes 4 as the currency button.
    for (int i : {1, 2, 3, 4, 0}) {
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(legendes[i]), i, this, [this](int n) { Bouton_Click(n); });
        // A pixel of slack: the hint of a caption with no key falls short.
        Bouton[size_t(i)]->setMinimumWidth(Bouton[size_t(i)]->sizeHint().width() + 2);
        bas->addWidget(Bouton[size_t(i)]);
    }
    // These two depend on the wholesaler; choisit decides whether they appear.
    Bouton[3]->hide();
    Bouton[4]->hide();
    // Must be done before load, which displays the currency through these pointers.
    setFrameFields({.supplier = Saisie[1],
                    .supplierName = Label,
                    .folder = Saisie[6],
                    .quit = Bouton[0],
                    .currency = ImageMonnaie});

    auto* tout = new QVBoxLayout(this);
    // The page shown sets the size: never narrower than its captions.
    tout->setSizeConstraint(QLayout::SetMinimumSize);
    tout->addWidget(Liste);
    tout->addWidget(PanInfos);
    tout->addLayout(bas);

    connect(Saisie[1], &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QStringLiteral("F4 : Liste des fournisseurs.")); });
    connect(Saisie[6], &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QStringLiteral("F4 : Parcourir")); });
    // These fields have no F4 search, so they wipe the hint left by one that has.
    for (int i : {0, 2, 3, 4, 5, 7})
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QString()); });
    connect(Saisie[1], &ctl::StdSais::lostFocus, this, [this] { guard(" (AI)", [this] { supplierLeft(false); }); });
    connect(Saisie[6], &ctl::StdSais::lostFocus, this, [this] { guard(" (AI)", [this] { folderLeft(); }); });
    for (int i : {3, 4, 5})
        connect(Saisie[size_t(i)], &ctl::StdSais::lostFocus, this, [this, i] { ratesLeft(i); });
    connect(Saisie[1], &ctl::StdSais::searchRequested, this, [this] { searchFocused(Saisie[1], false); });
    connect(Saisie[6], &ctl::StdSais::searchRequested, this, [this] { searchFocused(Saisie[6], false); });
    // Enter in the folder field does the same as Valider.
    connect(Saisie[6], &QLineEdit::returnPressed, this, [this] { Bouton_Click(1); });
    connect(Coche, &QCheckBox::toggled, this, [this] { cocheChanged(); });
    connect(CocheCondit, &QCheckBox::toggled, this, [this] { conditChanged(); });
}

bool frmInterGrossistes::eventFilter(QObject* o, QEvent* e)
{
    if (o == Liste && e->type() == QEvent::FocusIn)
        AfficheEtat(QStringLiteral("Si le nom de votre fournisseur ne figure pas dans cette liste, n'hésitez pas à "
                                   "contacter votre distributeur."));
    // The event is only observed: it still goes to the base class.
    return ToolWindow::eventFilter(o, e);
}

void frmInterGrossistes::information()
{
    // Any text stored here silences the message. It is an installation setting, so the choice
    // holds for other companies too.
    if (!LitParametre(kSection, QStringLiteral("Information")).trimmed().isEmpty())
        return;
    if (AfficheMessage(kInformation, QStringLiteral("Information"), QStringLiteral("+-&Valider;&Ne plus afficher l'info."))
        == 2)
        EcritParametre(kSection, QStringLiteral("Information"), QStringLiteral("Oui"));
}

void frmInterGrossistes::listClicked(int numero)
{
    const Grossiste& g = grossiste(numero);
    // Only a blank folder is filled in; choisit later replaces it with the wholesaler's stored
    // one.
    if (Saisie[6]->Text().trimmed().isEmpty())
        Saisie[6]->SetText(repertoireParDefaut(g));
    const int n = longueurPrefixe(g);
    Saisie[0]->setVisible(n >= 1);
    Texte[0]->setEnabled(n >= 1);
    // A prefix of 3 characters gives the format A3 Car=M. Below 1 the wholesaler takes no prefix
    // and the field is hidden.
    if (n >= 1)
        Saisie[0]->setEntryFormat(QStringLiteral("A%1 Car=M").arg(n));
    g_ = g;
}

void frmInterGrossistes::choisit(int numero)
{
    // Called directly because selecting a row that is already current sends no signal.
    listClicked(numero);
    // The number serves as the row, so tableGrossistes must list the wholesalers in number order
    // from 0.
    Liste->setCurrentRow(numero);
    const QString titre = QStringLiteral("Interface ") + g_.nom;
    setWindowTitle(titre);
    setErrorCaption(titre);
    auto base = companyDatabase();
    WholesalerSettings r = LitReglages(g_, *base, societeEuro_);
    Saisie[0]->SetText(r.prefixe);
    Saisie[1]->SetText(r.fournisseur);
    // The name is simply looked up, with no check of the code: LitReglages has already blanked a
    // supplier that no longer exists.
    showSupplier(r.fournisseur);
    Saisie[6]->SetText(r.repertoire);
    setEuro(r.tarifEuro);
    Coche->setChecked(r.prixPublic);
    Coche->setText(captionCoche(g_.numero));
    const bool routhiau = g_.numero == Routhiau;
    const bool malrieu = g_.numero == Malrieu;
    if (routhiau) {
        Texte[7]->setText(QStringLiteral("N° Compte:"));
        Saisie[7]->SetText(LitParametreDossier(kSection, QStringLiteral("Compte Routhiau")));
    } else if (malrieu) {
        Texte[7]->setText(QStringLiteral("Code client:"));
        Saisie[7]->SetText(LitParametreDossier(kSection, QStringLiteral("Client Malrieu")));
        QString condit = LitParametreDossier(kSection, QStringLiteral("Condit Malrieu"));
        if (condit.isEmpty()) {
            condit = QStringLiteral("Oui");
            EcritParametreDossier(kSection, QStringLiteral("Condit Malrieu"), condit);
        }
        // Only NON unticks the box, in whatever case it was stored.
        CocheCondit->setChecked(condit.trimmed().toUpper() != QLatin1String("NON"));
    }
    // Asked until an answer is stored. Answer 2 gives REMISE, any other gives ARTICLE, and lance
    // finds the value when it reads the settings again.
    if (g_.numero == Catelec && r.famillesCatelec.isEmpty()) {
        const int reponse = AfficheMessage(
            QStringLiteral("i#Les fichiers tarif Catelec permettent de réaliser une intégration en@utilisant soit "
                           "les familles de gestion, soit les familles de remises."
                           "@@Quel type de familles voulez vous utiliser lors de l'intégration?"),
            QStringLiteral("Import CATELEC"), QStringLiteral("+&Gestion;-&Remise"));
        EcritFamillesCatelec(reponse == 2 ? QStringLiteral("REMISE") : QStringLiteral("ARTICLE"));
    }
    // From here on, Valider starts the import instead of choosing a wholesaler.
    choisi_ = true;
    showSettings();
    Texte[7]->setVisible(routhiau || malrieu);
    // Routhiau always needs its account number; Malrieu needs a client code only while customer
    // conditions are ticked, and the Remises button is then disabled.
    Saisie[7]->setVisible(routhiau || (malrieu && CocheCondit->isChecked()));
    CocheCondit->setVisible(malrieu);
    Bouton[2]->setEnabled(!(malrieu && CocheCondit->isChecked()));
    const bool deuxMonnaies = g_.numero == Catelec || g_.numero == LeGoff;
    Bouton[4]->setVisible(!deuxMonnaies);
    // Hiding the button is not enough, since Bouton_Click tests whether it is enabled and not
    // whether it is visible.
    Bouton[4]->setEnabled(!deuxMonnaies);
    ImageMonnaie->setVisible(!deuxMonnaies);
    Bouton[3]->setVisible(g_.numero == Cso);
    // Called outright: the box signals only a change, and its state may be the same as before.
    cocheChanged();
    afficheMonnaie();
    // Left to the end, so the questions come over a page already filled in.
    if (g_.numero == Dupont)
        conditionsDupont();
}

void frmInterGrossistes::showSettings()
{
    Liste->hide();
    PanInfos->show();
    adjustSize();
    // Centred after the resize, as the settings page has another size than the list.
    CentreFeuille(this);
    // isVisible is true only once the panel itself is shown, so this test has to follow show().
    QWidget* premier = Saisie[0]->isVisible() ? Saisie[0] : Saisie[1];
    premier->setFocus();
}

void frmInterGrossistes::conditionsDupont()
{
    if (AfficheMessage(QStringLiteral("?#L'interface Dupont permet l'utilisation d'un fichier@de conditions client."
                                      "@@Possédez-vous un fichier de conditions client ?"),
                       kTitreConditions, QStringLiteral("&Oui;+-&Non"))
        != 1)
        return;
    AfficheMessage(QStringLiteral("i#Inserez la disquette de conditions client dans le lecteur A."), kTitreConditions);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AfficheEtat(QStringLiteral("Copie du fichier de conditions en cours ..."));
    const QDir disquette(files::nativePath(QStringLiteral("A:\\")));
    const QString societe = ImportGrossiste::dossierTravail();
    const QStringList noms =
        disquette.entryList({QStringLiteral("CND*.PRN")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Finding no file at all counts as a failure.
    bool ok = !noms.isEmpty();
    for (const QString& nom : noms) {
        // Joined without a separator, so the work folder's name must end with one.
        const QString cible = societe + nom;
        // QFile::copy does not overwrite, so last time's file has to go first.
        QFile::remove(cible);
        // The copy stands before the && so that the remaining files are still tried after one has
        // failed.
        ok = QFile::copy(disquette.filePath(nom), cible) && ok;
    }
    AfficheEtat(QString());
    // Undoes the override set above before a message can appear, so the user does not answer it
    // under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        AfficheMessage(QStringLiteral("!#Impossible de trouver le fichier!@@Traitement annulé."), kTitreConditions);
}

void frmInterGrossistes::supplierLeft(bool force)
{
    // force is for a code picked in the list: it is checked wherever the focus is and even if it
    // equals the value the field had on entry.
    if (!force && leavingForQuit())
        return;
    const QString code = Saisie[1]->Text().trimmed();
    if (code.isEmpty())
        Label->clear();
    else if (force || code != Saisie[1]->ValeurGotFocus().trimmed())
        checkSupplier(code);
}

void frmInterGrossistes::ratesLeft(int index)
{
    ctl::StdSais* s = Saisie[size_t(index)];
    // An untouched field recomputes nothing, so merely passing through cannot alter the others by
    // rounding.
    if (s->Text() == s->ValeurGotFocus())
        return;
    const double Fg = Saisie[3]->valeur();
    // With overheads at 25, typing a coefficient of 1.6 gives a profit of 28. Changing the
    // overheads or the profit moves the coefficient instead: 25 and 20 give 1.5.
    if (index == 5)
        Saisie[4]->setValeur(beneficeDe(Saisie[5]->valeur(), Fg));
    else
        Saisie[5]->setValeur(coefficientDe(Fg, Saisie[4]->valeur()));
}

void frmInterGrossistes::cocheChanged()
{
    const bool coche = Coche->isChecked();
    // Profit and coefficient are hidden when the public price is applied, but keep their values,
    // which lance still passes on. Their captions are only greyed.
    for (int i : {4, 5}) {
        Saisie[size_t(i)]->setVisible(!coche);
        Texte[size_t(i)]->setEnabled(!coche);
    }
}

void frmInterGrossistes::conditChanged()
{
    // For the other wholesalers choisit alone decides on this field and this button.
    if (g_.numero != Malrieu)
        return;
    Saisie[7]->setVisible(CocheCondit->isChecked());
    Bouton[2]->setEnabled(!CocheCondit->isChecked());
}

void frmInterGrossistes::searchFocused(QWidget* focus, bool shift)
{
    Q_UNUSED(shift);
    if (focus == Saisie[1]) {
        lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"));
    } else if (focus == Saisie[6]) {
        chooseFolder();
    }
}

void frmInterGrossistes::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // Picking a code does not go through the field's own lost-focus check, so the check is forced
    // here.
    if (supplierPicked(FListe, TypeListe, indexBouton))
        guard(" (AI)", [this] { supplierLeft(true); });
}

void frmInterGrossistes::Bouton_Click(int index)
{
    // The list, the Enter key and importInternet also come through here, so a disabled button has
    // to be refused by the code.
    if (!Bouton[size_t(index)]->isEnabled())
        return;
    click(index, 4, [this](int n) {
        switch (n) {
        case 1:
            // While a file is read the window still handles events, so a second Valider can arrive
            // during the run; it is ignored.
            if (!choisi_)
                choisit(g_.numero);
            else if (!enCours())
                valide();
            break;
        case 2:
            // Also works from the list page, for the highlighted wholesaler, because listClicked
            // keeps g_ up to date.
            frmRemGrossistes::Charge(this, g_.cle, g_.nom);
            break;
        case 3:
            importInternet();
            break;
        default:
            break;
        }
    });
}

void frmInterGrossistes::valide()
{
    // The entries are checked before the question is asked, and each refusal leaves the settings
    // as they were.
    if (!folderChecked())
        return;
    if (g_.numero == Malrieu && CocheCondit->isChecked() && Saisie[7]->Text().trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le code client doit être renseigné"), windowTitle());
        Saisie[7]->setFocus();
        return;
    }
    if (g_.numero == Routhiau && Saisie[7]->Text().trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le N° de compte doit être renseigné."), windowTitle());
        Saisie[7]->setFocus();
        return;
    }
    // Said before anything is asked or written, never a silent nothing.
    if (!routineDisponible(g_.numero)) {
        AfficheNonDisponible(windowTitle());
        return;
    }
    // The same key and test as famillesSeules in LitReglages, so the question describes what the
    // run will do.
    const bool famillesSeules =
        LitParametre(kSection, g_.cle + QStringLiteral("IntegFam")).trimmed() == QLatin1String("1");
    const QString question = QStringLiteral("?#Confirmez-vous l'intégration")
        + (famillesSeules ? QStringLiteral("@des articles des familles de remise ?")
                          : QStringLiteral("@de tous les articles ?"));
    if (AfficheMessage(question, QStringLiteral("Confirmation"), QStringLiteral("+&Oui;-&Non")) != 1)
        return;
    // Lives to the end of the method, so it covers the whole of lance, even one left by an
    // exception.
    const Run running(*this);
    lance();
}

void frmInterGrossistes::lance()
{
    if (g_.numero == Routhiau)
        EcritParametreDossier(kSection, QStringLiteral("Compte Routhiau"), Saisie[7]->Text().trimmed());
    if (g_.numero == Malrieu) {
        EcritParametreDossier(kSection, QStringLiteral("Condit Malrieu"),
                              CocheCondit->isChecked() ? QStringLiteral("Oui") : QStringLiteral("NON"));
        EcritParametreDossier(kSection, QStringLiteral("Client Malrieu"), Saisie[7]->Text().trimmed());
    }
    EcritPrixPublic(g_, Coche->isChecked());
    auto base = companyDatabase();
    // Read afresh for the values that have no field here, such as the OEM conversion or the
    // default discount. Those shown on screen are then replaced by what the user entered.
    WholesalerSettings r = LitReglages(g_, *base, societeEuro_);
    r.fournisseur = Saisie[1]->Text().trimmed();
    // A hidden field may still hold text from the settings; it must not serve as a prefix for a
    // wholesaler that takes none.
    r.prefixe = Saisie[0]->isVisible() ? Saisie[0]->Text().trimmed() : QString();
    r.repertoire = Saisie[6]->Text().trimmed();
    r.tarifEuro = euro();
    r.prixPublic = Coche->isChecked();
    SaisieImport saisie;
    saisie.parDefaut = Saisie[2]->Text() == QLatin1String("O");
    saisie.Fg = Saisie[3]->valeur();
    saisie.Ben = Saisie[4]->valeur();
    saisie.coef = Saisie[5]->valeur();
    // Declared before the run that is given it, and so destroyed after it.
    ProgressionImport progression;
    ImportGrossiste run(*base, g_, r, saisie, valeursSociete(), progression);
    ImporteTarif(run);
    PanInfos->update();
}

void frmInterGrossistes::importInternet()
{
    const auto& telecharge = interGrossistesHooks().telechargeTarifCso;
    // The download is supplied from outside through the hook; with none set, the user is told it
    // is not available.
    if (!telecharge) {
        AfficheNonDisponible(windowTitle());
        return;
    }
    const std::optional<QString> dossier = telecharge(this);
    // No folder returned means nothing to import, and the folder field is left alone.
    if (!dossier)
        return;
    Saisie[6]->SetText(*dossier);
    // The button shows only after a wholesaler was chosen, so this goes to valide, with its checks
    // and its confirmation.
    Bouton_Click(1);
}
