/*
 * Modal window that obtains a replacement code for an estimate or a customer and checks it against
 * the receiving database. GetNouvCode resets the state, runs the dialog and returns the result,
 * which stays empty unless Bouton_Click accepts a code. Buttons and keys both go through
 * Bouton_Click, so the checks and the question before giving up are the same for each. The flag
 * fini_ tells closeEvent that the outcome is already settled.
 */
#include "estimate_tools/transferwindow/frmDevisTransRecodage.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/ProchainCode.h"
#include "estimate_tools/transfer/CopyByName.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

frmDevisTransRecodage::frmDevisTransRecodage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDevisTransRecodage"));
    auto* layout = new QVBoxLayout(this);
    Titre = new QLabel(this);
    Titre->setObjectName(QStringLiteral("Titre"));
    layout->addWidget(Titre);
    auto* ligne = new QHBoxLayout;
    Saisie = new ctl::StdSais(this);
    Saisie->setObjectName(QStringLiteral("Saisie"));
    Saisie->setEntryFormat(QStringLiteral("A8 Car=M Sel=-1"));
    ligne->addWidget(Saisie);
    Aide = new QLabel(QStringLiteral("F11 : Premier code libre"), this);
    Aide->setObjectName(QStringLiteral("Aide"));
    ligne->addWidget(Aide);
    layout->addLayout(ligne);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    // Index 1 is added first so that Valider stands to the left of Quitter, while the indexes keep
    // the meaning Bouton_Click gives them.
    for (int i : {1, 0}) {
        Bouton[i] = new ctl::StdBout(QString::fromUtf8(captions[i]), this);
        Bouton[i]->setObjectName(QStringLiteral("Bouton"));
        Bouton[i]->setProperty("Index", i);
        // Without this, QDialog could let Enter press a button by itself; keyPressEvent decides
        // what Enter does.
        Bouton[i]->setAutoDefault(false);
        boutons->addWidget(Bouton[i]);
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    layout->addLayout(boutons);
}

// The table searched for free and existing codes; it follows the kind of record set by
// GetNouvCode.
QString frmDevisTransRecodage::table() const
{
    return client_ ? QStringLiteral("Client") : QStringLiteral("Devis");
}

// Blocks until the user decides. The window is reused from one call to the next, so each field of
// the previous question is set again here. Renum true means a customer, false an estimate; the
// transfer direction is not used. DbTransfert is borrowed and must stay open during the call.
QString frmDevisTransRecodage::GetNouvCode(QWidget* FParent, int, dao::Database* DbTransfert, const QString& titre,
                                           const QString& CodeDefaut, bool Renum)
{
    // The window flags are passed again because setParent without them would turn the dialog into
    // a plain child widget.
    if (FParent && parentWidget() != FParent)
        setParent(FParent, windowFlags());
    base_ = DbTransfert;
    client_ = Renum;
    codeDefaut_ = CodeDefaut;
    resultat_.clear();
    fini_ = false;
    setWindowTitle(QStringLiteral("Recodage ") + (Renum ? QStringLiteral("client") : QStringLiteral("devis")));
    Titre->setText(titre);
    Saisie->SetText(CodeDefaut);
    Saisie->setFocus();
    Saisie->selectAll();
    exec();
    return resultat_;
}

void frmDevisTransRecodage::premierLibre()
{
    if (!base_)
        return;
    // Opened as a table because SetIndex works on that kind of recordset and not on a snapshot.
    auto rs = base_->OpenRecordset(table(), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    const QString code = ProchainCode(rs.get(), QStringLiteral("Code"), 8, QString(), true, base_).toString();
    // With no code found, what the user typed stays in the field.
    if (!code.isEmpty())
        Saisie->SetText(code);
    Saisie->setFocus();
}

// A customer code is given up without a question; for an estimate the first button must be chosen.
bool frmDevisTransRecodage::confirmeAbandon()
{
    if (client_)
        return true;
    return AfficheMessage(QStringLiteral("?#Confirmez-vous l'annulation de@l'import du devis [") + codeDefaut_
                              + QStringLiteral("] ?"),
                          QVariant(), QStringLiteral("&Oui;+-&Non"))
        == 1;
}

// Index 0 gives up, another index validates. A refused code leaves the window open with the focus
// back in the field.
void frmDevisTransRecodage::Bouton_Click(int Index)
{
    if (Index == 0) {
        if (!confirmeAbandon())
            return;
        // Set before reject so that a close event arriving afterwards does not ask the question
        // again.
        fini_ = true;
        reject();
        return;
    }
    // The comparison and the result both use the trimmed capital form: " ab12 " is looked up and
    // returned as "AB12".
    const QString code = Saisie->Text().trimmed().toUpper();
    if (code.isEmpty()) {
        Saisie->setFocus();
        return;
    }
    if (base_ && transfer::existe(*base_, table(), {code})) {
        AfficheMessage(QStringLiteral("!#Ce code fait déjà référence") + QStringLiteral("@à un ")
                       + (client_ ? QStringLiteral("client") : QStringLiteral("devis")) + QStringLiteral(" existant.")
                       + QStringLiteral("@@Veuillez en choisir en autre."));
        Saisie->setFocus();
        Saisie->selectAll();
        return;
    }
    resultat_ = code;
    fini_ = true;
    accept();
}

// Escape is caught here because QDialog would reject at once, without the question asked for an
// estimate.
void frmDevisTransRecodage::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F11:
        premierLibre();
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Bouton_Click(1);
        break;
    case Qt::Key_Escape:
        Bouton_Click(0);
        break;
    default:
        QDialog::keyPressEvent(e);
        return;
    }
    e->accept();
}

// Closing by the title bar counts as giving up: it asks the same question, and resultat_ is still
// empty when GetNouvCode returns.
void frmDevisTransRecodage::closeEvent(QCloseEvent* e)
{
    if (!fini_ && !confirmeAbandon()) {
        e->ignore();
        return;
    }
    fini_ = true;
    QDialog::closeEvent(e);
}
