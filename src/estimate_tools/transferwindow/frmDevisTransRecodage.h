#pragma once

#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QDialog>

class QLabel;

// Asks a new code for an estimate (or a customer) that cannot keep its own
// on the receiving side; F11 offers the first free one.
class frmDevisTransRecodage : public QDialog {
    Q_OBJECT
public:
    explicit frmDevisTransRecodage(QWidget* parent = nullptr);

    // TypeTransfert 1 export, 2 import; DbTransfert the receiving database.
    // The code typed, empty when the user gives up.
    QString GetNouvCode(QWidget* FParent, int TypeTransfert, dao::Database* DbTransfert, const QString& Titre,
                        const QString& CodeDefaut, bool Renum);

    void Bouton_Click(int Index);

    QLabel* Titre = nullptr;
    ctl::StdSais* Saisie = nullptr;
    QLabel* Aide = nullptr;
    ctl::StdBout* Bouton[2] = {};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString table() const;
    void premierLibre();
    bool confirmeAbandon();

    dao::Database* base_ = nullptr;
    bool client_ = false;
    QString codeDefaut_;
    QString resultat_;
    bool fini_ = false;
};
