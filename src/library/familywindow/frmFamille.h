#pragma once

#include "core/records/RecordForm.h"
#include "library/families/GenreFamille.h"
#include "lists/launcher/ListFollower.h"
#include "lists/window/ListOwner.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl
namespace dao {
class Recordset;
}

// The family record form: creates, modifies and copies an article or work
// family, for the families list it owns or for a family field (CodeAGerer).
class frmFamille : public QWidget, public lists::ListOwner, public RecordForm, public lists::ListFollower {
    Q_OBJECT
public:
    explicit frmFamille(QWidget* parent = nullptr);
    ~frmFamille() override;

    // The families list of the type ("FAMART" or "FAMOUV") in a list mode,
    // owned by a new form that goes with the list.
    static void OuvreListe(QWidget* parent, const QString& typeFamille, const QString& mode);

    // The marked families of the list (or its current one), each with its
    // sub-families.
    void SupprFamilles(lists::frmZUVListe* FListe);
    // ID: {type, code}; 0 creates the code, 1 shows it (offered for creation
    // when it does not exist).
    void CodeAGerer(const QVariant& ID, int Op) override;
    QWidget* fenetre() const override { return const_cast<frmFamille*>(this); }
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    Q_INVOKABLE void Bouton_Click(int Index);
    Q_INVOKABLE void PRECSUIV_CLICK(int Index);

    std::array<ctl::StdSais*, 2> Saisie{};
    std::array<ctl::StdBout*, 2> Bouton{};
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdBout* Note = nullptr;

    QString note() const { return note_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum Operation { Affiche = 2, Copie = 4 };
    void build();
    bool charge(const QString& type);
    void unload();
    void setMode(const QString& suffixe);
    void GereFicheFamille(Operation op, const QString& code);
    void prepareCreation(const QString& code);
    bool enregistre(bool depuisPrecSuiv);
    bool champVide(int index, const QString& nom);
    void apresEnregistrement(bool depuisPrecSuiv);
    void champEntre(int index);
    void champQuitte(int index);
    void codeQuitte();
    void ouvreNote();
    void premierCodeLibre();
    void supprime(lists::frmZUVListe* liste);
    void imprime(lists::frmZUVListe* liste);
    template <class Body>
    void guard(const char* tag, Body&& body);

    GenreFamille genre_;
    std::unique_ptr<dao::Recordset> familles_;
    bool loaded_ = false;
    bool modeModif_ = false;
    bool modifie_ = false;
    bool copie_ = false;
    bool viaCodeAGerer_ = false;
    bool unloading_ = false;
    bool enregistrement_ = false;
    QString note_;
    int champActif_ = 0;
    QString texteFocus_;
};
