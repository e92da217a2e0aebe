/*
 * Provides the window shared by the price library imports: supplier, reference prefix, folder and
 * rates. A DescriptionBiblio decides which of these fields show, and derived constructors add
 * their own through creeMainOeuvre(), creeCorps() or champsPropres(). charge() takes the right,
 * then fills the fields from the company parameters and the saved settings. valide() runs the
 * checks, saves the settings, and gives an ImportBiblio to the importe() of the derived class.
 * Each of these steps works on the controls, so build() has to create all of them first, even
 * those it hides.
 */
#include "catalogues/pricelibswindow/frmInterBiblio.h"

#include "catalogues/wholesalerswindow/ProgressionImport.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/files/Paths.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// charge() asks for this same work number whichever library is opened.
constexpr int kDroit = 100;

ctl::StdSais* rateField(QWidget* parent, const QString& name, bool overheads)
{
    auto* s = new ctl::StdSais(parent);
    s->setObjectName(name);
    s->setEntryFormat(overheads ? QStringLiteral("N3.4 AFF=0: Plg=0->") : QStringLiteral("N3.4 AFF=0: "));
    return s;
}

// A diskette drive counts as present even when it holds no diskette yet.
bool diskette(const QString& dossier)
{
    const QString t = dossier.trimmed().toUpper();
    // The length is tested first because at(1) needs two characters. For "a:\biblio" the text is
    // uppercased, then A is looked up among the drive letters.
    return t.size() >= 2 && t.at(1) == QLatin1Char(':') && files::driveLetters(2).contains(t.at(0));
}

} // namespace

// The base class is initialised before the members, so d.nom and d.titre are read before d is
// moved into d_.
frmInterBiblio::frmInterBiblio(DescriptionBiblio d, QWidget* parent)
    : ImportWindowFrame(d.nom, d.titre, QStringLiteral("Bibliothèque"), parent), d_(std::move(d))
{
    build();
}

frmInterBiblio::~frmInterBiblio() = default;

