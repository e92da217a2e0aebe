/*
 * Edits the weekly backup plan: seven editable lists, Monday first, each naming a saved method or
 * left blank. Loading makes sure the table exists, fills the lists with the saved names, then puts
 * the stored plan over them. Validation checks each name before the seven are written together.
 * The method window can be opened from here, and the lists are refilled after it without losing
 * what was typed.
 */
#include "utilities/backupwindow/FrmPlanning.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "dialogs/input/frmInput.h"
#include "platform/ctl/ButtonBar.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backup/BackupTable.h"
#include "utilities/backupwindow/MethodeSauve.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

FrmPlanning* FrmPlanning::Ouvre(QWidget* parent)
{
    auto* window = new FrmPlanning(parent);
    bool loaded = false;
    window->guard(" (FL)", [&] { loaded = window->charge(); });
    return openedOver(parent, window, loaded, window->Jour[0]);
}

FrmPlanning::FrmPlanning(QWidget* parent) : forms::ToolWindow(QStringLiteral("FrmPlanning"), QStringLiteral("Planning"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* form = new QFormLayout;
    const char* jours[] = {"Lundi :", "Mardi :", "Mercredi :", "Jeudi :", "Vendredi :", "Samedi :", "Dimanche :"};
    for (int i = 0; i < 7; ++i) {
        Jour[size_t(i)] = new QComboBox(this);
        Jour[size_t(i)]->setEditable(true);
        Jour[size_t(i)]->setMinimumWidth(240);
        form->addRow(QString::fromUtf8(jours[i]), Jour[size_t(i)]);
    }
    const char* const captions[] = {"&Valider;F2", "&Méthode;F3", "&Quitter;Ech"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ctl::ajouteBoutons(buttons, Bouton, captions, {0, 1, 2}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void FrmPlanning::Bouton_Click(int index)
{
    if (index == 2) {
        close();
        return;
    }
    guard(" (BC)", [&] {
        if (index == 0) {
            Valider_Click();
            return;
        }
        // The method window deletes itself on closing, so `m` must not be used after the wait.
        if (MethodeSauve* m = MethodeSauve::Ouvre(this))
            AttendFermetureFeuille(m);
        // Methods may have been added or removed meanwhile.
        remplitListes();
    });
}

// Clearing an editable box also wipes its text, so the text is kept aside and put back, even when
// it no longer names a method. The leading empty name lets a day go without one.
void FrmPlanning::remplitListes()
{
    QStringList noms{QString()};
    for (const backup::Methode& m : backup::methodesEnregistrees())
        noms << m.nom;
    for (QComboBox* box : Jour) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(noms);
        box->setCurrentText(text);
    }
}

bool FrmPlanning::charge()
{
    const auto db = companyDatabase();
    if (!db)
        return false;
    backup::CreeTableSauvegarde(*db);
    remplitListes();
    // With no stored plan the seven days stay blank.
    if (const std::optional<backup::PlanSauvegarde> plan = backup::litPlan(*db))
        for (size_t i = 0; i < 7; ++i)
            Jour[i]->setCurrentText(plan->jours[i]);
    return true;
}

bool FrmPlanning::TestOk()
{
    for (QComboBox* box : Jour) {
        const QString nom = box->currentText().trimmed();
        // A negative slot means no saved method bears that name. Blank days are accepted.
        if (!nom.isEmpty() && backup::methodeNommee(nom).slot < 0) {
            AfficheMessage(QStringLiteral("!#La méhode saisie n'existe pas."), windowTitle());
            box->setFocus();
            return false;
        }
    }
    return true;
}

void FrmPlanning::Valider_Click()
{
    if (!TestOk())
        return;
    std::array<QString, 7> jours;
    // Trimmed as in TestOk(), so the name written is the very one that was checked.
    for (size_t i = 0; i < 7; ++i)
        jours[i] = Jour[i]->currentText().trimmed();
    if (const auto db = companyDatabase())
        backup::ecritJours(*db, jours);
    close();
}

void installBackupWindows()
{
    // A cancelled dialog gives nullopt, which the caller can tell from an accepted but empty name.
    backup::backupHooks().saisieDossier = []() -> std::optional<QString> {
        frmInput input;
        input.Saisie(QStringLiteral("Nom du dossier"), QString(), QStringLiteral("Autre dossier"), false);
        if (input.tag() != QLatin1String("true"))
            return std::nullopt;
        return input.txt->text();
    };
}
