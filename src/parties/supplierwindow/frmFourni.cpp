/*
 * Describes the supplier form to its base classes, lays out its fifteen fields and moves their
 * values to and from the record. Fields are known by their index in Saisie, which ties together
 * kChamps, kTextes, the constants of the class and the tab order. Display and save share kTextes,
 * so a column added there goes both ways, while the amount, the two information lines and the note
 * are handled by hand in both. The outstanding amount is a stored column, recomputed only when a
 * search is requested on its field.
 */
#include "parties/supplierwindow/frmFourni.h"

#include "parties/records/CompteTiers.h"
#include "parties/suppliers/EncoursFournisseur.h"

#include "company/services/PaymentsReader.h"
#include "core/format/Numbers.h"
#include "core/forms/FieldRows.h"
#include "core/records/Fiche.h"
#include "core/records/VerifieExistence.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

DefinitionFicheTiers definition()
{
    DefinitionFicheTiers d;
    d.titre = QStringLiteral("Fiche Fournisseur/Sous-traitant");
    d.titreMessages = QStringLiteral("Fournisseur / Sous-Traitant");
    d.etiquetteChargement = QStringLiteral("Fournisseur");
    d.table = QStringLiteral("Fournisseur");
    d.typeListe = QStringLiteral("FOURNI");
    d.element = QStringLiteral("fournisseur");
    d.titreImpression = QStringLiteral("Fournisseurs");
    d.edition = QStringLiteral("LISTFOUR");
    d.supplement = QStringLiteral("Supplément Fournisseur");
    d.note = QStringLiteral("Fournisseur/Sous-traitant");
    d.droitSaisie = 43;
    d.droitSuppression = 44;
    d.droitImpression = 45;
    d.aideChamps = 605;
    d.aideSuppression = 606;
    d.aideImpression = 607;
    d.champNom = frmFourni::kNom;
    d.champCompte = frmFourni::kCompte;
    d.dernierChamp = frmFourni::kEncours;
    d.messageCode = QStringLiteral("!#La zone \"Code\" doit être renseignée.");
    d.messageNom = QStringLiteral("!#La zone \"Nom\" doit être renseignée.");
    d.questionRemplace = QStringLiteral("?#Ce code Fournisseur existe déjà.@Voulez-vous le remplacer ?");
    d.titreRemplace = d.titreMessages;
    d.boutonsRemplace = QStringLiteral("&Oui;+&Non");
    d.fermeSansDroit = true;
    return d;
}

// The fields past the address ones.
const ChampFiche kChamps[8] = {
    {"Interlocuteur:", "30;m"},
    {"Téléphone:", "20;m"},
    {"Télécopie:", "20;m"},
    {"Compte comptable:", "40;F", entry::TypeAccount},
    {"Mode de règlement:", "4;R;M;S"},
    {"Information:", "30;m"},
    {"Information (suite):", "30;m"},
    {"Montant  Encours :", "11.T;G;B;R", entry::TypeNumber},
};

// The columns written before the amount, and the field of each.
const struct {
    const char* colonne;
    // Index in Saisie. The entries stand in writing order, not in index order: Nom (2) comes
    // before Civilite (1), and Interloc (7) before Adr (3).
    int champ;
} kTextes[] = {{"Code", 0},     {"Nom", 2},      {"Civilite", 1}, {"Interloc", 7}, {"Adr", 3},
               {"SuiteAdr", 4}, {"CP", 5},       {"Ville", 6},    {"Tel", 8},      {"Fax", 9},
               {"Compte", 10},  {"ModeReg", 11}};

} // namespace

// The fifteen fields run from 0 to kEncours = 14. The tab-order loop in build() uses the same
// count and must change with it.
frmFourni::frmFourni(QWidget* parent) : FicheCompteTiers(definition(), 15, kModeReg, kExistenceQuiet, parent)
{
    setObjectName(QStringLiteral("frmFourni"));
    build();
}

void frmFourni::OuvreListe(QWidget* parent, const QString& mode)
{
    // The form is created without a parent and no pointer to it is kept here, so its lifetime
    // rests with openFor.
    openFor(parent, QStringLiteral("FOURNI"), new frmFourni, mode, QStringLiteral("frmFourni"));
}

