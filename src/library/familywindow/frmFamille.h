#pragma once

#include "library/families/GenreFamille.h"
#include "lists/recordform/FieldCheckingForm.h"
#include "platform/ctl/Forward.h"

#include <array>

// The family record form: creates, modifies and copies an article or work
// family, for the families list it owns or for a family field (CodeAGerer).
class frmFamille : public lists::FieldCheckingForm {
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
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    Q_INVOKABLE void Bouton_Click(int Index);

    std::array<ctl::StdBout*, 2> Bouton{};

    QString note() const { return note_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void build();
    // The kind of family, and what it changes in the frame's definition.
    void choisitGenre(const QString& type);
    // CodeAGerer's ID: {type, code}; 0 creates the code, 1 shows it
    // (offered for creation when it does not exist).
    QString checkedCodeAGerer(const QVariant& ID) override;
    bool acceptCode(QString& code) override;
    void TraiteFiche(Operation op, const QString& code) override;
    void followLine(lists::frmZUVListe* F) override;
    void deleteFromList(lists::frmZUVListe* F) override;
    void deleteChosen(lists::frmZUVListe* F) override;
    void afterUnload() override;
    void afterNext(int actif, int index) override;
    bool codeEditable() const override;
    void prepareCreation(const QString& code);
    bool saveRecord(bool depuisValider) override;
    bool champVide(int index, const QString& nom);
    void fieldLeft(int index) override;
    void codeQuitte();

    GenreFamille genre_;
};
