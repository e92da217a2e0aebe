/*
 * Lets the user choose the accounting program, its folder and dossier, and the default journals
 * and accounts, then saves them as one settings record. Loading opens the session, copies the
 * record into the fields and checks the link. Leaving a field validates its entry and, for the
 * program, folder and dossier, checks the link again. That check writes the unsaved entries into
 * the link state shared through accounting::lienCompta(), so both quitting and saving end by
 * reloading the saved settings into it. The result of the last check, lienActif_, decides whether
 * journals and accounts are searched for and verified in the accounting program.
 */
#include "links/accountingwindow/frmPrmCompta.h"

#include "company/services/AccountingLink.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/format/Libelles.h"
#include "core/forms/FormOpening.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormTable.h"
#include "core/forms/ListeDossiers.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "links/accounting/AccountingFieldFormats.h"
#include "links/accounting/LienCompta.h"
#include "links/accountingwindow/FormateChampJournal.h"
#include "links/programsearch/LocateProgram.h"
#include "lists/choice/frmListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/entry/EntryFormat.h"
#include "platform/files/Paths.h"
#include "taxes/window/AccountFields.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRight = 21;
// These constants are positions in Saisie and former_. The two journals must stay adjacent,
// because index - kJalAchat picks their name label, and the accounts must stay contiguous from 4
// to 12, because loading and saving walk them in a loop.
constexpr int kLogiciel = 0;
constexpr int kDossier = 1;
constexpr int kJalAchat = 2;
constexpr int kJalVente = 3;
constexpr int kCompteRG = 9;
constexpr int kRacineTvaRG = 10;
constexpr int kCompteGC = 12;
constexpr int kRepertoire = 13;
// The size of `Rep` in `DefSteCompta`.
constexpr int kFolderFieldSize = 255;
constexpr int kEnter = 13;
constexpr int kF4 = 115;
constexpr int kF5 = 116;
const QString kCaption = QStringLiteral("Paramétrage Comptabilité");
const QString kTitreCompta = QStringLiteral("Comptabilité");
const QString kTitreParcourir = QStringLiteral("Répertoire d'accès à la comptabilité");

// The choice letters of the program field and the codes they stand for;
// the editions share one entry, told apart by the product found.
const QString kChoixLogiciel = QStringLiteral("M \"&ZUVKYB Comptabilité (version 1);ZUVKYB Comptabilité "
                                              "&Pradellonier;Comptabilité &Satelit;&Fichier de transfert "
                                              "uniquement;\" Rch=F ");

// Several codes can share a letter: P and E both give "P", so the letter alone cannot restore the
// code. typeLogiciel() recovers the difference from the product in the shared link state. An
// unknown or empty code falls back to "F".
QString lettreLogiciel(const QString& type)
{
    if (type == QLatin1String("A"))
        return QStringLiteral("Z");
    if (type == QLatin1String("P") || type == QLatin1String("E"))
        return QStringLiteral("P");
    if (type == QLatin1String("S"))
        return QStringLiteral("S");
    return QStringLiteral("F");
}

bool edition(const QString& type)
{
    return type == QLatin1String("P") || type == QLatin1String("E");
}

// True for the types linked to an accounting program, A, P and E. S and F count as plain
// transfers: they have no dossier field and get no warning about a missing link.
bool programme(const QString& type)
{
    return type == QLatin1String("A") || edition(type);
}

struct Compte {
    int index;
    const char* label;
    const char* root; // "7", "6"; none for the retention fields
};

// The order here is the order on screen, two accounts to a grid row, while index gives the slot in
// Saisie. The fifth entry, for example, has row = 4 and index 8: it goes to grid row 2, first pair
// of columns, and into Saisie[8].
constexpr Compte kComptes[] = {
    {4, "Fourniture:", "7"},           {5, "Main-d'oeuvre:", "7"},       {6, "Matériel:", "7"},
    {7, "Remises/Pied:", "7"},         {8, "Majorations/Pied:", "7"},    {11, "Pertes de change:", "6"},
    {12, "Gains de change:", "7"},     {9, "Retenues de garantie:", ""}, {10, "Racine TVA sur R.G.:", ""},
};


