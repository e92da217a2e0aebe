/*
 * Generates supplier orders from chosen quotes or invoices, adding an origin, a document criterion
 * and a subcontracting choice to the shared window. Changing the origin switches the document
 * criterion between the two tables and forgets what was chosen. prepare() checks the documents and
 * asks for confirmation before filling the work tables, and create() reads those tables once the
 * user has accepted the list. Answers from lists and searches go to the document criterion first,
 * then to the base class.
 */
#include "purchasing/autoorderswindow/frmCdeAuto.h"

#include "purchasing/autoorders/CommandesAuto.h"
#include "purchasing/autoorderswindow/CodeSelection.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/entry/EntryFormat.h"

#include <QGridLayout>
#include <QLabel>

namespace {

const QString kTitreCde = QStringLiteral("Commandes automatiques");

OrderGenerationWindow::Words autoOrderWords()
{
    return {kTitreCde,
            63,
            QStringLiteral("CDEAUTO"),
            QStringLiteral("Liste des commandes à générer"),
            QStringLiteral("CDEAUTOD"),
            QStringLiteral("Détail de la commande "),
            QStringLiteral("CodeElem, Libelle, Qte, PA as [Prix Achat], (Qte * PA) as [Montant Ligne]")};
}

// The third value is the table searched for a code's name, so it must be a real table name. The
// last, the text for an empty choice, is blank because prepare() refuses to run without a
// document.
CodeSelection::Kind documentKind(bool factures)
{
    return factures ? CodeSelection::Kind{QStringLiteral("FACCLI"), QStringLiteral("Sélection des factures"),
                                          QStringLiteral("Facture"), QStringLiteral("Nom"), QString()}
                    : CodeSelection::Kind{QStringLiteral("DEVIS"), QStringLiteral("Sélection des devis"),
                                          QStringLiteral("Devis"), QStringLiteral("Nom"), QString()};
}

} // namespace

// The order of the calls sets the rows: origin 1, document 2, supplier and family 3 and 4 from
// finishBuild(), subcontracting 5. The object names, "Saisie1" to "Saisie5", follow them.
frmCdeAuto::frmCdeAuto(QWidget* parent)
    : OrderGenerationWindow(QStringLiteral("frmCdeAuto"), autoOrderWords(), purchasing::tablesCommandesAuto(), parent)
{
    QGridLayout* grid = criteria();
    const auto choice = [&](const QString& caption, const QString& format, const QString& value) {
        const int row = grid->rowCount();
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(row));
        field->setTypeChamp(entry::TypeChoice);
        field->setFormat(format);
        field->SetText(value);
        auto* texte = new QLabel(caption, this);
        texte->setBuddy(field);
        grid->addWidget(texte, row, 0);
        grid->addWidget(field, row, 1);
        return field;
    };
    Origine = choice(QStringLiteral("Origine:"), QStringLiteral("&Devis;&Facture;#F"), QStringLiteral("D"));
    // Must match the value just given to the field, so that leaving it untouched does not count as
    // a change.
    origine_ = QStringLiteral("D");
    Document = addField(QStringLiteral("Devis:"), QStringLiteral("A8 Car=M RCH"), &LabelDocument);
    // addField() does not hand back the caption, so it is fetched from the last row of the grid.
    // This has to come before finishBuild() adds more rows.
    TexteDocument = qobject_cast<QLabel*>(grid->itemAtPosition(grid->rowCount() - 1, 0)->widget());
    documents_ = new CodeSelection(this, this, Document, LabelDocument, documentKind(false));
    finishBuild();
    SousTraitance = choice(QStringLiteral("Sous-traitance :"), QStringLiteral("&Oui;&Non;#F"), QStringLiteral("O"));
    connect(Origine, &ctl::StdSais::lostFocus, this, [this] { guard(" (SLF)", [this] { origineChanged(); }); });
    connect(Document, &ctl::StdSais::lostFocus, this, [this] { guard(" (SLF)", [this] { documents_->left(); }); });
}

frmCdeAuto* frmCdeAuto::ActiveForm(QWidget* parent)
{
    auto* form = new frmCdeAuto(parent);
    return openedOver(parent, form, form->chargeCommon(), form->Document);
}

