/*
 * Asks for the name of a set of criteria and records whether to create it, rename the current one
 * or do nothing. The caller gives the current name before the first show, which copies it into the
 * entry field. Buttons and keys both end in Bouton_Click, which either cancels or calls
 * validate(). The outcome is read from BtValide() and NomEdition() after the dialog closes.
 */
#include "lists/criteria/FrmSauvDonnees.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "lists/views/SavedCriteria.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace lists {

FrmSauvDonnees::FrmSauvDonnees(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSauvDonnees"));
    setWindowTitle(QStringLiteral("Sauvegarde critères"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Description:"), this));
    saisie_ = new ctl::StdSais(this);
    saisie_->setObjectName(QStringLiteral("Saisie0"));
    saisie_->setFormat(QStringLiteral("60;m"));
    // Leaves room for about thirty wide letters in the current font.
    saisie_->setMinimumWidth(saisie_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    row->addWidget(saisie_, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const QStringList captions = {QStringLiteral("&Quitter;Ech"), QStringLiteral("&Valider;F2")};
    for (int i = 0; i < 2; ++i) {
        // The position in captions is the number Bouton_Click receives: 0 quits, 1 validates.
        buttons_[i] = ctl::boutonIndexe(captions[i], i, this, [this](int k) { Bouton_Click(k); });
        buttons_[i]->setAutoDefault(false);
        bar->addWidget(buttons_[i]);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(row);
    outer->addLayout(bar);
}

void FrmSauvDonnees::showEvent(QShowEvent* e)
{
    // Runs at the first show only, so a name set later does not reach the entry field. The flag is
    // set first, so a failure in this block is not retried at the next show.
    if (!loaded_) {
        loaded_ = true;
        handleErrors([] { return QStringLiteral("Sauvegarde critères (FL)"); }, [this] {
            valide_ = 0;
            ensureSavedCriteriaTable(companyDatabase().get());
            CentreFeuille(this);
            saisie_->SetText(nom_);
        });
    }
    QDialog::showEvent(e);
}

void FrmSauvDonnees::validate()
{
    const QString typed = saisie_->Text().trimmed();
    // An empty or blank name keeps the dialog open and returns the focus to the field.
    if (typed.isEmpty()) {
        saisie_->setFocus();
        return;
    }
    // The question is asked only when there was a name and it has changed. An unchanged name, or a
    // first one, goes straight to 1.
    if (!nom_.trimmed().isEmpty() && typed != nom_.trimmed()) {
        const int answer = AfficheMessage(QStringLiteral("?#Voulez-vous renommer le paramétrage courant,")
                                              + QStringLiteral("@ou bien créer une nouvelle sauvegarde intitulée@'")
                                              + typed + QStringLiteral("' ?"),
                                          windowTitle(), QStringLiteral("+-&Annuler;&Créer;&Renommer"));
        // Nothing shown (0) is no choice either.
        valide_ = qMax(0, answer - 1);
    } else {
        valide_ = 1;
    }
    // After a cancelled question the former name stays in place.
    if (valide_ != 0)
        nom_ = typed;
    // The dialog is accepted even when the question was cancelled, so callers must test BtValide()
    // and not the dialog's result code.
    accept();
}

void FrmSauvDonnees::Bouton_Click(int index)
{
    handleErrors([this] { return windowTitle() + QStringLiteral(" (BC)"); }, [&] {
        if (index == 1) {
            validate();
            return;
        }
        valide_ = 0;
        reject();
    });
}

void FrmSauvDonnees::keyPressEvent(QKeyEvent* e)
{
    // The shared key handler goes first and may call Bouton_Click itself; true means the key is
    // used up.
    if (ctl::valideOuQuitte(e, [this](int n) { Bouton_Click(n); }, true))
        return;
    switch (e->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        GereTouchePrecSuiv(this, e->key() == Qt::Key_PageUp ? 33 : 34, ctl::shiftState(e->modifiers()));
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

} // namespace lists
