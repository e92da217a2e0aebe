#pragma once

#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class frmRubSup0;

// The editor of one extra field: name, kind and entry format of a new one,
// or the entry format of an existing one.
class frmRubSup1 : public QWidget {
    Q_OBJECT
public:
    explicit frmRubSup1(QWidget* parent = nullptr);

    // Without a column name it adds, with one it edits; the caller is
    // disabled until the editor closes.
    void ActiveForm(frmRubSup0* parent, const QString& table, const QString& colonne = QString());
    void Bouton_Click(int index);

    std::array<ctl::StdSais*, 3> Saisie{};
    std::array<ctl::StdBout*, 2> Bouton{};

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    bool VerifieRubrique();
    bool AjouteRubrique();
    bool ModifieRubrique();
    void valide();
    void nomChange();
    void typeQuitte();
    void erreurNom(const QString& texte, const QString& titre);
    void unload();

    QPointer<frmRubSup0> parent_;
    QString table_;
    QString colonne_;
    QString typeEntree_;
    bool closing_ = false;
};
