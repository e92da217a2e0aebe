#pragma once

#include "core/forms/ToolWindow.h"
#include "documents/batchwindow/DocumentChoice.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <array>
#include <memory>

class QLabel;

// "Purges": old estimates, invoices, supplier orders and invoices, job-site
// follow-ups and stock movements deleted up to a limit date.
class frmPurges : public forms::ToolWindow, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmPurges(QWidget* parent = nullptr);
    ~frmPurges() override;

    // None when the right is refused or there is nothing left to purge.
    static frmPurges* Purges(QWidget* parent);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    void Bouton_Click(int Index);

    std::array<ctl::StdCoche*, 6> Coche{};
    std::array<ctl::StdSais*, 5> Saisie{};
    std::array<QLabel*, 5> Label{};
    std::array<QLabel*, 5> TxtTous{};
    ctl::StdSais* SaisDate = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool charge();
    void build();
    void Valider();

    std::array<std::unique_ptr<documents::DocumentChoice>, 5> choices_;
};
