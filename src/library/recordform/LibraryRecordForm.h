#pragma once

#include "library/recordlabels/LibellesFiche.h"
#include "lists/recordform/FieldCheckingForm.h"

#include <functional>

class QLabel;
class QPlainTextEdit;

// A record of the library (article or work): a code without brackets, a
// standard and a technical label, a new code proposed for a copy. Each form
// gives how it reads, clears and saves its own record.
class LibraryRecordForm : public lists::FieldCheckingForm {
    Q_OBJECT
public:
    // Quitter closes; the form handles its other buttons.
    Q_INVOKABLE void Bouton_Click(int Index);

    QPlainTextEdit* Libelle = nullptr;
    QLabel* TxtLib = nullptr;
    QLabel* TxtTec = nullptr;

protected:
    LibraryRecordForm(lists::RecordFormDefinition definition, int champs, QWidget* parent);

    // The label box and its captions on `row` of the form's grid.
    void placeLibelles(QGridLayout* grid, int row, int lignes);
    // A code for CodeAGerer has no brackets.
    QString checkedCodeAGerer(const QVariant& code) override;
    // A new record is prepared; a copy reads its source and proposes the
    // next free code.
    void TraiteFiche(Operation op, const QString& code) override;
    // The code a new record opens with: `code`, else the next free one,
    // then proposed.
    QString codeDeCreation(const QString& code);
    // Empties the fields, the note and the labels, the standard label in
    // view; called while the form loads.
    void videFiche();
    // The list's chosen records are deleted by `suppression`, the list
    // redrawn once after.
    void supprimeChoisisPar(lists::frmZUVListe* FListe, const char* tag, const std::function<void()>& suppression);
    // Takes the label being typed; true when an unmodified record was only
    // closed, nothing to write.
    bool rienAEnregistrer(bool depuisValider);
    // False, with the message and the label box in focus, when the standard
    // label is empty.
    bool libelleRenseigne(const QString& titre);
    // Whether a new record may be written over the existing one of `code`
    // in `table`: asked, and refused when another workstation changed or
    // re-created it while the question was open.
    bool remplacementAccepte(const QString& table, const QString& code);

    virtual void prepareCreation(const QString& code) = 0;
    virtual void litFiche(const QString& code) = 0;
    // The copy's own steps, once its code is proposed.
    virtual void prepareCopie(const QString&) {}
    virtual void boutonFiche(int Index) = 0;
    virtual void libelleQuitte() = 0;
    virtual void BasculeLibelle() = 0;

    LibellesFiche libelles_;
};
