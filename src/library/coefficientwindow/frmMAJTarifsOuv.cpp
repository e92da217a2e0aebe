/*
 * Runs the window that gives a choice of works new percentage rates. ActiveForm checks the
 * calculation mode, the access right and that works exist before it builds and shows the fields.
 * The user picks the works in field 0 through scope_ and types the rates in fields 1 to 4, where
 * an empty field means no change and a zero is a real rate. update collects both, asks for
 * confirmation and hands them to MAJCoefficients. The window also answers the print requests of
 * the works list through printed_, and libere gives back the tables and the access right.
 */
#include "library/coefficientwindow/frmMAJTarifsOuv.h"

#include "company/fields/DecimalFields.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/format/Numbers.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FieldRows.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "library/scopefield/ScopeField.h"
#include "library/scopefield/UpdateQuestion.h"
#include "library/works/TravauxBibliotheque.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryCheck.h"
#include "platform/entry/EntryFormat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kTravail = 36;

// Without "B" a zero shows, and so sets the rate; with it an empty field
// stays empty, and keeps each work's own rate.
QString withBlankZero(const QString& format, bool on)
{
    QStringList items = format.split(QLatin1Char(';'));
    // Every "B" is removed before one is added, so it can't pile up. "3.4;B;>0;<999.9999" becomes
    // "3.4;>0;<999.9999" when off and "3.4;>0;<999.9999;B" when on.
    items.removeAll(QStringLiteral("B"));
    if (on)
        items << QStringLiteral("B");
    return items.join(QLatin1Char(';'));
}

// Keeps an empty field apart from a zero: empty gives nullopt and leaves the works' own rate,
// while "0" gives 0 and is written to them.
std::optional<double> rate(const ctl::StdSais* s)
{
    const QString t = s->Text().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return ConvertitNombre(t);
}

} // namespace

frmMAJTarifsOuv::frmMAJTarifsOuv(QWidget* parent)
    : UpdateWindowFrame(parent, QStringLiteral("frmMAJTarifsOuv"),
                        QStringLiteral("Mise à jour des coefficients des ouvrages"), titreCoefficients())
{
}

frmMAJTarifsOuv::~frmMAJTarifsOuv()
{
    // A window already closed has been through unload; this covers one destroyed without being
    // closed.
    if (!closing_)
        unload();
}

// Returns false, with nothing shown, when a condition fails. Tables are opened only after the
// access right is obtained.
bool frmMAJTarifsOuv::ActiveForm()
{
    if (!totalDryCostMode()) {
        AfficheMessage(QStringLiteral("i#Le mode de calcul des ouvrages que vous@avez défini en préférence ne permet "
                                      "pas@la mise à jour des coefficients des ouvrages."),
                       titreCoefficients());
        return false;
    }
    if (!VerifieDroitAcces(kTravail, TravauxBibliotheque()))
        return false;
    // Set as soon as the right is held, so that libere gives it back even if the opening fails
    // further down.
    inscrit_ = true;
    bool charge = false;
    const bool sansErreur = handleErrors(titreCoefficients() + QStringLiteral(" (FL)"), [&] {
        auto base = companyDatabase();
        if (!base)
            return;
        works_ = openTableOnIndex(base.get(), QStringLiteral("ElementOuv"), QStringLiteral("Code"));
        if (VerifieTableVide(works_.get())) {
            AfficheMessage(QStringLiteral("!#Mise à jour impossible : aucun ouvrage n'a été défini."),
                           titreCoefficients());
            return;
        }
        charge = true;
    });
    // Both tests are needed: an error makes handleErrors return false, while a missing database or
    // an empty table leaves the lambda normally with charge still false.
    if (!sansErreur || !charge)
        return false;
    // Must follow the opening of works_, because build passes the recordset's raw pointer to the
    // scope field.
    build();
    AppliqueFormatsDecimales(this);
    show();
    CentreFeuille(this);
    Saisie[0]->setFocus();
    return true;
}

