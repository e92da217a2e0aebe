/*
 * Edits one QueryDesign through a dialog: column list, criteria rows, sort keys and an SQL text
 * box all work on the same design_. A caller gives it the database, table, key columns and
 * starting query through the setters, then reads the answer with GetSql, nom and shownColumns, or
 * lets the static ask take a whole request. The widgets sit in fixed arrays where a row number is
 * turned into an index, so the accessors and the array layouts must change together.
 */
#pragma once

#include "lists/sql/QueryDesign.h"
#include "lists/window/QueryEditorEntry.h"
#include "platform/dao/Forward.h"

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace lists {

// The query editor of a view: the columns shown, up to four criteria and
// two sort keys, or the query typed as text in SQL mode.
class frmRequete : public QDialog {
    Q_OBJECT
public:
    explicit frmRequete(QWidget* parent = nullptr);

    void setDb(dao::Database* db) { db_ = db; }
    void setTable(const QString& table) { table_ = table; }
    void setChampsID(const QStringList& champs);
    void setNomSql(const QString& nom);
    void setSQL(const QString& sql);
    void setModeVue(bool on);
    void setModeAffichage(const QString& mode);

    // The query built from the dialog; `valid` false when a criterion was
    // refused.
    QString GetSql(bool* valid = nullptr);
    // Read from the design itself, so there is no second mode flag to keep in step.
    bool ModeSql() const { return design_.sqlMode; }
    bool Tag() const { return tag_; }
    QString nom() const;
    // For each column, its 1-based place in the query as loaded, 0 if added.
    QList<int> shownColumns() const;

    static QueryEditorRequest::Answer ask(const QueryEditorRequest& request);
    static void installWindow();

    QListWidget* columnList() const { return lstChampsAff_; }
    // The row runs from 0 to 3; the index is not checked, and a row of 4 would reach the value box
    // of row 0.
    QLineEdit* criterionField(int row) const { return txtFiltre_[size_t(row)]; }
    QComboBox* criterionOperator(int row) const { return combo_[size_t(row)]; }
    // Values follow the four fields in the same array: row 2 has its field at index 2 and its
    // value at index 6.
    QLineEdit* criterionValue(int row) const { return txtFiltre_[size_t(row + 4)]; }
    // Two sort keys, so the row is 0 or 1.
    QLineEdit* sortField(int row) const { return txtClass_[size_t(row)]; }
    // Each sort row has two radio buttons side by side, the descending one second: row 0 gives
    // index 1, row 1 gives index 3.
    QRadioButton* descending(int row) const { return optSens_[size_t(2 * row + 1)]; }
    QLineEdit* nameBox() const { return txtNom_; }
    QPlainTextEdit* sqlBox() const { return txtSql_; }
    QPushButton* button(int index) const { return cmd_[size_t(index)]; }
    QPushButton* columnButton(int index) const { return ssBouton_[size_t(index)]; }
    QPushButton* addButton() const { return picker_[0]; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildWindow();
    void updateTitle();
    void showDesign();
    void readRows();
    void setMode(bool sql);
    void validate();
    void switchToSql();
    void removeColumns();
    void moveColumns(int step);
    void addColumn();
    void pickCriterion(int row);
    void pickSort(int row);
    void pickParameter(int row);
    void setCriterionField(int row, const QString& reference);
    void clearCriterion(int row);
    void clearSort(int row);
    bool isKey(const QString& reference) const;
    bool reservedNameRefused();

    // Stored as given and not owned: the class has no destructor to release it, so the database
    // must outlive its use here. Null until setDb is called.
    dao::Database* db_ = nullptr;
    QString table_;
    QStringList keys_;
    QString nomSql_;
    bool modeVue_ = true;
    QString modeAffichage_;
    QueryDesign design_;
    bool tag_ = false;

    QListWidget* lstChampsAff_ = nullptr;
    // Indexes 0 to 3 are the criteria's fields, 4 to 7 their values in the same row order.
    std::array<QLineEdit*, 8> txtFiltre_{};
    std::array<QComboBox*, 4> combo_{};
    std::array<QLineEdit*, 2> txtClass_{};
    // Two per sort row, the odd index being the descending one.
    std::array<QRadioButton*, 4> optSens_{};
    std::array<QPushButton*, 11> picker_{};
    std::array<QPushButton*, 3> ssBouton_{};
    std::array<QPushButton*, 3> cmd_{};
    QLabel* nameLabel_ = nullptr;
    QLineEdit* txtNom_ = nullptr;
    QPlainTextEdit* txtSql_ = nullptr;
    QGroupBox* columnsPanel_ = nullptr;
    QGroupBox* filterPanel_ = nullptr;
    QGroupBox* sqlPanel_ = nullptr;
};

} // namespace lists