// The link state from the settings as saved, checked again.
void rechargeLien()
{
    // The settings must be loaded first, since the check works on the state they fill. Without a
    // product the && stops there and the link is inactive without any check.
    ChargeParametresCompta();
    accounting::LienCompta& l = accounting::lienCompta();
    l.actif = !l.produit.isEmpty() && VerifieLogicielCompta();
}

} // namespace

frmPrmCompta::frmPrmCompta(QWidget* parent) : SettingsSheet(QStringLiteral("frmPrmCompta"), kCaption, kRight, parent)
{
    setErrorCaption(kTitreCompta);
    build();
}

void frmPrmCompta::build()
{
    auto click = [this](int index) { Bouton_Click(index); };
    // Creates a field and files it under its index. All 14 slots must be filled before the tab
    // order and the signal connections below, which dereference them without a null test.
    auto makeField = [this](int index, QWidget* parent) {
        auto* field = new ctl::StdSais(parent);
        field->setObjectName(QStringLiteral("Saisie%1").arg(index));
        Saisie[size_t(index)] = field;
        return field;
    };

    auto* top = new QGridLayout;
    makeField(kLogiciel, this)->setEntryFormat(kChoixLogiciel);
    top->addWidget(new QLabel(QStringLiteral("Logiciel de Comptabilité:"), this), 0, 0);
    top->addWidget(Saisie[kLogiciel], 0, 1, 1, 2);
    LibelleRepertoire = new QLabel(QStringLiteral("Accès comptable :"), this);
    LibelleRepertoire->setObjectName(QStringLiteral("LibelleRepertoire"));
    // The whole folder the table holds: paths here are longer than 30.
    // No length of its own: a path longer than the field that stores it is
    // refused with a word when the field is left, never cut (cut, it would
    // name another folder).
    makeField(kRepertoire, this)->setEntryFormat(QStringLiteral("A Car=M"));
    top->addWidget(LibelleRepertoire, 1, 0);
    top->addWidget(Saisie[kRepertoire], 1, 1);
    Bouton[2] = ctl::boutonIndexe(QStringLiteral("&Parcourir;F4"), 2, this, click);
    top->addWidget(Bouton[2], 1, 2);
    LibelleDossier = new QLabel(QStringLiteral("Dossier comptable:"), this);
    LibelleDossier->setObjectName(QStringLiteral("LibelleDossier"));
    makeField(kDossier, this)->setEntryFormat(QStringLiteral("A8 Car=m RCH"));
    top->addWidget(LibelleDossier, 2, 0);
    top->addWidget(Saisie[kDossier], 2, 1);

    auto* journaux = new QGroupBox(QStringLiteral("Journaux"), this);
    auto* journalGrid = new QGridLayout(journaux);
    const char* const journalLabels[] = {"Achats:", "Ventes:"};
    for (int i = 0; i < 2; ++i) {
        ctl::StdSais* field = makeField(kJalAchat + i, journaux);
        field->setEntryFormat(QStringLiteral("A5 Car=M RCH Sel=-1"));
        NomJournal[size_t(i)] = new QLabel(journaux);
        NomJournal[size_t(i)]->setObjectName(QStringLiteral("NomJournal%1").arg(i));
        NomJournal[size_t(i)]->setMinimumWidth(NomJournal[size_t(i)]->fontMetrics().horizontalAdvance(QString(30, 'M')));
        journalGrid->addWidget(new QLabel(QString::fromUtf8(journalLabels[i]), journaux), i, 0);
        journalGrid->addWidget(field, i, 1);
        journalGrid->addWidget(NomJournal[size_t(i)], i, 2);
    }
    journalGrid->setColumnStretch(2, 1);

    auto* comptes = new QGroupBox(QStringLiteral("Comptes"), this);
    auto* compteGrid = new QGridLayout(comptes);
    int row = 0;
    for (const Compte& c : kComptes) {
        ctl::StdSais* field = makeField(c.index, comptes);
        // A root gives both the entry pattern and the search format: "7" yields the pattern
        // 7[0-9]* and the format "7;F", which search() later hands to the account list. The two
        // retention fields have no root here; accountLeft() checks theirs.
        if (c.root[0] != '\0') {
            field->setEntryFormat(QStringLiteral("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=")
                                  + QLatin1String(c.root) + QStringLiteral("[0-9]*"));
            field->setTypeChamp(entry::TypeAccount);
            field->setFormat(QLatin1String(c.root) + QStringLiteral(";F"));
        } else {
            field->setEntryFormat(QStringLiteral("A9 Sel=-1"));
        }
        compteGrid->addWidget(new QLabel(QString::fromUtf8(c.label), comptes), row / 2, (row % 2) * 2);
        compteGrid->addWidget(field, row / 2, (row % 2) * 2 + 1);
        ++row;
    }

    LienCpt = new ctl::StdCoche(QStringLiteral("Liaison comptable installée"), this);
    LienCpt->setObjectName(QStringLiteral("LienCpt"));
    LienCpt->setEnabled(false);
    DernierTransfert = new QLabel(this);
    DernierTransfert->setObjectName(QStringLiteral("DernierTransfert"));
    auto* state = new QHBoxLayout;
    state->addWidget(LienCpt);
    state->addStretch();
    state->addWidget(new QLabel(QStringLiteral("Dernier transfert:"), this));
    state->addWidget(DernierTransfert);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    addValidateQuit(bottom, Bouton[1], Bouton[0], click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(journaux);
    layout->addWidget(comptes);
    layout->addLayout(state);
    layout->addLayout(bottom);

    // Tab order of the window: program, folder, dossier, journals, accounts.
    const int order[] = {kLogiciel, kRepertoire, kDossier, 2, 3, 4, 5, 6, 7, 8, 11, 12, 9, 10};
    // Chains the fields pair by pair, so the order array must name each slot once; a slot left out
    // would keep its place from creation order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(Saisie[size_t(order[i - 1])], Saisie[size_t(order[i])]);
    // The index is captured by value, because the handlers run long after the loop variable is
    // gone.
    for (int i = 0; i < int(Saisie.size()); ++i) {
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this, [this, i] { fieldEntered(i); });
        connect(Saisie[size_t(i)], &ctl::StdSais::lostFocus, this, [this, i] { fieldLeft(i); });
        connect(Saisie[size_t(i)], &ctl::StdSais::searchRequested, this, [this, i] {
            guard(" (SC)", [&] { search(i); });
        });
    }
    // These two follow the text as it changes, to update labels and enabled states at once. The
    // costlier link check waits until the field is left.
    connect(Saisie[kLogiciel], &QLineEdit::textChanged, this, [this] { softwareChanged(); });
    connect(Saisie[kRepertoire], &QLineEdit::textChanged, this, [this] { folderChanged(); });
}

