/*
 * Shows a small dialog that asks for the name of a record to create in the accounting program,
 * with its code displayed but not editable. The caller runs InitLocales, then execute, and reads
 * GetLocales only if execute returned true. The buttons, F2 and Escape all end in Bouton_Click,
 * the one place that sets valide_ to true. The three derived dialogs supply only their wording and
 * object name.
 */
#include "links/accountinglink/frmCreation.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

frmCreation::frmCreation(const QString& titre, const QString& libelleCode, const QString& objet, QWidget* parent)
    : QDialog(parent), objet_(objet)
{
    setWindowTitle(titre);
    Code = new ctl::StdSais(this);
    Code->setObjectName(QStringLiteral("Code"));
    Code->setEntryFormat(QStringLiteral("A9 Car=M"));
    Code->setReadOnly(true);
    Libelle = new ctl::StdSais(this);
    Libelle->setObjectName(QStringLiteral("Libelle"));
    Libelle->setEntryFormat(QStringLiteral("A30 Car=m"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(libelleCode, this), 0, 0);
    grid->addWidget(Code, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Libellé : "), this), 1, 0);
    grid->addWidget(Libelle, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The position in Bouton is the index Bouton_Click receives: 0 validates, 1 quits.
    Bouton[0] = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton[1] = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
    for (int i = 0; i < 2; ++i) {
        buttons->addWidget(Bouton[size_t(i)]);
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void frmCreation::InitLocales(const QString& code, const QString& nom, const QString& complement)
{
    Code->SetText(code);
    Libelle->SetText(nom);
    complement_ = complement;
    // Cleared so that a dialog used again does not report an earlier validation.
    valide_ = false;
}

void frmCreation::GetLocales(QString& code, QString& nom) const
{
    code = Code->Text();
    nom = Libelle->Text().trimmed();
}

bool frmCreation::execute()
{
    // An answer given through the seam takes the place of the user, and exec() is not called. A
    // validated one still goes through Bouton_Click(0), so with a blank name execute returns
    // false.
    if (const auto answer = modal::Seam<CreationRequest>::ask({windowTitle(), Code->Text(), Libelle->Text()})) {
        Libelle->SetText(answer->nom);
        if (answer->valide)
            Bouton_Click(0);
        return valide_;
    }
    exec();
    return valide_;
}

void frmCreation::Bouton_Click(int index)
{
    if (index == 0) {
        // A blank name keeps the dialog open. objet_ ends the sentence, for instance with "du
        // compte."
        if (Libelle->Text().trimmed().isEmpty()) {
            AfficheMessage(QStringLiteral("!Vous devez renseigner le libéllé ") + objet_, QStringLiteral("Information"));
            Libelle->setFocus();
            return;
        }
        valide_ = true;
    }
    // Index 1 gets here with valide_ still false, and so closes with Rejected.
    done(valide_ ? Accepted : Rejected);
}

void frmCreation::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        Bouton_Click(0);
        return;
    }
    // Left to QDialog, Escape would call reject() without passing through Bouton_Click.
    if (e->key() == Qt::Key_Escape) {
        Bouton_Click(1);
        return;
    }
    QDialog::keyPressEvent(e);
}

frmCreatCpt::frmCreatCpt(QWidget* parent)
    : frmCreation(QStringLiteral("Création d'un compte"), QStringLiteral("Compte :"), QStringLiteral("du compte."), parent)
{
    setObjectName(QStringLiteral("frmCreatCpt"));
}

frmCreatJou::frmCreatJou(QWidget* parent)
    : frmCreation(QStringLiteral("Création d'un journal"), QStringLiteral("Code:"), QStringLiteral("du journal."), parent)
{
    setObjectName(QStringLiteral("frmCreatJou"));
}

frmCreatAnalytique::frmCreatAnalytique(QWidget* parent)
    : frmCreation(QStringLiteral("Création d'un poste analytique"), QStringLiteral("Code:"),
                  QStringLiteral("du poste analytique."), parent)
{
    setObjectName(QStringLiteral("frmCreatAnalytique"));
}