bool frmCdeAuto::factures() const
{
    return Origine->Text() == QLatin1String("F");
}

void frmCdeAuto::origineChanged()
{
    // Leaving the field unchanged must not reach setKind(), which would clear the documents
    // already chosen.
    if (Origine->Text() == origine_)
        return;
    origine_ = Origine->Text();
    TexteDocument->setText(factures() ? QStringLiteral("Facture:") : QStringLiteral("Devis:"));
    documents_->setKind(documentKind(factures()));
}

void frmCdeAuto::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // The null and negative cases are tested here as well, because the base class's own test comes
    // after this call.
    if (FListe && indexBouton >= 0 && documents_->FromZUVListe(FListe, TypeListe, indexBouton))
        return;
    OrderGenerationWindow::FromZUVListe(FListe, TypeListe, indexBouton);
}

void frmCdeAuto::searchFocused(QWidget* focus, bool shift)
{
    if (focus == Document)
        guard(" (SR)", [this] { documents_->search(); });
    else
        OrderGenerationWindow::searchFocused(focus, shift);
}

bool frmCdeAuto::prepare()
{
    const bool fac = factures();
    // Serves both as the word in the message and as the name of the table queried below.
    const QString mot = fac ? QStringLiteral("Facture") : QStringLiteral("Devis");
    QStringList choisis = documents_->codes();
    // Here an empty choice is an error, unlike the supplier and family criteria, where it means no
    // restriction.
    if (choisis.isEmpty()) {
        AfficheMessage(QStringLiteral("!#La zone '") + mot + QStringLiteral("' doit être renseignée !"), kTitreCde);
        return false;
    }
    // Only documents that exist are gathered.
    QStringList documents;
    for (const QString& code : std::as_const(choisis)) {
        bool existe = false;
        dao::ReadRows(*companyDatabase(),
                      QStringLiteral("PARAMETERS [pCode] Text; SELECT Code FROM ") + mot
                          + QStringLiteral(" WHERE Code = [pCode]"),
                      [&](const dao::RowReader&) { existe = true; }, {code});
        if (existe)
            documents << code;
    }
    // Unknown codes are dropped without a message as long as one document remains: of three codes
    // with one unknown, two go on.
    if (documents.isEmpty()) {
        AfficheMessage((fac ? QStringLiteral("!#Aucune facture") : QStringLiteral("!#Aucun devis"))
                           + QStringLiteral(" ne correspond aux critères spécifiés."),
                       kTitreCde);
        return false;
    }
    // A code in the field is the sole one codes() returns, so documents.first() is that document
    // and can be named. This also covers a single row marked in the list, which is copied to the
    // field. Several marked codes get the plural wording, even if just one of them exists.
    const bool un = !Document->Text().trimmed().isEmpty();
    const QString objet = un ? (fac ? QStringLiteral("de la facture '") : QStringLiteral("du devis '"))
                                   + documents.first() + QStringLiteral("' ?")
                             : (fac ? QStringLiteral("des factures sélectionnées ?")
                                    : QStringLiteral("des devis sélectionnés ?"));
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la génération automatique")
                           + QStringLiteral("@des commandes à partir ") + objet,
                       kTitreCde, QStringLiteral("&Confirmer;+-&Annuler"))
        != 1)
        return false;
    AfficheEtat(QStringLiteral("Préparation des commandes en cours ..."));
    dao::Database& db = *companyDatabase();
    // Done only after the confirmation, so cancelling leaves the work tables as they were.
    purchasing::prepareTablesCommandesAuto(db, tables());
    purchasing::OptionsCommandesAuto options;
    options.factures = fac;
    options.filtres = {fournisseurs_->filtre(), familles_->filtre()};
    // Anything other than "N" counts as yes, an empty field included.
    options.sousTraitance = SousTraitance->Text() != QLatin1String("N");
    purchasing::PrepareCommandesAuto(db, tables(), documents, options);
    return true;
}

QStringList frmCdeAuto::create()
{
    // Takes its lines from the work tables, so a change made to the criteria after prepare() has
    // no effect on the orders created.
    return purchasing::CreeCommandesAuto(*companyDatabase(), tables());
}
