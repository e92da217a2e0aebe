/*
 * Window from which the user exports or imports estimates, with the settings optionally taken from
 * a saved method. ActiveForm checks the access right, fixes the direction and creates the session
 * before showing the window. The entries are then read by options() and lance(), which calls
 * exporte or importe and acts on the Bilan returned. During the run a WindowDialogue answers the
 * transfer's questions, and for the company's customer list the answer comes back through
 * FromZUVListe while a local event loop waits. The estimates to transfer are either the code typed
 * or the marked selection_, and none of either means all of them.
 */
#include "estimate_tools/transferwindow/frmDevisTransfert.h"

#include "estimate_tools/transferwindow/frmDevisTransRecodage.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/format/Libelles.h"
#include "core/format/SqlText.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "estimate_tools/transfer/CopyByName.h"
#include "estimate_tools/transfer/TransferMethods.h"
#include "estimate_tools/transfer/TransferRun.h"
#include "library/works/WorkProgress.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/MarkedCodes.h"
#include "lists/window/frmZUVListe.h"
#include "parties/customerwindow/frmClient.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// Used both to check the access right on opening and to end the registered work on closing; the
// two calls must name the same option.
constexpr int kDroit = 109;

// Reads the fields by position, so the query must give code, name, postal code and town in that
// order. A row reads for example "C01 - Mairie (75001) Paris".
QString clientLigne(dao::Recordset& rs)
{
    return rs.Fields(0).Value().toString() + QStringLiteral(" - ") + rs.Fields(1).Value().toString()
        + QStringLiteral(" (") + rs.Fields(2).Value().toString() + QStringLiteral(") ")
        + rs.Fields(3).Value().toString();
}

} // namespace

// The window's answers to the transfer: the recoding window, a choice list
// of the receiving side's customers, the customer form and the progress.
class frmDevisTransfert::WindowDialogue : public transfer::Dialogue {
public:
    explicit WindowDialogue(frmDevisTransfert& form) : form_(form) {}
    // lance creates this object inside its try block, so the progress display is also ended when
    // an error interrupts the transfer.
    ~WindowDialogue() override
    {
        if (progress_)
            progress_->finish();
    }

