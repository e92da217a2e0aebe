#pragma once

#include "lists/sql/FilterRows.h"
#include "platform/ctl/Forward.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace lists {

class CriteriaRow;

// "Filtres et Tris...": four criteria and two sort keys of an edition. The
// caller sets the tables and sorting options, shows it, and reads the
// WHERE and ORDER BY texts once it hides. It has no cancel: Esc validates.
class FrmFiltre : public QDialog {
    Q_OBJECT
public:
    explicit FrmFiltre(QWidget* parent = nullptr);
    ~FrmFiltre() override;

    // "Main;Extra1;Extra2": the criteria's table first.
    void setTableEdition(const QString& tables);
    void setClassementInvisible(bool on) { classementInvisible_ = on; }
    void setClassementNomChamp(const QString& champ) { classementNomChamp_ = champ; }
    void setUneSeuleTableClass(bool on) { uneSeuleTableClass_ = on; }
    void setFormParent(QWidget* form) { formParent_ = form; }
    QString ClassementNomChamp() const { return classementNomChamp_; }

    // Builds the dialog's state from the options; showing does it once.
    void load();
    QString SqlWhere() const;
    QString SqlOrder() const;
    bool IsDataInFiltre() const;
    void LectPositionForm();
    void TesterBtnZuvliste(int row = -1);
    // "&Valider": false when a sort row or a value is refused.
    bool Valider();
    void Supprimer();

    CriteriaRow* criteria(int i) const { return rows_[i]; }
    QLineEdit* sortBox(int i) const { return txtClass_[i]; }
    QRadioButton* direction(int i) const { return optSens_[i]; }
    QToolButton* sortPicker(int i) const { return sortPick_[i]; }
    ctl::StdBout* validateButton() const { return btnValider_; }
    ctl::StdBout* clearButton() const { return btnSupprimer_; }
    QWidget* sortPanel() const { return panClass_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString mainTable() const { return tables_.value(0); }
    QString defaultSortReference() const;
    QList<SortRow> sortRows() const;
    void setSort(int i, const QString& reference, const QString& caption);
    void clearSort(int i);
    void pickSort(int i);
    void pickCriterion(CriteriaRow* row);
    bool checkValue(CriteriaRow* row);
    void updateState();
    void moveFocus(QWidget* from, int step);
    void moveRow(QLineEdit* from, int step);
    void savePlace();

    QStringList tables_;
    bool classementInvisible_ = false;
    QString classementNomChamp_;
    bool uneSeuleTableClass_ = false;
    QPointer<QWidget> formParent_;
    bool loaded_ = false;
    bool placed_ = false;
    QWidget* panClass_ = nullptr;
    QLabel* lblClass_ = nullptr;
    QLineEdit* txtClass_[2] = {};
    QToolButton* sortPick_[2] = {};
    bool sortPickArmed_[2] = {};
    QRadioButton* optSens_[4] = {};
    CriteriaRow* rows_[4] = {};
    ctl::StdBout* btnValider_ = nullptr;
    ctl::StdBout* btnSupprimer_ = nullptr;
};

} // namespace lists
