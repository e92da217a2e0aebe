/*
 * Replaces one article code by another in the lines of a batch of estimates. Each article field is
 * looked up in the library table when it is left or filled from the list, and articles_ keeps the
 * last accepted code with its type and VAT code. valide works from that copy: it first looks up
 * any field whose text differs, then checks the pair, asks for confirmation and passes the codes
 * to lance. The table is opened by charge and closed by release, so lookups belong between the
 * two.
 */
#include "estimate_tools/referencereplacementwindow/frmDevisRempRef.h"

#include "company/services/CompanyServices.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/Tables.h"
#include "estimate_tools/updatereportwindow/BatchRunWindow.h"
#include "library/articles/ArticleTable.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace estimateupdate;

namespace {

const QString kTitre = QStringLiteral("Remplacement de référence");
const QString kOui = QStringLiteral("O");
const QString kNon = QStringLiteral("N");

} // namespace

frmDevisRempRef::frmDevisRempRef(QWidget* parent)
    : documents::BatchWindowFrame(QStringLiteral("frmDevisRempRef"), kTitre, documents::devis(), parent)
{
    build();
}

// Defined here because the header only forward-declares RechercheFamille, and unique_ptr needs the
// complete type to delete it.
frmDevisRempRef::~frmDevisRempRef() = default;

void frmDevisRempRef::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grille = new QGridLayout;
    addDocumentRow(grille, 0);

    const char* const captions[] = {"Code à remplacer:", "Code de remplacement:"};
    for (int i = 0; i < 2; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Article%1").arg(i));
        field->setEntryFormat(QStringLiteral("A20 Car=M RCH Sel=-1"));
        Article[std::size_t(i)] = field;
        LibelleArticle[std::size_t(i)] = new QLabel(this);
        LibelleArticle[std::size_t(i)]->setObjectName(QStringLiteral("LibelleArticle%1").arg(i));
        grille->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i + 1, 0);
        grille->addWidget(field, i + 1, 1);
        grille->addWidget(LibelleArticle[std::size_t(i)], i + 1, 2);
        // Each handler copies i, so the same methods serve both fields and know which one called
        // them.
        connect(field, &ctl::StdSais::gotFocus, this, [this, i] { articleEntered(i); });
        connect(field, &ctl::StdSais::lostFocus, this, [this, i] { articleLeft(i); });
        connect(field, &ctl::StdSais::searchRequested, this, [this, i] { search(i); });
    }

    grille->addWidget(new QLabel(QStringLiteral("Conserver le fournisseur:"), this), 3, 0);
    Conserve = new ctl::StdSais(this);
    Conserve->setObjectName(QStringLiteral("Conserve"));
    Conserve->setTypeChamp(entry::TypeChoice);
    Conserve->setFormat(QStringLiteral("&Oui;&Non;#F"));
    // Lines take the replacement's main supplier unless asked otherwise.
    Conserve->SetText(kNon);
    grille->addWidget(Conserve, 3, 1);
    grille->setColumnStretch(2, 1);
    layout->addLayout(grille);
    // Clears the F4 hint that an article field left in the status text.
    connect(Conserve, &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QString()); });
    // Enter on the last field validates.
    connect(Conserve, &ctl::StdSais::lostFocus, this, [this] {
        // Focus also moves while the window opens or closes; the first two tests keep such a move
        // from starting a validation.
        if (loaded() && !closing() && KeyLostFocus() == ctl::VkReturn)
            Bouton_Click(1);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const labels[] = {"&Quitter;Ech", "&Valider;F2"};
    // Creating button 1 first puts Valider to the left of Quitter and before it in tab order,
    // while the indexes passed to Bouton_Click stay 0 for leaving and 1 for validating.
    for (int i : {1, 0}) {
        Bouton[std::size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(labels[i]), i, this, [this](int n) { Bouton_Click(n); });
        buttons->addWidget(Bouton[std::size_t(i)]);
    }
    layout->addLayout(buttons);
}

frmDevisRempRef* frmDevisRempRef::Remplacement(QWidget* parent)
{
    auto* form = new frmDevisRempRef(parent);
    return openedOver(parent, form, form->charge(), form->Code);
}

bool frmDevisRempRef::charge()
{
    return load(" (FL)", [&] {
        if (!openDocuments(QStringLiteral("!#Remplacement impossible : la liste est vide."), kTitre, true))
            return false;
        // Kept open for all the lookups of both fields, which move its current record.
        articlesTable_ = records::kArticleTable.open(companyDatabase().get());
        // In DAO terms this is optimistic locking: records are not locked while being edited. The
        // code here only reads the table.
        articlesTable_->SetLockEdits(false);
        CentreFeuille(this);
        return true;
    });
}

// Lets the user go to Quitter from a field holding an unknown code without a lookup and its
// message getting in the way.
bool frmDevisRempRef::leavingForQuit() const
{
    return QApplication::focusWidget() == Bouton[0];
}

void frmDevisRempRef::articleEntered(int index)
{
    // The list's answer does not say which field asked for it, so FromZUVListe relies on this
    // index.
    lastArticle_ = index;
    guard(" (SGF)", [] { AfficheEtat(QStringLiteral("F4 : Liste des articles")); });
}

void frmDevisRempRef::articleLeft(int index)
{
    // Focus is also lost when another window comes to the front or this one closes; neither means
    // that the user has finished the entry.
    if (closing() || !loaded() || !isActiveWindow() || leavingForQuit())
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* field = Article[std::size_t(index)];
        // An entry error is reported first, and the faulty text is not looked up.
        if (ErreurSaisie()) {
            AfficheErreurSaisie(field);
            return;
        }
        // Passing through a field without changing it costs no lookup. Outer spaces do not count
        // as a change.
        if (field->Text().trimmed() != field->ValeurGotFocus().trimmed())
            verifieArticle(index);
    });
}

