/*
 * Lets the user tick kinds of old records, narrow five of them by document code, set a limit date
 * and start the purge. `Purges` checks the right, builds the form and loads it through `charge`,
 * which asks `genresVides` which kinds still hold rows and disables the others. `Valider` turns
 * the ticked boxes, the document choices and the date into one `DemandePurge`, passes it to
 * `LancePurges` and shows the resulting message. One index ties everything together: 0 to 4 are
 * the kinds chosen by code and 5 is stock movements, in the order of `GenrePurge`.
 */
#include "utilities/purgeswindow/frmPurges.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"
#include "utilities/purges/PurgeRun.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Purges");
// The number checked before opening and passed on again in `release`. `PurgeRun.cpp` reserves job
// sites under the same number, as `kPurgeTask`, so the two must stay equal.
constexpr int kDroit = 102;

const QString kSearchHint = QStringLiteral("@@Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche pour "
                                           "consulter la liste.");

// `hint` must begin with "F4 : ", because its first five characters are cut by length without
// being checked: "F4 : Sélection des devis" also yields "Sélection des devis". Text with accents
// goes through UTF-8; the table and list names are plain ASCII.
documents::DocumentKind kind(const char* caption, const char* table, const char* list, const char* hint,
                             const QString& missing)
{
    const QString status = QString::fromUtf8(hint);
    return {QString::fromUtf8(caption), QString::fromLatin1(table), QString::fromLatin1(list), status,
            status.mid(QStringLiteral("F4 : ").size()), missing + kSearchHint, kCaption, QString()};
}

// What an empty code field stands for, by the gender of the kind.
const std::array<const char*, 5> kAllWords{"Tous", "Toutes", "Toutes", "Toutes", "Tous"};

// The five kinds chosen by code.
const std::array<documents::DocumentKind, 5>& kinds()
{
    // The order must follow `GenrePurge` and `kAllWords`: a row moved here alone would show one
    // kind and purge another.
    static const std::array<documents::DocumentKind, 5> k{
        kind("Devis:", "Devis", "DEVIS", "F4 : Sélection des devis", QStringLiteral("!#Ce devis n'existe pas.")),
        kind("Factures:", "Facture", "FACCLI", "F4 : Sélection des factures",
             QStringLiteral("!#Cette facture n'existe pas.")),
        kind("Commandes Fournisseur:", "CmdFou", "CMDFOU", "F4 : Sélection des commandes fournisseurs",
             QStringLiteral("!#Cette commande fournisseur n'existe pas.")),
        kind("Factures Fournisseur:", "FactureFour", "FACFOU", "F4 : Sélection des factures fournisseurs",
             QStringLiteral("!#Cette facture n'existe pas.")),
        kind("Suivis de chantier:", "Suivi", "SUIVI", "F4 : Sélection des suivis",
             QStringLiteral("!#Ce suivi n'existe pas.")),
    };
    return k;
}

// Gives, for example, "05/03/24 - Fournisseur [ABC]". The date field is a parameter because
// supplier orders and supplier invoices name it differently.
QString supplierDescription(dao::Recordset* rs, const QString& dateField)
{
    return LitValeurChamp(rs, dateField).toDate().toString(QStringLiteral("dd/MM/yy"))
           + QStringLiteral(" - Fournisseur [") + LitValeurChamp(rs, QStringLiteral("CodeFou")).toString()
           + QStringLiteral("]");
}

} // namespace

frmPurges::frmPurges(QWidget* parent) : forms::ToolWindow(QStringLiteral("frmPurges"), kCaption, parent)
{
    // The choices must exist before `build`, which dereferences them to lay out their rows.
    for (std::size_t i = 0; i < choices_.size(); ++i)
        choices_[i] = std::make_unique<documents::DocumentChoice>(kinds()[i]);
    build();
}

frmPurges::~frmPurges() = default;

void frmPurges::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        const QString caption = i < 5 ? kinds()[static_cast<std::size_t>(i)].caption
                                      : QStringLiteral("Mouvements de Stocks:");
        if (i < 5) {
            documents::DocumentChoice& c = *choices_[static_cast<std::size_t>(i)];
            c.addRow(this, grid, i);
            // The box carries the caption of the row.
            QWidget* caption = grid->itemAtPosition(i, 0)->widget();
            // Empties cell (i, 0) for the check box added below. This `caption` hides the string
            // of the same name only inside this block, so the box still gets the text.
            grid->removeWidget(caption);
            delete caption;
            Saisie[i] = c.code;
            Label[i] = c.label;
            TxtTous[i] = c.all;
            TxtTous[i]->setText(QString::fromUtf8(kAllWords[static_cast<std::size_t>(i)]));
        }
        Coche[i] = new ctl::StdCoche(caption, this);
        Coche[i]->setObjectName(QStringLiteral("Coche"));
        grid->addWidget(Coche[i], i, 0);
    }
    grid->addWidget(new QLabel(QStringLiteral("Date limite de fin de purge:"), this), 6, 0);
    SaisDate = new ctl::StdSais(this);
    SaisDate->setObjectName(QStringLiteral("SaisDate"));
    SaisDate->setTypeChamp(entry::TypeDate);
    SaisDate->setEntryFormat(QStringLiteral("D RCH"));
    // Room for a whole date beside the search icon.
    SaisDate->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) * 2);
    grid->addWidget(SaisDate, 6, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    Bouton[0] = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton[1] = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i : {0, 1}) {
        Bouton[i]->setObjectName(QStringLiteral("Bouton"));
        buttons->addWidget(Bouton[i]);
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    layout->addLayout(buttons);
}

