/*
 * Runs the import window of a wholesale tariff, from the choice of rates, associate and source to
 * the conversion of families and articles into the company database. Ouvre loads the settings,
 * shows the window, then reads agencies and manufacturers from the CD; habituels_, filled by that
 * read, decides which path valide takes. The lists opened on the way answer later through
 * FromZUVListe, which routes them by type, so importe is reached either from valide or from
 * answerImport. The reader cd_ and the list pointers are shared by these methods until release
 * drops them.
 */
#include "catalogues/cletariffwindow/frmInterCle.h"

#include "catalogues/cletariff/BaseCle.h"
#include "catalogues/cletariff/ConstructeursCle.h"
#include "catalogues/cletariff/FamillesCle.h"
#include "catalogues/cletariff/FournisseurCle.h"
#include "catalogues/cletariff/ImportCle.h"
#include "catalogues/cletariff/PrixCle.h"
#include "catalogues/cletariff/CleSettings.h"
#include "catalogues/cletariff/SourcesCle.h"
#include "catalogues/cletariffwindow/frmInterCleRem.h"
#include "catalogues/wholesalers/ImportGrossiste.h"
#include "catalogues/wholesalers/TauxGrossiste.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/GereErreur.h"
#include "core/format/SqlText.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/system/Folders.h"
#include "core/tables/Tables.h"
#include "dialogs/filesearch/frmSeekFile.h"
#include "dialogs/progress/frmProgression.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ChosenRows.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/access/AccessReader.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace cletariff;

namespace {

constexpr int kDroit = 100;
// The error number that readAgencies answers with advice to reorganise the company files, where
// other errors go to the general handler.
constexpr int kTableManquante = 3078;
const QString kBase = QStringLiteral("CDROM.MDB");
const QString kTypeAgences = QStringLiteral("CLE_AGC");
const QString kTypeHabituels = QStringLiteral("CLE_FAM");
const QString kTypeAjout = QStringLiteral("CLE_FAMAJT");
const QString kTypeAImporter = QStringLiteral("CLE_CONST");
const QString kTitreAImporter = QStringLiteral("Constructeurs à intégrer");
const QString kTitreHabituelsAImporter = QStringLiteral("Constructeurs habituels à intégrer");
// One number in two roles: the Index of the tick inside the list, which coche looks for, and the
// button index that answerImport receives when it is clicked. The "2,&Habituels" entry in
// listeAImporter has to agree with it.
constexpr int kCocheHabituels = 2;

// Builds one entry of a list's button text: touche("0,&Fermer,Ech", 27, 2) gives
// "0,&Fermer,Ech,27, 2". The leading number is the index handed back to FromZUVListe; the code is
// that of the key, 27 for Esc and 113 for F2.
QString touche(const char* bouton, int code, int image)
{
    return QString::fromUtf8(bouton) + QLatin1Char(',') + QString::number(code) + QStringLiteral(", ")
           + QString::number(image);
}

const QString kFermerValider = touche("0,&Fermer,Ech", 27, 2) + QLatin1Char(';') + touche("1,&Valider,F2", 113, 1);

// Null when the list has no tick with this index; answerImport then behaves as if it were not
// ticked.
ctl::StdCoche* coche(lists::frmZUVListe* l, int index)
{
    for (ctl::StdCoche* c : l->findChildren<ctl::StdCoche*>(QStringLiteral("Coche")))
        if (c->property("Index").toInt() == index)
            return c;
    return nullptr;
}

// The marked manufacturers of a list, else the current one.
QStringList choisis(lists::frmZUVListe* l)
{
    QStringList codes;
    lists::forEachChosenRow(l, [&] { codes << l->valeur(QStringLiteral("CodeFam")).toString(); });
    return codes;
}

// A list shown again over `owner` when it was kept; false when it is gone.
bool reshown(QWidget* owner, lists::frmZUVListe* l)
{
    // Covers both a pointer that was not set and a list that still exists but was unloaded; in
    // either case the caller builds a new one.
    if (!l || l->isUnloaded())
        return false;
    if (!l->isVisible())
        OuvreFeuille(owner, l);
    l->raise();
    l->activateWindow();
    return true;
}

// Kept for the next use: hidden, its owner usable again meanwhile.
void keep(lists::frmZUVListe* l)
{
    l->setNoUnload(true);
    LibereFeuille(l);
    l->hide();
}

} // namespace

frmInterCle::frmInterCle(QWidget* parent)
    : ImportWindowFrame(QStringLiteral("frmInterCle"), QStringLiteral("Interface"), QStringLiteral("Tarif"), parent)
{
    setKeys({Qt::ShiftModifier});
    build();
}

frmInterCle::~frmInterCle() = default;

frmInterCle* frmInterCle::Ouvre(QWidget* parent) { return Ouvre(parent, wholesalers::valeursGrossiste()); }

// Null when the settings do not load, when the window cannot be opened, or when the CD cannot be
// read. The last case arises with the window already open, hence the close. lu starts false so
// that a read cut short by an error counts as failed.
frmInterCle* frmInterCle::Ouvre(QWidget* parent, const wholesalers::ValeursGrossiste& tarif)
{
    auto* f = new frmInterCle(parent);
    const bool charge = f->load(tarif);
    if (!openedOver(parent, f, charge, f->Saisie[0]))
        return nullptr;
    bool lu = false;
    f->guard(" (FL)", [&] { lu = f->readCd(); });
    if (!lu) {
        f->close();
        return nullptr;
    }
    f->Saisie[0]->setFocus();
    return f;
}

