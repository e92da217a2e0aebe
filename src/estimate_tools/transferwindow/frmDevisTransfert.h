#pragma once

#include "lists/choice/frmListe.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;

namespace ctl {
class StdBout;
class StdCoche;
class StdSais;
} // namespace ctl

namespace transfer {
class Session;
struct Options;
} // namespace transfer

class frmDevisTransRecodage;

// Exports estimates of the open company to a transfer database or another
// company folder, or imports them from one, with the options of a named
// method.
class frmDevisTransfert : public QWidget, public lists::ChoiceListOwner {
    Q_OBJECT
public:
    explicit frmDevisTransfert(QWidget* parent = nullptr);
    ~frmDevisTransfert() override;

    // TypeTrans 1 export, 2 import. None when the window cannot open.
    static frmDevisTransfert* ActiveForm(QWidget* FParent, int TypeTrans);

    void Bouton_Click(int Index);
    void FromListe(int OpCode, int ListeIndex) override;

    int sens() const { return sens_; }
    frmDevisTransRecodage* recodage();

    std::array<ctl::StdSais*, 5> Saisie{};
    std::array<QLabel*, 5> Texte{};
    QLabel* Label2 = nullptr;
    std::array<ctl::StdCoche*, 3> Coche{};
    QGroupBox* CadreOptions = nullptr;
    QGroupBox* CadreDestination = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    class WindowDialogue;

    void build();
    void disposeParSens();
    void appliqueMethode(const QString& nom);
    void methodeQuittee();
    void devisQuitte();
    void listeMethodes();
    void listeDevis();
    transfer::Options options() const;
    void lance();

    int sens_ = 1;
    std::unique_ptr<transfer::Session> session_;
    QPointer<frmDevisTransRecodage> recodage_;
    QStringList methodes_;
};
