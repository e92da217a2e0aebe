#pragma once

#include "lists/sql/FilterSql.h"
#include "platform/dao/Forward.h"

#include <QDialog>
#include <memory>

class QPushButton;

namespace lists {

class CriteriaRow;

// "Filtres réalisés": the three criteria of a list's filter. The list
// hands in its current criteria and reads them back once the dialog hides.
class frmListeFiltre : public QDialog {
    Q_OBJECT
public:
    explicit frmListeFiltre(QWidget* parent = nullptr);
    ~frmListeFiltre() override;

    void setDb(std::shared_ptr<dao::Database> db);
    void setNomTable(const QString& table) { table_ = table; }

    void SetValeurs(const QList<FilterCriterion>& table);
    // Leaves `table` as it was when the dialog was left by Esc or its
    // window; otherwise the rows holding a field and an operator.
    void GetValeurs(QList<FilterCriterion>& table) const;
    void RAZFiltre();
    bool FlagSortie() const { return flagSortie_; }

    CriteriaRow* row(int i) const { return rows_[i]; }
    QPushButton* button(int i) const { return buttons_[i]; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void onButton(int index);
    bool checkRows();
    void pickField(CriteriaRow* row);
    void enableClear();

    std::shared_ptr<dao::Database> db_;
    QString table_;
    bool flagSortie_ = false;
    CriteriaRow* rows_[3] = {};
    QPushButton* buttons_[2] = {};
};

} // namespace lists
