// The article form's field events and keys.
#include "library/articlewindow/frmElemArt.h"

#include "library/articlerecord/FicheArticle.h"
#include "library/articles/ReglesPrix.h"
#include "library/articles/TypeArticle.h"
#include "library/families/CodesFamille.h"
#include "library/families/FamilyTable.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/subforms/frmElemPA.h"

#include "company/services/AccountingLink.h"
#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/Fiche.h"
#include "core/records/BoutonsFiche.h"
#include "core/records/FicheListe.h"
#include "core/records/VerifieExistence.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace {

constexpr int kF4 = 115;

// Decides which fields are price fields: champQuitte sends an index to prixQuitte only when this
// returns a rule, and prixQuitte dereferences the result without testing it. A new price field
// therefore needs its case here. Other indexes give nullopt and follow the ordinary path with a
// reason from motifChamp.
std::optional<ChampPrix> regle(int index)
{
    switch (index) {
    case 2: return ChampPrix::PA;
    case 3: return ChampPrix::Fg;
    case 4: return ChampPrix::Pr;
    case 5: return ChampPrix::Ben;
    case 6: return ChampPrix::Pv;
    case 7: return ChampPrix::Marge;
    case 8: return ChampPrix::MargePct;
    case 9: return ChampPrix::CodeTva;
    case 10: return ChampPrix::PvTTC;
    case 19: return ChampPrix::coef;
    default: return std::nullopt;
    }
}

QString statusText(int index)
{
    switch (index) {
    // The account hint depends on VerifieLogicielCompta() because rechercheChamp tests the same
    // condition for fields 13 and 14: without the accounting link F4 does nothing there, so no
    // hint is shown.
    case 0: return QStringLiteral("F11 : Premier code libre");
    case 11: return QStringLiteral("F4 : Liste des familles, Shift F4 : Fiche");
    case 13:
    case 14: return VerifieLogicielCompta() ? QStringLiteral("F4 : Plan comptable") : QString();
    case 9: return QStringLiteral("F4 : Liste des taux de TVA - Barre Espacement : Taux suivant");
    default: return QString();
    }
}

// The reason of a change of a field that has no rule of its own.
QString motifChamp(int index)
{
    if (index == 16)
        return QStringLiteral("Information");
    const QString libelles[] = {QStringLiteral("Référence:"), QStringLiteral("Type:")};
    if (index < 2)
        return MotifModification(libelles[index]);
    switch (index) {
    case 11: return QStringLiteral("Famille");
    case 12: return QStringLiteral("Mot clé");
    case 13: return QStringLiteral("Compte Vente");
    case 14: return QStringLiteral("Compte Achat");
    case 15: return QStringLiteral("Information");
    case 18: return QStringLiteral("Mise à jour");
    case 20: return QStringLiteral("Unité");
    // An empty reason tells champQuitte not to call dateMotif. Price fields don't get this far,
    // since they take their reason from the price rule.
    default: return QString();
    }
}

} // namespace

// Reads the type from field 1, not from typeStocke_, so the field must already hold the new type
// when this is called. Type "F" alone opens the purchase account and buttons 3 to 5.
void frmElemArt::activeSelonType()
{
    const bool fourniture = Saisie[1]->Text() == QLatin1String("F");
    Saisie[14]->setEnabled(fourniture);
    for (int b : {3, 4, 5})
        Bouton[size_t(b)]->setEnabled(fourniture);
    // Button 5 goes with the label switch in BasculeLibelle and has just been disabled, so a
    // technical label still on display is swapped back here.
    if (!fourniture && libelles_.techniqueAffiche())
        BasculeLibelle();
}

