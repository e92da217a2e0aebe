/*
 * Runs the window where a price change is described, then starts it article by article in
 * frmMAJTarifs1 or in one run through MAJAutomatique. ActiveForm has to succeed first: it checks
 * the access right, opens the tables and only then builds the fields. The kind of change chosen
 * decides which other fields are shown or enabled, and change, portee and supplier read the fields
 * when a button is pressed. The recordsets are shared with the scope field and the supplier check
 * until libere closes them.
 */
#include "library/priceupdatewindow/frmMAJTarifs.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/format/Numbers.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FieldRows.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "library/priceupdatewindow/frmMAJTarifs1.h"
#include "library/scopefield/ScopeField.h"
#include "library/scopefield/UpdateQuestion.h"
#include "library/works/TravauxBibliotheque.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The same number goes to VerifieDroitAcces on opening and to TravailExclusifEnCours in libere, so
// both calls must keep using this constant.
constexpr int kTravail = 31;
// Shown beside an empty supplier field, both at the start and when the code is cleared.
const QString kDefaut = QStringLiteral("Fournisseur par défaut");
const QString kTitreMaj = QStringLiteral("Mise à jour des tarifs des articles");

// How the window behaves for one change code; changeCodeLeft applies it.
struct Reglage {
    char code;
    const char* format;
    bool coche;   // the "%" check box, else the "%" label when `unite`
    bool unite;
    bool pvFixe;  // "P.V reste fixe" enabled
    bool fournisseur;
};

// The codes are the letters marked with & in the choices of Saisie[1], and those that
// CalculeNouvellesValeurs tests, so a new choice has to be added in all three places. The flags
// follow that calculation too: only P and V have the check box, as only they read pourcentage, and
// B, C and V disable the fixed sale price, which it ignores for them.
const Reglage kReglages[] = {
    {'P', "3.4;B", true, false, true, true},   {'R', "2.2;B;>0", false, true, true, true},
    {'F', "3.4;B;>0", false, true, true, false}, {'B', "3.4;B", false, true, false, false},
    {'C', "1.6;G;B;>0", false, false, false, false}, {'V', "3.4;B", true, false, false, false},
};

// Navy marks the caption of a usable field and grey that of a disabled one. Starting from the
// label's own palette keeps its other colours.
void colour(QLabel* l, bool on)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, on ? QColor(0, 0, 128) : QColor(128, 128, 128));
    l->setPalette(pal);
}

} // namespace

frmMAJTarifs::frmMAJTarifs(QWidget* parent)
    : UpdateWindowFrame(parent, QStringLiteral("frmMAJTarifs"), kTitreMaj, kTitreMaj), titre_(kTitreMaj)
{
}

// Covers a window destroyed without having been closed; closing_ keeps the unloading from being
// started again.
frmMAJTarifs::~frmMAJTarifs()
{
    if (!closing_)
        unload();
}

// Returns false, with nothing built or shown, when the right is refused, an error occurs, there is
// no company database or the article table is empty.
bool frmMAJTarifs::ActiveForm()
{
    if (!VerifieDroitAcces(kTravail, TravauxBibliotheque()))
        return false;
    // Set as soon as the right is granted, so that libere gives the task back even if the opening
    // fails further on.
    inscrit_ = true;
    // Tells a complete load from an early return: leaving the lambda at one of its tests is not an
    // error, so sansErreur alone would not show it.
    bool charge = false;
    const bool sansErreur = handleErrors(titre_ + QStringLiteral(" (FL)"), [&] {
        auto base = companyDatabase();
        if (!base)
            return;
        articles_ = openTableOnIndex(base.get(), QStringLiteral("ElementArt"), QStringLiteral("Code"));
        if (VerifieTableVide(articles_.get())) {
            AfficheMessage(QStringLiteral("!#Mise à jour impossible : aucun article n'a été défini."),
                           QStringLiteral("Tarifs des articles"));
            return;
        }
        suppliers_ = records::kSupplierTable.open(base.get());
        charge = true;
    });
    if (!sansErreur || !charge)
        return false;
    // Comes after the tables are open, because the scope field built here receives the article
    // recordset.
    build();
    show();
    CentreFeuille(this);
    Saisie[0]->setFocus();
    return true;
}