// The code of the field looked up in the library, with its message when
// missing (the previous code then comes back); its type and VAT code kept.
bool frmDevisRempRef::verifieArticle(int index)
{
    ctl::StdSais* field = Article[std::size_t(index)];
    const QString code = field->Text().trimmed();
    ContexteExistence c = records::existenceContext(records::kArticleTable, articlesTable_.get(),
                                                    {.form = this,
                                                     .codeField = field,
                                                     .label = LibelleArticle[std::size_t(index)],
                                                     .code = code,
                                                     .previous = articles_[std::size_t(index)].code,
                                                     .withRecordForm = false});
    // On failure articles_ keeps the previous article, whose code was also given to the check as
    // the one to restore.
    if (!VerifieExistence(c, false, false))
        return false;
    litArticle(index, code);
    return true;
}

void frmDevisRempRef::litArticle(int index, const QString& code)
{
    ArticleChoisi& a = articles_[std::size_t(index)];
    // Cleared before the search, so an empty or missing code leaves a blank entry and never the
    // type and VAT code of the former article.
    a = ArticleChoisi{};
    if (code.isEmpty() || !ChercheCle(articlesTable_.get(), QStringLiteral("="), {code}))
        return;
    a.code = code;
    // ChercheCle has placed the table on the article found; both reads use that current record, so
    // no other search may come between.
    a.type = LitValeurChamp(articlesTable_.get(), QStringLiteral("Type")).toString();
    a.codeTva = quint8(LitValeurChamp(articlesTable_.get(), QStringLiteral("CodeTva")).toInt());
}

void frmDevisRempRef::search(int index)
{
    guard(" (SR)", [&] {
        // Set here as well as on focus, since a search can be asked for by index from
        // searchFocused. The chosen code comes back later through FromZUVListe.
        lastArticle_ = index;
        lists::OuvreListe(this, QStringLiteral("ELEMART"), this, QStringLiteral("Recherche"));
    });
}

