#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>

class QCheckBox;
class QListWidget;

namespace lists {

// "Restaurations des critères": the saved criteria sets of one edition
// type, to choose one, mark the default one or delete one.
class frmParaMasque : public QDialog {
    Q_OBJECT
public:
    explicit frmParaMasque(QWidget* parent = nullptr);

    void setTypeEdition(const QString& type) { type_ = type; }
    void setNomEdition(const QString& nom) { nom_ = nom; }
    QString NomEdition() const { return nom_; }
    bool BtValide() const { return valide_; }
    void Bouton_Click(int index);
    // Fills the list from the table; showing does it.
    void load();

    QListWidget* list() const { return lstParam_; }
    QCheckBox* defaultBox() const { return chkDefaut_; }
    ctl::StdBout* button(int index) const { return index == 3 ? buttons_[2] : buttons_[index]; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fill();
    void lineSelected();
    void makeDefault();
    void deleteSelected();
    QString selectedName() const;

    QString type_;
    QString nom_;
    bool valide_ = false;
    bool loaded_ = false;
    bool closingByProgram_ = false;
    int defaultLine_ = 0;
    QListWidget* lstParam_ = nullptr;
    QCheckBox* chkDefaut_ = nullptr;
    ctl::StdBout* buttons_[3] = {};
};

} // namespace lists
