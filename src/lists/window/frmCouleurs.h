#pragma once

#include "lists/engine/ColourRules.h"
#include "lists/engine/ListColumn.h"
#include "platform/dao/Forward.h"

#include <QDialog>
#include <QList>
#include <memory>

class QComboBox;
class QFrame;
class QLineEdit;
class QToolButton;

namespace lists {

// "Couleurs des lignes": up to five rules (field, relation, value, colour)
// that colour the lines of a list. Closing only hides it: the caller reads
// the rules with GetValeurs afterwards.
class frmCouleurs : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = kMaxColourRules;
    static constexpr int kPalette = 10;

    explicit frmCouleurs(QWidget* parent = nullptr);

    void setDb(std::shared_ptr<dao::Database> db) { db_ = std::move(db); }
    void setNomTable(const QString& table) { table_ = table; }
    void setSQL(const QString& sql) { sql_ = sql; }
    // The list's columns: what the picker offers and what the rules are
    // prepared against.
    void setColumns(const QList<ListColumn>& columns) { columns_ = columns; }

    void SetValeurs(const QList<ColourRule>& t);
    QList<ColourRule> GetValeurs() const;

    static int paletteColour(int cell);
    QLineEdit* field(int row) const { return champ_[row]; }
    QComboBox* relation(int row) const { return relation_[row]; }
    QLineEdit* value(int row) const { return valeur_[row]; }
    QLineEdit* sample(int row) const { return sample_[row]; }
    QToolButton* pickerButton(int row) const { return btnListe_[row]; }
    QWidget* palette() const { return palette_; }
    QToolButton* paletteCell(int cell) const { return cells_[cell]; }
    QFrame* cursor() const { return cursor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void clearRow(int row);
    void setRowColour(int row, int colour);
    void enterSample(int row);
    void chooseCell(int cell);
    void chooseField(int row);
    int rowOf(QObject* widget) const;

    std::shared_ptr<dao::Database> db_;
    QString table_;
    QString sql_;
    QList<ListColumn> columns_;
    int current_ = -1;
    QLineEdit* champ_[kRows] = {};
    QComboBox* relation_[kRows] = {};
    QLineEdit* valeur_[kRows] = {};
    QLineEdit* sample_[kRows] = {};
    QToolButton* btnListe_[kRows] = {};
    int colour_[kRows] = {};
    QWidget* palette_ = nullptr;
    QToolButton* cells_[kPalette] = {};
    QFrame* cursor_ = nullptr;
};

} // namespace lists
