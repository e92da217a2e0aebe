#pragma once

#include "library/coefficientupdate/PrintedComponents.h"
#include "library/coefficientupdate/MajCoefficients.h"
#include "library/updatewindow/UpdateWindowFrame.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <array>
#include <memory>

class QLabel;
class ScopeField;

// Sets the overhead and profit rates of one work, of all works or of the
// works marked in their list, and has their prices rolled up again.
class frmMAJTarifsOuv : public UpdateWindowFrame, public lists::ListOwner {
public:
    explicit frmMAJTarifsOuv(QWidget* parent = nullptr);
    ~frmMAJTarifsOuv() override;

    // False when the window cannot open (works priced from their
    // components, no right, no work).
    bool ActiveForm();

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    void Bouton_Click(int index) override;

    // The works marked in the works list, in its order.
    void setSelection(const QVariantList& cles);

    std::array<ctl::StdSais*, 5> Saisie{};  // the code, then FgF, FgMO, FgMat and Ben
    std::array<QLabel*, 5> Texte{};
    std::array<QLabel*, 5> TxtPc{};         // "%" beside each rate
    QLabel* Label0 = nullptr;
    QLabel* TxtTous = nullptr;

protected:
    void rechercheF4() override;
    void libere() override;

private:
    void build();
    void rateEntered(int index);
    void rateLeft(int index);
    void rateEdited(int index, const QString& text);
    void defaults();
    void update();
    TauxOuvrages taux() const;

    std::unique_ptr<dao::Recordset> works_;
    ScopeField* scope_ = nullptr;
    PrintedComponents printed_;
    ctl::StdSais* dernier_ = nullptr;  // the last entry field that had the focus
    bool inscrit_ = false;             // work 36 registered until the window goes
};