void frmInterCle::build()
{
    // The positions are the field numbers used throughout: 0 overheads, 1 profit, 2 coefficient, 3
    // associate, 4 folder. The last label is empty because the tick "&Fichier Tarif :" names that
    // field.
    const char* const libelles[] = {"Frais généraux:", "Bénéfice:", "Coef. multiplicateur:", "Agence:", ""};
    for (int i = 0; i < 5; ++i) {
        Saisie[size_t(i)] = new ctl::StdSais(this);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Texte[size_t(i)] = new QLabel(QString::fromUtf8(libelles[i]), this);
        Texte[size_t(i)]->setBuddy(Saisie[size_t(i)]);
    }
    for (int i : {0, 1, 2}) {
        Saisie[size_t(i)]->setTypeChamp(entry::TypeNumber);
        Saisie[size_t(i)]->setFormat(i == 2 ? QStringLiteral("1.6;B;G") : QStringLiteral("3.4;B;G"));
    }
    Saisie[3]->setEntryFormat(QStringLiteral("A8 Car=M RCH"));
    Saisie[4]->setEntryFormat(QStringLiteral("A30000 Car=m RCH"));
    Saisie[4]->SetText(QStringLiteral("A:\\"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    TxtOrig = new QLabel(QStringLiteral("Aucune"), this);
    TxtOrig->setObjectName(QStringLiteral("TxtOrig"));
    ImgLogo = new QLabel(this);
    ImgLogo->setAlignment(Qt::AlignCenter);
    ImgLogo->hide();
    Monnaie = new QLabel(this);
    Monnaie->setObjectName(QStringLiteral("Monnaie"));

    auto* taux = new QGroupBox(QStringLiteral("Taux des nouveaux éléments"), this);
    auto* gt = new QGridLayout(taux);
    for (int i : {0, 1, 2}) {
        gt->addWidget(Texte[size_t(i)], i, 0);
        gt->addWidget(Saisie[size_t(i)], i, 1);
    }
    auto* agence = new QGroupBox(QStringLiteral("Agence associée"), this);
    auto* ga = new QGridLayout(agence);
    ga->addWidget(Texte[3], 0, 0);
    ga->addWidget(Saisie[3], 0, 1);
    ga->addWidget(TxtOrig, 0, 2);
    ga->addWidget(new QLabel(QStringLiteral("Raison sociale :"), agence), 1, 0);
    ga->addWidget(Label3, 1, 1, 1, 2);
    ga->setColumnStretch(2, 1);

    auto* tarif = new QGroupBox(QStringLiteral("Tarif à intégrer"), this);
    auto* gs = new QGridLayout(tarif);
    CocheTarif[0] = new QCheckBox(QStringLiteral("Tarif du &CD"), tarif);
    CocheTarif[1] = new QCheckBox(QStringLiteral("&Fichier Tarif :"), tarif);
    SelFourni = new QCheckBox(QStringLiteral("&Sélectionner les constructeurs à intégrer"), tarif);
    SelFourni->setObjectName(QStringLiteral("SelFourni"));
    // The place in this array is the index Bouton_Click receives, so a reordering here must be
    // matched in its switch and in the Bouton[n] tests of the focus handlers.
    const char* const legendes[] = {"&Quitter;Ech", "&Valider;F2", "&Remises constructeurs;F3", "&Parcourir;F4",
                                    "&Monnaie"};
    for (int i = 0; i < 5; ++i) {
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(legendes[i]), i, this, [this](int n) { Bouton_Click(n); });
        Bouton[size_t(i)]->setMinimumWidth(Bouton[size_t(i)]->sizeHint().width() + 2);
    }
    // Comes after the buttons and the Monnaie label have been created, since it hands their
    // pointers to the base window.
    setFrameFields({.quit = Bouton[0], .currency = Monnaie});
    gs->addWidget(CocheTarif[0], 0, 0, 1, 3);
    gs->addWidget(CocheTarif[1], 1, 0);
    gs->addWidget(Saisie[4], 1, 1);
    gs->addWidget(Bouton[3], 1, 2);
    gs->addWidget(SelFourni, 2, 0, 1, 3);
    auto* monnaie = new QHBoxLayout;
    monnaie->addWidget(Bouton[4]);
    monnaie->addWidget(Monnaie);
    monnaie->addStretch();
    gs->addLayout(monnaie, 3, 0, 1, 3);
    gs->setColumnStretch(1, 1);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    for (int i : {2, 1, 0})
        bas->addWidget(Bouton[size_t(i)]);
    auto* tout = new QVBoxLayout(this);
    tout->setSizeConstraint(QLayout::SetMinimumSize);
    tout->addWidget(ImgLogo);
    tout->addWidget(taux);
    tout->addWidget(agence);
    tout->addWidget(tarif);
    tout->addLayout(bas);

    for (int i : {0, 1, 2}) {
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QString()); });
        // Leaving a rate recomputes its counterpart, which keeps profit and coefficient in step
        // without a button.
        connect(Saisie[size_t(i)], &ctl::StdSais::lostFocus, this, [this, i] { guard(" (SLF)", [this, i] { ratesLeft(i); }); });
    }
    connect(Saisie[3], &ctl::StdSais::gotFocus, this, [this] {
        AfficheEtat(QStringLiteral("F4 : Liste des agences, Shift - F4 : liste des fournisseurs."));
        TxtOrig->hide();
    });
    connect(Saisie[3], &ctl::StdSais::lostFocus, this, [this] { guard(" (SLF)", [this] { associeLeft(false); }); });
    connect(Saisie[4], &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QStringLiteral("F4 : Parcourir")); });
    connect(Saisie[4], &ctl::StdSais::lostFocus, this, [this] { guard(" (SLF)", [this] { folderLeft(); }); });
    for (int i : {3, 4})
        connect(Saisie[size_t(i)], &ctl::StdSais::searchRequested, this, [this, i] { searchFocused(Saisie[size_t(i)], false); });
    // clicked and not toggled: source sets both ticks by code, which emits toggled but not
    // clicked, so it does not call itself again.
    for (int i : {0, 1})
        connect(CocheTarif[size_t(i)], &QCheckBox::clicked, this, [this, i] { source(i); });
    connect(SelFourni, &QCheckBox::toggled, this, [] {
        AfficheEtat(QStringLiteral("Laissez cette coche désactivée pour intégrer tous les constructeurs habituels."));
    });
}

