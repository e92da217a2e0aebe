/*
 * Looks up, writes and deletes a wholesaler's discounts by family through one RemisesGrossiste,
 * while the default discount and the import choice are kept as "Grossistes" parameters under keys
 * built from type_. Charge creates the window and runs load, which has to set type_ and remises_
 * before a handler uses them. A family code, typed or picked from a list, ends in familyChosen,
 * which fills or empties the discount field. The buttons lead to valide and supprime, and efface
 * readies the fields for the next code.
 */
#include "catalogues/wholesalerswindow/frmRemGrossistes.h"
#include "core/format/SqlText.h"

#include "catalogues/wholesalers/RemisesGrossiste.h"
#include "core/format/Numbers.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kSectionRemises = QStringLiteral("Grossistes");

} // namespace

frmRemGrossistes::frmRemGrossistes(QWidget* parent)
    : ToolWindow(QStringLiteral("frmRemGrossistes"), QStringLiteral("Remises"), parent)
{
    // Closing destroys the window, so no pointer to it may be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setKeys({Qt::ShiftModifier});
    auto* grille = new QGridLayout;
    const char* const libelles[] = {"Code Famille:", "Remise associée:", "Remise par &défaut:"};
    for (int i = 0; i < 3; ++i) {
        Saisie[size_t(i)] = new ctl::StdSais(this);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Texte[size_t(i)] = new QLabel(QString::fromUtf8(libelles[i]), this);
        Texte[size_t(i)]->setBuddy(Saisie[size_t(i)]);
    }
    Saisie[0]->setEntryFormat(QStringLiteral("A12 Car=M"));
    for (int i : {1, 2}) {
        Saisie[size_t(i)]->setTypeChamp(entry::TypeNumber);
        Saisie[size_t(i)]->setFormat(QStringLiteral("2.2;B;G"));
    }
    Coche[0] = new QCheckBox(QStringLiteral("Intégrer tous les articles"), this);
    Coche[1] = new QCheckBox(QStringLiteral("N'intégrer que les articles des familles"), this);
    grille->addWidget(Texte[0], 0, 0);
    grille->addWidget(Saisie[0], 0, 1);
    grille->addWidget(Texte[1], 1, 0);
    grille->addWidget(Saisie[1], 1, 1);
    grille->addWidget(Coche[0], 2, 0, 1, 2);
    grille->addWidget(Texte[2], 3, 0);
    grille->addWidget(Saisie[2], 3, 1);
    grille->addWidget(Coche[1], 4, 0, 1, 2);
    const char* const legendes[] = {"&Quitter;Ech", "&Valider;F2", "&Suppr.;F10"};
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    // Creation order gives the layout order, Valider, Suppr., Quitter, while each button keeps its
    // own index for Bouton_Click.
    for (int i : {1, 2, 0}) {
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(legendes[i]), i, this, [this](int n) { Bouton_Click(n); });
        Bouton[size_t(i)]->setMinimumWidth(Bouton[size_t(i)]->sizeHint().width() + 2);
        bas->addWidget(Bouton[size_t(i)]);
    }
    auto* tout = new QVBoxLayout(this);
    tout->setSizeConstraint(QLayout::SetMinimumSize);
    tout->addLayout(grille);
    tout->addLayout(bas);

    // clicked comes from the user only, so the setChecked calls inside coche don't call it again.
    for (int i : {0, 1})
        connect(Coche[size_t(i)], &QCheckBox::clicked, this, [this, i] { coche(i); });
    connect(Saisie[0], &ctl::StdSais::gotFocus, this,
            [] { AfficheEtat(QStringLiteral("F4 : Liste des remises - SHIFT F4 : Liste des familles")); });
    for (int i : {1, 2})
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QString()); });
    connect(Saisie[0], &ctl::StdSais::lostFocus, this, [this] { guard(" (DZ)", [this] { familyLeft(); }); });
    // Enter in the discount field acts as Valider, so a code and its discount can be entered
    // without the mouse.
    connect(Saisie[1], &QLineEdit::returnPressed, this, [this] { Bouton_Click(1); });
    // The discount stays closed until familyChosen gets a code, as a discount alone has no row to
    // go to.
    Saisie[1]->setEnabled(false);
}

