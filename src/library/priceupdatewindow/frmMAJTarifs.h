#pragma once

#include "library/priceupdate/MajTarifs.h"
#include "library/updatewindow/UpdateWindowFrame.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class ScopeField;

// Collects one change of the articles' prices and applies it to one
// article, all of them or a selection, at once or article by article.
class frmMAJTarifs : public UpdateWindowFrame, public lists::ListOwner {
public:
    explicit frmMAJTarifs(QWidget* parent = nullptr);
    ~frmMAJTarifs() override;

    // False when the window cannot open (no right, no article).
    bool ActiveForm();

    // The keys of the articles marked in the articles list, in its order.
    void setSelection(const QVariantList& cles);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    void Bouton_Click(int index) override;

    std::array<ctl::StdSais*, 5> Saisie{};
    std::array<QLabel*, 3> Label{};
    QLabel* TxtTous = nullptr;
    QCheckBox* Coche = nullptr;
    std::array<QLabel*, 7> Texte{};

protected:
    void rechercheF4() override;
    void libere() override;

private:
    void build();
    void fieldEntered(int index);
    void supplierLeft(bool force = false);
    void changeCodeLeft();
    bool valueChecked(bool manuelle);
    // "&Manuelle": article by article; "&Automatique": all at once.
    void manualUpdate();
    void automaticUpdate();
    QString supplier() const;
    ChangeTarif change() const;
    PorteeTarifs portee() const;

    QString titre_;
    ScopeField* scope_ = nullptr;  // the code field, and the articles list kept hidden
    ctl::StdSais* dernier_ = nullptr;
    std::unique_ptr<dao::Recordset> articles_, suppliers_;
    bool inscrit_ = false;  // work 31 registered until the window goes
    QChar codeApplique_ = QLatin1Char('P');  // the change code the fields are set for
};