bool frmInterCle::load(const wholesalers::ValeursGrossiste& tarif)
{
    tarif_ = tarif;
    titre_ = QStringLiteral("Tarif ") + tarif_.nomSociete;
    setWindowTitle(QStringLiteral("Interface ") + tarif_.nomSociete);
    // Stays false on both early returns below and is set at the very end, so a half-loaded window
    // is reported as not loaded.
    bool charge = false;
    guard(" (FL)", [&] {
        if (!holdWork(kDroit, QStringLiteral("{")))
            return;
        // Empty when no tariff database was found; without its folder neither the logo nor the CD
        // can be read, so loading stops here.
        dossierBase_ = localiseBaseCle(tarif_.idSociete, tarif_.nomSociete);
        if (dossierBase_.isEmpty())
            return;
        showLogo();
        const CompanyParameters& p = companyParameters();
        // Must be set before loadSettings, which hands it to litReglagesCle. The currency chosen
        // on the next line is then replaced by the one the settings hold.
        dossierEuro_ = p.DossierEuro;
        setEuro(dossierEuro_);
        loadSettings();
        Saisie[0]->setValeur(p.FgF);
        Saisie[1]->setValeur(p.Ben);
        // The coefficient is derived from the two rates, so the three fields agree from the start.
        Saisie[2]->setValeur(wholesalers::coefficientDe(p.FgF, p.Ben));
        charge = true;
    });
    return charge;
}

// The logo stands on the CD beside the database's folder, in "Images".
void frmInterCle::showLogo()
{
    if (tarif_.logo.isEmpty())
        return;
    QDir dossier(dossierBase_);
    if (!dossier.cdUp())
        return;
    // From a database in "D:\Base\" the picture is looked for in "D:\Images\". If it is missing or
    // unreadable the label stays hidden, as build left it, and the import is not affected.
    const QString image = files::nativePath(files::folderText(dossier.path()) + QStringLiteral("Images\\") + tarif_.logo);
    QPixmap logo;
    if (QFileInfo(image).isFile() && logo.load(image)) {
        ImgLogo->setPixmap(logo);
        ImgLogo->show();
    }
}

void frmInterCle::loadSettings()
{
    const CleWindowSettings r = litReglagesCle(dossierEuro_);
    afficheAssocie(r.associe);
    const bool fichier = r.fichier;
    // Setting the ticks by code does not emit clicked, so source is not run; the folder field and
    // its browse button therefore have to be enabled here by hand.
    CocheTarif[0]->setChecked(!fichier);
    CocheTarif[1]->setChecked(fichier);
    Saisie[4]->setEnabled(fichier);
    Bouton[3]->setEnabled(fichier);
    SelFourni->setChecked(r.choisir);
    prixVente_ = r.prixVente;
    setEuro(r.tarifEuro);
    afficheMonnaie();
}

// A code that is no longer a supplier is forgotten.
void frmInterCle::afficheAssocie(const QString& code)
{
    auto base = companyDatabase();
    auto rs = base->OpenRecordset(QStringLiteral("SELECT Nom FROM Fournisseur WHERE Code = ") + sqlText(code, QLatin1Char('\'')),
                                  dao::dbOpenSnapshot);
    // When this is false the field and the name are emptied, the label returns to "Agence:" and
    // "Aucune" shows.
    const bool fournisseur = !code.isEmpty() && !rs->Eof();
    Saisie[3]->SetText(fournisseur ? code : QString());
    Label3->setText(fournisseur ? rs->Fields(0).Value().toString() : QString());
    Texte[3]->setText(fournisseur ? QStringLiteral("Fournisseur:") : QStringLiteral("Agence:"));
    TxtOrig->setVisible(!fournisseur);
    // Written back at once, so a code dropped here is not offered again at the next opening.
    // importe turns an agency into its supplier before it calls this method, so what is stored is
    // a supplier's code.
    ecritAssocieCle(fournisseur ? code : QString());
}