// Creates the fields and wires them. The order of the captions fixes the indexes used throughout:
// 0 articles, 1 kind of change, 2 supplier, 3 value, 4 fixed sale price.
void frmMAJTarifs::build()
{
    auto* grille = new QGridLayout;
    forms::addCaptionedFields(this, grille, {"Articles:", "Modification:", "Fournisseur:", "Valeur :", "P.V reste fixe:"},
                              Texte.data(), Saisie.data());
    // The index is captured by value, since the loop variable is gone by the time the signal
    // arrives.
    for (int i = 0; i < 5; ++i)
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this, [this, i] { fieldEntered(i); });
    Saisie[0]->setFormat(QStringLiteral("20;M;R;S"));
    Saisie[1]->setTypeChamp(entry::TypeChoice);
    Saisie[1]->setFormat(
        QStringLiteral("&Prix d'achat;&Remise P.A;&Frais Gén.;&Bénéfice;&Coef. mult.;Prix de &vente;#F"));
    // The starting state is set by hand to agree with the P row of kReglages: check box and its %
    // shown, the lone % label hidden, supplier and fixed sale price available.
    Saisie[1]->SetText(QStringLiteral("P"));
    Saisie[2]->setFormat(QStringLiteral("8;M;R;S"));
    Saisie[3]->setTypeChamp(entry::TypeNumber);
    Saisie[3]->setFormat(QStringLiteral("3.4;B;G"));
    Saisie[4]->setTypeChamp(entry::TypeChoice);
    Saisie[4]->setFormat(QStringLiteral("&Oui;&Non;#F"));
    Saisie[4]->SetText(QStringLiteral("O"));
    Label[0] = new QLabel(this);
    Label[0]->setObjectName(QStringLiteral("Label0"));
    Label[2] = new QLabel(kDefaut, this);
    Label[2]->setObjectName(QStringLiteral("Label2"));
    grille->addWidget(Label[0], 0, 2);
    grille->addWidget(Label[2], 2, 2);
    grille->setColumnStretch(2, 1);
    TxtTous = new QLabel(QStringLiteral("Tous"), this);
    TxtTous->setObjectName(QStringLiteral("TxtTous"));
    // Takes over the article field with its label and the "Tous" text; the later scope questions,
    // selections and searches go through this object.
    scope_ = new ScopeField(this, this, Saisie[0], Label[0], TxtTous, articles_.get(),
                            {QStringLiteral("ELEMART"), QStringLiteral("F4 : Sélection des articles"),
                             QStringLiteral("Sélection des articles"),
                             QStringLiteral("!#Cet article n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@"
                                            "l'icône de recherche pour consulter la liste."),
                             QStringLiteral("Article"), QStringLiteral("FAMART"), 10, false});
    Coche = new QCheckBox(this);
    Coche->setChecked(true);  // a percentage, the usual change
    Texte[6] = new QLabel(QStringLiteral("%"), this);
    Texte[5] = new QLabel(QStringLiteral("%"), this);
    Texte[5]->hide();
    auto* unite = new QHBoxLayout;
    unite->addWidget(Coche);
    unite->addWidget(Texte[6]);
    unite->addWidget(Texte[5]);
    unite->addStretch();
    grille->addLayout(unite, 3, 2);
    // Losing the focus while the window closes must not start a check, as libere releases the
    // scope and its recordset.
    connect(Saisie[0], &ctl::StdSais::lostFocus, this, [this] {
        if (!closing_)
            guard(" (LF)", [this] { scope_->left(); });
    });
    connect(Saisie[1], &ctl::StdSais::lostFocus, this, [this] { changeCodeLeft(); });
    connect(Saisie[2], &ctl::StdSais::lostFocus, this,
            [this] { guard(" (DZF)", [this] { supplierLeft(); }); });
    connect(Saisie[2], &ctl::StdSais::searchRequested, this,
            [this] { lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche")); });

    auto* bas = new QHBoxLayout;
    // The last two buttons stand in the same order as the actions listed in Bouton_Click; changing
    // one order means changing the other.
    ajouteBoutons(bas, {"&Quitter; Ech", "&Manuelle; F2", "&Automatique; F3"});
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(grille);
    tout->addLayout(bas);
}

// Can be called only after ActiveForm has succeeded, since scope_ is created in build.
void frmMAJTarifs::setSelection(const QVariantList& cles)
{
    scope_->setSelection(cles);
}

void frmMAJTarifs::fieldEntered(int index)
{
    // Remembered so that automaticUpdate can put the user back in this field after a refused
    // confirmation.
    dernier_ = Saisie[size_t(index)];
    // The code field tells its own status.
    if (index == 0)
        return;
    if (index == 2) {
        AfficheEtat(QStringLiteral("F4 : Liste des fournisseurs"));
    } else {
        AfficheEtat(QString());
    }
}

// Receives the choice made in a list. A supplier is handled here, any other list type is passed to
// the scope field, and a negative button index is ignored.
void frmMAJTarifs::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0)
        return;
    if (TypeListe == QLatin1String("FOURNI")) {
        const QVariant cle = FListe->GetID();
        if (indexBouton != 0 || cle.isNull())
            return;
        Saisie[2]->SetText(cle.toString());
        // Forced, because the list rather than this window may be active at that moment, and the
        // picked code has to be checked even if it equals the one the field held on entry.
        guard(" (DZF)", [this] { supplierLeft(true); });
        return;
    }
    scope_->FromZUVListe(FListe, TypeListe, indexBouton);
}