// Applies the defaults of a new type to the accounts, and for a type without cost also to the
// prices, the unit and both account tables. The test against typeStocke_ makes a repeated call
// with the same type do nothing, so accounts entered since then are not overwritten by the
// defaults.
void frmElemArt::changeType(const QString& type)
{
    if (type == typeStocke_)
        return;
    typeStocke_ = type;
    activeSelonType();
    const DefautsType d = AppliqueTypeArticle(type, prix_, Saisie[20]->Text());
    // While chargement_ is true fieldChanged returns at once, so the texts written below don't
    // count as typing. The rollback puts back the earlier value on every exit, an exception
    // included, and can be nested inside another load.
    const QScopedValueRollback<bool> loading(chargement_, true);
    Saisie[13]->SetText(d.compteVente);
    Saisie[14]->SetText(d.compteAchat);
    // The accounts are taken from the window before the tables may be replaced, and
    // montreComptesTva shows the outcome afterwards. In the other order the window's older
    // accounts could come back over the new ones.
    litComptesTva();
    if (d.sansCout) {
        prix_ = d.prix;
        Saisie[20]->SetText(d.unite);
        comptesVente_ = d.comptesVente;
        comptesAchat_ = d.comptesAchat;
    }
    montreComptesTva();
    // Runs for every type: prix_ may have been replaced just above, and affichePrix must show
    // figures computed from its current state.
    CalculePrixArticle(prix_, documentSettings().DecPU);
    affichePrix();
}

QString frmElemArt::fieldStatusText(int index) const
{
    return statusText(index);
}

void frmElemArt::fieldEntered(int index)
{
    RecordFormFrame::fieldEntered(index);
    // While the VAT code is typed, its rate would show the old code's.
    if (index == kChampTva && TvaArt)
        TvaArt->hide();
    if (index == 0 || index == 1)
        setProperty("HelpContext", 21);
    // Pairs with rechercheChamp, which passes false before it opens a search; entering a field
    // passes true again.
    ActiveFiche(liste_, true);
}

// Marks the record as modified while the user types. Nothing is validated here, since that waits
// for champQuitte, except that a new type takes effect at once through changeType.
void frmElemArt::fieldChanged(int index)
{
    if (chargement_ || !loaded_)
        return;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (SC)"); }, [&] {
        ctl::StdSais* champ = Saisie[size_t(index)];
        switch (index) {
        case 1:
            // changeType sets typeStocke_ to the new type, so another change event with the same
            // text does nothing.
            if (champ->Text() != typeStocke_) {
                changeType(champ->Text());
                modifie_ = true;
            }
            break;
        case 9:
            // tvaStockee_ moves to the new code once prixQuitte has accepted it, so the comparison
            // is with the last accepted code and not with the text at focus. Typing that code
            // again doesn't clear a modifie_ already set.
            if (champ->Text() != tvaStockee_)
                modifie_ = true;
            break;
        case 11:
        case 13:
        case 14:
        case 20:
            if (champ->Text() != texteFocus_)
                modifie_ = true;
            break;
        default:
            modifie_ = true;
            break;
        }
    });
}

void frmElemArt::fieldLeft(int index)
{
    // The rate stands beside the VAT code again once the code is left.
    if (index == kChampTva && TvaArt)
        TvaArt->show();
    champQuitte(index);
}

// Checks a field as it is left, in a fixed order: whether this exit is to be checked at all,
// whether the entry is acceptable, whether the text changed since focus, and only then the field's
// own rule. A refused entry gets no modification reason.
void frmElemArt::champQuitte(int index)
{
    if (!sortieAControler(Bouton[0]))
        return;
    ctl::StdSais* champ = Saisie[size_t(index)];
    if (!saisieAcceptee(champ))
        return;
    // An untouched price field stops here, so merely tabbing through the prices doesn't apply
    // their rules again.
    if (champ->Text() == texteFocus_)
        return;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (SLF)"); }, [&] {
        // Price fields end here because prixQuitte records the reason that the rule itself
        // returns.
        if (regle(index)) {
            prixQuitte(index);
            return;
        }
        bool accepte = true;
        if (index == 0)
            accepte = codeQuitte();
        else if (index == 11)
            accepte = familleQuitte();
        else if (index == 13 || index == 14)
            accepte = compteQuitte(index);
        if (accepte && index != 0) {
            const QString motif = motifChamp(index);
            if (!motif.isEmpty())
                dateMotif(motif);
        }
    });
}