bool frmInterCle::readCd()
{
    AfficheEtat(QStringLiteral("Lecture des informations du CD en cours ..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The manufacturers are not read when the agencies failed, which avoids a second message for
    // the same trouble. Both methods handle their RuntimeError themselves, so the cursor is
    // restored after such an error.
    const bool lu = readAgencies() && readManufacturers();
    QApplication::restoreOverrideCursor();
    AfficheEtat(QString());
    return lu;
}

bool frmInterCle::readAgencies()
{
    try {
        // The reader is opened by whichever method needs it first, then reused by
        // readManufacturers and importe.
        if (!cd_)
            cd_ = accessdb::open(dossierBase_ + kBase);
        litAgences(*cd_, *companyDatabase(), tarif_.idSociete);
        return true;
    } catch (const runtime::RuntimeError& e) {
        if (e.number() == kTableManquante)
            AfficheMessage(QStringLiteral("!#Votre dossier n'est pas compatible avec les bibliothèques@du groupe SONEPAR "
                                          "Sud-Est.@@Veuillez procéder à une réorganisation des fichiers@(avec contrôle "
                                          "étendu) et réessayer."),
                           titre_);
        else
            GereErreur(titre_ + QStringLiteral(" (ITA)"), e);
    }
    return false;
}

bool frmInterCle::readManufacturers()
{
    try {
        if (!cd_)
            cd_ = accessdb::open(dossierBase_ + kBase);
        // Replaces the whole list of usual manufacturers. Empty means that none is defined, which
        // valide and remises both test.
        habituels_ = litConstructeurs(*cd_, *companyDatabase());
        return true;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(titre_ + QStringLiteral(" (ITT)"), e);
    }
    return false;
}

void frmInterCle::ratesLeft(int index)
{
    // Nothing is recomputed on the way to the Quit button.
    if (focusWidget() == Bouton[0])
        return;
    ctl::StdSais* s = Saisie[size_t(index)];
    // Passing through a field without changing it leaves the other rates alone; otherwise the
    // rounding of a derived value could alter what the user typed.
    if (s->Text() == s->ValeurGotFocus())
        return;
    const double fg = Saisie[0]->valeur();
    // Overheads are held fixed. A new coefficient gives the profit; new overheads or a new profit
    // give the coefficient.
    if (index == 2)
        Saisie[1]->setValeur(wholesalers::beneficeDe(Saisie[2]->valeur(), fg));
    else
        Saisie[2]->setValeur(wholesalers::coefficientDe(fg, Saisie[1]->valeur()));
}

// The code shown with its agency's or supplier's name; a code that is
// neither gives way to the one held on entry.
void frmInterCle::associeLeft(bool force)
{
    ctl::StdSais* s = Saisie[3];
    // force is for a code placed by a list: focus and the value on entry say nothing about it, so
    // these tests are skipped and the name is looked up in any case.
    if (!force && (!isActiveWindow() || focusWidget() == Bouton[0] || s->Text() == s->ValeurGotFocus()))
        return;
    QString code = s->Text();
    while (code.endsWith(QLatin1Char(' ')))
        code.chop(1);
    // An empty associate is allowed here; importe asks for confirmation later.
    if (code.isEmpty()) {
        Label3->clear();
        TxtOrig->show();
        return;
    }
    auto base = companyDatabase();
    const QString cle = sqlText(code, QLatin1Char('\''));
    // Agencies are tried first, so a code present in both tables is shown as an agency.
    auto agence = base->OpenRecordset(QStringLiteral("SELECT Nom FROM ImportCleAgc WHERE Code = ") + cle, dao::dbOpenSnapshot);
    if (!agence->Eof()) {
        Label3->setText(agence->Fields(0).Value().toString());
        Texte[3]->setText(QStringLiteral("Agence:"));
        return;
    }
    auto fournisseur = base->OpenRecordset(QStringLiteral("SELECT Nom FROM Fournisseur WHERE Code = ") + cle, dao::dbOpenSnapshot);
    if (!fournisseur->Eof()) {
        Label3->setText(fournisseur->Fields(0).Value().toString());
        Texte[3]->setText(QStringLiteral("Fournisseur:"));
        return;
    }
    AfficheMessage(QStringLiteral("!#Ce code ne correspond ni à un fournisseur,@ni à un agence."), QStringLiteral("ERREUR"));
    // A typed code gives way to the former one and the focus returns to the field. A forced one
    // stays in place after the message.
    if (!force) {
        s->SetText(s->ValeurGotFocus());
        s->setFocus();
    }
}

void frmInterCle::folderLeft()
{
    // Going to the browse button must not be blocked by a wrong folder, since browsing is the way
    // to correct it; quitting is let through as well, and so is a switch to another window.
    if (!isActiveWindow() || focusWidget() == Bouton[3] || focusWidget() == Bouton[0])
        return;
    ctl::StdSais* s = Saisie[4];
    if (VerifieRepertoire(files::nativePath(s->Text().trimmed())))
        return;
    s->SetText(s->ValeurGotFocus());
    s->setFocus();
}

void frmInterCle::parcourir()
{
    const QString choisi = frmSeekFile::Recherche(this, false, Saisie[4]->Text().trimmed(), QStringLiteral("Répertoire"));
    // Empty when the search was abandoned: the folder already entered is kept.
    if (choisi.isEmpty())
        return;
    Saisie[4]->SetText(choisi.toUpper());
    if (!VerifieRepertoire(files::nativePath(Saisie[4]->Text().trimmed())))
        Saisie[4]->setFocus();
}

// The two source ticks act as one choice.
void frmInterCle::source(int index)
{
    // A click on the box already ticked has just unticked it, so it is ticked again; 1 - index is
    // the other box. One of the two is therefore on after any click.
    CocheTarif[size_t(index)]->setChecked(true);
    CocheTarif[size_t(1 - index)]->setChecked(false);
    const bool fichier = index == 1;
    Saisie[4]->setEnabled(fichier);
    Bouton[3]->setEnabled(fichier);
    AfficheEtat(QString());
    if (fichier)
        Saisie[4]->setFocus();
}

void frmInterCle::searchFocused(QWidget* focus, bool shift)
{
    guard(" (OLA)", [&] {
        if (focus == Saisie[3]) {
            if (shift)
                lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"));
            else
                agences_ = listeAgences();
        } else if (focus == Saisie[4] && Bouton[3]->isEnabled()) {
            // The state of the browse button stands for the source: with the CD chosen it is
            // disabled and the search key does nothing here.
            parcourir();
        }
    });
}

// Alt+C, Alt+F and Alt+S are the ticks' own accelerators, F2, F3 and F4
// the buttons' keys.
void frmInterCle::keyPressEvent(QKeyEvent* e)
{
    // Esc typed in a field closes nothing.
    if (e->key() == Qt::Key_Escape && qobject_cast<ctl::StdSais*>(focusWidget()))
        return;
    ToolWindow::keyPressEvent(e);
}

void frmInterCle::Bouton_Click(int index)
{
    if (!Bouton[size_t(index)]->isEnabled())
        return;
    // Quit and currency, 0 and 4, have no case in the switch below; the three cases are the
    // actions particular to this window.
    click(index, 4, [this](int n) {
        switch (n) {
        case 1:
            validateUnlessRunning([this] { valide(); });
            break;
        case 2:
            // The discounts are not opened during an import, which works on the same company data.
            if (!enCours())
                remises();
            break;
        case 3:
            parcourir();
            break;
        default:
            break;
        }
    });
}

lists::frmZUVListe* frmInterCle::listeAgences()
{
    // A list that answerers hid with keep is brought back as it was; otherwise a new one is built
    // from the definition below.
    if (reshown(this, agences_))
        return agences_;
    lists::DefListe def;
    // This type comes back in FromZUVListe and decides which answer method runs. The feuille field
    // names this window as the one to answer.
    def.typeListe = kTypeAgences;
    def.table = QStringLiteral("ImportCleAgc");
    def.sqlDefaut = QStringLiteral("SELECT Code, Nom, InterLoc, CP, Ville FROM ImportCleAgc Order By Code");
    def.boutons = kFermerValider;
    def.feuille = this;
    def.titre = QStringLiteral("Liste des agences de la société ") + tarif_.nomSociete;
    def.simple = true;
    lists::InitialiseListe(this, def);
    return lists::similarList(def);
}

lists::frmZUVListe* frmInterCle::listeHabituels()
{
    if (reshown(this, usuels_))
        return usuels_;
    lists::DefListe def;
    def.typeListe = kTypeHabituels;
    def.table = QStringLiteral("ImportCleFamille");
    // Visu marks the usual manufacturers: this list shows those at true, listeAjout those at
    // false, and listeAImporter starts from both.
    def.sqlDefaut = QStringLiteral("SELECT CodeFam, NomFam, Remise FROM ImportCleFamille Where Visu = true Order By CodeFam");
    // The leading numbers 0 to 3 are the cases of answerUsual: close, detail, add, remove.
    def.boutons = touche("0,&Fermer,Ech", 27, 2) + QLatin1Char(';') + touche("1,&Détail,F2", 113, 1) + QStringLiteral(";;")
                  + touche("2,&Ajouter,Ins", 45, 13) + QLatin1Char(';') + touche("3,&Enlever,Sup", 46, 15);
    def.feuille = this;
    def.titre = QStringLiteral("Constructeurs habituels");
    def.multiSelect = true;
    def.simple = true;
    lists::InitialiseListe(this, def);
    return lists::similarList(def);
}

lists::frmZUVListe* frmInterCle::listeAjout(lists::frmZUVListe* parent)
{
    // Unlike the other lists this one is not looked for again: it is built at each call, so it
    // shows the manufacturers that are not usual at that moment. It opens over the given list, or
    // over the window when there is none.
    lists::DefListe def;
    def.typeListe = kTypeAjout;
    def.table = QStringLiteral("ImportCleFamille");
    def.sqlDefaut = QStringLiteral("SELECT CodeFam, NomFam FROM ImportCleFamille Where Visu = False Order By CodeFam");
    def.boutons = kFermerValider;
    def.feuille = this;
    def.titre = QStringLiteral("Ajouter des constructeurs");
    def.multiSelect = true;
    def.simple = true;
    lists::InitialiseListe(parent ? static_cast<QWidget*>(parent) : this, def);
    return lists::similarList(def);
}

lists::frmZUVListe* frmInterCle::listeAImporter()
{
    if (reshown(this, aImporter_))
        return aImporter_;
    lists::DefListe def;
    def.typeListe = kTypeAImporter;
    def.table = QStringLiteral("ImportCleFamille");
    def.sqlDefaut = QStringLiteral("SELECT CodeFam, NomFam FROM ImportCleFamille Order By CodeFam");
    def.boutons = kFermerValider + QStringLiteral(";;2,&Habituels,0");
    def.feuille = this;
    // The title is a first guess from habituels_; answerImport narrows the rows to match once the
    // list is loaded, and restrictToUsual changes both together from then on.
    def.titre = habituels_.isEmpty() ? kTitreAImporter : kTitreHabituelsAImporter;
    def.multiSelect = true;
    def.simple = true;
    lists::InitialiseListe(this, def);
    return lists::similarList(def);
}

void frmInterCle::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe)
        return;
    guard(" (FAL)", [&] {
        // Compared in upper case, so the type constants at the top must be written in capitals.
        const QString type = TypeListe.toUpper();
        if (type == QLatin1String("FOURNI") || type == kTypeAgences) {
            // The button that means "take this row" differs: 1, Validate, in the agency list whose
            // button text is defined here, and 0 in the supplier list. Closing the agency list,
            // button 0, hides it for the next use.
            const int choix = type == kTypeAgences ? 1 : 0;
            if (type == kTypeAgences && indexBouton == 0) {
                keep(FListe);
            } else if (indexBouton == choix && FListe->EnregValide()) {
                Saisie[3]->SetText(FListe->GetID().toString());
                TxtOrig->hide();
                // Setting the text does not fill in the name, so the lookup is run by hand, forced
                // because nothing was typed.
                associeLeft(true);
            }
        } else if (type == kTypeHabituels) {
            answerUsual(FListe, indexBouton);
        } else if (type == kTypeAjout) {
            answerAdd(FListe, indexBouton);
        } else if (type == kTypeAImporter) {
            answerImport(FListe, indexBouton);
        }
    });
}

