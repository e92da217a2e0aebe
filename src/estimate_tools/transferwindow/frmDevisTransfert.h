#pragma once

#include "estimate_tools/transfer/TransferSides.h"
#include "lists/choice/frmListe.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;

namespace transfer {
class Session;
} // namespace transfer

class frmDevisTransRecodage;

// Exports estimates of the open company to a transfer database or another
// company folder, or imports them from one, with the options of a named
// method.
class frmDevisTransfert : public QWidget, public lists::ChoiceListOwner, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmDevisTransfert(QWidget* parent = nullptr);
    ~frmDevisTransfert() override;

    // TypeTrans 1 export, 2 import. None when the window cannot open.
    static frmDevisTransfert* ActiveForm(QWidget* FParent, int TypeTrans);

    void Bouton_Click(int Index);
    void FromListe(int OpCode, int ListeIndex) override;
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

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
    void closeEvent(QCloseEvent* e) override;

private:
    class WindowDialogue;

    bool workRegistered_ = false;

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
    QStringList selection_; // estimates marked in the list, when more than one
    // The customer list's answer, awaited by the run.
    std::optional<transfer::Dialogue::Choix> reponseClient_;
    std::function<void()> finAttenteClient_;
};