// Checks the supplier code typed or picked; force skips the tests on the active window and on an
// unchanged code.
void frmMAJTarifs::supplierLeft(bool force)
{
    ctl::StdSais* s = Saisie[2];
    // A focus lost because another window came to the front is not a real exit from the field, so
    // no check is made.
    if (closing_ || (!force && !isActiveWindow()))
        return;
    const QString code = s->Text().trimmed();
    // An empty code is valid and means the default supplier of each article.
    if (code.isEmpty()) {
        Label[2]->setText(kDefaut);
        return;
    }
    // A code that has not changed since the field was entered is not looked up again.
    if (!force && code == s->ValeurGotFocus().trimmed())
        return;
    ContexteExistence c = records::existenceContext(records::kSupplierTable, suppliers_.get(),
                                                    {.form = this,
                                                     .codeField = s,
                                                     .label = Label[2],
                                                     .code = code,
                                                     .previous = s->ValeurGotFocus(),
                                                     .withRecordForm = false});
    VerifieExistence(c, false, false);
}

// Adapts the window to the chosen kind of change. An empty field counts as P, as it does in
// change, so that what is shown agrees with what will be computed.
void frmMAJTarifs::changeCodeLeft()
{
    ctl::StdSais* s = Saisie[1];
    // Compared with the code last applied: a focus fight may take the field
    // out without its ever being entered.
    const QChar code = s->Text().isEmpty() ? QLatin1Char('P') : s->Text().at(0).toUpper();
    if (code == codeApplique_)
        return;
    codeApplique_ = code;
    for (const Reglage& r : kReglages) {
        if (QLatin1Char(r.code) != code)
            continue;
        Saisie[3]->setFormat(QString::fromLatin1(r.format));
        Coche->setVisible(r.coche);
        Texte[6]->setVisible(r.coche);
        Texte[5]->setVisible(r.unite);
        Saisie[4]->setEnabled(r.pvFixe);
        // Disabling the field is not enough, because change reads its text whether or not it is
        // enabled.
        if (!r.pvFixe)
            Saisie[4]->SetText(QStringLiteral("N"));
        colour(Texte[4], r.pvFixe);
        // A hidden supplier field keeps its content.
        for (QWidget* w : {static_cast<QWidget*>(Texte[2]), static_cast<QWidget*>(Saisie[2]),
                           static_cast<QWidget*>(Label[2])})
            w->setVisible(r.fournisseur);
        if (r.fournisseur)
            Saisie[2]->setFocus();
    }
}

// Turns the fields into the change to apply. decPU is not taken from the window; PriceUpdateWalk
// sets it from the document settings.
ChangeTarif frmMAJTarifs::change() const
{
    ChangeTarif c;
    const QString code = Saisie[1]->Text();
    c.code = code.isEmpty() ? QLatin1Char('P') : code.at(0).toUpper();
    c.valeur = ConvertitNombre(Saisie[3]->Text());
    // Read even while the box is hidden, which has no effect on the calculation: only P and V use
    // the flag, and they show the box.
    c.pourcentage = Coche->isChecked();
    c.pvFixe = Saisie[4]->Text() == QLatin1String("O");
    return c;
}

