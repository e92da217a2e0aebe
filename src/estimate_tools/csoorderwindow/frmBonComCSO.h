#pragma once

#include "documents/batchwindow/DocumentChoice.h"
#include "lists/window/ListOwner.h"
#include "printing/editionwindow/EditionWindowFrame.h"
#include "printing/engine/EditionCaller.h"

#include <array>
#include <memory>

class QProgressBar;

namespace consumption {
class ForecastPrintAnswers;
}

namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl

// "Bon de commande CSO": the supplies that estimates need, grouped by
// article, printed through a layout of type "DEVCONSO" or sent to the
// distributor as one order per estimate.
class frmBonComCSO : public printing::EditionWindowFrame, public lists::ListOwner, public printing::PrintCallback {
    Q_OBJECT
public:
    explicit frmBonComCSO(QWidget* parent = nullptr);
    ~frmBonComCSO() override;

    // None when the user may not, or the window cannot open.
    static frmBonComCSO* Previsions(QWidget* parent);

    void GetLettre(const QString& lettre) { lettre_ = lettre; }
    QString lettre() const { return lettre_; }
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    QWidget* ownerForm() override { return this; }
    void Bouton_Click(int Index);

    lists::frmZUVListe* listeDevis() const;
    bool sending() const { return sending_; }
    // The news refreshed after sending go there; the program's folder by default.
    void setNewsFolder(const QString& folder) { newsFolder_ = folder; }

    ctl::StdSais* Code = nullptr;
    QLabel* Libelle = nullptr;
    QLabel* TxtTous = nullptr;
    ctl::StdSais* Tri = nullptr;
    ctl::StdSais* Classement = nullptr;
    ctl::StdSais* Parametrage = nullptr;
    QLabel* NomParametrage = nullptr;
    ctl::StdSais* Sortie = nullptr;
    QProgressBar* ProgressBarre = nullptr;
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool charge();
    void build();
    ctl::StdSais* choice(const QString& name, const QString& format, const QString& value);
    QChar sortOrder() const;
    void validate();
    void print(QChar output = QChar());
    void send();
    void editLetter();

    documents::DocumentChoice devis_;
    std::unique_ptr<consumption::ForecastPrintAnswers> answers_;
    QString table_;
    QString lettre_;
    QString newsFolder_;
    bool sending_ = false;
};
