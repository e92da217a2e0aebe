/*
 * Carries out what the user or another window asks of the open document: open or create one,
 * search, validate, step to a neighbour, or edit its letter, note, VAT and extra fields. The usual
 * path is to test loaded_, enter guard(), call the rules in header_, then refresh with showAll()
 * and applyFocus(), or with afterLoad() when another document has been loaded. valider() and the
 * open functions have no guard of their own and rely on the one their caller has entered.
 */
#include "documents/header/frmDFEntete.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/records/frmSupplement.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "documents/header/HeaderHooks.h"
#include "documents/header/WindowHeader.h"
#include "lists/engine/ListEngine.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "core/messages/NotAvailable.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

namespace {

// Modes for choisitClient(): 1 goes without a code, on a search with Shift; 5 goes with the
// customer picked in the list.
constexpr int kCustomerFormChoice = 1;
constexpr int kCustomerCheck = 5;

} // namespace

void frmDFEntete::CodeAGerer(QWidget* FParent, const QString& TypeDF, int Op, const QVariant& Code)
{
    // Stays outside guard() because a failed load leaves no rules to work on.
    if (!load(TypeDF)) {
        close();
        return;
    }
    // The help topic of the document's kind, the one its footer opens too.
    setProperty("HelpContext", TypeDF == QLatin1String("DEVCLI") ? 912 : 915);
    guard(" (DZ)", [&] {
        // Closing here resets header_, so the body has to return at once.
        if (!header_->CodeAGerer(Op, Code)) {
            close();
            return;
        }
        showAll();
        OuvreFeuille(FParent, this);
        afterLoad();
    });
}

// Expects the values to be on screen already, as its callers run showAll() first. When the rules
// ask for the body, the pending focus is taken and dropped and valider() does the refresh;
// otherwise the focus is placed here.
void frmDFEntete::afterLoad()
{
    showLoaded();
    if (header_->takeOpenBody()) {
        header_->takeFocus();
        valider();
        return;
    }
    applyFocus();
    // The field kept the focus through the load: its value is the new one.
    focused_ = HeaderField::None;
    syncFocus();
}

// Answers false when nothing is loaded or when an error stops the rules before they answer. With
// FlagActive 0 the document is created but the window is not refreshed.
bool frmDFEntete::CreationDF(int FlagActive)
{
    if (!loaded_)
        return false;
    bool done = false;
    guard(" (DZ)", [&] {
        done = header_->CreationDF(FlagActive);
        if (FlagActive == 0)
            return;
        showAll();
        applyFocus();
        AfficheEtat(statusText(HeaderField::Code));
    });
    return done;
}

void frmDFEntete::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // Only button 0 of the list is a choice handled here; an answer that comes after the unload is
    // dropped.
    if (!loaded_ || !FListe || indexBouton != 0)
        return;
    guard(" (SR)", [&] {
        // The titles have no key: the chosen one is its text.
        const QVariant id = TypeListe == QLatin1String("CIVIL") ? FListe->engine().valueOf(QStringLiteral("Libelle"))
                                                                  : FListe->GetID();
        if (id.isNull())
            return;
        if (TypeListe == QLatin1String("DEVIS") || TypeListe == QLatin1String("FACCLI")) {
            // A refused code closes the window rather than leaving it on the previous document.
            if (!header_->loadCodeOrReport(id.toString().trimmed())) {
                close();
                return;
            }
            showAll();
            afterLoad();
        } else if (TypeListe == QLatin1String("CLIENT")) {
            header_->choisitClient(kCustomerCheck, id);
            showAll();
            applyFocus();
        } else if (TypeListe == QLatin1String("CIVIL")) {
            // The title goes straight into its field, so unlike the other choices nothing is shown
            // again from the rules.
            field(HeaderField::Civilite)->SetText(id.toString());
        }
    });
}

void frmDFEntete::search(HeaderField f, bool shift)
{
    ctl::StdSais* sais = field(f);
    // The description has no entry in fields_, so it stops here with a null field, as does a
    // disabled one.
    if (!loaded_ || !sais || !sais->isEnabled())
        return;
    guard(" (SR)", [&] {
        switch (f) {
        case HeaderField::Code: {
            lists::ListOptions options;
            if (!header_->kind().estimate)
                options.nomFeuille = QStringLiteral("frmDFEntete");
            lists::OuvreListe(this, header_->kind().estimate ? QStringLiteral("DEVIS") : QStringLiteral("FACCLI"), this,
                              QStringLiteral("Recherche"), options);
            break;
        }
        case HeaderField::Date:
        case HeaderField::DateTrav:
            frmCalendrier::PopupCalendrier(this, sais);
            break;
        case HeaderField::CodeClient:
            // Shift goes through the customer form choice, which may change the entry, hence the
            // refresh. The plain search opens the list only if the rules accept a change of
            // customer.
            if (shift) {
                header_->choisitClient(kCustomerFormChoice);
                showAll();
                applyFocus();
            } else if (header_->VerifieChangementClient(header_->entry().codeClient)) {
                lists::OuvreListe(this, QStringLiteral("CLIENT"), this, QStringLiteral("Recherche"));
            }
            break;
        case HeaderField::Civilite:
            lists::OuvreListe(this, QStringLiteral("CIVIL"), this, QStringLiteral("Recherche"));
            break;
        default:
            break;
        }
    });
}

