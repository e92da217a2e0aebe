/*
 * Edits the fax address book one entry at a time, and can turn into a display of the mailing in
 * progress. FromZUVListe sets the mode, 1 to create or 2 to modify, and fills the fields;
 * validating goes through save, which writes the row and refreshes the manager's list.
 * ActiveModeMail then ModifMail serve the mailing display, where the entry widgets are hidden.
 */
#include "fax/window/frmAnnuaire.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/ListTabStops.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "fax/FaxRecords.h"
#include "fax/FaxService.h"
#include "fax/window/frmFax.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Indexes into Saisie, in the order in which the constructor creates the fields.
enum EntryField { kEntryCode, kEntryName, kEntryNumber };

// Null when the fax database is not open, and each caller then gives up without a message. The
// `Code` index set here is what the key searches and the move to the last code rely on, and it
// needs the table opened as a table.
std::unique_ptr<dao::Recordset> addressBook()
{
    dao::Database* db = fax::faxDatabase();
    if (!db)
        return nullptr;
    auto rs = db->OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("Code"));
    return rs;
}

} // namespace

frmAnnuaire::frmAnnuaire(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAnnuaire"));
    setWindowTitle(QStringLiteral("Annuaire"));
    // The window deletes itself once closed, so whoever opened it must not keep a plain pointer to
    // it beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The labels hold accented letters and are read as UTF-8; the formats are plain ASCII, for
    // which Latin-1 is enough.
    const char* labels[] = {"Code :", "Nom:", "Télécopie  :"};
    const char* formats[] = {"A8 Car=M", "A30 Car=m", "A30 Car=m"};
    for (int i = 0; i < 3; ++i) {
        Saisie[size_t(i)] = new ctl::StdSais(this);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Saisie[size_t(i)]->setEntryFormat(QString::fromLatin1(formats[i]));
        auto* label = new QLabel(QString::fromUtf8(labels[i]), this);
        grid->addWidget(label, i, 0);
        grid->addWidget(Saisie[size_t(i)], i, 1);
        // All that belongs to the entry, buttons included, is collected here so that
        // ActiveModeMail can hide it in one loop. A widget added to the entry part must join this
        // list or it would remain visible during a mailing.
        entryWidgets_ << label << Saisie[size_t(i)];
    }
    layout->addLayout(grid);
    mailCaption = new QLabel(QStringLiteral("Liste des fax prêts à l'envoi"), this);
    ListEnvoi = new QListWidget(this);
    ListEnvoi->setObjectName(QStringLiteral("ListEnvoi"));
    setListTabStops(ListEnvoi, {80});
    mailCaption->hide();
    ListEnvoi->hide();
    layout->addWidget(mailCaption);
    layout->addWidget(ListEnvoi);
    auto* buttons = new QHBoxLayout;
    const auto move = [this](int i) { PrecSuiv_Click(i); };
    PrecSuiv[0] = ctl::boutonIndexe(QStringLiteral("<"), 0, this, move);
    PrecSuiv[1] = ctl::boutonIndexe(QStringLiteral(">"), 1, this, move);
    PrecSuiv[0]->setToolTip(QStringLiteral("Précédent"));
    PrecSuiv[1]->setToolTip(QStringLiteral("Suivant"));
    const auto click = [this](int i) { Bouton_Click(i); };
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Quitter;Ech"), 0, this, click);
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Valider; F2 "), 1, this, click);
    buttons->addWidget(PrecSuiv[0]);
    buttons->addWidget(PrecSuiv[1]);
    buttons->addStretch();
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);
    layout->addLayout(buttons);
    entryWidgets_ << PrecSuiv[0] << PrecSuiv[1] << Bouton[0] << Bouton[1];
}

// Moving to the previous or next entry makes sense only on an existing one, so both arrows are off
// while creating.
void frmAnnuaire::setMode(int mode)
{
    mode_ = mode;
    setWindowTitle(mode == 1 ? QStringLiteral("Annnuaire [Créer]") : QStringLiteral("Annnuaire [Modifier]"));
    PrecSuiv[0]->setEnabled(mode == 2);
    PrecSuiv[1]->setEnabled(mode == 2);
}

void frmAnnuaire::FromZUVListe(frmFax* liste, const QString&, int indexBouton)
{
    liste_ = liste;
    handleErrors([this] { return windowTitle() + QStringLiteral(" (FL)"); }, [&] {
        if (indexBouton == 1) {
            setMode(1);
            clearFields();
            proposeCode();
        } else if (indexBouton == 2 || indexBouton == -1) {
            const QString code = liste ? liste->GetID() : QString();
            // Without a manager or a selected row there is nothing to modify, and the window keeps
            // its present mode and content.
            if (code.isEmpty())
                return;
            setMode(2);
            showEntry(code);
        } else {
            return;
        }
        // When the window is already open only its content changes; it is neither centred nor
        // opened again. At opening the focus goes to the code for a new entry, and to the name for
        // an existing one.
        if (!isVisible()) {
            adjustSize();
            CentreFeuille(this);
            OuvreFeuille(liste, this, mode_ == 1 ? Saisie[kEntryCode] : Saisie[kEntryName]);
        }
    });
}

void frmAnnuaire::clearFields()
{
    for (ctl::StdSais* s : Saisie)
        s->SetText(QString());
}

// The code that follows the last one of the address book.
void frmAnnuaire::proposeCode()
{
    auto rs = addressBook();
    if (!rs)
        return;
    // Starting point for an empty table, where there is no last row to move to. Otherwise the
    // `Code` index makes the last row the one with the highest code.
    QVariant last = QStringLiteral("00000000");
    if (!TableFaxVide(*rs)) {
        rs->MoveLast();
        last = rs->Fields(QStringLiteral("Code")).Value();
    }
    Saisie[kEntryCode]->SetText(PremierCodeLibre(*rs, QStringLiteral("Code"), 8, last).toString());
    Saisie[kEntryCode]->setFocus();
}