void frmFourni::build()
{
    // Has to come first, since the layout below uses the fields. The eight entries of kChamps are
    // fields 7 to 14: the account, kChamps[3], is 7 + 3 = 10, which is kCompte. An entry inserted
    // in the middle shifts the constants and the indexes in kTextes.
    creeChamps(kChamps);
    auto label = [this](int index) { return libelleChamp(index); };
    const auto row = forms::addFieldRow;
    LblMonnaie = new QLabel(this);
    LblMonnaie->setObjectName(QStringLiteral("LblMonnaie"));
    // One label under two names: the inherited pointer lets the shared code reach the same widget
    // that this form fills and clears.
    LibelleModeReg = libelleModeReg_ = new QLabel(this);
    LibelleModeReg->setObjectName(QStringLiteral("Label%1").arg(kModeReg));

    auto* coord = new QGroupBox(QStringLiteral("Coordonnées"), this);
    QGridLayout* g1 = grilleCoordonnees(coord);
    // Rows 0 to 5 of this grid are left to grilleCoordonnees; the supplier's own fields start at
    // row 6.
    g1->addWidget(label(7), 6, 0);
    g1->addWidget(Saisie[7], 6, 1);
    row(g1, 7, label(8), {Saisie[8]});
    row(g1, 8, label(9), {Saisie[9]});
    // The empty row after the last field takes the spare height, which keeps the fields together
    // at the top.
    g1->setRowStretch(9, 1);

    auto* financ = new QGroupBox(QStringLiteral("Financier"), this);
    auto* g2 = new QGridLayout(financ);
    row(g2, 0, label(kCompte), {Saisie[kCompte]});
    row(g2, 1, label(kModeReg), {Saisie[kModeReg], LibelleModeReg});
    g2->addWidget(label(12), 2, 0);
    g2->addWidget(Saisie[12], 2, 1);
    g2->addWidget(label(kInfoSuite), 3, 0);
    g2->addWidget(Saisie[kInfoSuite], 3, 1);
    row(g2, 4, label(kEncours), {Saisie[kEncours], LblMonnaie});
    g2->setRowStretch(5, 1);

    // Each call links a field to the one before it, hence the start at 1: 0 to 1, then 1 to 2, up
    // to 13 to 14. Tab thus follows the indexes whatever the order of creation.
    for (int i = 1; i < 15; ++i)
        setTabOrder(Saisie[i - 1], Saisie[i]);

    placeCadres(coord, financ);
}

bool frmFourni::chargeTables()
{
    prepareCoordonnees();
    // Set when the tables are loaded rather than in build(), so that the caption follows the
    // company's currency setting at that moment.
    LblMonnaie->setText(documentSettings().DossierEuro ? QStringLiteral("Eur") : QStringLiteral("FrF"));
    return true;
}

// Display -----------------------------------------------------------------

void frmFourni::videFiche()
{
    // The label is not one of the Saisie fields, so it is cleared by hand; otherwise a new record
    // could still show the previous supplier's payment mode.
    LibelleModeReg->clear();
}

void frmFourni::proposeCode(const QString& code)
{
    // Overwrites whatever the account field holds, so this suits a new record only; for a stored
    // one, afficheFiche shows the Compte column.
    Saisie[kCompte]->SetText(CompteTiers(QStringLiteral("401"), code));
}

void frmFourni::afficheFiche(dao::Recordset* rs)
{
    // The code field is left as it stands; the other columns of kTextes replace what their fields
    // held.
    for (const auto& t : kTextes)
        if (t.champ != kCode)
            Saisie[t.champ]->SetText(LitValeurChamp(rs, QString::fromLatin1(t.colonne)).toString());
    // Must follow the loop, which has just filled the payment mode field that this call checks to
    // show the mode's name.
    verifieModeReglement(kModeReg, LibelleModeReg, kExistenceQuiet);
    // A stored value that does not convert to a number is shown as 0.
    Saisie[kEncours]->setValeur(LitValeurChamp(rs, QStringLiteral("Solde")).toDouble());
    Saisie[12]->SetText(LitValeurChamp(rs, QStringLiteral("Info")).toString());
    Saisie[kInfoSuite]->SetText(LitValeurChamp(rs, QStringLiteral("SuiteInfo")).toString());
    // No field of this form shows the note. It is held in note_ and ecritFiche writes it back, so
    // without this read a save would put another record's note on this supplier.
    note_ = LitValeurChamp(rs, QStringLiteral("note")).toString();
}

