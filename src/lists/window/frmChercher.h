#pragma once

#include "lists/window/SearchCriterion.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace dao {
class Database;
}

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
    void proposeChamp(const QString& reference, const QString& libelle);
    void proposeValeur(const QString& valeur);

    CritereRecherche critere() const;
    QList<CritereFiltre> GetValeurs() const { return critere().valeurs(); }
    void TestBoutons();
    void SetBoutonDef(BoutonChercher bouton);
    BoutonChercher boutonDefaut() const { return defaut_; }

    QLineEdit* champ() const { return champ_; }
    QComboBox* relation() const { return relation_; }
    QLineEdit* valeur() const { return valeur_; }
    QPushButton* bouton(BoutonChercher b) const { return boutons_[int(b)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmChercher();
    void choisitChamp();
    void clique(BoutonChercher b);
    void cherche(BoutonChercher sens);
    void clear();

    std::shared_ptr<dao::Database> db_;
    QString table_;
    QString sql_;
    bool modeDirect_ = false;
    QPointer<frmZUVListe> liste_;
    BoutonChercher defaut_ = BoutonChercher::Premier;
    QLineEdit* champ_ = nullptr;
    QComboBox* relation_ = nullptr;
    QLineEdit* valeur_ = nullptr;
    QToolButton* btnListe_ = nullptr;
    QPushButton* boutons_[6] = {};
};

} // namespace lists