    // The one recoding window serves for both kinds of code; client tells it which table to check.
    QString nouveauCode(dao::Database& receveur, const QString& titre, const QString& codeDefaut, bool client) override
    {
        return form_.recodage()->GetNouvCode(&form_, form_.sens_, &receveur, titre, codeDefaut, client);
    }
    // The receiving side decides the kind of list: on export it is the transfer database, on
    // import the company, which has its own list window.
    Choix listeClients(dao::Database& receveur, const QString& titre) override
    {
        return form_.sens_ == transfer::Export ? choixDansBase(receveur, titre) : choixDansSociete(titre);
    }
    // The company's customer list; the run waits for the window's
    // FromZUVListe to be given its answer, or for the list to go.
    Choix choixDansSociete(const QString& titre)
    {
        lists::ListOptions options;
        options.titre = titre;
        // Drops the answer to an earlier question, which would otherwise be taken for this one.
        form_.reponseClient_.reset();
        lists::OuvreListe(&form_, QStringLiteral("TRSDEVCLI"), &form_, QString(), options);
        // Becomes null by itself if the list is destroyed during the wait, which the test before
        // close() relies on.
        QPointer<lists::frmZUVListe> liste;
        // The list just opened is looked up among the top-level windows by its type, leaving out
        // those already unloaded.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w);
                l && !l->isUnloaded() && l->GetType() == QLatin1String("TRSDEVCLI"))
                liste = l;
        // No list window means no answer: button 0, the estimate is left without a customer.
        if (!liste)
            return {};
        QEventLoop attente;
        // Closing the list without an answer must end the wait too, or the transfer would never
        // resume.
        QObject::connect(liste, &QObject::destroyed, &attente, &QEventLoop::quit);
        form_.finAttenteClient_ = [&attente] { attente.quit(); };
        // An answer given while the list was opening found no loop to quit, so waiting now would
        // miss it.
        if (!form_.reponseClient_)
            attente.exec();
        // The function holds a reference to the local loop and must not outlive it.
        form_.finAttenteClient_ = nullptr;
        // Taken before the list goes: closing it answers "Annuler" again.
        const Choix choix = form_.reponseClient_.value_or(Choix{});
        if (liste)
            liste->close();
        return choix;
    }
    // The transfer database's customers. The list window keeps its views in
    // the database it lists, which the estimate's copy holds locked until
    // it ends: these are offered in a choice list.
    Choix choixDansBase(dao::Database& receveur, const QString& titre)
    {
        lists::frmListe liste(&form_);
        liste.InitListe(nullptr, titre, false, false);
        liste.AddListe(QStringLiteral("&Créer un nouveau client"));
        // The empty first entry stands for the "create" row, so that codes and displayed rows keep
        // the same positions.
        QStringList codes{QString()};
        auto rs = receveur.OpenRecordset(
            QStringLiteral("SELECT Client.Code, Client.Nom, Client.CP, Client.Ville FROM Client ORDER BY Code"),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            codes << rs->Fields(0).Value().toString();
            liste.AddListe(clientLigne(*rs));
        }
        // The recordset is released before the user is asked, so it is not held open for as long
        // as the choice takes.
        rs.reset();
        QString texte;
        // Choices count from 1. With customers A and B, codes holds "", A, B: choice 1 creates a
        // customer, choice 3 reads codes at 2 and gives B. Zero or less falls through to no
        // customer.
        const int choix = liste.GetChoix(titre, texte);
        if (choix == 1)
            return {2, QString()};
        if (choix > 1)
            return {1, codes.value(choix - 1)};
        return {};
    }
    // The form's own result is not asked for: the Client table is read once the form is gone, and
    // the code is returned only if it is now there.
    QString creeClient(const QString& code) override
    {
        // The customer form on the new code; the run waits until it closes.
        QPointer<frmClient> fiche = new frmClient(&form_);
        QEventLoop attente;
        QObject::connect(fiche, &QObject::destroyed, &attente, &QEventLoop::quit);
        fiche->CodeAGerer(code, 0);
        // CodeAGerer may already have closed or destroyed the form; the loop is entered only while
        // a visible form remains to end it.
        if (fiche && fiche->isVisible())
            attente.exec();
        return transfer::existe(*companyDatabase(), QStringLiteral("Client"), {code}) ? code : QString();
    }
    // A count of 0 or 1 marks the start of an estimate and replaces the previous display. For
    // counts 1, 2, 3, 1 the display starts, steps twice, then is finished and started anew. Later
    // counts need the display made by the first, so a sequence must not begin at 2. The result of
    // start or step goes back to the transfer as its signal to go on.
    bool progression(const QString& texte, int fait, int total) override
    {
        if (fait <= 1) {
            if (progress_)
                progress_->finish();
            progress_ = works::makeProgress();
            return progress_->start(form_.windowTitle(), total, texte);
        }
        return progress_->step(fait, texte);
    }

private:
    // Borrowed: the window must outlive the dialogue, which is local to lance.
    frmDevisTransfert& form_;
    std::unique_ptr<works::Progress> progress_;
};

