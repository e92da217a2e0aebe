/*
 * Asks for the name, number, date and time of a single fax, with help from the address book in
 * Fax.mdb. AffRechercheFax fills the fields and blocks; Bouton_Click passes the final values to
 * FormateNumeroFax, and validated_ becomes the answer. title_ and code_ are not shown but travel
 * with the window from the call to the validation. installFaxAddresseeWindow makes this window the
 * one that the fax output calls.
 */
#include "fax/window/frmRechNumFax.h"
#include "fax/window/FaxWindowParts.h"

#include "platform/files/Paths.h"
#include "company/files/DataDirectory.h"
#include "core/forms/ListTabStops.h"
#include "fax/FaxServices.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Positions in SAISIE, which must match the order of the labels and formats in the constructor.
constexpr int kName = 0;
constexpr int kNumber = 1;
constexpr int kDate = 2;
constexpr int kTime = 3;

} // namespace

frmRechNumFax::frmRechNumFax(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRechNumFax"));
    setWindowTitle(QStringLiteral("Paramètres d'envoi"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* labels[] = {"Nom du Tiers:", "Numéro :", "Date d'envoi:", "Heure:"};
    const char* formats[] = {"A30 Car=M", "A30 Car=M", "D Obl=N", "D HM Obl=N"};
    for (int i = 0; i < 4; ++i) {
        SAISIE[i] = new ctl::StdSais(this);
        SAISIE[i]->setObjectName(QStringLiteral("SAISIE%1").arg(i));
        SAISIE[i]->setEntryFormat(QString::fromLatin1(formats[i]));
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        grid->addWidget(SAISIE[i], i, 1);
    }
    layout->addLayout(grid);
    ListAnnu = new QListWidget(this);
    ListAnnu->setObjectName(QStringLiteral("ListAnnu"));
    setListTabStops(ListAnnu, {100});
    ListAnnu->installEventFilter(this);
    connect(ListAnnu, &QListWidget::itemDoubleClicked, this, [this] { copyLine(); });
    layout->addWidget(ListAnnu);
    faxwindow::addQuitValidate(layout, this, Bouton, QStringLiteral("&Valider;F2"), [this](int index) { Bouton_Click(index); });
    // Read once per window, so lines added to the address book later appear in the next window.
    fillAddressBook();
}

// The address book of the data directory's fax database, when there is one.
void frmRechNumFax::fillAddressBook()
{
    ListAnnu->clear();
    const QString path = files::nativePath(QDir(company::RepertoireDonnees()).filePath(QStringLiteral("Fax.mdb")));
    // A missing file is a normal case and leaves an empty list; the fields can still be typed by
    // hand.
    if (!QFile::exists(path))
        return;
    try {
        auto db = dao::OpenDatabase(path, false, true);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Nom, NumFax FROM Annuaire ORDER BY Nom"));
        for (; !rs->Eof(); rs->MoveNext()) {
            // The tab separates name from number, both for the list's tab stop and for copyLine,
            // which splits the text there again.
            auto* item = new QListWidgetItem(rs->Fields(QStringLiteral("Nom")).Value().toString() + QLatin1Char('\t')
                                             + rs->Fields(QStringLiteral("NumFax")).Value().toString());
            ListAnnu->addItem(item);
        }
    } catch (const std::exception&) {
        // An address book that cannot be read leaves the list empty.
    }
}

// Copies the current address book line into the name and number fields; with no current line
// nothing changes. "Dupont", a tab and "0100" give the name "Dupont" and the number "0100".
void frmRechNumFax::copyLine()
{
    if (QListWidgetItem* item = ListAnnu->currentItem()) {
        // The code belonged to the addressee given by the caller, so keeping it would tie the new
        // name and number to the wrong party. Typing over the fields by hand does not clear it.
        code_.clear();
        SAISIE[kName]->SetText(item->text().section(QLatin1Char('\t'), 0, 0));
        SAISIE[kNumber]->SetText(item->text().section(QLatin1Char('\t'), 1));
    }
}

// The hidden title and code are stored before the window opens because Bouton_Click needs them at
// validation.
bool frmRechNumFax::AffRechercheFax(const QString& number, const QString& date, const QString& time,
                                    const QString& name, const QString& title, const QString& code)
{
    code_ = code;
    SAISIE[kName]->SetText(name);
    SAISIE[kNumber]->SetText(number);
    SAISIE[kDate]->SetText(date);
    SAISIE[kTime]->SetText(time);
    title_ = title;
    validated_ = false;
    faxwindow::openModal(this, SAISIE[kName]);
    return validated_;
}

void frmRechNumFax::Bouton_Click(int index)
{
    if (index == 1) {
        // A missing number stops here: nothing is passed on and the window stays open.
        if (faxwindow::numberMissing(SAISIE[kNumber], windowTitle()))
            return;
        // The values are handed over before validated_ is set and the window closes, so a true
        // answer means that the fax being prepared has already received them.
        FormateNumeroFax(SAISIE[kNumber]->Text(), SAISIE[kDate]->Text(), SAISIE[kTime]->Text(), SAISIE[kName]->Text(),
                         title_, code_);
        validated_ = true;
    }
    close();
}

bool frmRechNumFax::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListAnnu && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // An empty list gives -1, so both Up and Down move the focus out of it.
        const int row = ListAnnu->currentRow();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter copies the line without validating, so the user can still check the number and
            // change the date.
            copyLine();
            return true;
        }
        // Up on the first line and Down on the last leave the list.
        if (key->key() == Qt::Key_Up && row <= 0) {
            focusPreviousChild();
            return true;
        }
        if (key->key() == Qt::Key_Down && row >= ListAnnu->count() - 1) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmRechNumFax::keyPressEvent(QKeyEvent* event)
{
    faxwindow::formKey(this, event);
}

// Has to run before the first single fax is sent for this window to be used.
void installFaxAddresseeWindow()
{
    setFaxAddresseeWindow([](printing::FaxData& fax) {
        // A new window for each fax, destroyed on return, so nothing is carried over from one fax
        // to the next.
        frmRechNumFax window;
        // The text before the first space is the date and all that follows is the time; without a
        // space the time is empty.
        const QString date = fax.sendAt.section(QLatin1Char(' '), 0, 0);
        const QString time = fax.sendAt.section(QLatin1Char(' '), 1);
        return window.AffRechercheFax(fax.number, date, time, fax.name, fax.title, fax.code);
    });
}