frmPurges* frmPurges::Purges(QWidget* parent)
{
    if (!VerifieDroitAcces(kDroit))
        return nullptr;
    // The constructor has already run `build`, so `SaisDate` is set whichever argument below is
    // evaluated first.
    auto* form = new frmPurges(parent);
    return openedOver(parent, form, form->charge(), form->SaisDate);
}

bool frmPurges::charge()
{
    return load(kCaption + QStringLiteral(" (FL)"), [&] {
        const auto vides = utilities::genresVides(*companyDatabase());
        // With all six tables empty the load returns false after telling the user; a single kind
        // with rows is enough to go on.
        if (std::all_of(vides.begin(), vides.end(), [](bool v) { return v; })) {
            AfficheMessage(QStringLiteral("i#Toutes les purges ont été effectuées."), kCaption);
            return false;
        }
        for (std::size_t i = 0; i < vides.size(); ++i) {
            Coche[i]->setEnabled(!vides[i]);
            // Index 5, stock movements, has a check box only; going on would read past the end of
            // the five-element arrays.
            if (i >= choices_.size())
                continue;
            Saisie[i]->setEnabled(!vides[i]);
            // The choice of an empty kind is neither opened nor attached, which is why the other
            // methods test that a field is enabled or a box ticked before using its choice.
            if (vides[i]) {
                TxtTous[i]->hide();
                continue;
            }
            documents::DocumentChoice& c = *choices_[i];
            c.open(QString(), QString());
            c.attach(this, this, false);
            if (i == 2 || i == 3)
                c.describeWith([i](dao::Recordset* rs) {
                    return supplierDescription(rs, i == 2 ? QStringLiteral("DateCmd") : QStringLiteral("Date"));
                });
            else if (i == 4)
                c.describeWith([](dao::Recordset* rs) { return LitValeurChamp(rs, QStringLiteral("Libelle")).toString(); });
            // Focus can also leave a field while the window is loading or closing, and the code
            // must not be checked then. `i` is captured by value because the loop is over when the
            // signal comes.
            connect(Saisie[i], &ctl::StdSais::lostFocus, this, [this, i] {
                if (!closing() && loaded())
                    guard(" (SLF)", [this, i] { choices_[i]->left(); });
            });
        }
        // Opened on 15 May 2024, this proposes 31/12/2023. Documents dated that very day are
        // included, since the run compares with "before 1 January 2024".
        SaisDate->setDateValue(utilities::limiteParDefaut(QDate::currentDate()));
        CentreFeuille(this);
        return true;
    });
}

void frmPurges::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    guard(" (ZL)", [&] {
        // Offers the list's answer to each enabled choice in turn and stops at the first that
        // accepts it.
        for (auto& c : choices_)
            if (c->code->isEnabled() && c->FromZUVListe(FListe, TypeListe, indexBouton))
                return;
    });
}

void frmPurges::searchFocused(QWidget* focus, bool)
{
    if (focus == SaisDate) {
        guard(" (SR)", [this] { frmCalendrier::PopupCalendrier(this, SaisDate); });
        return;
    }
    for (std::size_t i = 0; i < Saisie.size(); ++i)
        if (focus == Saisie[i] && Saisie[i]->isEnabled())
            guard(" (SR)", [this, i] { choices_[i]->search(); });
}

void frmPurges::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 1)
            close();
        else
            Valider();
    });
}

void frmPurges::Valider()
{
    const QDate limite = SaisDate->dateValue();
    if (!limite.isValid()) {
        AfficheMessage(QStringLiteral("!#Veuillez renseigner la date limite à laquelle@les pièces sélectionnées "
                                      "doivent être purgées !"),
                       kCaption);
        SaisDate->setFocus();
        return;
    }
    if (std::none_of(Coche.begin(), Coche.end(), [](const ctl::StdCoche* c) { return c->isChecked(); })) {
        AfficheMessage(QStringLiteral("!#Vous devez sélectionner au moins une pièce à purger !"), kCaption);
        return;
    }
    // Only answer 1 starts the purge; any other leaves the window open with its entries unchanged.
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la purge des éléments sélectionnés ?"), kCaption,
                       QStringLiteral("&Confirmer;+-&Annuler"))
        != 1)
        return;
    utilities::DemandePurge demande;
    demande.limite = limite;
    for (std::size_t i = 0; i < Coche.size(); ++i) {
        // `genres` has the index of the boxes: ticking only invoices sets `genres[1].coche`, and
        // `LancePurges` skips the five others.
        demande.genres[i].coche = Coche[i]->isChecked() && Coche[i]->isEnabled();
        if (i < choices_.size() && demande.genres[i].coche)
            demande.genres[i].pieces = choices_[i]->choice();
    }
    windowhooks::busyPointer(true);
    utilities::BilanPurge bilan;
    // The status text and the pointer are restored on both paths. An exception then goes on to the
    // `guard` in `Bouton_Click`, so neither the end message nor the closing below takes place.
    try {
        bilan = utilities::LancePurges(*companyDatabase(), demande, [](const QString& s) { AfficheEtat(s); });
    } catch (...) {
        AfficheEtat(QString());
        windowhooks::busyPointer(false);
        throw;
    }
    AfficheEtat(QString());
    windowhooks::busyPointer(false);
    // An interrupted run also ends here: the message says so and lists the documents kept, then
    // the window closes. The next opening reads afresh which tables are empty.
    AfficheMessage(utilities::MessageFinPurge(bilan), kCaption);
    close();
}

void frmPurges::release()
{
    // An exception from a choice is swallowed so that the call after the block still runs.
    try {
        for (auto& c : choices_)
            c->release();
    } catch (...) {
    }
    TravailExclusifEnCours(kDroit);
}