bool frmPrmCompta::Charge()
{
    // registerWork() comes first, and when it refuses, neither the session nor the fields are
    // touched. Inside, the order matters: the session must be open before fill() reads from it,
    // and checkLink() reads the fields that fill() has set.
    return loadEnded(registerWork() && handleErrors(kCaption + QStringLiteral(" (FL)"), [this] {
        session_.open();
        centreWithIcon();
        fill();
        checkLink();
        // The folder field is disabled for an edition, so with no working link the user starts on
        // the program choice.
        if (!lienActif_ && edition(typeLogiciel()))
            Saisie[kLogiciel]->setFocus();
    }));
}

void frmPrmCompta::fill()
{
    loaded_ = session_.read();
    const accounting::ParametresCompta& p = loaded_;
    // Must precede setting the program letter: typeLogiciel() needs the product to tell E from P,
    // and a change of the letter already triggers softwareChanged().
    accounting::lienCompta().produit = accounting::produitCompta(p.typeFicTrans);
    Saisie[kLogiciel]->SetText(lettreLogiciel(p.typeFicTrans));
    Saisie[kRepertoire]->SetText(p.rep);
    Saisie[kDossier]->SetText(p.soc);
    Saisie[kJalAchat]->SetText(p.jalAchat);
    Saisie[kJalVente]->SetText(p.jalVente);
    // Same order as Saisie[4] to Saisie[12], so racineTvaRG lands in slot 10 and comptePC in slot
    // 11. The array in save() must keep the identical order, or accounts would be stored under one
    // another's names.
    const QString comptes[] = {p.compteF, p.compteMO, p.compteMat, p.compteRP, p.compteMP,
                               p.compteRG, p.racineTvaRG, p.comptePC, p.compteGC};
    for (int i = 0; i < 9; ++i)
        Saisie[size_t(4 + i)]->SetText(comptes[i]);
    DernierTransfert->setText(p.dateDernTrans.isValid() ? p.dateDernTrans.toString(QStringLiteral("dd/MM/yyyy"))
                                                        : QString());
    // Called explicitly because textChanged is not emitted when the text stays the same, for
    // instance for a letter the field already shows.
    softwareChanged();
    // Gives the later checks their starting point: a value equal to former_ counts as unchanged,
    // and a refused account is put back to it.
    for (size_t i = 0; i < Saisie.size(); ++i)
        former_[i] = Saisie[i]->Text();
}

