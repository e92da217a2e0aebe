#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>

namespace lists {

// The name under which the current selection criteria are saved: BtValide
// 0 cancelled, 1 create a new set, 2 rename the current one.
class FrmSauvDonnees : public QDialog {
    Q_OBJECT
public:
    explicit FrmSauvDonnees(QWidget* parent = nullptr);

    void setTypeEdition(const QString& type) { type_ = type; }
    void setNomEdition(const QString& nom) { nom_ = nom; }
    QString NomEdition() const { return nom_; }
    int BtValide() const { return valide_; }
    void Bouton_Click(int index);

    ctl::StdSais* field() const { return saisie_; }
    ctl::StdBout* button(int index) const { return buttons_[index]; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void validate();

    QString type_;
    QString nom_;
    int valide_ = 0;
    bool loaded_ = false;
    ctl::StdSais* saisie_ = nullptr;
    ctl::StdBout* buttons_[2] = {};
};

} // namespace lists
