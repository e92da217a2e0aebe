#pragma once

#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"
#include "security/window/HeldWorkWindow.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;

namespace wholesalers {

// The fields the frame looks after; a window without one leaves it null.
struct ImportFrameFields {
    ctl::StdSais* supplier = nullptr;  // the associated supplier's code
    QLabel* supplierName = nullptr;
    ctl::StdSais* folder = nullptr;    // the data folder
    ctl::StdBout* quit = nullptr;      // a field is not checked when the focus goes to it
    QLabel* currency = nullptr;        // the tariff's currency
};

// The frame of an import window (a wholesaler's tariff, a price library):
// the associated supplier, the data folder, the tariff's currency and the
// button bar's "Quitter" and currency buttons. A window gives its own
// fields, its checks and its run.
class ImportWindowFrame : public security::HeldWorkWindow, public lists::ListOwner {
    Q_OBJECT
public:
    ~ImportWindowFrame() override;

    QWidget* ownerForm() override { return this; }

protected:
    // `tarif` names what the currency is of: "Tarif", "Bibliothèque".
    ImportWindowFrame(const QString& name, const QString& title, const QString& tarif, QWidget* parent);

    void setFrameFields(const ImportFrameFields& fields) { f_ = fields; }

    // A click under the error guard: 0 "Quitter" closes (refused while the
    // run goes on), `currencyButton` switches the currency, any other is `own`'s.
    void click(int index, int currencyButton, const std::function<void(int)>& own);
    // Runs `valide` unless the run goes on, when it beeps.
    void validateUnlessRunning(const std::function<void()>& valide);

    bool euro() const { return euro_; }
    void setEuro(bool euro) { euro_ = euro; }
    void afficheMonnaie();

    // Opened once the right is held.
    void openSuppliers(dao::Database& base);
    // The supplier's name shown for the code, or nothing when it is unknown.
    void showSupplier(const QString& code);
    // The code typed checked against the suppliers (its name shown, or the
    // field given back its previous value).
    void checkSupplier(const QString& code);
    // The supplier chosen in its list written to the code field; false for
    // any other answer.
    bool supplierPicked(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton);

    // True when the focus left a field for another window or for "Quitter".
    bool leavingForQuit() const;
    virtual bool dossierExiste(const QString& dossier) const;
    // The folder field left for a folder that does not exist: told, and
    // given back its previous value.
    void folderLeft();
    // False (told "Chemin non valide") when the folder does not exist.
    bool folderChecked();
    // The folder chosen in the file search; false when none was.
    bool chooseFolder();

    void release() override;

private:
    ImportFrameFields f_;
    QString tarif_;
    bool euro_ = true;
    std::unique_ptr<dao::Recordset> suppliers_;
};

} // namespace wholesalers
