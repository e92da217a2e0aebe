#pragma once

#include "lists/window/ListOwner.h"
#include "parties/journals/JournalPrintAnswers.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"
#include "printing/Edition.h"
#include "printing/editionwindow/CriteriaWindow.h"

#include <QPointer>

#include <array>
#include <memory>

class QLabel;

// The printed journals of sales (`frmJOVentes`), purchases (`frmJOAchats`)
// and estimates (`frmJODevis`): the criteria of the documents, then an
// edition of the journal's layout type, which asks the dialog back for the
// selection and the amounts.
class frmJournal : public printing::CriteriaWindow, public lists::ListOwner, public printing::PrintCallback {
    Q_OBJECT
public:
    explicit frmJournal(journals::Journal journal, QWidget* parent = nullptr);
    ~frmJournal() override;

    // Opens the dialog for the menu; none when the opening stopped.
    static frmJournal* Ouvre(journals::Journal journal, QWidget* parent);

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    void Bouton_Click(int Index);

    // The fields by index; none where the journal has no such field.
    std::array<ctl::StdSais*, 9> Saisie{};
    std::array<QLabel*, 9> Label{};
    QLabel* TxtTous = nullptr;
    QLabel* Txtftous = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

    // Field index of each role, -1 when the journal has none.
    struct Roles {
        int document = -1;
        int tiers = 0;
        int debut = 1;
        int fin = 2;
        int retenue = -1;
        int etat = -1;
        int parametrage = 3;
        int sortie = 4;
        int classement = 5;
        int type = -1;
    };
    const Roles& roles() const { return roles_; }
    journals::Criteres criteres() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void release() override;

private:
    bool Charge();
    void build();
    void addField(int index, const QString& caption, int type, const QString& format);
    QLabel* summaryOf(int index) const;
    bool isCodeField(int index) const { return index == roles_.document || index == roles_.tiers; }
    void placeSummary(int index, bool shown);
    void fieldEntered(int index) override;
    void fieldLeft(int index) override;
    void search(int index) override;
    void showFound(int index, const QString& code);
    dao::Recordset* tableOf(int index) const;
    void Imprime(QChar sortie = QChar());

    journals::Journal journal_;
    const journals::JournalDef& def_;
    Roles roles_;
    journals::JournalPrintAnswers reponses_;
    std::unique_ptr<dao::Recordset> documents_;
    std::unique_ptr<dao::Recordset> tiers_;
    std::array<QPointer<lists::frmZUVListe>, 2> held_;  // document list, party list
    bool registered_ = false;
};
