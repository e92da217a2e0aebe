/*
 * Gives the forecast windows their common fields, estimate choice, opening, printing and closing.
 * A derived window lays out its form with the protected helpers, calls charge() to open, and
 * supplies printOptions() and Bouton_Click(). Printing reads those options at each launch, then
 * the engine's calls return to this class through FROMZUVIMPR().
 */
#pragma once

#include "documents/batchwindow/DocumentChoice.h"
#include "estimate_tools/consumption/ForecastQuery.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"
#include "printing/editionwindow/EditionWindowFrame.h"
#include "printing/engine/EditionCaller.h"

#include <array>
#include <memory>

class QGridLayout;

namespace consumption {
// Declared only, which the unique_ptr below allows as long as the constructor and destructor are
// defined in the source file.
class ForecastPrintAnswers;
}

// A window printing, through a layout of type "DEVCONSO", what the estimates
// chosen on its estimate row will consume; the windows differ by their
// criteria and their buttons' work.
class ForecastWindowFrame : public printing::EditionWindowFrame,
                            public lists::ListOwner,
                            public printing::PrintCallback {
    Q_OBJECT
public:
    ~ForecastWindowFrame() override;

    void GetLettre(const QString& lettre) { lettre_ = lettre; }
    QString lettre() const { return lettre_; }
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    QWidget* ownerForm() override { return this; }
    virtual void Bouton_Click(int Index) = 0;

    lists::frmZUVListe* listeDevis() const;

    ctl::StdSais* Code = nullptr;
    QLabel* Libelle = nullptr;
    QLabel* TxtTous = nullptr;
    ctl::StdSais* Parametrage = nullptr;
    QLabel* NomParametrage = nullptr;
    ctl::StdSais* Sortie = nullptr;
    // Filled by addButtons() in the order quit, print, letter, which are the indexes 0 to 2 given
    // to Bouton_Click().
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    ForecastWindowFrame(const QString& name, const QString& caption, const documents::DocumentKind& estimates,
                        int right, QWidget* parent);

    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

    ctl::StdSais* choice(const QString& name, const QString& format, const QString& value);
    void addEstimateRow(QGridLayout* grid, int& row);
    void addLayoutFields(QGridLayout* grid, int& row);
    // Needs the three entries of Bouton, one for each caption.
    void addButtons();
    // `noEstimate` is told when no estimate exists.
    bool charge(const QString& noEstimate);
    // A null output means that no particular one was asked for; the choice is then worked out with
    // the Sortie field.
    void print(QChar output = QChar());
    void editLetter();
    // Called at each print, so it should read the criteria as they stand on the form.
    virtual consumption::ForecastOptions printOptions() const = 0;

    const QString& caption() const { return caption_; }
    const QString& table() const { return table_; }
    QStringList chosenEstimates(dao::Database& db) const;

private:
    QString caption_;
    // The exclusive work handed back in release().
    int right_;
    documents::DocumentChoice devis_;
    // Null until the first print, replaced by each one and cleared in release().
    std::unique_ptr<consumption::ForecastPrintAnswers> answers_;
    // Named in charge(); empty before that.
    QString table_;
    QString lettre_;
};