void frmInterCle::answerUsual(lists::frmZUVListe* l, int index)
{
    switch (index) {
    case lists::NoticeLoaded:
        habituelsModifies_ = false;
        break;
    case 0:
        // The manufacturers are read again once, when the list closes, and not after each change.
        // Until then habituels_ still holds the former choice.
        if (habituelsModifies_)
            readManufacturers();
        habituelsModifies_ = false;
        break;
    case 1:
        // The list must stay loaded, because the discount window opens over it.
        l->setNoUnload(true);
        if (l->EnregValide())
            frmInterCleRem::ActiveForm(l, l->valeur(QStringLiteral("CodeFam")).toString());
        break;
    case 2:
        listeAjout(l);
        break;
    case 3: {
        auto base = companyDatabase();
        for (const QString& code : choisis(l)) {
            // enleveHabituel puts its question through this callback; 1 is the first button, Yes.
            const bool enleve = enleveHabituel(*base, code, [](const QString& question) {
                return AfficheMessage(question, QStringLiteral("Attention"), QStringLiteral("&Oui;+&Non")) == 1;
            });
            // Accumulated over the codes: with two chosen, a removal followed by a refusal still
            // leaves the flag true.
            habituelsModifies_ = habituelsModifies_ || enleve;
        }
        l->RegénèreRcs();
        break;
    }
    default:
        break;
    }
}