void frmDevisRempRef::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    guard(" (SR)", [&] {
        // The document row gets the first chance at the answer, as the same callback serves the
        // estimate list and the article list.
        if (documentChoice().FromZUVListe(FListe, TypeListe, indexBouton))
            return;
        if (TypeListe != QLatin1String("ELEMART") || !FListe || indexBouton < 0)
            return;
        if (indexBouton == 0 && FListe->EnregValide()) {
            const QString code = FListe->GetID().toString();
            Article[std::size_t(lastArticle_)]->SetText(code);
            // Looked up at once, so the label and articles_ follow the new text without waiting
            // for the field to be left.
            verifieArticle(lastArticle_);
        } else if (indexBouton >= 10 && indexBouton <= kBoutonFamille) {
            FiltreListeFamille(FListe, indexBouton, filtreArticles_, QStringLiteral("FAMART"));
        }
    });
}

void frmDevisRempRef::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 0) {
            close();
        } else if (Index == 1) {
            AfficheEtat(QString());
            valide();
        }
    });
}

void frmDevisRempRef::valide()
{
    estimateupdate::Remplacement r;
    r.conserveFournisseur = Conserve->Text() == kOui;
    // A return inside the lambda leaves only the lambda. This flag, set after the last check,
    // tells the code below whether to go on.
    bool verifie = false;
    guard(" (TO)", [&] {
        // A code typed and validated with F2 has not been looked up yet: the
        // checks would compare the type and VAT code of the previous one.
        for (int i = 0; i < 2; ++i)
            if (Article[std::size_t(i)]->Text().trimmed() != articles_[std::size_t(i)].code && !verifieArticle(i))
                return;
        // Identical articles are a refusal the user may override. The check then runs again with
        // true, so that any other refusal is still found before the replacement.
        RefusRemplacement refus = controleRemplacement(articles_[0], articles_[1], false);
        if (refus.genre == RefusRemplacement::Identiques) {
            if (AfficheMessage(refus.message, kTitre, QStringLiteral("&Poursuivre;+-&Annuler")) != 1) {
                DonneFocus(Article[1]);
                return;
            }
            refus = controleRemplacement(articles_[0], articles_[1], true);
        }
        if (refus.genre != RefusRemplacement::Aucun) {
            AfficheMessage(refus.message, kTitre);
            // champ counts from 1 while Article counts from 0: a refusal on field 2 gives the
            // focus to Article[1].
            DonneFocus(Article[std::size_t(refus.champ - 1)]);
            return;
        }
        verifie = true;
    });
    if (!verifie || closing())
        return;
    // Taken from articles_ and not from the fields, so the codes replaced are the very ones that
    // were checked.
    r.ancien = articles_[0].code;
    r.nouveau = articles_[1].code;
    const documents::BatchChoice choix = choice();
    if (documents::confirmeLot(texteConfirmationRemplacement(portee(choix), choix.code), kTitre)) {
        guard(" (RR)", [&] {
            const QStringList codes = devisATraiter(*companyDatabase(), choix);
            if (!codes.isEmpty())
                lance(r, codes);
        });
    }
    // Reached alike after a run, an empty list of estimates or a declined confirmation.
    if (!closing())
        close();
}

void frmDevisRempRef::lance(const estimateupdate::Remplacement& r, const QStringList& codes)
{
    dao::Database& db = *companyDatabase();
    Resultat resultat;
    // The result is stored outside the lambda because the report is shown once the progress has
    // ended.
    runWithProgress([&](Suivi& suivi) { resultat = remplaceReference(db, r, codes, suivi); });
    montreResultat(this, resultat, kTitre, QStringLiteral("Compte-rendu du remplacement de référence"));
}

void frmDevisRempRef::searchFocused(QWidget* focus, bool shift)
{
    // The base class handles its own fields first; focus can then match at most one of the two
    // articles.
    documents::BatchWindowFrame::searchFocused(focus, shift);
    for (int i = 0; i < 2; ++i)
        if (focus == Article[std::size_t(i)])
            search(i);
}

void frmDevisRempRef::release()
{
    documents::BatchWindowFrame::release();
    filtreArticles_.reset();
    // Lookups use this table without testing it, so none may follow; articleLeft already returns
    // early once the window is closing.
    FermeRecordset(articlesTable_);
}
