#pragma once

#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

class frmTVAEncais;

// The four other accounts of one VAT code; its answer goes back into the
// rates window's memory.
class frmTVAElem : public QWidget, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmTVAElem(QWidget* parent = nullptr);

    void ActiveForm(frmTVAEncais* fTva, int codeTva, double tauxTva, const QString& venteF, const QString& achatF,
                    const QString& mo, const QString& mat);
    void Valide();
    // The account chosen in the accounting program's list goes into the
    // field that had the focus last.
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    std::array<ctl::StdSais*, 4> Saisie{};
    ctl::StdBout* Bouton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void fieldLeft(int index);

    frmTVAEncais* caller_ = nullptr;
    int code_ = 0;
    double rate_ = 0;
    bool linked_ = false;
    int focused_ = 0;
    std::array<QString, 4> former_{};
};
