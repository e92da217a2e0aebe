/*
 * Runs the employee record form on top of the FicheTiers base. A table of thirteen fields gives
 * each entry its column, caption, format and type, and the loops that build, display and save the
 * form walk it by index. The constructor hands the base a definition holding titles, table name
 * and right numbers, then builds the controls. The overrides add what differs for employees, above
 * all a numeric code that becomes a 32-bit key and counts as missing when it is 0.
 */
#include "parties/employeewindow/frmSalarie.h"

#include "core/format/Numbers.h"
#include "core/forms/FieldRows.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "dialogs/addressfields/Completions.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

DefinitionFicheTiers definition()
{
    DefinitionFicheTiers d;
    d.titre = QStringLiteral("Fiche Salarié");
    // Messages and error tags carry the caption of the moment.
    d.titreMessages = QString();
    d.etiquetteChargement = QStringLiteral("Salarié");
    d.table = QStringLiteral("Salarie");
    d.typeListe = QStringLiteral("SALARI");
    d.element = QStringLiteral("salarié");
    d.titreImpression = QStringLiteral("Salariés");
    d.edition = QStringLiteral("LISTSAL");
    d.supplement = QStringLiteral("Supplément Salarié");
    d.note = QStringLiteral("Salarié");
    d.droitSaisie = 46;
    d.droitSuppression = 47;
    d.droitImpression = 48;
    d.aideSuppression = 610;
    d.aideImpression = 611;
    // Matches the 4 that opens the format of the Code entry in kChamps; the two go together.
    d.largeurCode = 4;
    d.champNom = frmSalarie::kNom;
    d.dernierChamp = frmSalarie::kInfoSuite;
    d.questionRemplace = QStringLiteral("?#Ce code correspond à une fiche@Voulez-vous remplacer cette fiche ?");
    d.titreRemplace = QString();
    d.boutonsRemplace = QStringLiteral("&Oui;+&Non");
    return d;
}

struct Champ {
    const char* colonne;
    const char* libelle;  // empty: placed beside another field
    const char* format;
    int type = entry::TypeText;
};

// The position in this table is the index of the entry in Saisie and the value behind kNom, kCP,
// kVille and the other constants. Inserting or moving a row means adjusting those constants and
// the bare 2, 3, 11 and 13 used in build.
const Champ kChamps[13] = {
    {"Code", "Code :", "4;G;M;B;S;>0", entry::TypeNumber},
    {"Nom", "Nom:", "30;m"},
    {"Adr", "Adresse:", "50;m"},
    {"SuiteAdr", "Adresse (suite):", "50"},
    {"CP", "CP/Ville:", "15;m"},
    {"Ville", "", "25;m"},
    {"Pays", "Pays:", "20;m"},
    {"Tel", "Téléphone:", "20;m"},
    {"CoutTrav", "Coût H. travail:", "3.P;B;>0", entry::TypeNumber},
    {"CoutAbsence", "Coût H. absence:", "3.P;B;>0", entry::TypeNumber},
    {"CoutIntemp", "Coût H. intempérie:", "3.P;B;>0", entry::TypeNumber},
    {"Info", "Information:", "30;m"},
    {"SuiteInfo", "Information (suite):", "30;m"},
};

bool estNombre(int index)
{
    return kChamps[index].type == entry::TypeNumber;
}

} // namespace

frmSalarie::frmSalarie(QWidget* parent) : FicheTiers(definition(), 13, parent)
{
    setObjectName(QStringLiteral("frmSalarie"));
    build();
}

void frmSalarie::OuvreListe(QWidget* parent, const QString& mode)
{
    openFor(parent, QStringLiteral("SALARI"), new frmSalarie, mode, QStringLiteral("frmSalarie"));
}

// A code that converts to 0 is dropped here and never reaches the base class.
void frmSalarie::CodeAGerer(const QVariant& Code, int Op)
{
    if (ConvertitNombre(Code.toString()) == 0)
        return;
    FicheTiers::CodeAGerer(Code, Op);
}