frmDevisTransfert::frmDevisTransfert(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDevisTransfert"));
    setWindowTitle(QStringLiteral("Transfert de devis"));
    // The window deletes itself when closed, so a pointer from ActiveForm must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

frmDevisTransfert::~frmDevisTransfert() = default;

// Created at the first recoding and then kept; as a child of this window it is deleted with it.
frmDevisTransRecodage* frmDevisTransfert::recodage()
{
    if (!recodage_)
        recodage_ = new frmDevisTransRecodage(this);
    return recodage_;
}

// Lays out the window without regard to direction. The entry indexes are used throughout: 0
// method, 1 folder, 2 estimate, 3 renumbering, 4 mode. Labels share the index of their entry, and
// disposeParSens later sets the texts that depend on the direction.
void frmDevisTransfert::build()
{
    auto* layout = new QVBoxLayout(this);
    const char* const captions[] = {"Méthode:", "Vers:", "Devis:", "Renuméroter les devis:", "Mode:"};
    for (int i = 0; i < 5; ++i) {
        Saisie[size_t(i)] = new ctl::StdSais(this);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Texte[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), this);
        Texte[size_t(i)]->setBuddy(Saisie[size_t(i)]);
    }
    Saisie[0]->setEntryFormat(QStringLiteral("A20 Car=m RCH Sel=-1"));
    // A folder is taken whole, however deep: a cut one would not exist.
    Saisie[1]->setEntryFormat(QStringLiteral("A Car=m RCH"));
    Saisie[1]->setMinimumWidth(320);
    Saisie[2]->setEntryFormat(QStringLiteral("A8 Car=M RCH Sel=-1"));
    // The first letters of these choices matter: options() tells S from T here, and A from M in
    // the mode entry below.
    Saisie[3]->setTypeChamp(entry::TypeChoice);
    Saisie[3]->setFormat(QStringLiteral("&Si nécessaire;&Toujours"));
    Saisie[4]->setTypeChamp(entry::TypeChoice);
    Saisie[4]->setFormat(QStringLiteral("&Automatique;&Manuel"));
    // Leaving the method or estimate entry has effects: the first may reload the settings, the
    // second clears or describes the selection.
    connect(Saisie[0], &ctl::StdSais::lostFocus, this, [this] { methodeQuittee(); });
    connect(Saisie[2], &ctl::StdSais::lostFocus, this, [this] { devisQuitte(); });
    connect(Saisie[0], &ctl::StdSais::searchRequested, this, [this] { listeMethodes(); });
    connect(Saisie[2], &ctl::StdSais::searchRequested, this, [this] { listeDevis(); });

    CadreOptions = new QGroupBox(QStringLiteral("Options"), this);
    auto* options = new QGridLayout(CadreOptions);
    options->addWidget(Texte[0], 0, 0);
    options->addWidget(Saisie[0], 0, 1);
    // Boxes 0, 1 and 2 are deletion, customer and items. They have no text yet, since their
    // captions depend on the direction.
    for (int i = 0; i < 3; ++i) {
        Coche[size_t(i)] = new ctl::StdCoche(this);
        Coche[size_t(i)]->setObjectName(QStringLiteral("Coche%1").arg(i));
        Coche[size_t(i)]->setLayoutDirection(Qt::RightToLeft);
        options->addWidget(Coche[size_t(i)], i + 1, 0, 1, 2);
    }
    options->addWidget(Texte[3], 4, 0);
    options->addWidget(Saisie[3], 4, 1);
    options->addWidget(Texte[4], 5, 0);
    options->addWidget(Saisie[4], 5, 1);
    layout->addWidget(CadreOptions);

    CadreDestination = new QGroupBox(QStringLiteral("Destination"), this);
    auto* destination = new QGridLayout(CadreDestination);
    destination->addWidget(Texte[1], 0, 0);
    destination->addWidget(Saisie[1], 0, 1, 1, 2);
    destination->addWidget(Texte[2], 1, 0);
    destination->addWidget(Saisie[2], 1, 1);
    Label2 = new QLabel(QStringLiteral("Tous"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setMinimumWidth(220);
    destination->addWidget(Label2, 1, 2);
    layout->addWidget(CadreDestination);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const labels[] = {"&Quitter;Ech", "&Valider;F2"};
    // Valider is placed first, to the left of Quitter, but keeps index 1 for Bouton_Click.
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(labels[i]), i, this, [this](int n) { Bouton_Click(n); });
        buttons->addWidget(Bouton[size_t(i)]);
    }
    layout->addLayout(buttons);
    // Tab would otherwise follow the order of creation, in which the five entries come before the
    // check boxes. This chain follows the screen: options first, then folder and estimate.
    setTabOrder(Saisie[0], Coche[0]);
    setTabOrder(Coche[0], Coche[1]);
    setTabOrder(Coche[1], Coche[2]);
    setTabOrder(Coche[2], Saisie[3]);
    setTabOrder(Saisie[3], Saisie[4]);
    setTabOrder(Saisie[4], Saisie[1]);
    setTabOrder(Saisie[1], Saisie[2]);
}

