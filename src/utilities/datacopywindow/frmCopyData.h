#pragma once

#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <array>
#include <memory>

class QLabel;
class QListWidget;

// "Copie de dossier": chosen groups of reference data of the open company
// replaced by those of another company folder of the data directory.
class frmCopyData : public forms::ToolWindow {
    Q_OBJECT
public:
    explicit frmCopyData(QWidget* parent = nullptr);
    ~frmCopyData() override;

    // None when the right is refused.
    static frmCopyData* CopieDossier(QWidget* parent);

    void Bouton_Click(int Index);
    // The source folder checked as the field is left.
    void Saisie_LostFocus();

    ctl::StdSais* Saisie = nullptr;
    QLabel* Libelle = nullptr;
    QListWidget* Tables = nullptr;
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    void release() override;

private:
    void build();
    void Valider();
    void toggleAll();
    void updateToggleCaption();
    void dropSource();
    // The copy's exclusive work; false when another workstation's refuses it (told).
    bool holdWork();
    void releaseWork();
    bool confirmed(const QList<int>& groupes);
    QList<int> chosenGroups() const;

    std::unique_ptr<dao::Database> source_;
    QString sourceName_;  // the source's folder in the data directory
    QString sourceTyped_; // as the field gave it
    bool workHeld_ = false;
};