// Turns the letter shown back into the stored code. For "P" the answer depends on the shared link
// state as well as on the field: product ZUROZIZU gives E, any other product gives P.
QString frmPrmCompta::typeLogiciel() const
{
    const QString letter = Saisie[kLogiciel]->Text();
    if (letter == QLatin1String("Z"))
        return QStringLiteral("A");
    if (letter == QLatin1String("P"))
        return accounting::lienCompta().produit == QLatin1String("ZUROZIZU") ? QStringLiteral("E")
                                                                               : QStringLiteral("P");
    if (letter == QLatin1String("S"))
        return QStringLiteral("S");
    return QStringLiteral("F");
}

// Adapts the window to the program type. A transfer type hides the dossier and renames the folder
// label; an edition disables the folder and its browse button. It ends with folderChanged()
// because the dossier's enabled state depends on the type too.
void frmPrmCompta::softwareChanged()
{
    const QString type = typeLogiciel();
    const bool transfert = !programme(type);
    LibelleRepertoire->setText(transfert ? QStringLiteral("Répertoire de transfert :")
                                         : QStringLiteral("Accès comptable :"));
    Saisie[kRepertoire]->setEnabled(!edition(type));
    Bouton[2]->setEnabled(!edition(type));
    Saisie[kDossier]->setVisible(!transfert);
    LibelleDossier->setVisible(!transfert);
    folderChanged();
}

// For type A the dossiers are listed from the folder, so the dossier stays disabled until a folder
// is entered. The other types do not need one.
void frmPrmCompta::folderChanged()
{
    if (typeLogiciel() == QLatin1String("A"))
        Saisie[kDossier]->setEnabled(!Saisie[kRepertoire]->Text().trimmed().isEmpty());
    else
        Saisie[kDossier]->setEnabled(true);
}

// The link as the fields stand, checked by the accounting program.
void frmPrmCompta::checkLink()
{
    accounting::LienCompta& l = accounting::lienCompta();
    // Read before l.produit is overwritten below, since typeLogiciel() itself looks at the product
    // to tell E from P.
    const QString type = typeLogiciel();
    l.typeFicTrans = type;
    l.produit = accounting::produitCompta(type);
    const QString rep = Saisie[kRepertoire]->Text().trimmed();
    // An empty entry stays empty and is not passed through folderText().
    l.repCompta = rep.isEmpty() ? QString() : files::folderText(rep);
    l.numSoc = accounting::numeroSurDeuxChiffres(accounting::numeroDossier(Saisie[kDossier]->Text()));
    l.socCompta = Saisie[kDossier]->Text().trimmed();
    // The shared state must be complete at this point, as the check takes no arguments.
    // setSearchFormats() follows because it depends on the new lienActif_.
    lienActif_ = !l.produit.isEmpty() && VerifieLogicielCompta();
    l.actif = lienActif_;
    setSearchFormats();
    LienCpt->setValeur(!Saisie[kDossier]->Text().trimmed().isEmpty());
}

void frmPrmCompta::setSearchFormats()
{
    FormateChampJournal(Saisie[kJalAchat], NomJournal[0], lienActif_);
    FormateChampJournal(Saisie[kJalVente], NomJournal[1], lienActif_);
    // Covers the nine accounts, slots 4 to 12. The new format is built from the field's current
    // one, so the root set in build() is carried along as the search mark follows the link state.
    for (int i = 4; i <= kCompteGC; ++i)
        Saisie[size_t(i)]->setFormat(accounting::avecMarqueRecherche(Saisie[size_t(i)]->Format(), lienActif_));
}

void frmPrmCompta::checkJournals()
{
    // Empty journals are skipped, so the accounting program is not asked about a blank code.
    for (int index : {kJalAchat, kJalVente}) {
        if (!Saisie[size_t(index)]->Text().trimmed().isEmpty())
            checkJournal(index);
    }
}