void frmMAJTarifsOuv::build()
{
    auto* grille = new QGridLayout;
    const auto libelles = {"Ouvrages:", "F.G. Fourniture:", "F.G. Main-d'oeuvre:", "F.G. Matériel:", "Bénéfice:"};
    forms::addCaptionedFields(this, grille, libelles, Texte.data(), Saisie.data());
    for (int i = 0; i < 5; ++i) {
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this, [this, i] { dernier_ = Saisie[size_t(i)]; });
        if (i == 0)
            continue;
        Saisie[size_t(i)]->setTypeChamp(entry::TypeNumber);
        // Rates 1 to 3 must be above zero when one is typed, while rate 4 may be negative, down to
        // just above -999.9999.
        Saisie[size_t(i)]->setFormat(i < 4 ? QStringLiteral("3.4;B;>0;<999.9999")
                                           : QStringLiteral("3.4;B;>-999.9999;<999.9999"));
        TxtPc[size_t(i)] = new QLabel(QStringLiteral("%"), this);
        grille->addWidget(TxtPc[size_t(i)], i, 2);
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this, [this, i] { rateEntered(i); });
        connect(Saisie[size_t(i)], &ctl::StdSais::lostFocus, this, [this, i] { rateLeft(i); });
        connect(Saisie[size_t(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& text) { rateEdited(i, text); });
    }
    Saisie[0]->setFormat(QStringLiteral("20;M;R;S"));
    Label0 = new QLabel(this);
    Label0->setObjectName(QStringLiteral("Label0"));
    grille->addWidget(Label0, 0, 2, 1, 2);
    grille->setColumnStretch(3, 1);
    TxtTous = new QLabel(QStringLiteral("Tous"), this);
    TxtTous->setObjectName(QStringLiteral("TxtTous"));
    scope_ = new ScopeField(this, this, Saisie[0], Label0, TxtTous, works_.get(),
                            {QStringLiteral("ELEMOUV"), QStringLiteral("F4 : Sélection des ouvrages"),
                             QStringLiteral("Sélection des ouvrages"),
                             QStringLiteral("!#Cet ouvrage n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@"
                                            "l'icône de recherche pour consulter la liste."),
                             QStringLiteral("Ouvrage"), QStringLiteral("FAMOUV"), 13, true});
    connect(Saisie[0], &ctl::StdSais::lostFocus, this, [this] {
        // Moving to the Quit button skips the check, so a wrong code in the field can't hold the
        // user in the window.
        if (!closing_ && !Bouton[0]->hasFocus())
            guard(" (LF)", [this] { scope_->left(); });
    });

    auto* bas = new QHBoxLayout;
    ajouteBoutons(bas, {"&Quitter; Ech", "&Valider;F2", "&Défaut;F3"});
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(grille);
    tout->addLayout(bas);
}

void frmMAJTarifsOuv::setSelection(const QVariantList& cles)
{
    scope_->setSelection(cles);
}

void frmMAJTarifsOuv::rateEntered(int)
{
    AfficheEtat(QString());
}

void frmMAJTarifsOuv::rateEdited(int index, const QString& text)
{
    // Typed by the user only: "Défaut" fills the fields without this.
    ctl::StdSais* s = Saisie[size_t(index)];
    // Emptying the field brings "B" back, so that it stays blank; typing anything removes it, so
    // that a typed 0 remains visible and counts as a rate.
    const QString format = withBlankZero(s->Format(), text.trimmed().isEmpty());
    if (format != s->Format())
        s->setFormat(format);
}

// Checks a rate on exit, except when the window is closing, has lost activation or the focus went
// to Quit. The message text is obtained before the value from the time of focus is put back, since
// it describes the rejected entry.
void frmMAJTarifsOuv::rateLeft(int index)
{
    ctl::StdSais* s = Saisie[size_t(index)];
    if (closing_ || !isActiveWindow() || Bouton[0]->hasFocus())
        return;
    QString erreur;
    s->GetMessageErreur(erreur);
    if (erreur.isEmpty())
        return;
    s->SetText(s->ValeurGotFocus());
    AfficheErreurSaisie(s, erreur);
}