void frmInterCle::answerAdd(lists::frmZUVListe* l, int index)
{
    if (index != 1)
        return;
    auto base = companyDatabase();
    for (const QString& code : choisis(l))
        ajouteHabituel(*base, code);
    // Tells answerUsual to read the manufacturers again when the usual list closes; habituels_ is
    // not refreshed here.
    habituelsModifies_ = true;
    // Adding changes the Visu values on which both lists may be filtered, so the ones still loaded
    // are refreshed.
    if (usuels_ && !usuels_->isUnloaded())
        usuels_->RegénèreRcs();
    if (aImporter_ && !aImporter_->isUnloaded())
        aImporter_->RegénèreRcs();
}

// The list to import narrowed to the usual manufacturers, or widened back.
void frmInterCle::restrictToUsual(lists::frmZUVListe* l, bool usual)
{
    // An empty condition takes the restriction away and brings all the manufacturers back.
    l->AddWhere(usual ? QStringLiteral("Visu = true") : QString());
    l->setWindowTitle(usual ? kTitreHabituelsAImporter : kTitreAImporter);
}

void frmInterCle::answerImport(lists::frmZUVListe* l, int index)
{
    ctl::StdCoche* habituels = coche(l, kCocheHabituels);
    switch (index) {
    case lists::NoticeLoaded:
        // The tick and the rows shown agree from the start.
        if (!habituels_.isEmpty() && habituels) {
            // Setting the tick is paired with an explicit restriction, so the rows do not depend
            // on whether a change made by code is notified.
            habituels->setValeur(1);
            restrictToUsual(l, true);
        }
        break;
    case kCocheHabituels:
        restrictToUsual(l, habituels && habituels->valeur() != 0);
        break;
    case 1: {
        if (l->NbrTotal() == 0) {
            // Validating without a usable row must leave the list loaded, so that the user can
            // still choose.
            l->setNoUnload(true);
            AfficheMessage(QStringLiteral("!#Aucun constructeur à intégrer."), titre_);
            return;
        }
        if (!l->EnregValide()) {
            l->setNoUnload(true);
            return;
        }
        QString liste;
        const long long marques = l->NbrSelect();
        // No mark and all marks both mean the whole list as shown: habituels_ when the tick is on,
        // else an empty text, which stands for no restriction. A partial choice is framed by
        // semicolons at both ends, as in ";0012.;0345.;".
        if (marques == 0 || marques == l->NbrTotal())
            liste = habituels && habituels->valeur() != 0 ? habituels_ : QString();
        else
            liste = QLatin1Char(';') + choisis(l).join(QLatin1Char(';')) + QLatin1Char(';');
        // Hidden before the import starts, which frees the window for the questions and progress
        // that follow.
        keep(l);
        importe(liste);
        break;
    }
    default:
        break;
    }
}

