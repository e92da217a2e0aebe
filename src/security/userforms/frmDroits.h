#pragma once

#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QDialog>
#include <QVector>

#include <memory>

class QListWidget;
class QListWidgetItem;

namespace security {
class RightsEditor;
struct RightsEntry;
}

// "Gestion des droits": one company password for everybody, or named users
// each allowed a selection of the program's options.
class frmDroits : public QDialog {
    Q_OBJECT
public:
    explicit frmDroits(QWidget* parent = nullptr);
    ~frmDroits() override;

    // From the main menu: under right 6, refused while any work of the
    // company runs on any workstation. The window deletes itself on closing.
    static frmDroits* Ouvre(QWidget* parent);

    // Reads the catalogue and the users; false when they cannot be read.
    bool Charge();

    ctl::StdSais* TxtSelectif = nullptr;
    ctl::StdSais* TxtNom = nullptr;
    ctl::StdSais* TxtMotPasse = nullptr;
    QListWidget* LstDroits = nullptr;
    // 0 validate, 1 copy, 2 delete, 3 quit.
    QVector<ctl::StdBout*> Bouton;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Bouton_Click(int index);
    void display(const security::RightsEntry& entry);
    security::RightsEntry entry() const;
    QList<bool> selection() const;
    void setSelection(const QList<bool>& selected);
    void resetForm();
    void updateStates();
    void nameLeft();
    void listUsers();
    bool chooseUser(QString& name);
    void validate();
    void copy();
    void remove();
    void setAll(bool selected);
    void quit();

    // The company open when the window opened.
    std::shared_ptr<dao::Database> db_;
    std::unique_ptr<security::RightsEditor> editor_;
    bool filling_ = false;
    bool closed_ = false;
};