void frmMAJTarifsOuv::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    scope_->FromZUVListe(FListe, TypeListe, indexBouton);
}

// Answers the list during a print: message 0 opens the tables, 3 asks for a value and 5 closes
// them. For message 3, ARG holds the field number, the work code and the line number. Other
// messages, and a request that fails with an error, return 0.
QVariant frmMAJTarifsOuv::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer = 0;
    handleErrors(titreCoefficients() + QStringLiteral(" (I)"), [&] {
        if (Msg == 0) {
            if (auto base = companyDatabase())
                printed_.ouvre(*base);
        } else if (Msg == 3) {
            answer = printed_.valeur(ARG.value(0).toInt(), ARG.value(1).toString(), ARG.value(2));
        } else if (Msg == 5) {
            printed_.ferme();
        }
    });
    return answer;
}

TauxOuvrages frmMAJTarifsOuv::taux() const
{
    return {rate(Saisie[1]), rate(Saisie[2]), rate(Saisie[3]), rate(Saisie[4])};
}

void frmMAJTarifsOuv::defaults()
{
    const CompanyParameters& p = companyParameters();
    const double values[] = {p.FgF, p.FgMO, p.FgMat, p.Ben};
    for (int i = 1; i <= 4; ++i) {
        // The format loses its "B" before the value is set, so a company rate of zero shows as 0
        // and will be applied, not read as an empty field.
        Saisie[size_t(i)]->setFormat(i < 4 ? QStringLiteral("3.4;>0") : QStringLiteral("3.4"));
        Saisie[size_t(i)]->setValeur(values[i - 1]);
    }
    if (Saisie[1]->isEnabled() && Saisie[1]->isVisible())
        Saisie[1]->setFocus();
}

// The rates and the scope are read before the question, so the values the user confirms are the
// ones written.
void frmMAJTarifsOuv::update()
{
    const TauxOuvrages t = taux();
    if (t.aucun()) {
        AfficheMessage(QStringLiteral("!#Vous devez définir au moins une@valeur à mettre à jour."), titreCoefficients());
        Saisie[1]->setFocus();
        return;
    }
    const GlobalUpdateScope p = scope_->portee();
    const QString question = updateQuestion(p, QStringLiteral("ouvrage"));
    if (AfficheMessage(question, titreCoefficients(), QStringLiteral("&Oui;+-&Non")) != 1) {
        // After a refusal the focus returns to the last field entered, which the build step
        // records in dernier_.
        if (dernier_)
            dernier_->setFocus();
        return;
    }
    BilanMaj bilan;
    if (!guard(" (MAJA)", [&] {
            if (auto base = companyDatabase())
                bilan = MAJCoefficients(*base, p, t);
        }))
        return;
    // An error or a scope with no first work leaves the window open, so the user can correct the
    // choice and try again.
    if (!bilan.aucun)
        close();
}

void frmMAJTarifsOuv::Bouton_Click(int index)
{
    if (closing_ || !isActiveWindow())
        return;
    ctl::pressButton(this, index, {[this] { update(); }, [this] { defaults(); }});
}

void frmMAJTarifsOuv::rechercheF4()
{
    // The scope is the one field with a search here; F4 in a rate field does nothing.
    if (focusWidget() == Saisie[0])
        scope_->search();
}

void frmMAJTarifsOuv::libere()
{
    // scope_ may still be null, as the opening can fail before build. It is released before works_
    // is closed because it was given that recordset's pointer.
    if (scope_)
        scope_->release();
    printed_.ferme();
    FermeRecordset(works_);
    if (inscrit_)
        TravailExclusifEnCours(kTravail);
    // Cleared so that a second call doesn't give the right back twice.
    inscrit_ = false;
}