// Shows the journal's name, or empties the field and the name when the
// accounting program refuses it.
bool frmPrmCompta::checkJournal(int index)
{
    ctl::StdSais* field = Saisie[size_t(index)];
    QLabel* name = NomJournal[size_t(index - kJalAchat)];
    // Without a link nothing can confirm the code, so it is kept as typed, counts as accepted, and
    // shows no name.
    if (!lienActif_) {
        name->clear();
        return true;
    }
    QString nom;
    const QString type = index == kJalAchat ? QStringLiteral("A") : QStringLiteral("V");
    if (ControleJournal(field, field->Text().trimmed(), type, nom)) {
        name->setText(nom);
        return true;
    }
    field->SetText(QString());
    name->clear();
    return false;
}

void frmPrmCompta::Bouton_Click(int index)
{
    // Button 1 saves and button 2 browses; any other index quits. Quitting reloads the link first,
    // because checkLink() may have left unsaved entries in the shared state.
    if (index == 1)
        guard(" (DZ)", [this] { save(); });
    else if (index == 2)
        guard(" (BC)", [this] { browse(); });
    else
        guard(" (BC)", [this] {
            rechargeLien();
            unload();
        });
}

void frmPrmCompta::save()
{
    // Starts from the record as loaded so that values without an editable field, such as the date
    // of the last transfer, are written back unchanged.
    accounting::ParametresCompta p = loaded_;
    p.typeFicTrans = typeLogiciel();
    p.rep = Saisie[kRepertoire]->Text().trimmed();
    // Tested again here because validating must not depend on fieldLeft() having refused the path.
    // The window stays open with the entries intact.
    if (folderTooLong(p.rep)) {
        DonneFocus(Saisie[kRepertoire]);
        return;
    }
    p.soc = Saisie[kDossier]->Text().trimmed();
    p.jalAchat = Saisie[kJalAchat]->Text().trimmed();
    p.jalVente = Saisie[kJalVente]->Text().trimmed();
    QString* comptes[] = {&p.compteF, &p.compteMO, &p.compteMat, &p.compteRP, &p.compteMP,
                          &p.compteRG, &p.racineTvaRG, &p.comptePC, &p.compteGC};
    for (int i = 0; i < 9; ++i)
        *comptes[i] = Saisie[size_t(4 + i)]->Text().trimmed();
    // When the session does not save, the window stays open and loaded_ keeps the previous record.
    // The reloads below come after the save so that they read the new values.
    if (!session_.save(p))
        return;
    loaded_ = p;
    rechargeLien();
    ChargeParametresSociete();
    // The settings are already saved at this point: the message informs about the missing link and
    // blocks nothing. Transfer types S and F never get it.
    if (programme(p.typeFicTrans) && !accounting::lienCompta().actif)
        AfficheMessage(QStringLiteral("i#La liaison avec la comptabilité ZUVKYB n'est pas")
                           + QStringLiteral("@installée ou n'est pas correctement paramétrée.")
                           + QStringLiteral("@@Si vous souhaitez ultèrieurement réaliser un transfert")
                           + QStringLiteral("@automatique en comptabilité, vous devrez compléter")
                           + QStringLiteral("@cette fiche avant de procéder au transfert."),
                       QStringLiteral("Information"));
    unload();
}

// The folder and the dossier are tested first because they can be searched without an active link;
// they are what sets the link up. The journals and accounts need it, and the program field has no
// search of its own.
void frmPrmCompta::search(int index)
{
    ctl::StdSais* field = Saisie[size_t(index)];
    if (index == kRepertoire) {
        browse();
    } else if (index == kDossier) {
        chooseDossier();
    } else if (!lienActif_ || index == kLogiciel) {
        return;
    } else if (index == kJalAchat || index == kJalVente) {
        ChoisitJournal(this, field, index == kJalAchat ? QStringLiteral("A") : QStringLiteral("V"));
    } else if (index == kCompteRG) {
        ChoisitCompteCompta(this, field, QStringLiteral("4117"));
    } else if (index == kRacineTvaRG) {
        ChoisitCompteCompta(this, field, QStringLiteral("4"));
    } else {
        ChoisitCompteCompta(this, field, field->Format());
    }
}

