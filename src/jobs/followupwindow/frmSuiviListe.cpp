/*
 * Lets the user pick several unreferenced supplies for a caller that fills the list and reads the
 * answer. ActiveListe stores the caller, has it fill the rows and shows the window; a button then
 * calls the caller back, which walks the selected rows with MoveFirst and MoveNext and reads each
 * code. Both share current_, the row reached so far.
 */
#include "jobs/followupwindow/frmSuiviListe.h"

#include "jobs/followup/FollowupEntry.h"

#include "core/forms/ButtonBar.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/Fiche.h"
#include "platform/ctl/StdBout.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

frmSuiviListe::frmSuiviListe(QWidget* parent)
    : ToolWindow(QStringLiteral("frmSuiviListe"), QStringLiteral("Liste des fournitures non référencées"), parent)
{
    // Closing only hides the window, so the same instance can be shown again by ActiveListe.
    setAttribute(Qt::WA_DeleteOnClose, false);
    build();
}

frmSuiviListe::~frmSuiviListe() = default;

void frmSuiviListe::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Libellé"), this);
    title->setObjectName(QStringLiteral("Titre"));
    layout->addWidget(title);
    ListeSal2 = new QListWidget(this);
    ListeSal2->setObjectName(QStringLiteral("ListeSal2"));
    ListeSal2->setSelectionMode(QAbstractItemView::MultiSelection);
    DefinitTabulationsListe(ListeSal2, 100, {150});
    // 275 dialog units, a quarter of the average character each.
    ListeSal2->setMinimumWidth(ListeSal2->fontMetrics().averageCharWidth() * 275 / 4);
    layout->addWidget(ListeSal2);
    forms::addButtonBar(this, layout, {"&Quitter;Ech", "&Valider;F2"}, Bouton.data(),
                        [this](int n) { Bouton_Click(n); });
}

bool frmSuiviListe::ActiveListe(SuiviListeCaller* F, const QString& CodeElem, int CodeTranche)
{
    caller_ = F;
    codeElem_ = CodeElem;
    codeTranche_ = CodeTranche;
    current_ = -1;
    ListeSal2->clear();
    bool filled = false;
    // Without a caller, or when InitListe fails, filled stays false and the message replaces the
    // window.
    guard(" (AL)", [&] { filled = caller_ && caller_->InitListe(ListeSal2); });
    if (!filled) {
        AfficheMessage(QStringLiteral("i#Aucun article non référencé n'a été défini@pour ce suivi des consommations."
                                      "@@Aucune recherche n'est possible."),
                       QStringLiteral("Information"));
        hide();
        return false;
    }
    setLoaded(true);
    CentreFeuille(this);
    show();
    raise();
    activateWindow();
    ListeSal2->setFocus();
    // NoUpdate places the cursor on the first row without selecting it, so nothing is chosen until
    // the user does so.
    ListeSal2->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    return true;
}

void frmSuiviListe::ajouteFournitures(QListWidget* liste, const QVector<followup::UnreferencedSupply>& supplies)
{
    for (const followup::UnreferencedSupply& s : supplies) {
        auto* item = new QListWidgetItem(s.libelle + QLatin1Char('\t') + s.code, liste);
        // The code is stored apart from the displayed text, so reading it does not depend on the
        // tab.
        item->setData(Qt::UserRole, s.code);
    }
}

void frmSuiviListe::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        current_ = ListeSal2->currentRow();
        // The validate button, 1 here, is passed on as 0, the value that means a choice; quitting
        // gives 1.
        if (caller_)
            caller_->FromZUVListe(this, QStringLiteral("frmSuiviListe"), Index == 1 ? 0 : 1);
        hide();
    });
}

int frmSuiviListe::NbrTotal() const
{
    return ListeSal2->count();
}

int frmSuiviListe::NbrSelect() const
{
    return int(ListeSal2->selectedItems().size());
}

int frmSuiviListe::MoveFirst()
{
    current_ = -1;
    // With rows 1 and 3 selected, the walk gives 1, 3, then -1. With none selected, MoveFirst
    // falls back to row 0, or to -1 in an empty list.
    if (MoveNext() < 0)
        current_ = ListeSal2->count() > 0 ? 0 : -1;
    return current_;
}

int frmSuiviListe::MoveNext()
{
    for (int i = current_ + 1; i < ListeSal2->count(); ++i)
        if (ListeSal2->item(i)->isSelected())
            return current_ = i;
    // A further call would start again from the top, so a loop must stop at -1.
    current_ = -1;
    return -1;
}

QString frmSuiviListe::code(int index) const
{
    const QListWidgetItem* item = ListeSal2->item(index);
    // A row outside the list, -1 included, gives an empty code.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QDate frmSuiviListe::DateDebut() const
{
    return caller_ ? caller_->DateDebut() : QDate();
}
