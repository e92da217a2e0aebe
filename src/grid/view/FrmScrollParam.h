#pragma once

#include "grid/model/ComplementPanel.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QLabel;

namespace grid {

class Colonne;

// The "Complément" panel: for the grid's current line, one caption, entry
// field and optional host label per complement column. Values typed here go
// back to the line on "&Valider;F2" only.
class FrmScrollParam : public QWidget, public ComplementPanel {
    Q_OBJECT
public:
    explicit FrmScrollParam(QWidget* hostForm);
    ~FrmScrollParam() override;

    // 0 "&Quitter;Esc", 1 "&Valider;F2", 2 add fields, 3 remove fields.
    QVector<ctl::StdBout*> Bouton;
    QVector<QLabel*> Texte;
    QVector<ctl::StdSais*> Saisie;
    QVector<QLabel*> Libelle; // null where the column has no label

    bool ActiveComplement(const ComplementCall& call) override;
    void montreEtAttend() override;
    void Bouton_Click(int index) override;
    void ModificationDonnee(const QString& ident, const QVariant& valeur) override;
    QVariant GetDonnee(const QString& ident) const override;
    QString Curcol() const override;
    bool CurColonne(const QString& ident) override;
    void SaisieSetFocus() override;
    QObject* ControlActif() const override;
    QObject* forme() override { return this; }
    void FromZUVListe(QObject* fListe, const QString& typeListe, int indexBouton);

    // The identifier of each field, in order.
    QStringList identifiants() const { return idents_; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Colonne* colonneDe(int field) const;
    int fieldOf(const QString& ident) const;
    bool fieldEnabled(const Colonne& c) const;
    void setAmount(ctl::StdSais* field, const Colonne& c);
    void buildFields();
    void clearFields();
    void refreshFields();
    void placePanel();
    void applyColumn(int field);
    QString tagOf(const Colonne& c) const;
    void updateChangedFields();
    void refreshLabel(int field);
    void setExchange(const QString& ident, const QVariant& valeur);
    void enterField(int field);
    void leaveField(int field);
    void evenement(int evt, int& v1, int& v2);
    void chooseFields(int index);
    void finish(bool validate);
    bool active() const;
    QString value(int field) const;

    QPointer<QWidget> hostForm_;
    ComplementCall call_;
    ExchangeTable table_;
    QStringList idents_;
    QVector<bool> searched_;
    int current_ = -1;
    int firstEnabled_ = -1;
    int busy_ = 0;
    bool modifie_ = false;
    bool skipNextEntry_ = false;
    bool firstActivation_ = false;
    QString valueOnEntry_;
    QPointer<ctl::StdSais> controlActif_;
};

// The grid opens its complement in this panel, placed over the host form.
void installComplement(class Scroll& grid, QWidget* hostForm);

} // namespace grid