// Translates the scope field's answer into the form the update takes. With neither a code nor a
// selection, the result means all articles.
PorteeTarifs frmMAJTarifs::portee() const
{
    PorteeTarifs p;
    const GlobalUpdateScope champ = scope_->portee();
    p.code = champ.code;
    p.selection = champ.genre == GlobalUpdateScope::Selection;
    p.cles = champ.cles;
    return p;
}

// A value of 0 is refused for the manual update. The automatic one asks instead, since it may be
// run as a plain recalculation of the prices.
bool frmMAJTarifs::valueChecked(bool manuelle)
{
    if (ConvertitNombre(Saisie[3]->Text()) != 0)
        return true;
    if (manuelle) {
        AfficheMessage(QStringLiteral("!#La valeur de modification doit être renseignée !"), titre_);
        Saisie[3]->setFocus();
        return false;
    }
    if (AfficheMessage(QStringLiteral("?#La valeur de modification n'a pas été renseignée !@@Confirmez-vous le "
                                      "recalcul des tarifs ?"),
                       titre_, QStringLiteral("&Oui;+-&Non"))
        != 1) {
        // After a No, the focus goes to the value so that it can be typed at once.
        Saisie[3]->setFocus();
        return false;
    }
    return true;
}

// A press that arrives while the window is closing, or while another window is in front, is
// ignored.
void frmMAJTarifs::Bouton_Click(int index)
{
    if (closing_ || !isActiveWindow())
        return;
    ctl::pressButton(this, index, {[this] { manualUpdate(); }, [this] { automaticUpdate(); }});
}

// Reads the change, the supplier and the scope before the second window is created, then hands
// them all over in one call.
void frmMAJTarifs::manualUpdate()
{
    if (!valueChecked(true))
        return;
    const ChangeTarif c = change();
    const QString four = supplier();
    const PorteeTarifs p = portee();
    auto* manuelle = new frmMAJTarifs1(this);
    // Only a selection has a list to pass on, and it is given before the update starts.
    if (p.selection)
        manuelle->setListe(scope_->list());
    manuelle->MAJ_Tarifs_Manuelle(p, QString(c.code), four, c.valeur, c.pourcentage, c.pvFixe);
}

// Checks the value, asks about the scope, then runs the update and closes the window. A No to
// either question changes nothing.
void frmMAJTarifs::automaticUpdate()
{
    if (!valueChecked(false))
        return;
    const PorteeTarifs p = portee();
    if (AfficheMessage(updateQuestion(scope_->portee(), QStringLiteral("article")), titre_,
                       QStringLiteral("&Oui;+-&Non"), 759)
        != 1) {
        if (dernier_)
            dernier_->setFocus();
        return;
    }
    const QString four = supplier();
    const ChangeTarif c = change();
    // When the run fails, guard returns false and the window stays open with its fields as they
    // were.
    if (!guard(" (MAJA)", [&] {
            // The empty QVariant means no starting article, so the run covers the scope from its
            // beginning.
            if (auto base = companyDatabase())
                MAJAutomatique(*base, c, four, p, QVariant(), titre_);
        }))
        return;
    close();
}

// The field keeps its content while hidden, so a code typed under P and then hidden by choosing F
// must not restrict the update. isHidden is used because it depends on the field's own state, not
// on whether the window is on screen.
QString frmMAJTarifs::supplier() const
{
    // The supplier field counts only where it is shown.
    return !Saisie[2]->isHidden() ? Saisie[2]->Text().trimmed() : QString();
}

// F4 opens the list that belongs to the field holding the focus, and does nothing from the other
// fields.
void frmMAJTarifs::rechercheF4()
{
    if (focusWidget() == Saisie[0])
        scope_->search();
    else if (focusWidget() == Saisie[2])
        lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"));
}

void frmMAJTarifs::libere()
{
    // The scope goes first because it works on articles_, closed just below. It is null when the
    // opening failed before build.
    if (scope_)
        scope_->release();
    FermeRecordset(articles_);
    FermeRecordset(suppliers_);
    // Gives the task back only if ActiveForm obtained it; clearing inscrit_ afterwards prevents a
    // second return.
    if (inscrit_)
        TravailExclusifEnCours(kTravail);
    inscrit_ = false;
}
