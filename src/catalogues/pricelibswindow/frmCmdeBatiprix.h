#pragma once

#include "catalogues/pricelibs/BonCommandeBatiprix.h"
#include "platform/ctl/Forward.h"
#include "printing/editionwindow/EditionWindowFrame.h"
#include "printing/engine/EditionCaller.h"

#include <array>

// "Bon de commande BATIPRIX": the diskettes of the Batiprix library to
// order, printed on the layout "CDEBTP98".
class frmCmdeBatiprix : public printing::EditionWindowFrame, public printing::PrintCallback {
    Q_OBJECT
public:
    explicit frmCmdeBatiprix(QWidget* parent = nullptr);
    ~frmCmdeBatiprix() override;

    // None when the right is refused or no layout is defined.
    static frmCmdeBatiprix* Ouvre(QWidget* parent);

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    void Bouton_Click(int index);

    std::array<ctl::StdCoche*, 6> Coche{};
    ctl::StdSais* Format = nullptr;
    ctl::StdSais* Sortie = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void release() override;

private:
    bool charge();
    void valide(QChar sortie = QChar());
    pricelibs::BonCommandeBatiprix bon() const;

    bool registered_ = false;
};
