#pragma once

#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"

class DriveChoice;
class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

// "Méthode de sauvegarde/restauration": a method's name and either its
// copy directory or its own commands.
class MethodeSauve : public forms::ToolWindow {
    Q_OBJECT
public:
    static MethodeSauve* Ouvre(QWidget* parent);

    // Loads the method of slot `n`.
    void LireMethode(int n);
    int slot() const { return slot_; }

    ctl::StdSais* Saisie = nullptr;        // "Nom :"
    QRadioButton* OptCopie = nullptr;
    QRadioButton* OptAvancee = nullptr;
    DriveChoice* Lecteur = nullptr;
    ctl::StdSais* Chemin = nullptr;
    QToolButton* btnListe = nullptr;
    QCheckBox* Compression = nullptr;
    QPlainTextEdit* Sauvegarde = nullptr;
    QPlainTextEdit* Restauration = nullptr;
    ctl::StdBout* Bouton[3] = {};          // "&Valider;F2", "&Supprimer;F10", "&Quitter;Ech"

private:
    explicit MethodeSauve(QWidget* parent);
    void Bouton_Click(int index);
    void Option_Click();
    void btnListe_Click();
    bool Valider_Click();
    void Supprimer_Click();
    QString repertoire() const;

    int slot_ = -1;
};