void frmInterBiblio::build()
{
    // A prefix length of zero or less means a library without supplier: the supplier box and the
    // prefix are hidden, and valide() then saves both as empty.
    const bool supplier = d_.longueurPrefixe > 0;
    Fournisseur = new ctl::StdSais(this);
    Fournisseur->setObjectName(QStringLiteral("Fournisseur"));
    Fournisseur->setEntryFormat(QStringLiteral("A8 Car=M RCH"));
    ParDefaut = new ctl::StdSais(this);
    ParDefaut->setObjectName(QStringLiteral("ParDefaut"));
    ParDefaut->setTypeChamp(entry::TypeChoice);
    ParDefaut->setFormat(QStringLiteral("&Oui;&Non;#F"));
    ParDefaut->SetText(QStringLiteral("N"));
    Prefixe = new ctl::StdSais(this);
    Prefixe->setObjectName(QStringLiteral("Prefixe"));
    // At least one character, so that the entry format stays valid for the hidden field of a
    // library without prefix.
    Prefixe->setEntryFormat(QStringLiteral("A%1 Car=M").arg(qMax(1, d_.longueurPrefixe)));
    FgF = rateField(this, QStringLiteral("FgF"), true);
    FgMO = rateField(this, QStringLiteral("FgMO"), true);
    FgMat = rateField(this, QStringLiteral("FgMat"), true);
    Ben = rateField(this, QStringLiteral("Ben"), false);
    Repertoire = new ctl::StdSais(this);
    Repertoire->setObjectName(QStringLiteral("Repertoire"));
    Repertoire->setEntryFormat(QStringLiteral("A30000 RCH"));
    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    TxtOrig = new QLabel(QStringLiteral("Origine"), this);
    TxtOrig->setObjectName(QStringLiteral("TxtOrig"));
    // A label has no click signal, so its mouse presses are caught in eventFilter().
    TxtOrig->installEventFilter(this);
    ImageMonnaie = new QLabel(this);
    ImageMonnaie->setObjectName(QStringLiteral("ImageMonnaie"));

    auto* taux = new QGroupBox(QStringLiteral("Taux des nouveaux éléments"), this);
    auto* gt = new QGridLayout(taux);
    int ligne = 0;
    auto row = [](QGridLayout* g, int r, const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, w->parentWidget());
        l->setBuddy(w);
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1);
    };
    row(gt, ligne++, QStringLiteral("F.G. Fourniture:"), FgF);
    row(gt, ligne++, QStringLiteral("F.G. Main d'oeuvre:"), FgMO);
    if (d_.tauxMateriel)
        row(gt, ligne++, QStringLiteral("F.G. Matériel:"), FgMat);
    else
        FgMat->hide();
    row(gt, ligne++, QStringLiteral("Bénéfice:"), Ben);

    auto* fournisseur = new QGroupBox(QStringLiteral("Fournisseur associé"), this);
    auto* gf = new QGridLayout(fournisseur);
    row(gf, 0, QStringLiteral("Code:"), Fournisseur);
    gf->addWidget(Label, 0, 2);
    row(gf, 1, QStringLiteral("Par défaut:"), ParDefaut);
    gf->addWidget(TxtOrig, 1, 2);
    gf->setColumnStretch(2, 1);
    fournisseur->setVisible(supplier);

    // Left empty here: derived constructors fill it after build() has run. It is placed first in
    // the window, so their fields appear above the common ones.
    propres_ = new QGridLayout;
    auto* champs = new QGridLayout;
    if (supplier)
        row(champs, 0, QStringLiteral("Préfixe des références:"), Prefixe);
    else
        Prefixe->hide();
    row(champs, 1, d_.legendeRepertoire, Repertoire);

    const char* const legendes[] = {"&Quitter;Esc", "&Valider;F2", "&Monnaie"};
    auto* bas = new QHBoxLayout;
    bas->addWidget(ImageMonnaie);
    bas->addStretch();
    // The index is the number Bouton_Click() receives, while this list gives the order on screen:
    // validate, currency, quit. Changing the screen order must not change the numbers.
    for (int i : {1, 2, 0}) {
        Bouton[i] = ctl::boutonIndexe(QString::fromUtf8(legendes[i]), i, this, [this](int n) { Bouton_Click(n); });
        Bouton[i]->setMinimumWidth(Bouton[i]->sizeHint().width() + 2);
        bas->addWidget(Bouton[i]);
    }
    // Hands the base class the controls it works on, so it has to come after their creation.
    setFrameFields({.supplier = Fournisseur,
                    .supplierName = Label,
                    .folder = Repertoire,
                    .quit = Bouton[0],
                    .currency = ImageMonnaie});
    Bouton[2]->setVisible(d_.boutonMonnaie);
    ImageMonnaie->setVisible(d_.boutonMonnaie);

    auto* tout = new QVBoxLayout(this);
    tout->setSizeConstraint(QLayout::SetMinimumSize);
    tout->addLayout(propres_);
    tout->addWidget(fournisseur);
    tout->addLayout(champs);
    tout->addWidget(taux);
    tout->addLayout(bas);

    connect(Fournisseur, &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QStringLiteral("F4 : Liste des fournisseurs")); });
    connect(Repertoire, &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QStringLiteral("F4 : Parcourir")); });
    for (ctl::StdSais* s : {ParDefaut, Prefixe, FgF, FgMO, FgMat, Ben})
        connect(s, &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QString()); });
    // Leaving the field checks the supplier only if needed; the forced form is kept for values set
    // by the program or picked in a list.
    connect(Fournisseur, &ctl::StdSais::lostFocus, this, [this] { guard(" (SLF)", [this] { supplierLeft(false); }); });
    connect(Repertoire, &ctl::StdSais::lostFocus, this, [this] { guard(" (SLF)", [this] { folderLeft(); }); });
    connect(Fournisseur, &ctl::StdSais::searchRequested, this, [this] { searchFocused(Fournisseur, false); });
    connect(Repertoire, &ctl::StdSais::searchRequested, this, [this] { searchFocused(Repertoire, false); });
    connect(Repertoire, &QLineEdit::returnPressed, this, [this] { Bouton_Click(1); });
}

// Called from the constructor of a derived window. Until then MainOeuvre is expected to be null,
// which is how the other methods know that the window has no labour article.
void frmInterBiblio::creeMainOeuvre(int row, const QString& caption, const QString& status)
{
    MainOeuvre = new ctl::StdSais(this);
    MainOeuvre->setObjectName(QStringLiteral("MainOeuvre"));
    MainOeuvre->setEntryFormat(QStringLiteral("A20 Car=M RCH Sel=-1"));
    LabelMO = new QLabel(this);
    LabelMO->setObjectName(QStringLiteral("LabelMO"));
    auto* l = new QLabel(caption, this);
    l->setBuddy(MainOeuvre);
    propres_->addWidget(l, row, 0);
    propres_->addWidget(MainOeuvre, row, 1);
    propres_->addWidget(LabelMO, row, 2);
    // The text is captured by copy because the connection outlives this call.
    connect(MainOeuvre, &ctl::StdSais::gotFocus, this, [status] { AfficheEtat(status); });
    connect(MainOeuvre, &ctl::StdSais::searchRequested, this, [this] { searchFocused(MainOeuvre, false); });
}