// Defined here because the header only declares RemisesGrossiste, and unique_ptr needs the full
// type to delete it.
frmRemGrossistes::~frmRemGrossistes() = default;

frmRemGrossistes* frmRemGrossistes::Charge(QWidget* parent, const QString& type, const QString& nom)
{
    // Not a Qt child: the form table disables the import window meanwhile.
    auto* f = new frmRemGrossistes;
    const bool charge = f->load(type, nom);
    return openedOver(parent, f, charge, f->Saisie[0]);
}

bool frmRemGrossistes::load(const QString& type, const QString& nom)
{
    // Set to true only as the last guarded step, so a load that stops earlier reports false to
    // Charge.
    bool charge = false;
    setWindowTitle(QStringLiteral("Remises ") + nom);
    setErrorCaption(QStringLiteral("Remise"));
    guard(" (FL)", [&] {
        type_ = type;
        auto base = companyDatabase();
        // Comes before remises_ is built, which works on this table.
        wholesalers::CreeTableGrossiste(*base);
        remises_ = std::make_unique<wholesalers::RemisesGrossiste>(*base, type_);
        Saisie[2]->setValeur(ConvertitNombre(LitParametre(kSectionRemises, type_)));
        // Anything but "1", a missing parameter included, selects box 0 and so the import of all
        // articles.
        const bool seules = LitParametre(kSectionRemises, type_ + QStringLiteral("IntegFam")).trimmed()
            == QLatin1String("1");
        coche(seules ? 1 : 0);
        charge = true;
    });
    setErrorCaption(windowTitle());
    return charge;
}

// Keeps exactly one box checked, the other being 1 - index. Clicking the box already checked would
// uncheck it, and setChecked(true) puts it back. The default discount is open only with box 0,
// when articles outside the listed families are imported too.
void frmRemGrossistes::coche(int index)
{
    Coche[size_t(index)]->setChecked(true);
    Coche[size_t(1 - index)]->setChecked(false);
    Saisie[2]->setEnabled(index == 0);
    Texte[2]->setEnabled(index == 0);
}

void frmRemGrossistes::familyLeft()
{
    // When the focus goes to a button there is no lookup, so familyChosen can't replace the
    // discount before the button acts on it.
    if (focusWidget() && qobject_cast<ctl::StdBout*>(focusWidget()))
        return;
    ctl::StdSais* s = Saisie[0];
    // An unchanged code is not looked up again, which keeps a discount typed but not yet written.
    if (s->Text() == s->ValeurGotFocus())
        return;
    familyChosen(s->Text().trimmed());
}

// The family's discount shown, when it has one.
void frmRemGrossistes::familyChosen(const QString& code)
{
    Saisie[1]->setEnabled(!code.isEmpty());
    if (code.isEmpty()) {
        efface();
        return;
    }
    // No row gives an empty field rather than 0, so a family without a discount differs on screen
    // from one whose discount is 0.
    const std::optional<double> remise = remises_->cherche(code);
    if (remise)
        Saisie[1]->setValeur(*remise);
    else
        Saisie[1]->SetText(QString());
}

void frmRemGrossistes::searchFocused(QWidget* focus, bool shift)
{
    if (focus != Saisie[0])
        return;
    // Both lists name this window as def.feuille, and their typeListe comes back in FromZUVListe
    // to tell which column holds the code.
    guard(" (SR)", [&] {
        lists::DefListe def;
        def.feuille = this;
        def.simple = true;
        if (shift) {
            def.typeListe = QStringLiteral("FAMART");
            def.table = QStringLiteral("FamilleArticle");
            def.sqlDefaut = QStringLiteral("SELECT FamilleArticle.Code, FamilleArticle.Libelle FROM FamilleArticle"
                                           " ORDER BY Libelle");
            def.boutons = QStringLiteral("6,&Fermer,Ech,") + QString::number(27) + QStringLiteral(";0,&Valider,Ent,")
                          + QString::number(13);
        } else {
            def.typeListe = QStringLiteral("GROS");
            def.table = QStringLiteral("Grossiste");
            def.sqlDefaut = QStringLiteral("SELECT Grossiste.Type, Grossiste.Famille, Grossiste.Remise FROM Grossiste"
                                           " ORDER BY Famille");
            // The key is the program's own, quoted as a text all the same.
            def.wherePrincipal = QStringLiteral("Grossiste.Type = ") + sqlText(type_, QLatin1Char('\''));
            def.boutons = QStringLiteral("1,&Fermer,Ech,") + QString::number(27) + QStringLiteral(", 2")
                          + QStringLiteral(";0,&Valider,Ent,") + QString::number(13) + QStringLiteral(", 1");
        }
        lists::InitialiseListe(this, def);
    });
}