void frmSalarie::build()
{
    // The entries must exist before the layout loop, because the postcode row also places the town
    // entry, which has a later index.
    for (int i = 0; i < 13; ++i)
        creeChamp(i, QString::fromUtf8(kChamps[i].format), kChamps[i].type);
    auto* grid = new QGridLayout;
    int ligne = 0;
    for (int i = 0; i < 13; ++i) {
        // The town has no row of its own, so rows are counted apart from indexes: the country,
        // index 6, lands on row 5.
        if (i == kVille)
            continue;
        QLabel* l = libelle(i, kChamps[i].libelle);
        grid->addWidget(l, ligne, 0);
        auto* box = new QHBoxLayout;
        // Name, address and information entries take the spare width; the others keep theirs and
        // are pushed left by the stretch added below.
        box->addWidget(Saisie[i], i == kNom || i == 2 || i == 3 || i >= 11 ? 1 : 0);
        if (i == kCP)
            box->addWidget(Saisie[kVille]);
        if (i >= kCoutTrav && i <= kCoutIntemp) {
            auto* monnaie = new QLabel(this);
            monnaie->setObjectName(QStringLiteral("LblMonnaie"));
            // Cost entries 8 to 10 map to labels 0 to 2, which chargeTables fills with the
            // currency.
            LblMonnaie[size_t(i - kCoutTrav)] = monnaie;
            box->addWidget(monnaie);
        }
        if (i != kNom && i != 2 && i != 3 && i < 11)
            box->addStretch();
        grid->addLayout(box, ligne++, 1);
    }
    // Chained by index, so the tab key goes from postcode to town to country.
    for (int i = 1; i < 13; ++i)
        setTabOrder(Saisie[i - 1], Saisie[i]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    ajouteBoutons(layout);
}

bool frmSalarie::chargeTables()
{
    // Created once and kept, while the currency below is read again on each call because it
    // depends on the company's settings.
    if (!adresse_)
        adresse_ = address::completeAddress(Saisie[kCP], Saisie[kVille]);
    const QString monnaie = documentSettings().DossierEuro ? QStringLiteral("Eur") : QStringLiteral("FrF");
    for (QLabel* l : LblMonnaie)
        l->setText(monnaie);
    return true;
}

static QVariant cleSalarie(const QString& code)
{
    // The column holds a number, so an entry of "0012" and one of "12" give the same key, 12.
    return qint32(ConvertitNombre(code));
}

QVariant frmSalarie::cle(const QString& code) const
{
    return cleSalarie(code);
}

bool frmSalarie::codeRenseigne() const
{
    return ConvertitNombre(Saisie[kCode]->Text()) != 0;
}

void frmSalarie::afficheFiche(dao::Recordset* rs)
{
    // Starts after the code, whose entry is left as it stands.
    for (int i = 1; i < 13; ++i) {
        const QVariant v = LitValeurChamp(rs, QString::fromLatin1(kChamps[i].colonne));
        // An empty variant converts to 0 here, so a cost without a value shows as zero.
        if (estNombre(i))
            Saisie[i]->setValeur(v.toDouble());
        else
            Saisie[i]->SetText(v.toString());
    }
    note_ = LitValeurChamp(rs, QStringLiteral("note")).toString();
}

void frmSalarie::ecritFiche(dao::Recordset* rs)
{
    for (int i = 0; i < 13; ++i) {
        const QString texte = Saisie[i]->Text();
        QVariant v = texte;
        // Tested before the general number case, since the code is also a number field but must be
        // stored in the same 32-bit form that cle returns.
        if (i == kCode)
            v = cleSalarie(texte);
        else if (estNombre(i))
            v = ConvertitNombre(texte);
        rs->Fields(QString::fromLatin1(kChamps[i].colonne)).SetValue(v);
    }
    // The note has no entry in this form; note_ carries it from afficheFiche to the save.
    rs->Fields(QStringLiteral("note")).SetValue(note_);
}