void frmPrmCompta::chooseDossier()
{
    // Kept parallel to the rows of the list, so that the row chosen can be turned back into a
    // dossier code.
    QStringList codes;
    lists::frmListe liste(this);
    const QString titre = QStringLiteral("Dossiers de comptabilité");
    liste.InitListe(nullptr, titre, false, false);
    if (typeLogiciel() == QLatin1String("A")) {
        const QString rep = Saisie[kRepertoire]->Text().trimmed();
        if (!rep.isEmpty())
            ListeDossiers(liste.Liste, files::folderText(rep), QString(), true);
        // ListeDossiers() fills the list directly, so the codes are read back from it: the part of
        // a row before the first tab. A row "01", tab, "Demo" gives the code "01".
        for (int i = 0; i < liste.Liste->count(); ++i)
            codes << liste.Liste->item(i)->text().section(QLatin1Char('\t'), 0, 0).trimmed();
    } else if (edition(typeLogiciel())) {
        for (const auto& [code, nom] : DossiersCompta()) {
            codes << code;
            liste.AddListe(code + QStringLiteral("\t") + nom);
        }
    }
    // Also reached for the transfer types, which fill no list, and for type A when the folder is
    // empty.
    if (codes.isEmpty()) {
        AfficheMessage(QStringLiteral("i#Impossible d'initialiser la liste des dossiers.")
                           + QStringLiteral("@Vérifiez le lien avec le logiciel de comptabilité."),
                       QStringLiteral("Information"));
        return;
    }
    QString texte;
    const int choix = liste.GetChoix(titre, texte);
    if (choix > 0) {
        // The choice counts from 1 and the codes from 0, so choice 1 takes codes[0]. The link is
        // then checked at once with the new dossier.
        Saisie[kDossier]->SetText(codes.value(choix - 1));
        checkLink();
    }
}

bool frmPrmCompta::folderTooLong(const QString& folder)
{
    // The limit itself is accepted: a path of 255 characters passes and one of 256 is refused with
    // the message.
    if (folder.size() <= kFolderFieldSize)
        return false;
    AfficheMessage(QStringLiteral("!#Le chemin de ce répertoire compte %1 caractères :@il ne peut en compter plus de %2."
                                  "@@Choisissez un répertoire dont le chemin est plus court.")
                       .arg(folder.size())
                       .arg(kFolderFieldSize),
                   kTitreCompta);
    return true;
}

void frmPrmCompta::browse()
{
    const QString type = typeLogiciel();
    if (edition(type))
        return;
    OpenFileRequest request;
    request.title = kTitreParcourir;
    if (type == QLatin1String("A")) {
        request.filter = QStringLiteral("ZUVKYB Comptabilité (Version 1)|COMPTA.Exe|Applications|*.Exe|Tous|*.*");
        request.initialFile = QStringLiteral("COMPTA*.*");
    } else {
        request.filter = QStringLiteral("Tous|*.*");
    }
    // No answer or an empty one means the user gave up, and the fields keep their values.
    const auto answer = modal::Seam<OpenFileRequest>::ask(request);
    if (!answer || answer->isEmpty())
        return;
    QString dossier;
    QString nom;
    QString extension;
    DecoupeCheminFichier(*answer, dossier, nom, extension);
    QString repertoire = dossier;
    QString societe;
    if (type == QLatin1String("A")) {
        // A file chosen inside a company folder of the accounting folder.
        const QString sansFin = dossier.left(dossier.size() - 1);
        QString parent;
        QString dernier;
        QString ignore;
        DecoupeCheminFichier(sansFin, parent, dernier, ignore);
        // The split takes what follows a dot for an extension; it is joined again so that a folder
        // named DEMO.01 keeps its full name.
        if (!ignore.isEmpty())
            dernier += QLatin1Char('.') + ignore;
        QString audessus;
        QString nomParent;
        QString extParent;
        DecoupeCheminFichier(parent.left(parent.size() - 1), audessus, nomParent, extParent);
        // When the folder above starts with COMPTA, in any case, it becomes the folder and the one
        // chosen becomes the dossier: C:/COMPTA/ and DEMO in the example above. Otherwise the
        // chosen file's own folder is used and the dossier is left alone.
        if (nomParent.startsWith(QLatin1String("COMPTA"), Qt::CaseInsensitive)) {
            repertoire = parent;
            societe = dernier;
        }
    }
    // Refused before either field is touched, so folder and dossier never change by halves.
    if (folderTooLong(repertoire))
        return;
    Saisie[kRepertoire]->SetText(repertoire);
    if (!societe.isEmpty())
        Saisie[kDossier]->SetText(societe);
    former_[kRepertoire] = repertoire;
    checkLink();
}