// Needs the final sens_, so ActiveForm calls it after setting the direction.
void frmDevisTransfert::disposeParSens()
{
    const bool import = sens_ == transfer::Import;
    setWindowTitle(import ? QStringLiteral("Import de devis") : QStringLiteral("Export de devis"));
    Texte[1]->setText(import ? QStringLiteral("De:") : QStringLiteral("Vers:"));
    CadreDestination->setTitle(import ? QStringLiteral("Source") : QStringLiteral("Destination"));
    Coche[0]->setText(import ? QStringLiteral("&Suppression du devis archivé:")
                             : QStringLiteral("&Suppression du devis transféré:"));
    Coche[1]->setText(import ? QStringLiteral("Import du &client associé:") : QStringLiteral("Export du &client associé:"));
    Coche[2]->setText(import ? QStringLiteral("Import des artic&les/ouvrages associés:")
                             : QStringLiteral("Export des artic&les/ouvrages associés:"));
}

// Returns null when the access right is refused. A TypeTrans other than Import is treated as an
// export. The session must exist before the window is shown, because the estimate list and lance
// both dereference it.
frmDevisTransfert* frmDevisTransfert::ActiveForm(QWidget* FParent, int TypeTrans)
{
    if (!VerifieDroitAcces(kDroit))
        return nullptr;
    auto* form = new frmDevisTransfert(FParent);
    // Set as soon as the window exists, so that closing it ends the work for this option.
    form->workRegistered_ = true;
    form->sens_ = TypeTrans == transfer::Import ? transfer::Import : transfer::Export;
    form->session_ = std::make_unique<transfer::Session>(QDir::tempPath());
    form->disposeParSens();
    form->appliqueMethode(transfer::methodeDefaut());
    CentreFeuille(form);
    OuvreFeuille(FParent, form);
    return form;
}

// Overwrites the settings on screen, folder included. An unknown name is not refused: the default
// values of Methode are shown instead.
void frmDevisTransfert::appliqueMethode(const QString& nom)
{
    transfer::Methode m;
    if (const auto trouvee = transfer::chercheMethode(nom))
        m = *trouvee;
    Saisie[0]->SetText(m.nom);
    Coche[0]->setChecked(m.suppression);
    Coche[1]->setChecked(m.client);
    Coche[2]->setChecked(m.elements);
    Saisie[3]->SetText(QString(m.renumerotation));
    Saisie[4]->SetText(QString(m.mode));
    Saisie[1]->SetText(m.dossier);
}

// Takes the settings from the screen and not from the saved method, so changes made by hand count.
// Text that does not begin with T or M falls back to S and A.
transfer::Options frmDevisTransfert::options() const
{
    transfer::Options o;
    o.sens = sens_;
    o.suppression = Coche[0]->isChecked();
    o.client = Coche[1]->isChecked();
    o.elements = Coche[2]->isChecked();
    o.renumerotation = Saisie[3]->Text().startsWith(QLatin1Char('T')) ? QLatin1Char('T') : QLatin1Char('S');
    o.mode = Saisie[4]->Text().startsWith(QLatin1Char('M')) ? QLatin1Char('M') : QLatin1Char('A');
    return o;
}

// A known name reloads its saved settings, so leaving this entry replaces options changed by hand
// in the meantime. An unknown name is offered for creation from the options now on screen;
// declining leaves everything as it is.
void frmDevisTransfert::methodeQuittee()
{
    handleErrors(windowTitle(), [&] {
        const QString nom = Saisie[0]->Text().trimmed();
        if (nom.isEmpty())
            return;
        if (transfer::chercheMethode(nom)) {
            appliqueMethode(nom);
            return;
        }
        if (AfficheMessage(QStringLiteral("?#Cette méthode n'existe pas.@Voulez-vous la créer ?"),
                           QStringLiteral("Méthode inconnue"), QStringLiteral("&Oui;+-&Non"))
            != 1)
            return;
        const transfer::Options o = options();
        transfer::enregistreMethode({nom, o.suppression, o.client, o.elements, o.renumerotation, o.mode,
                                     Saisie[1]->Text().trimmed()});
    });
}

