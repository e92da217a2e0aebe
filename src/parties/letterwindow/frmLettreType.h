#pragma once

#include "lists/recordform/RecordFormFrame.h"
#include "parties/letters/LettresType.h"
#include "platform/ctl/Forward.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;

// The standard letters: the record form of the letters list ("LETTYP",
// create, modify, copy, delete), and the editor of a document's letter,
// which hands the text back to the document.
class frmLettreType : public lists::RecordFormFrame {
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
    Q_INVOKABLE void Bouton_Click(int Index);

    QLabel* Texte = nullptr;
    QPlainTextEdit* Libelle = nullptr;
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void ouvreEditeur(QWidget* document, const QString& titre, const QString& lettre, bool lectureSeule,
                      GetLettre getLettre);
    bool openTables(const std::shared_ptr<dao::Database>& db) override;
    void closeTables() override;
    void afterUnload() override;
    void TraiteFiche(Operation op, const QString& code) override;
    void nouvelleLettre();
    bool saveRecord(bool depuisValider) override;
    void formOpened(bool ouverte, bool depuisListe) override;
    void followLine(lists::frmZUVListe* F) override;
    void deleteChosen(lists::frmZUVListe* F) override;
    void ownListAnswered(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    void fieldEntered(int index) override;
    void fieldLeft(int index) override;
    void fieldChanged(int index) override;
    QString fieldStatusText(int index) const override;
    bool proposeFirstFreeCode() override;
    bool ownKey(int key, int shift, QKeyEvent* e) override;
    void supprimeLigne();
    void insereLigne();

    std::unique_ptr<letters::LettresType> lettres_;
    QPointer<QWidget> document_;
    GetLettre getLettre_;
    QWidget* dernierChamp_ = nullptr;
    bool editeur_ = false;
};