void frmAnnuaire::showEntry(const QString& code)
{
    auto rs = addressBook();
    if (!rs)
        return;
    if (!ChercheCle(rs.get(), QStringLiteral("="), {code})) {
        // Deleted meanwhile: the entry is made again.
        setMode(1);
        clearFields();
        Saisie[kEntryCode]->SetText(code);
        return;
    }
    Saisie[kEntryCode]->SetText(rs->Fields(QStringLiteral("Code")).Value().toString());
    Saisie[kEntryName]->SetText(rs->Fields(QStringLiteral("Nom")).Value().toString());
    Saisie[kEntryNumber]->SetText(rs->Fields(QStringLiteral("NumFax")).Value().toString());
    Saisie[kEntryName]->setFocus();
}

// False leaves the window as it is, so the callers neither clear the fields, move nor close. It
// comes from an empty required field, a closed database, a refused replacement or a failed write.
bool frmAnnuaire::save()
{
    const std::pair<EntryField, const char*> required[] = {
        {kEntryCode, "!#La zone 'Code' doit être renseignée !"},
        {kEntryName, "!#La zone 'Nom' doit être renseignée !"},
        {kEntryNumber, "!#La zone 'Télécopie' doit être renseignée !"}};
    // The first empty field in this order is reported and takes the focus; a field holding only
    // spaces counts as empty.
    for (const auto& [field, text] : required)
        if (Saisie[field]->Text().trimmed().isEmpty()) {
            AfficheMessage(QString::fromUtf8(text), windowTitle());
            Saisie[field]->setFocus();
            return false;
        }
    auto rs = addressBook();
    if (!rs)
        return false;
    const QString code = Saisie[kEntryCode]->Text().trimmed();
    const bool exists = ChercheCle(rs.get(), QStringLiteral("="), {code});
    // The question is asked only when creating, as finding the code is expected when modifying. An
    // answer other than the first button, "Oui", abandons the write.
    if (mode_ == 1 && exists
        && AfficheMessage(QStringLiteral("?#Ce code correspond à une fiche@Voulez-vous remplacer cette fiche ?"),
                          windowTitle(), QStringLiteral("&Oui;+&Non"))
            != 1)
        return false;
    // The same field writes below serve both cases: Edit changes the row found by the search,
    // AddNew starts another one.
    if (exists)
        rs->Edit();
    else
        rs->AddNew();
    rs->Fields(QStringLiteral("Code")).SetValue(code);
    rs->Fields(QStringLiteral("Nom")).SetValue(Saisie[kEntryName]->Text().trimmed());
    rs->Fields(QStringLiteral("NumFax")).SetValue(Saisie[kEntryNumber]->Text().trimmed());
    if (EnregistreModif(rs.get()) != 0)
        return false;
    // The list is refreshed only after a successful write. The pointer turns null by itself if the
    // manager is destroyed first, and the entry is still saved.
    if (liste_) {
        liste_->MajListe();
        if (mode_ == 2)
            liste_->MajLigne();
    }
    return true;
}

void frmAnnuaire::Bouton_Click(int index)
{
    if (index == 0) {
        close();
        return;
    }
    handleErrors([this] { return windowTitle() + QStringLiteral(" (SLF)"); }, [&] {
        if (!save())
            return;
        // After a creation the window stays open with the next free code, so that several entries
        // can be typed in a row; after a modification it closes.
        if (mode_ == 1) {
            clearFields();
            proposeCode();
        } else {
            close();
        }
    });
}

void frmAnnuaire::PrecSuiv_Click(int index)
{
    if (mode_ != 2 || !liste_)
        return;
    handleErrors([this] { return windowTitle() + QStringLiteral(" (SLF)"); }, [&] {
        // The entry on screen is saved before the list moves, otherwise its changes would be
        // replaced by the next entry's fields. If saving fails, the selection does not move.
        if (!save())
            return;
        if (index == 0)
            liste_->MovePrevious();
        else
            liste_->MoveNext();
        showEntry(liste_->GetID());
    });
}

void frmAnnuaire::ActiveModeMail()
{
    for (QWidget* w : entryWidgets_)
        w->hide();
    mailCaption->show();
    ListEnvoi->show();
    adjustSize();
    show();
}

// The fax in progress is shown in the title only, and joins the list when the following one is
// announced. With "0102" then "0304", the title shows 0304 and the list holds 0102; the first call
// adds nothing.
void frmAnnuaire::ModifMail(const QString& numero, const QString& nom)
{
    if (!previousFax_.isEmpty())
        ListEnvoi->addItem(previousFax_);
    setWindowTitle(QStringLiteral("Fax en cours : ") + numero
                   + (nom.trimmed().isEmpty() ? QString() : QStringLiteral(" (") + nom.trimmed() + QStringLiteral(") ")));
    // The tab separates the number from the name at the tab stop set on the list in the
    // constructor.
    previousFax_ = numero + QLatin1Char('\t') + nom.trimmed();
}

void frmAnnuaire::keyPressEvent(QKeyEvent* event)
{
    // F11 proposes a free code again, only while creating, so that the code of an existing entry
    // is not replaced.
    if (event->key() == Qt::Key_F11 && mode_ == 1) {
        proposeCode();
        return;
    }
    // Page Up and Page Down act as the two arrows, saving included.
    if (mode_ == 2 && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        PrecSuiv_Click(event->key() == Qt::Key_PageUp ? 0 : 1);
        return;
    }
    int key = ctl::virtualKey(event);
    event->accept();
    GereToucheFeuille(this, key, ctl::shiftState(event->modifiers()));
}