bool frmPrmCompta::InvocationRechercheExe(const QString& NomCompta)
{
    // An empty name stands for RURUVEVI, and the upper case makes the comparison below independent
    // of how the caller wrote it.
    const QString produit = NomCompta.isEmpty() ? QStringLiteral("RURUVEVI") : NomCompta.toUpper();
    const auto found = locateProgram(
        kTitreParcourir,
        produit == QLatin1String("ZUROZIZU")
            ? QStringLiteral("ZUVKYB Comptabilité Pradellonier|ZUROZIZU.Exe|Applications|*.Exe|Tous|*.*")
            : QStringLiteral("ZUVKYB Comptabilité Solva|RURUVEVI.Exe|Applications|*.Exe|Tous|*.*"),
        {produit});
    if (!found)
        return false;
    // Changes only the shared product, through which typeLogiciel() then tells E from P. When
    // nothing is found, the product stays as it was.
    accounting::lienCompta().produit = found->product;
    return true;
}

void frmPrmCompta::FromZUVListe(lists::frmZUVListe* FListe, const QString&, int indexBouton)
{
    guard(" (TZC)", [&] {
        // The chosen row goes to the field entered last, since focused_ changes only when another
        // field is entered. Only journals and accounts, slots 2 to 12, accept one; the program,
        // dossier and folder are left out.
        if (focused_ < kJalAchat || focused_ > kCompteGC)
            return;
        ctl::StdSais* field = Saisie[size_t(focused_)];
        taxes::takeChosenAccount(FListe, indexBouton, field);
        if (focused_ == kJalAchat || focused_ == kJalVente)
            checkJournal(focused_);
        // Makes the chosen value the new reference, so an account is not checked again when it is
        // left unchanged.
        former_[size_t(focused_)] = field->Text();
    });
}

void frmPrmCompta::fieldEntered(int index)
{
    focused_ = index;
    // Kept on entry so that a refused account can be put back and an unchanged one need not be
    // checked again.
    former_[size_t(index)] = Saisie[size_t(index)]->Text();
    QString hint;
    if (index == kRepertoire)
        hint = QStringLiteral("F4 : Parcourir - F5 : Répertoire par défaut");
    else if (index == kDossier)
        hint = QStringLiteral("F4 : Parcourir");
    else if (index == kJalAchat || index == kJalVente)
        hint = lienActif_ ? QStringLiteral("F4 : Liste des journaux comptables") : QStringLiteral("F4 : Liste des journaux");
    else if (index > kJalVente && lienActif_)
        hint = QStringLiteral("F4 : Plan comptable");
    AfficheEtat(hint);
}

void frmPrmCompta::restore(int index)
{
    // The text goes back before the focus does: getting the focus runs fieldEntered(), which would
    // otherwise record the refused text as the former value.
    Saisie[size_t(index)]->SetText(former_[size_t(index)]);
    DonneFocus(Saisie[size_t(index)]);
}