// Choosing a row applies that method. methodes_ stays filled because FromListe receives a row
// index into it, so the rows must be added in the same order.
void frmDevisTransfert::listeMethodes()
{
    handleErrors(windowTitle(), [&] {
        methodes_.clear();
        for (const transfer::Methode& m : transfer::litMethodes())
            methodes_ << m.nom;
        if (methodes_.isEmpty()) {
            AfficheMessage(QStringLiteral("!#Recherche impossible : la liste est vide..."));
            return;
        }
        lists::frmListe liste(this);
        // indexOf gives -1 when the default method is not in the list; no row is then passed as
        // the default.
        const int defaut = int(methodes_.indexOf(transfer::methodeDefaut()));
        liste.InitListe(this, QStringLiteral("Liste des méthodes"), false, true, QStringLiteral("&Méthode par défaut"),
                        defaut >= 0 ? std::optional<int>(defaut) : std::nullopt);
        for (const QString& m : methodes_)
            liste.AddListe(m);
        QString choix;
        if (liste.GetChoix(QStringLiteral("Liste des méthodes"), choix) > 0)
            appliqueMethode(choix);
    });
}

// Called back by the method list: operation 1 makes the method of that row the default. The index
// is checked against methodes_ before use.
void frmDevisTransfert::FromListe(int OpCode, int ListeIndex)
{
    if (OpCode == 1 && ListeIndex >= 0 && ListeIndex < methodes_.size())
        transfer::choisitMethodeDefaut(methodes_.at(ListeIndex));
}

// Brings the selection and its label into line with the estimate entry. A typed code wins and
// discards the marked estimates; an empty entry keeps them, and the label then describes them or
// says "Tous".
void frmDevisTransfert::devisQuitte()
{
    handleErrors(windowTitle(), [&] {
        const QString code = Saisie[2]->Text().trimmed();
        if (code.isEmpty()) {
            Label2->setText(selection_.isEmpty() ? QStringLiteral("Tous") : LibelleMarques(selection_));
            return;
        }
        selection_.clear();
        Label2->clear();
        // On import the code belongs to the source, so looking it up in the company would describe
        // the wrong estimate; the label stays empty.
        if (sens_ != transfer::Export)
            return;
        auto rs = companyDatabase()->OpenRecordset(
            QStringLiteral("SELECT Date, Nom FROM Devis WHERE Code = %1").arg(sqlText(code)), dao::dbOpenSnapshot);
        // An unknown code leaves the label empty, without a message.
        if (!rs->Eof())
            Label2->setText(rs->Fields(0).Value().toDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ")
                            + rs->Fields(1).Value().toString());
    });
}

// On export the list is opened with default options. On import it shows the source database, and
// the session remembers that source so that an import from the same folder text uses the same
// file.
void frmDevisTransfert::listeDevis()
{
    handleErrors(windowTitle(), [&] {
        lists::ListOptions options;
        if (sens_ == transfer::Import) {
            const QString dossier = Saisie[1]->Text().trimmed();
            const transfer::Source source = transfer::sourceImport(dossier, *session_);
            if (!source.trouvee)
                return;
            options.databaseName = source.fichier;
            options.titre = QStringLiteral("Liste des devis à importer [") + dossier + QLatin1Char(']')
                + (source.archive ? QStringLiteral(" (Archive)") : QString());
        }
        lists::OuvreListe(this, QStringLiteral("DEVIS"), this, QStringLiteral("Selection"), options);
    });
}