ctl::StdSais* frmInterBiblio::creeCorps()
{
    auto* corps = new ctl::StdSais(this);
    corps->setObjectName(QStringLiteral("Corps"));
    corps->setEntryFormat(QStringLiteral("A2 Car=M"));
    auto* caption = new QLabel(QStringLiteral("Numéro du corps d'état à convertir :"), this);
    caption->setBuddy(corps);
    propres_->addWidget(caption, 0, 0);
    propres_->addWidget(corps, 0, 1);
    return corps;
}

// The result becomes true only at the end of the guarded block, so a refused right or an
// interrupted load leaves it false.
bool frmInterBiblio::charge()
{
    bool charge = false;
    guard(" (FL)", [&] {
        if (!holdWork(kDroit, QStringLiteral("{")))
            return;
        auto base = companyDatabase();
        openSuppliers(*base);
        const CompanyParameters& p = companyParameters();
        // The company rates are only a starting point, and the user may change them before
        // validating.
        FgF->setValeur(p.FgF);
        FgMO->setValeur(p.FgMO);
        FgMat->setValeur(p.FgMat);
        Ben->setValeur(p.Ben);
        const pricelibs::BiblioSettings r = pricelibs::LitReglagesBiblio(d_.mot, *base, p.DossierEuro, d_.repertoireDefaut);
        Fournisseur->SetText(r.fournisseur);
        Prefixe->SetText(r.prefixe);
        Repertoire->SetText(r.repertoire);
        setEuro(r.biblioEuro);
        // Forced, because the code was set by the program and has no earlier focus value to be
        // compared with.
        supplierLeft(true);
        // Comes after setEuro(), so that the picture matches the currency just read.
        afficheMonnaie();
        charge = true;
    });
    return charge;
}

bool frmInterBiblio::eventFilter(QObject* o, QEvent* e)
{
    // A click on the "Origine" label moves to the supplier, unless that field is disabled. The
    // event is still passed on, so the label handles it as usual.
    if (o == TxtOrig && e->type() == QEvent::MouseButtonPress && Fournisseur->isEnabled())
        Fournisseur->setFocus();
    return ToolWindow::eventFilter(o, e);
}

bool frmInterBiblio::dossierExiste(const QString& dossier) const
{
    // Accepts an empty diskette drive before the ordinary folder test, which lets the user insert
    // the diskette later.
    return diskette(dossier.trimmed()) || ImportWindowFrame::dossierExiste(dossier);
}

// Keeps the controls that depend on the supplier in step with its code. With force the supplier is
// shown directly; otherwise it is checked, and only when the code changed since the field took the
// focus.
void frmInterBiblio::supplierLeft(bool force)
{
    // Without this test, pressing the quit button would first check a code the user is abandoning.
    if (!force && leavingForQuit())
        return;
    const QString code = Fournisseur->Text().trimmed();
    const bool none = code.isEmpty();
    ParDefaut->setEnabled(!none);
    TxtOrig->setEnabled(!none);
    // No supplier is a valid entry: the name is cleared and nothing is looked up.
    if (none) {
        Label->clear();
        return;
    }
    if (force)
        showSupplier(code);
    else if (code != Fournisseur->ValeurGotFocus().trimmed())
        checkSupplier(code);
}

void frmInterBiblio::searchFocused(QWidget* focus, bool shift)
{
    Q_UNUSED(shift);
    // MainOeuvre may be null, and a null focus would then match it, hence the first test.
    if (focus && focus == MainOeuvre) {
        lists::ListOptions options;
        // Restricts the list to articles of type M, the labour ones.
        options.condition = QStringLiteral("Type LIKE \"M\"");
        lists::OuvreListe(this, QStringLiteral("ELEMART"), this, QStringLiteral("Recherche"), options);
    } else if (focus == Fournisseur) {
        lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"));
    } else if (focus == Repertoire && chooseFolder()) {
        // A folder picked in the dialog gets the same treatment as one typed and left.
        guard(" (SLF)", [this] { folderLeft(); });
    }
}

