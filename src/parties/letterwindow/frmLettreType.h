#pragma once

#include "lists/launcher/ListFollower.h"
#include "lists/window/ListOwner.h"
#include "parties/letters/LettresType.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;

// The standard letters: the record form of the letters list ("LETTYP",
// create, modify, copy, delete), and the editor of a document's letter,
// which hands the text back to the document.
class frmLettreType : public QWidget, public lists::ListOwner, public lists::ListFollower {
    Q_OBJECT
public:
    using GetLettre = std::function<void(const QString& lettre)>;

    explicit frmLettreType(QWidget* parent = nullptr);
    ~frmLettreType() override;

    // The letters list of the menu, owned by a new form that goes with it.
    static void OuvreListe(QWidget* parent, const QString& mode);
    // Opens a new editor over the document form `F` on its letter; the text
    // validated goes to `getLettre`. None when the opening failed.
    static frmLettreType* FromDevFac(QWidget* F, const QString& Titre, const QString& Lettre, bool IsDisabled,
                                     GetLettre getLettre);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    Q_INVOKABLE void Bouton_Click(int Index);

    QLabel* Texte = nullptr;
    ctl::StdSais* Saisie = nullptr;
    QPlainTextEdit* Libelle = nullptr;
    ctl::StdBout* Note = nullptr;
    std::array<ctl::StdBout*, 3> Bouton{};

    bool modifie() const { return modifie_; }
    bool modeModification() const { return modeModif_; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum Action { Charge = 2, Enregistre = 3, Copie = 4 };

    void build();
    bool charge();
    void unload();
    void ouvreEditeur(QWidget* document, const QString& titre, const QString& lettre, bool lectureSeule,
                      GetLettre getLettre);
    void ouvreFiche(lists::frmZUVListe* liste, int indexBouton);
    void supprime(lists::frmZUVListe* liste);
    void TraiteLettre(Action action, const QString& cle);
    void nouvelleLettre();
    void enregistre();
    void prendLettre(lists::frmZUVListe* liste);
    void openNote();
    void premierCodeLibre();
    void supprimeLigne();
    void insereLigne();
    void marque();
    template <class Body>
    void guard(const QString& tag, Body&& body);

    std::unique_ptr<letters::LettresType> lettres_;
    QPointer<QWidget> document_;
    GetLettre getLettre_;
    QWidget* dernierChamp_ = nullptr;
    QString note_;
    QString codePropose_;  // the code last proposed to a new letter
    bool editeur_ = false;
    bool loaded_ = false;
    bool unloading_ = false;
    bool travail_ = false;
    bool modeModif_ = false;
    bool copie_ = false;
    bool modifie_ = false;
    bool chargement_ = false;
};