void frmInterCle::remises()
{
    usuels_ = listeHabituels();
    // With usual manufacturers defined their list is enough. On a first use the welcome text
    // follows, then the list to add from, opened over the one just shown.
    if (!habituels_.isEmpty())
        return;
    AfficheMessage(QStringLiteral("i#Une liste des constructeurs va vous être proposée.@Veuillez sélectionner ceux avec "
                                  "lesquels vous avez@l'habitude de travailler.@Vous aurez ensuite la possibilité de "
                                  "définir des@remises pour chacun d'entre eux."),
                   QStringLiteral("Bienvenue"));
    listeAjout(usuels_);
}

void frmInterCle::valide()
{
    const bool fichier = CocheTarif[1]->isChecked();
    if (fichier && Saisie[4]->Text().trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le répertoire du fichier à@intégrer doit être renseigné."), titre_);
        Saisie[4]->setFocus();
        return;
    }
    // The field whose content would override the tariff's own selling price: the profit when
    // prixVente_ is set, the overheads otherwise.
    const int champ = prixVente_ ? 1 : 0;
    // The text is tested and not the value, so a typed 0 counts as an entry and brings the
    // question; a blank field accepts the tariff's price.
    if (!Saisie[size_t(champ)]->Text().trimmed().isEmpty()) {
        const QString premiere = prixVente_ ? QStringLiteral("!#Vous avez saisi un pourcentage de bénéfice.")
                                            : QStringLiteral("!#Vous avez saisi un pourcentage de frais généraux.");
        if (AfficheMessage(premiere
                               + QStringLiteral("@@Le prix de vente du tarif ne sera donc pas appliqué.@@Si vous souhaitez "
                                                "adopter la prix de vente du tarif,@vous devez effacer la valeur que vous "
                                                "venez@de saisir (laisser la zone vide).@@Souhaitez-vous maintenir votre "
                                                "saisie ?"),
                           titre_, QStringLiteral("&Oui;+-&Non"))
            != 1) {
            Saisie[size_t(champ)]->setFocus();
            return;
        }
    }
    // Without usual manufacturers nothing is imported from here. The user either picks among all
    // of them, and answerImport starts the import, or defines some and validates again.
    if (habituels_.isEmpty()) {
        if (SelFourni->isChecked()) {
            if (AfficheMessage(QStringLiteral("?#Vous n'avez défini aucun constructeur habituel.@Désirez-vous faire votre "
                                              "choix parmi tous les constructeurs ?"),
                               titre_, QStringLiteral("&Choisir;+-&Annuler"))
                == 1)
                aImporter_ = listeAImporter();
        } else if (AfficheMessage(QStringLiteral("!#Vous n'avez défini aucun constructeur habituel."), titre_,
                                  QStringLiteral("+&Définir;-&Annuler"))
                   == 1) {
            usuels_ = listeHabituels();
        }
        return;
    }
    // Both ways lead to importe: through the list when the user wants to choose, or at once with
    // all the usual manufacturers.
    if (SelFourni->isChecked())
        aImporter_ = listeAImporter();
    else
        importe(habituels_);
}