void frmDFEntete::Bouton_Click(int Index)
{
    if (!loaded_)
        return;
    guard(" (BC)", [&] {
        // The actions follow the captions of buttons 1 to 4: Valider, Supplément, Lettre, Taux de
        // TVA. Quitter, button 0, has none in this list.
        ctl::pressButton(this, Index,
                         {[this] { valider(); }, [this] { openSupplement(); }, [this] { openLetter(); },
                          [this] { openVat(); }});
    });
}

// Refreshes the window even when the rules hand nothing over, so it shows their state and focus in
// both cases. Only a filled answer goes on to the body.
void frmDFEntete::valider()
{
    const std::optional<BodyHandOff> h = header_->Valider();
    showAll();
    applyFocus();
    if (!h)
        return;
    if (supplement_)
        supplement_->hide();
    const auto& body = header::hooks().activeScroll;
    if (!body) {
        AfficheNonDisponible(windowTitle());
        return;
    }
    // Filled by position, in the order of ActiveScrollCall. Four strings follow each other, so
    // swapping two of them would still compile.
    body({this, h->typeDF, h->code, h->titre, h->mesDisabled, h->transAcompte, h->calculEuro, h->listeTvaElement,
          h->majTva});
}

void frmDFEntete::validateOnly()
{
    header_->valide();
    showAll();
    applyFocus();
}

void frmDFEntete::PRECSUIV_CLICK(int Index)
{
    // Index must be 0 or 1, as it is used on the array unchecked.
    if (!loaded_ || !PrecSuiv[size_t(Index)]->isEnabled())
        return;
    guard(" (PSC)", [&] {
        header_->PRECSUIV_CLICK(Index);
        // Nothing is refreshed here: guard() sees the same request and closes the window.
        if (header_->unloadRequested())
            return;
        showAll();
        afterLoad();
    });
}

QString frmDFEntete::documentWord() const
{
    return header_->kind().estimate ? QStringLiteral("Devis ") : QStringLiteral("Facture ");
}

// Read-only when the fields are disabled. The hook gets the text and this returns at once, the
// answer coming through GetLettre(); the memo edits `texte` in place and its result is stored only
// when it returns true.
void frmDFEntete::openLetter()
{
    const QString titre = QStringLiteral("Lettre d'en-tête [") + documentWord() + header_->entry().code + QLatin1Char(']');
    const bool readOnly = !header_->fieldsEnabled();
    if (const auto& editor = header::hooks().lettre) {
        editor(this, titre, header_->lettre(), readOnly);
        return;
    }
    QString texte = header_->lettre();
    if (OuvreMemo(1, this, nullptr, texte, titre, readOnly))
        GetLettre(texte);
}

void frmDFEntete::openNote()
{
    if (!Note->isEnabled())
        return;
    const QString titre = QStringLiteral("Note [") + documentWord() + header_->entry().code + QLatin1Char(']');
    QString texte = header_->note();
    if (OuvreMemo(1, this, Note, texte, titre, !header_->fieldsEnabled()))
        header_->setNote(texte);
}

void frmDFEntete::openVat()
{
    if (const auto& vat = header::hooks().tvaEntete)
        vat(this, header_->typeDF(), header_->listeTva(), header_->listeTvaElement());
    else
        AfficheNonDisponible(windowTitle());
}

void frmDFEntete::openSupplement()
{
    if (!supplement_ || lastExtraField_ < 0)
        return;
    supplement_->setTitre(header_->supplementTitle());
    supplement_->Ouvre();
}

// Reads the fields themselves, so the caller gets what is on screen.
void frmDFEntete::GetFaxClient(QString& NumFax, QString& IdTiers, QString& NomTiers) const
{
    NumFax = field(HeaderField::Fax)->Text();
    IdTiers = field(HeaderField::CodeClient)->Text();
    NomTiers = field(HeaderField::Nom)->Text();
}

void frmDFEntete::GetFrmSup(QWidget*& FSup, int& LastSais) const
{
    FSup = supplement_;
    LastSais = lastExtraField_;
}

// Also updates the picture on the letter button, so a new letter should come through here and not
// straight to the rules. Ignored after the unload, when header_ is gone.
void frmDFEntete::GetLettre(const QString& lettre)
{
    if (!loaded_)
        return;
    header_->setLettre(lettre);
    AfficheImageLettre(Bouton[3], lettre);
}

// Runs without guard(), so an error goes up to the caller.
void frmDFEntete::InitTransfert(const QString& TypeTrans, const QVariant& ID)
{
    if (!loaded_)
        return;
    header_->InitTransfert(TypeTrans, ID);
    showAll();
}

void frmDFEntete::ModifUtil(bool modifie)
{
    if (loaded_)
        header_->ModifUtil(modifie);
}

void frmDFEntete::MajTvaElement(const QString& ListeTvaElement)
{
    if (loaded_)
        header_->MajTvaElement(ListeTvaElement);
}

void frmDFEntete::MajTauxTva()
{
    if (loaded_)
        header_->MajTauxTva();
}
