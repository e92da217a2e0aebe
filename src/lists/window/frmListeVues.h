#pragma once

#include "lists/views/ViewCatalogue.h"
#include "platform/dao/Forward.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace lists {

class frmZUVListe;

// The saved views of one list type: choose the one the list shows, mark the
// one it opens with, create, change, copy or delete views. Not modal.
class frmListeVues : public QWidget {
    Q_OBJECT
public:
    enum Button { New = 0, Modify = 1, Delete = 2, Copy = 3, Quit = 4, Activate = 5 };

    explicit frmListeVues(QWidget* parent = nullptr);
    ~frmListeVues() override;

    void setTable(const QString& table) { table_ = table; }
    void setDb(std::shared_ptr<dao::Database> db) { db_ = std::move(db); }
    // Fills the list at once.
    void setTypeVue(const QString& typeVue);
    void setInstanceListe(frmZUVListe* liste) { liste_ = liste; }
    void setChampsID(const QStringList& champs) { champsId_ = champs; }

    void AlimenteListe();
    void ActiveVue();
    // Selects the first line showing that view name.
    void selectView(const QString& nom);

    QListWidget* list() const { return lstVues_; }
    QCheckBox* initialView() const { return chkDefaut_; }
    QPushButton* button(Button b) const { return buttons_[b]; }
    void press(Button b);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void lineSelected();
    void initialViewTicked(bool on);
    void edit(bool modification);
    void removeView();
    void copyView();
    qint32 selectedId() const;

    QString table_;
    std::shared_ptr<dao::Database> db_;
    QString typeVue_;
    QPointer<frmZUVListe> liste_;
    QStringList champsId_;
    QListWidget* lstVues_ = nullptr;
    QCheckBox* chkDefaut_ = nullptr;
    QPushButton* buttons_[6] = {};
    bool filling_ = false;
};

// Opens the views dialog of a list window, over it.
frmListeVues* openViewsDialog(frmZUVListe* liste);

} // namespace lists
