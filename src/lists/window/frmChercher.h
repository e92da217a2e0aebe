#pragma once

#include "lists/window/SearchCriterion.h"
#include "platform/dao/Forward.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lists {

class frmZUVListe;

// The search dialog of the lists: one criterion (field, relation, value)
// searched first, back, forward or last in the list, or applied as its
// filter. One shared instance, not modal, kept on top.
class frmChercher : public QDialog {
    Q_OBJECT
public:
    static frmChercher* instance();

    void setDb(std::shared_ptr<dao::Database> db) { db_ = std::move(db); }
    void setNomTable(const QString& table) { table_ = table; }
    void setSQL(const QString& sql) { sql_ = sql; }
    void setModeDirect(bool on) { modeDirect_ = on; }
    void setListe(frmZUVListe* liste) { liste_ = liste; }
    frmZUVListe* liste() const { return liste_; }

    // The field proposed (bracketed reference and caption) and the value.
    void proposeField(const QString& reference, const QString& libelle);
    void proposeValue(const QString& valeur);

    SearchCriterion criterion() const;
    QList<FilterCriterion> GetValeurs() const { return criterion().values(); }
    void TestBoutons();
    void SetBoutonDef(SearchButton button);
    SearchButton defaultButton() const { return defaultButton_; }

    QLineEdit* champ() const { return champ_; }
    QComboBox* relation() const { return relation_; }
    QLineEdit* valeur() const { return valeur_; }
    QPushButton* button(SearchButton b) const { return buttons_[int(b)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmChercher();
    void chooseField();
    void onButton(SearchButton b);
    void search(SearchButton sens);
    void clear();

    std::shared_ptr<dao::Database> db_;
    QString table_;
    QString sql_;
    bool modeDirect_ = false;
    QPointer<frmZUVListe> liste_;
    SearchButton defaultButton_ = SearchButton::First;
    QLineEdit* champ_ = nullptr;
    QComboBox* relation_ = nullptr;
    QLineEdit* valeur_ = nullptr;
    QToolButton* btnListe_ = nullptr;
    QPushButton* buttons_[6] = {};
};

} // namespace lists