// Applies the rule of one price field to prix_ and shows all the prices again, as one entry can
// move several others. prix_ takes the result only once the rule has accepted it; a refusal leaves
// through refuse before any account or reason is touched.
void frmElemArt::prixQuitte(int index)
{
    ctl::StdSais* champ = Saisie[size_t(index)];
    ContexteArticle c;
    c.decPU = documentSettings().DecPU;
    c.type = Saisie[1]->Text();
    c.numPA = numPA_;
    c.modifPaNetExterne = [this](int numPA, double pa) {
        // The supplier sub-form may not be open yet, so it is loaded before the rule's change is
        // passed to it. elemPA_ is a QPointer and is tested after the load; without a form the
        // rule receives an empty text.
        LoadElemPA(Saisie[0]->Text().trimmed(), false, numPA);
        return elemPA_ ? elemPA_->ModifPaNetExterne(numPA, pa) : QString();
    };
    // The VAT code is converted from its text: "2" gives 2, and an empty text gives 0.
    const double valeur = index == 9 ? champ->Text().toDouble() : champ->valeur();
    const ResultatRegle r = AppliqueRegle(*regle(index), prix_, valeur, c);
    if (!r.accepte) {
        refuse(index);
        return;
    }
    prix_ = r.prix;
    if (index == 9) {
        tvaStockee_ = champ->Text();
        litComptesTva();
        if (r.comptesTva) {
            // The account tables have six entries, so the code is held between 0 and 5: a code of
            // 7 would use entry 5, and -1 entry 0.
            const auto code = size_t(qBound(0, prix_.CodeTva, 5));
            const QScopedValueRollback<bool> loading(chargement_, true);
            // An empty entry in the table leaves the account on display as it is instead of
            // blanking it.
            if (!comptesVente_[code].isEmpty())
                Saisie[13]->SetText(comptesVente_[code]);
            if (!comptesAchat_[code].isEmpty())
                Saisie[14]->SetText(comptesAchat_[code]);
        }
        montreComptesTva();
    }
    affichePrix();
    dateMotif(r.motif);
}

// Returns true when the code may stand. A disabled code field or an unavailable database accepts
// it unchecked.
bool frmElemArt::codeQuitte()
{
    if (!Saisie[0]->isEnabled())
        return true;
    const auto db = companyDatabase();
    if (!db)
        return true;
    // A proposed code that meanwhile exists is replaced at the save.
    const CodeArticleSaisi saisi
        = ControleCodeArticle(*db, Saisie[0]->Text(), !modeModif_ && !codeLaissePropose(Saisie[0]->Text()));
    // An empty message means acceptance. The code that the check returns, which may differ from
    // what was typed, is then written under chargement_ so that it isn't taken for an edit.
    if (saisi.message.isEmpty()) {
        const QScopedValueRollback<bool> loading(chargement_, true);
        Saisie[0]->SetText(saisi.code);
        return true;
    }
    AfficheMessage(saisi.message, saisi.titre);
    refuse(0);
    return false;
}

bool frmElemArt::familleQuitte()
{
    ctl::StdSais* champ = Saisie[11];
    {
        const QScopedValueRollback<bool> loading(chargement_, true);
        // Cleaned before the lookup, so that the code searched for and the code left in the field
        // are the same.
        champ->SetText(NettoieCode(champ->Text()));
    }
    const auto db = companyDatabase();
    // Without a database or a family table there is nothing to compare with, and the code is
    // accepted as typed.
    if (!db || !db->TableDefs().Contains(records::kArticleFamilyTable.table()))
        return true;
    auto familles = records::kArticleFamilyTable.open(db.get());
    ContexteExistence c = records::existenceContext(
        records::kArticleFamilyTable, familles.get(),
        {.form = this, .codeField = champ, .label = LabelFam, .code = champ->Text(), .previous = texteFocus_});
    if (VerifieExistence(c)) {
        afficheFamille(champ->Text());
        return true;
    }
    refuse(11);
    return false;
}