// Receives the clicks made in a list opened by searchFocused(). Article lists are handled here;
// the others go to supplierPicked(), and the supplier display is refreshed when it accepts the
// choice.
void frmInterBiblio::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (FListe && MainOeuvre && TypeListe == QLatin1String("ELEMART")) {
        // This button filters the list by family and chooses nothing, so the article field is left
        // alone. familles_ persists from one click to the next.
        if (indexBouton == 13) {
            guard(" (FZL)", [&] { FiltreListeFamille(FListe, indexBouton, familles_, QStringLiteral("FAMART")); });
            return;
        }
        const QVariant cle = FListe->GetID();
        // Only button 0 chooses, and only when a row has a key.
        if (indexBouton != 0 || cle.isNull())
            return;
        MainOeuvre->SetText(cle.toString());
        guard(" (FZL)", [&] {
            auto articles = openTableOnIndex(companyDatabase().get(), QStringLiteral("ElementArt"), QStringLiteral("Code"));
            // A key that is not found clears the label, so the description of the previous article
            // does not remain beside the new code.
            LabelMO->setText(ChercheCle(articles.get(), QStringLiteral("="), {cle})
                                 ? articles->Fields(QStringLiteral("Libelle")).Value().toString()
                                 : QString());
        });
        return;
    }
    if (supplierPicked(FListe, TypeListe, indexBouton))
        guard(" (SLF)", [this] { supplierLeft(true); });
}

void frmInterBiblio::Bouton_Click(int index)
{
    // -1 stands for a window without currency button, since no button has that number.
    click(index, d_.boutonMonnaie ? 2 : -1, [this](int n) {
        if (n == 1)
            validateUnlessRunning([this] { valide(); });
    });
}

pricelibs::TauxBiblio frmInterBiblio::tauxSaisis() const
{
    return {FgF->valeur(), FgMO->valeur(), FgMat->valeur(), Ben->valeur()};
}

// Derived classes act through avantImport(), verifieDossier(), tauxSaisis() and importe(), called
// in that order. A failed check returns before anything is written.
void frmInterBiblio::valide()
{
    if (!avantImport() || !verifieDossier())
        return;
    auto base = companyDatabase();
    pricelibs::SaisieBiblio saisie;
    saisie.titre = windowTitle();
    saisie.biblio = d_.mot;
    const bool supplier = d_.longueurPrefixe > 0;
    saisie.reglages.fournisseur = supplier ? Fournisseur->Text().trimmed() : QString();
    saisie.reglages.prefixe = supplier ? Prefixe->Text().trimmed() : QString();
    saisie.reglages.repertoire = Repertoire->Text().trimmed();
    saisie.reglages.biblioEuro = euro();
    // "O" is the access letter of "&Oui"; any other content means no.
    saisie.parDefaut = ParDefaut->Text() == QLatin1String("O");
    saisie.taux = tauxSaisis();
    // Saved before the import, so the entries are offered again next time even if the run does not
    // finish.
    pricelibs::EcritReglagesBiblio(d_.mot, saisie.reglages, supplier);
    // Must stay a named object to last until the end of the import.
    const Run running(*this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, including an exception thrown by
    // importe(); the override cursors are stacked, so each set needs its restore.
    struct Curseur {
        ~Curseur() { QApplication::restoreOverrideCursor(); }
    } curseur;
    ProgressionImport progression;
    // Declared last, so it is destroyed before the database handle, the entries and the progress
    // display it was given.
    pricelibs::ImportBiblio run(*base, saisie, pricelibs::societeBiblio(), progression);
    importe(run);
}

// Offered to derived windows that require a folder, as a test to make before the common one.
bool frmInterBiblio::repertoireSaisi()
{
    if (!Repertoire->Text().trimmed().isEmpty())
        return true;
    AfficheMessage(QStringLiteral("!#Vous devez saisir un répertoire."), windowTitle());
    Repertoire->setFocus();
    return false;
}

bool frmInterBiblio::verifieDossier()
{
    return folderChecked();
}

void frmInterBiblio::release()
{
    // Drops the family filter kept from the article list before the base class does its own
    // release.
    familles_.reset();
    ImportWindowFrame::release();
}