namespace {

qint32 produitsDuCd(accessdb::Reader& cd)
{
    // The reader has no count to ask for, so the table is walked through once before the import,
    // just to give the progress bar its total.
    qint32 n = 0;
    cd.forEachRow(QStringLiteral("PRODUITS"), [&](const QVariantMap&) {
        ++n;
        return true;
    });
    return n;
}

// About the number of lines of the folder's tariff files.
qint32 lignesDesFichiers(const QString& dossier)
{
    qint64 octets = 0;
    for (const QFileInfo& f : QDir(dossier).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        octets += f.size();
    // 71 bytes are a 69-character line and its CR LF, so 7100 bytes count as 100 lines. Files with
    // 73 characters give a little too many, which is good enough for a progress bar. The bound
    // keeps the result within 32 bits.
    return qint32(std::min<qint64>(octets / 71, std::numeric_limits<qint32>::max()));
}

} // namespace

bool frmInterCle::importe(const QString& liste)
{
    // True is returned after a completed import alone; a run in progress, a refused question, a
    // cancellation and a handled error all answer false.
    if (enCours())
        return false;
    auto base = companyDatabase();
    QString associe = Saisie[3]->Text().trimmed();
    if (associe.isEmpty()) {
        if (AfficheMessage(QStringLiteral("?#Vous n'avez pas précisée d'agence associée :@les remises importées ne seront "
                                          "donc pas modifiables.@@Confirmez-vous votre choix ?"),
                           QStringLiteral("Agence associée"), QStringLiteral("&Oui;+-&Non"))
            != 1) {
            Saisie[3]->setFocus();
            return false;
        }
    } else {
        // An agency code is exchanged for its supplier's. An empty result means that no supplier
        // came of it, and the user is sent back to the field.
        associe = fournisseurDeAgence(*base, associe, tarif_.abrege);
        if (associe.isEmpty()) {
            Saisie[3]->setFocus();
            return false;
        }
        afficheAssocie(associe);
    }
    // Declared after the questions, so a refusal above does not start a run, and held until the
    // method returns, whichever return or error ends it.
    const Run running(*this);

    CleWindowSettings reglages;
    reglages.associe = associe;
    reglages.fichier = CocheTarif[1]->isChecked();
    reglages.choisir = SelFourni->isChecked();
    reglages.tarifEuro = euro();
    // Saved before the conversion: the choices are kept even if the import is then cancelled or
    // fails.
    ecritReglagesCle(reglages);
    AfficheEtat(QString());

    const wholesalers::ValeursSociete societe = wholesalers::valeursSociete();
    ReglagesImport r;
    r.liste = liste;
    r.fournisseur = associe;
    r.taux.fg = Saisie[0]->valeur();
    r.taux.ben = Saisie[1]->valeur();
    // valeur() cannot tell a blank rate from a typed 0, so the blank state travels separately. It
    // matters because a blank field is how the user adopts the tariff's price.
    r.taux.fgVide = Saisie[0]->Text().trimmed().isEmpty();
    r.taux.benVide = Saisie[1]->Text().trimmed().isEmpty();
    r.taux.prixVente = prixVente_;
    r.coef = Saisie[2]->valeur();
    r.tarifEuro = euro();
    r.dossierEuro = societe.euro;
    r.tauxEuro = societe.tauxEuro;
    r.decPU = societe.decPU;
    r.nomTarif = tarif_.nomSociete;
    r.abrege = tarif_.abrege;

    try {
        // Remains -1 with text files, which bring no families to convert, and is passed so to
        // messageFin.
        int familles = -1;
        std::unique_ptr<SourceProduits> produits;
        qint32 total = 0;
        if (reglages.fichier) {
            // The same folder text feeds the source and the line estimate, so both look at the
            // same files.
            const QString dossier = files::nativePath(files::folderText(Saisie[4]->Text().trimmed()));
            produits = sourceFichiers(dossier);
            total = lignesDesFichiers(dossier);
        } else {
            if (!cd_)
                cd_ = accessdb::open(dossierBase_ + kBase);
            frmProgression progression;
            qint32 constructeurs = 0;
            // A first pass over the table just counts the manufacturers for the bar; the
            // conversion below goes through them again.
            cd_->forEachRow(QStringLiteral("CONSTRUCTEURS"), [&](const QVariantMap&) {
                ++constructeurs;
                return true;
            });
            progression.SetProgress(titre_, constructeurs, 0, QStringLiteral("Conversion des familles articles"));
            // Families are converted before the articles. The answer of DoProgress is passed on so
            // that the user can cancel, and a negative result reports it.
            familles = convertitFamilles(*cd_, *base, liste, [&](int fait) { return progression.DoProgress(fait); });
            progression.FinProgress();
            if (familles < 0) {
                AfficheMessage(QStringLiteral("!#Procédure annulée."), titre_);
                return false;
            }
            produits = sourceTables(*cd_);
            total = produitsDuCd(*cd_);
        }
        frmProgression progression;
        progression.SetProgress(titre_, total, 0, QStringLiteral("Conversion des articles"));
        // The total is an estimate for text files, so the count is held at it and the bar does not
        // run past its end.
        const BilanImport bilan =
            importeArticles(*produits, *base, r, [&](int lus) { return progression.DoProgress(std::min(lus, total)); });
        progression.FinProgress();
        // A cancellation gets its own message and skips the final report.
        if (bilan.annule) {
            AfficheMessage(QStringLiteral("!#Procédure annulée."), titre_);
            return false;
        }
        AfficheMessage(messageFin(familles, bilan), titre_);
        return true;
    } catch (const runtime::RuntimeError& e) {
        // Error 71 is the runtime's "disk not ready", answered with a plain request to check the
        // disk.
        if (e.number() == 71)
            AfficheMessage(QStringLiteral("!#Vérifiez que la disquette est correctement insérée."),
                           QStringLiteral("Disque non prêt"));
        else
            GereErreur(titre_ + QStringLiteral(" (CA)"), e);
    }
    return false;
}

void frmInterCle::release()
{
    // Lists hidden by keep are still alive and are disposed of here. The guarded pointers read
    // null for a list already destroyed, which the test skips. The CD reader goes next, and the
    // base class finishes the release last.
    for (const QPointer<lists::frmZUVListe>& l : {agences_, usuels_, aImporter_})
        if (l)
            l->deleteLater();
    cd_.reset();
    ImportWindowFrame::release();
}
