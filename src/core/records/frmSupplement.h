#pragma once

#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

// The extra fields of a record form: one entry field per column of its
// table marked "Supplement". The record form creates it at load, shows and
// writes the values through `RubSup`, and keeps it hidden between uses.
class frmSupplement : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaximum = 10;

    explicit frmSupplement(QWidget* parent = nullptr);

    // Fills the fields from the columns of `Rcs`; `LastSaisSup` gets the
    // index of the last one, or -1 and `Bt` disabled when there are none.
    // A change marks `F` modified through its invokable `ModifUtil`.
    void InitForm(QWidget* F, dao::Recordset* Rcs, ctl::StdBout* Bt, int& LastSaisSup);
    // Empties fields 0 to LastSaisSup for a new record.
    void ReInitForm(int LastSaisSup);
    void setTitre(const QString& titre) { setWindowTitle(titre); }
    // The record form's "Supplément" button.
    void Ouvre();

    QList<QWidget*> RubSup;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ferme();
    QWidget* dernier() const;

    QList<QLabel*> libelles_;
    ctl::StdBout* valider_ = nullptr;
    QWidget* fiche_ = nullptr;
    int dernier_ = -1;
    QString valeurEntree_;
};