void frmPrmCompta::fieldLeft(int index)
{
    if (!leaveChecked(Bouton[0]))
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        if (!entryAccepted(field))
            return;
        const QString text = field->Text().trimmed();
        if (index == kLogiciel) {
            // The link comes first, because checkJournals() relies on the lienActif_ it sets:
            // journals valid in one program may be refused by another.
            checkLink();
            checkJournals();
        } else if (index == kRepertoire) {
            // Length is tested before existence, so a path that could not be stored is refused for
            // that reason. An empty folder passes both tests.
            if (folderTooLong(text)) {
                DonneFocus(field);
                return;
            }
            if (!text.isEmpty()) {
                const QString folder = files::folderText(text);
                if (!QDir(folder).exists()) {
                    AfficheMessage(QStringLiteral("!#Répertoire non valide !"), kTitreCompta);
                    DonneFocus(field);
                    return;
                }
                // The final separator is added only where it still fits: a path of 254 characters
                // becomes 255, while one of 255 is kept without it and not pushed over the limit.
                if (!text.endsWith(QLatin1Char('/')) && !text.endsWith(QLatin1Char('\\'))
                    && text.size() < kFolderFieldSize)
                    field->SetText(text + QLatin1Char('/'));
            }
            checkLink();
        } else if (index == kDossier) {
            AfficheEtat(QStringLiteral("Ouverture du dossier comptable en cours ..."));
            checkLink();
            AfficheEtat(QString());
            // The dossier is kept despite the message and the focus is not sent back, so the user
            // may go on and correct it later.
            if (!text.isEmpty() && programme(typeLogiciel()) && !lienActif_) {
                AfficheMessage(QStringLiteral("!#Ce dossier n'existe pas ou ne contient pas")
                                   + QStringLiteral("@les données du logiciel sélectionné.")
                                   + QStringLiteral("@@Appuyez sur la touche F4, ou cliquez sur")
                                   + QStringLiteral("@l'icône de recherche pour consulter la liste."),
                               kTitreCompta);
            }
        } else if (index == kJalAchat || index == kJalVente) {
            // An unchanged journal whose name is already shown is not checked again. A missing
            // name forces the check even for the same code, for instance after the link has just
            // become active.
            if (text.isEmpty())
                NomJournal[size_t(index - kJalAchat)]->clear();
            else if (text != former_[size_t(index)] || NomJournal[size_t(index - kJalAchat)]->text().isEmpty())
                checkJournal(index);
        } else if (!accountLeft(index)) {
            return;
        }
        // Reads the field again and not text, since the steps above may have added a separator or
        // emptied a refused journal. Refused folders and accounts return earlier and do not get
        // here.
        former_[size_t(index)] = field->Text();
        if (index == kCompteGC && KeyLostFocus() == kEnter)
            Bouton_Click(1);
    });
}

// The root and accounting checks of an account field; false when the
// entry was refused and put back.
bool frmPrmCompta::accountLeft(int index)
{
    const QString text = Saisie[size_t(index)]->Text().trimmed();
    // A retention account may be empty or any entry starting with 4117, so the bare root "4117"
    // passes while "4110" is put back.
    if (index == kCompteRG && !text.isEmpty() && !text.startsWith(QLatin1String("4117"))) {
        AfficheMessage(QStringLiteral("!#La racine saisie est invalide.") + QStringLiteral("@@Les comptes de Retenues de garantie")
                           + QStringLiteral("@doivent être de racine 4117."),
                       kTitreCompta);
        restore(index);
        return false;
    }
    if (index == kRacineTvaRG && !text.isEmpty() && !text.startsWith(QLatin1Char('4'))) {
        AfficheMessage(QStringLiteral("!#La racine saisie est invalide.") + QStringLiteral("@@Les comptes de TVA sur R.G.")
                           + QStringLiteral("@doivent être de racine 4."),
                       kTitreCompta);
        restore(index);
        return false;
    }
    // The two retention fields may hold a mere root, which is no account to look up, so they are
    // checked only at the full nine characters: "4117" is accepted as it stands, "411700000" is
    // verified. The other accounts are checked at any length. Empty or unchanged entries, and
    // entries made without a link, are accepted.
    const bool compte = (index != kCompteRG && index != kRacineTvaRG) || text.size() == 9;
    if (lienActif_ && compte && !text.isEmpty() && text != former_[size_t(index)]
        && !ControleCompteCompta(Saisie[size_t(index)], text, QString())) {
        restore(index);
        return false;
    }
    return true;
}

bool frmPrmCompta::ownKey(QKeyEvent*, int key)
{
    // Esc is ignored as a character only: the key presses "&Quitter;Ech".
    if (key == kF4) {
        search(focused_);
        return true;
    }
    // F5 fills in the default folder without checking it; its existence and the link are verified
    // when the field is left.
    if (key == kF5 && focused_ == kRepertoire) {
        Saisie[kRepertoire]->SetText(QStringLiteral("\\ZuvKyb\\Compta"));
        return true;
    }
    return false;
}

void frmPrmCompta::release()
{
    // Clears the hint left by the last field entered, then closes the session opened in Charge().
    AfficheEtat(QString());
    session_.close();
}
