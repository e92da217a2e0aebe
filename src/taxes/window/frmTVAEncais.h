#pragma once

#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "taxes/vat/VatRates.h"

#include <QList>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;

// "TVA ": the rates of VAT codes 1 to 5 with their debit and receipt
// accounts, the default code, the other accounts of each code and the
// declaration on debits or on receipts. Nothing reaches `Tva` before
// "&Valider".
class frmTVAEncais : public QWidget, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmTVAEncais(QWidget* parent = nullptr);
    ~frmTVAEncais() override;

    // Checks the right, loads the table and shows the window; false when
    // refused (the window is then closed).
    bool Charge(QWidget* caller);

    void FromTVAElem(int codeTva, const QString& venteF, const QString& achatF, const QString& mo,
                     const QString& mat);
    // The account chosen in the accounting program's list goes into the
    // field that had the focus last.
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    void Bouton_Click(int index);

    // 25 fields: code k (1 to 5), column j (0 rate, 1 to 4 accounts) at 5 x (k - 1) + j.
    std::array<ctl::StdSais*, 25> Saisie{};
    std::array<QLabel*, 6> Texte{};
    std::array<ctl::StdBout*, 6> BtElem{};
    std::array<ctl::StdBout*, 4> Bouton{};
    // Column titles: code, rate and the four accounts.
    std::array<QLabel*, 6> Titre{};
    ctl::StdBout* Note = nullptr;
    QComboBox* TypeTVA = nullptr;

    int defaultCode() const { return rates_.defaultCode; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void show(const taxes::VatRates& rates);
    void fieldEntered(int index);
    void fieldLeft(int index);
    void rateChanged(int code);
    void markDefault(int code);
    // "&Défaut": the rate of the field that had the focus.
    void markFocusedDefault();
    void removeRate();
    void validate();
    void openOthers(int code);
    void searchAccount(int index);
    int lastFieldWithRate() const;
    double rateOf(int code) const;
    taxes::VatRates collect() const;
    // A handler's body; an error is reported under the tag and closes the window.
    template <class Body>
    void guard(const char* tag, Body&& body);

    taxes::VatRates rates_;
    std::array<QString, 25> former_{};
    int focused_ = -1;
    bool linked_ = false;
    bool loaded_ = false;
    bool closing_ = false;
};