void frmRemGrossistes::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // Index 0 is Valider in both button strings of searchFocused; Fermer is 6 or 1 and changes
    // nothing here.
    if (!FListe || indexBouton != 0 || !FListe->EnregValide())
        return;
    guard(" (ZL)", [&] {
        QString code;
        if (TypeListe.compare(QLatin1String("FAMART"), Qt::CaseInsensitive) == 0)
            code = FListe->GetID().toString();
        else if (TypeListe.compare(QLatin1String("GROS"), Qt::CaseInsensitive) == 0)
            code = FListe->valeur(QStringLiteral("Famille")).toString();
        else
            return;
        // Cut to 12 characters: a 15-character code is looked up by its first 12. The lookup is
        // called directly, since familyLeft runs only when the field loses focus.
        Saisie[0]->SetText(code.left(12));
        familyChosen(Saisie[0]->Text().trimmed());
    });
}

void frmRemGrossistes::Bouton_Click(int index)
{
    if (!Bouton[size_t(index)]->isEnabled())
        return;
    guard(" (BC)", [&] { ctl::pressButton(this, index, {[this] { valide(); }, [this] { supprime(); }}); });
}

// Works in two stages: with a code, its discount is written and the fields are emptied for the
// next one; without a code, the window closes. Entering "A" with 12.5 and validating twice writes
// the row, then closes.
void frmRemGrossistes::valide()
{
    // Written ahead of the check below, so the default discount is kept even when the message
    // stops the rest.
    EcritParametre(kSectionRemises, type_, QString::number(Saisie[2]->valeur()));
    const bool seules = Coche[1]->isChecked();
    const QString code = Saisie[0]->Text().trimmed();
    // Importing only the families' articles needs at least one family. A code being entered
    // counts, as its row is written further down.
    if (code.isEmpty() && seules && remises_->vide()) {
        AfficheMessage(QStringLiteral("!#Aucune famille de remise n'a été saisie pour ce grossiste.@"
                                      "Vous ne pouvez donc pas intégrer uniquement les articles"
                                      "@appartenant aux familles de remise."),
                       windowTitle());
        return;
    }
    EcritParametre(kSectionRemises, type_ + QStringLiteral("IntegFam"), seules ? QStringLiteral("1") : QStringLiteral("0"));
    if (code.isEmpty()) {
        close();
        return;
    }
    remises_->ecrit(code, Saisie[1]->valeur());
    efface();
}

// A code deletes that family's row; no code means all the wholesaler's rows, hence the question
// first. The fields are emptied in both cases, even after a refusal.
void frmRemGrossistes::supprime()
{
    const QString code = Saisie[0]->Text().trimmed();
    if (code.isEmpty()) {
        if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression de toutes les@remises concernant le "
                                          "grossiste : ")
                               + type_ + QStringLiteral(" ?"),
                           QStringLiteral("Suppression"), QStringLiteral("&Oui;-+&Non"))
            == 1)
            remises_->supprimeTout();
    } else {
        remises_->supprime(code);
    }
    efface();
}

// Also called by familyChosen on an empty code, so leaving the family field emptied brings the
// focus back to it.
void frmRemGrossistes::efface()
{
    Saisie[0]->SetText(QString());
    Saisie[1]->SetText(QString());
    Saisie[1]->setEnabled(false);
    Saisie[0]->setFocus();
}

// Drops the discount access and clears the F4 hint that the family field put in the status text.
void frmRemGrossistes::release()
{
    remises_.reset();
    AfficheEtat(QString());
}