// Checks an account and files it under the article's current VAT code. With CodeTva 2, leaving
// field 13 writes comptesVente_[2] and leaving field 14 writes comptesAchat_[2]. An empty account
// skips the check and is filed too, which clears that entry.
bool frmElemArt::compteQuitte(int index)
{
    ctl::StdSais* champ = Saisie[size_t(index)];
    const QString compte = champ->Text().trimmed();
    if (!compte.isEmpty() && VerifieLogicielCompta() && !ControleCompteCompta(champ, compte, GetLibelle())) {
        refuse(index);
        return false;
    }
    // The window's accounts are read first, then one entry is replaced, then all are shown.
    // Reading after the change could overwrite the new account.
    litComptesTva();
    const auto code = size_t(qBound(0, prix_.CodeTva, 5));
    (index == 13 ? comptesVente_ : comptesAchat_)[code] = compte;
    montreComptesTva();
    return true;
}

// Serves both the F4 key and the search request of a field. Shift matters for the family only,
// where it opens the family's record instead of the list; an index without a search does nothing.
void frmElemArt::rechercheChamp(int index, bool shift)
{
    handleErrors([&] { return windowTitle() + QStringLiteral(" (SR)"); }, [&] {
        if (index == 11) {
            ActiveFiche(liste_, false);
            if (shift) {
                auto familles = records::kArticleFamilyTable.open(companyDatabase().get());
                ContexteExistence c = records::existenceContext(records::kArticleFamilyTable, familles.get(),
                                                                {.mode = kExistenceOpen,
                                                                 .form = this,
                                                                 .codeField = Saisie[11],
                                                                 .label = LabelFam,
                                                                 .code = Saisie[11]->Text()});
                VerifieExistence(c);
                return;
            }
            const QString code = ChoisitFamille(this, QStringLiteral("FAMART"));
            if (!code.isEmpty()) {
                // Written without the chargement_ guard, unlike the cleaned code in familleQuitte,
                // so that fieldChanged can mark the record as modified. An empty choice leaves the
                // field alone.
                Saisie[11]->SetText(code);
                afficheFamille(code);
                dateMotif(QStringLiteral("Famille"));
            }
        } else if ((index == 13 || index == 14) && VerifieLogicielCompta()) {
            ActiveFiche(liste_, false);
            ChoisitCompteCompta(this, Saisie[size_t(index)], Saisie[size_t(index)]->Format());
        }
    });
}

void frmElemArt::libelleQuitte()
{
    if (libelles_.prendSaisie())
        dateMotif(libelles_.techniqueAffiche() ? QStringLiteral("Libellé Technique") : QStringLiteral("Libellé"));
}

void frmElemArt::BasculeLibelle()
{
    // The pending text must be taken while its own label is still the one displayed; after the
    // switch libelleQuitte would name the other label in the reason.
    if (Libelle->hasFocus())
        libelleQuitte();
    libelles_.bascule(Bouton[5]);
    TxtLib->setText(libelles_.techniqueAffiche() ? QStringLiteral("Libellé") : QStringLiteral("Libellé :"));
}

bool frmElemArt::ownKey(int key, int shift, QKeyEvent*)
{
    // Masking out bit 0 lets through a shift of 0 or 1 only: 2 and 3 both leave 2 and are
    // declined. A field must also be active, because champActif_ is used as the index.
    if (key != kF4 || champActif_ < 0 || (shift & ~1) != 0)
        return false;
    rechercheChamp(champActif_, shift == 1);
    return true;
}

bool frmElemArt::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == TvaArt && e->type() == QEvent::MouseButtonPress) {
        // The rate label acts as a way into the VAT code field, and entering that field hides the
        // label.
        Saisie[9]->setFocus();
        return true;
    }
    if (watched == Libelle) {
        // The label is no numbered field, so its exit is caught here instead of in fieldLeft. The
        // event still goes on to the base filter.
        if (e->type() == QEvent::FocusOut && loaded_ && !unloading_)
            handleErrors([&] { return windowTitle() + QStringLiteral(" (SLF)"); }, [this] { libelleQuitte(); });
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
                // Enter without a modifier moves to the next widget and is consumed here; with
                // Shift or Ctrl it goes on to the base filter.
                focusNextChild();
                return true;
            }
        }
    }
    return RecordFormFrame::eventFilter(watched, e);
}
