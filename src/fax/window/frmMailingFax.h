#pragma once

#include "fax/FaxMailing.h"
#include "lists/criteria/ContexteCriteres.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "printing/engine/EditionCaller.h"
#include "printing/editionwindow/EditionWindowFrame.h"

#include <QDateTime>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QListWidget;
class QTimer;

// "Mailing Fax": one layout of edition "MAILFAX" for each chosen party, on a
// printer at once or as faxes queued for a planned moment and sent by the
// fax server, the window's timer handing them over ten at a time at most.
class frmMailingFax : public printing::EditionWindowFrame, public lists::ListOwner, public printing::PrintCallback {
    Q_OBJECT
public:
    explicit frmMailingFax(QWidget* parent = nullptr);
    ~frmMailingFax() override;

    // Opens the window for the menu; none when the opening stopped.
    static frmMailingFax* Ouvre(QWidget* parent);
    // The clock of the timer's planned moment (tests drive it).
    static void setClock(std::function<QDateTime()> clock);

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    void Bouton_Click(int Index);
    void Edt_Prepare(QChar sortie = QChar());
    // One tick of the 15-second timer.
    void Timer_Timer();

    enum Champ { kFamilles = 0, kTiers, kSecteurs, kDate, kHeure, kSortie, kGenre, kDocument };
    std::array<ctl::StdSais*, 8> Saisie{};
    QListWidget* lstParam = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};
    ctl::StdBout* BtFiltre = nullptr;
    ctl::StdBout* BtSave = nullptr;
    ctl::StdBout* BtLoad = nullptr;
    ctl::StdBout* BoutonParcourir = nullptr;
    QTimer* Timer = nullptr;

    const fax::FaxMailingRun& run() const { return *run_; }

protected:
    void criterionLeft(int index) override;
    void criterionSearched(int index) override;
    void searchFocused(QWidget* focus, bool shift) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void release() override;

private:
    bool Charge();
    void build();
    void buildLayoutList();
    void fillLayouts();
    void genreChanged();
    void browse();
    void openSelection(int index);
    int chosenLayout() const;
    bool checkLayout();
    std::optional<QString> selectionQuery();
    bool printParty(const fax::Party& party, QChar sortie);
    void setInputEnabled(bool on);
    void mailingEnded();

    std::unique_ptr<fax::FaxMailingRun> run_;
    lists::ContexteCriteres criteres_;
    QString query_;
    QString partyCode_;
    QString partyFamille_;
    int selectionField_ = -1;
    bool registered_ = false;
};