// Receives the buttons of both lists this window opens, told apart by type. TRSDEVCLI answers the
// customer question of a running import; DEVIS, with button 1 on a list that is not empty, sets
// the estimates to transfer.
void frmDevisTransfert::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (FListe && TypeListe == QLatin1String("TRSDEVCLI") && indexBouton >= 0) {
        transfer::Dialogue::Choix choix;
        // Button 1 with no current row, or a button other than 1 and 2, keeps button 0, which
        // means no customer.
        if (indexBouton == 1 && !FListe->GetID().isNull()) {
            choix.bouton = 1;
            choix.code = FListe->GetID().toString();
        } else if (indexBouton == 2) {
            choix.bouton = 2;
        }
        // Stored before the wait is ended, because choixDansSociete reads it as soon as its loop
        // returns.
        reponseClient_ = choix;
        if (finAttenteClient_)
            finAttenteClient_();
        return;
    }
    if (!FListe || TypeListe != QLatin1String("DEVIS") || indexBouton != 1 || FListe->NbrTotal() == 0)
        return;
    handleErrors(windowTitle() + QStringLiteral(" (ZL)"), [&] {
        QStringList codes = lists::markedCodes(FListe);
        // With nothing marked, the current row counts as the choice.
        if (codes.isEmpty() && !FListe->GetID().isNull())
            codes << FListe->GetID().toString();
        // One code goes into the entry as if typed. Several, say A1, A2 and A3, go into selection_
        // and the entry is emptied, since a code left there would take precedence over them.
        if (codes.size() == 1) {
            selection_.clear();
            Saisie[2]->SetText(codes.first());
        } else {
            selection_ = codes;
            Saisie[2]->SetText(QString());
        }
        // Called directly because filling the entry from here does not depend on it losing the
        // focus.
        devisQuitte();
    });
}

// Runs the transfer, again if the user asks for it after an error. An empty list of codes reaches
// exporte or importe as a request for all estimates.
void frmDevisTransfert::lance()
{
    const QString dossier = Saisie[1]->Text().trimmed();
    const QString code = Saisie[2]->Text().trimmed();
    const QStringList codes = code.isEmpty() ? selection_ : QStringList{code};
    dao::Database& societe = *companyDatabase();
    // Only Reessayer goes round again; the other outcomes return or throw.
    for (;;) {
        transfer::Bilan bilan;
        try {
            // Made anew for each attempt. As it is local to the try block, its progress display is
            // finished before suiteErreur can show its question.
            WindowDialogue dialogue(*this);
            bilan = sens_ == transfer::Import
                ? transfer::importe(societe, dossier, codes, options(), dialogue, *session_)
                : transfer::exporte(societe, dossier, codes, options(), dialogue, *session_);
        } catch (const runtime::RuntimeError& e) {
            switch (transfer::suiteErreur(e.number(), sens_)) {
            case transfer::SuiteErreur::Ignorer:
            case transfer::SuiteErreur::Arreter:
                return;
            case transfer::SuiteErreur::Reessayer:
                continue;
            case transfer::SuiteErreur::Signaler:
                // Passed on to the handleErrors call in Bouton_Click, which surrounds this method.
                throw;
            }
        }
        // If the folder was not usable, the entries stay and the focus goes to it. After a run the
        // estimate choice returns to "Tous"; after a declined confirmation nothing changes.
        if (bilan.retourDossier) {
            Saisie[1]->setFocus();
        } else if (bilan.lance) {
            selection_.clear();
            Saisie[2]->SetText(QString());
            Label2->setText(QStringLiteral("Tous"));
        }
        return;
    }
}

// Index 0 closes the window, another index starts the transfer. When handleErrors returns false
// the window closes as well.
void frmDevisTransfert::Bouton_Click(int Index)
{
    if (Index == 0) {
        close();
        return;
    }
    const QString tag = windowTitle() + (sens_ == transfer::Import ? QStringLiteral(" (Importer)") : QStringLiteral(" (BC)"));
    if (!handleErrors(tag, [&] { lance(); }))
        close();
}

// The option's work ends with the window: left behind, it would refuse
// every exclusive option of this workstation until the program ends.
void frmDevisTransfert::closeEvent(QCloseEvent* e)
{
    // The flag is cleared in the same step, so a second close event does not end the work twice.
    if (std::exchange(workRegistered_, false))
        TravailExclusifEnCours(kDroit);
    QWidget::closeEvent(e);
}

// F2 and Escape act as the two buttons. F4 opens the list for the method or estimate entry that
// has the focus; elsewhere it does nothing but is still consumed.
void frmDevisTransfert::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        Bouton_Click(1);
        break;
    case Qt::Key_Escape:
        Bouton_Click(0);
        break;
    case Qt::Key_F4:
        if (Saisie[0]->hasFocus())
            listeMethodes();
        else if (Saisie[2]->hasFocus())
            listeDevis();
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}