// Save --------------------------------------------------------------------

void frmFourni::ecritFiche(dao::Recordset* rs)
{
    auto ecrit = [rs](const char* colonne, const QVariant& v) { rs->Fields(QString::fromLatin1(colonne)).SetValue(v); };
    // The code alone is trimmed, as it is in RecalculeEncours, so that the key stored and the key
    // used to find invoices and payments agree.
    for (const auto& t : kTextes)
        ecrit(t.colonne, t.champ == kCode ? Saisie[kCode]->Text().trimmed() : Saisie[t.champ]->Text());
    // The column receives a number converted from the displayed text, the reverse of the setValeur
    // in afficheFiche.
    ecrit("Solde", ConvertitNombre(Saisie[kEncours]->Text()));
    ecrit("Info", Saisie[12]->Text());
    ecrit("SuiteInfo", Saisie[kInfoSuite]->Text());
    ecrit("note", note_);
}

// Fields ------------------------------------------------------------------

QString frmFourni::fieldStatusText(int index) const
{
    switch (index) {
    case kModeReg: return QStringLiteral("F4 : Liste des modes de règlement");
    case kEncours: return QStringLiteral("F4 : Recalculer.");
    default: return FicheCompteTiers::fieldStatusText(index);
    }
}

void frmFourni::recherche(int index, bool shift)
{
    // The amount has no list to choose from, so the search request recalculates it, as
    // fieldStatusText announces; shift has no effect there.
    if (index == kEncours)
        RecalculeEncours();
    else
        FicheCompteTiers::recherche(index, shift);
}

// Recalculation -------------------------------------------------------------

void frmFourni::RecalculeEncours()
{
    guard(" (RS)", [&] {
        // Leaves the lambda only, before any question is asked, when no record form is loaded.
        if (!loaded_)
            return;
        // Only the wording of the question depends on the link: the calculation subtracts the
        // payments in both cases, and they count as 0 without it.
        const bool avecReglements = ObjetReglements() != nullptr;
        const QString texte =
            avecReglements
                ? QStringLiteral("?#Confirmez-vous le recalcul du montant@Encours de ce fournisseur ?")
                : QStringLiteral("?#Le lien avec le logiciel ZUVKYB Financier n'a pas été défini ou n'est@pas "
                                 "correctement établi (se référer au Menu Initialisation/Options/@Paramétrage "
                                 "Financier).@@Aucun règlement ne pouvant être lu pour ce fournisseur, le calcul "
                                 "de@l'encours s'effectuera uniquement sur la base des factures établies.@@"
                                 "Confirmez-vous le recalcul du montant Encours de ce fournisseur ?");
        const DocumentSettings& s = documentSettings();
        // The code and currency settings are captured once, so invoices and payments are summed on
        // the same basis. The calculation below holds this by reference and must therefore run
        // before recalculeMontant returns.
        const ContexteEncours c{Saisie[kCode]->Text().trimmed(), s.DossierEuro, s.TauxEuro, s.DecPTot};
        recalculeMontant(kEncours, texte, QStringLiteral("Recalculer le montant Encours"),
                         QStringLiteral("Recalcul du montant Encours ..."), [&] {
                             // Stays 0 when there is no database or no invoice table. With
                             // invoices of 1200 and payments of 450 the result is 750; without the
                             // table it would be -450.
                             double montant = 0;
                             const auto db = companyDatabase();
                             if (db && db->TableDefs().Contains(QStringLiteral("FactureFour")))
                                 montant = FacturesFournisseur(*db, c);
                             // baseName() stops at the first dot, so a program file named
                             // app.v2.exe is passed as "app".
                             return montant
                                    - ReglementsFournisseur(
                                        c, QFileInfo(QCoreApplication::applicationFilePath()).baseName());
                         });
    });
}
