#pragma once

#include "lists/sql/FieldLines.h"
#include "platform/dao/Forward.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <memory>

class QListWidget;
class QPushButton;

namespace lists {

// "Liste des champs": the fields of a table and its related tables, of a
// list's columns, or the predefined parameters, handed back into the
// caller's control. With a list box as return control it stays open and
// each chosen line moves into the list box.
class frmListeChamps : public QDialog {
    Q_OBJECT
public:
    explicit frmListeChamps(QWidget* parent = nullptr);
    ~frmListeChamps() override;

    void DefPriorite(int bit) { priorityBit_ = bit; }
    void setFlagChercher(bool on) { search_ = on; }
    // Removes the first line standing for that reference.
    void SupprChampClair(const QString& reference);
    void setCtlRetour(QWidget* control);
    void setColChamps(QStringList* champs) { colChamps_ = champs; }
    QStringList* ColChamps() const { return colChamps_; }
    void setRecordset(const QList<ColumnSource>& columns);
    void setChampsID(const QStringList& champs) { champsId_ = champs; }
    void setDb(dao::Database* db) { db_ = db; }
    void setSQL(const QString& sql) { sql_ = sql; }
    // A name starting with a blank only sets the main table; an empty one
    // lists the predefined parameters.
    void NomTable(const QString& nom, const QStringList& tablesSupl = {});
    void setLines(const QList<FieldLine>& lines);

    // The reference chosen last, empty when none; and its line's place
    // among the lines given.
    QString chosenReference() const { return chosen_; }
    int chosenIndex() const { return chosenIndex_; }

    QListWidget* list() const { return lstChamps_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int result) override;

private:
    void fill(const QList<FieldLine>& lines);
    void choose();
    void closeParameters();

    dao::Database* db_ = nullptr;
    QString sql_;
    QStringList champsId_;
    QString mainTable_;
    int priorityBit_ = -1;
    bool search_ = false;
    QPointer<QWidget> ctlRetour_;
    QStringList* colChamps_ = nullptr;
    QMap<int, QString> references_;
    bool parameters_ = false;
    std::shared_ptr<dao::Database> paramDb_;
    bool armed_ = false;
    QString chosen_;
    int chosenIndex_ = -1;
    QListWidget* lstChamps_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The picker on a table and its related tables, at `at` (kept on screen):
// the reference chosen, empty for none.
QString pickTableField(dao::Database* db, const QString& table, const QStringList& champsId, const QPoint& at);

} // namespace lists
