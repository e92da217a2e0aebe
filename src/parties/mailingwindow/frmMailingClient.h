/*
 * Declares the customer mailing window, which plays three parts at once: an edition frame, the
 * owner of the selection lists it opens, and the callback a print layout questions. The fields sit
 * in fixed arrays reached by index, and criteres() hands their content over as one CriteresMailing
 * value. Events from the frame arrive by index through the protected overrides, while the private
 * helpers mostly work on the widget itself.
 */
#pragma once

#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "printing/Edition.h"
#include "printing/editionwindow/EditionWindowFrame.h"

#include <QPointer>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;

namespace mailing {
class Mailing;
struct CriteresMailing;
} // namespace mailing

// The customer mailing: one letter per customer chosen by code, postcode
// and the documents issued to them, printed with a layout that asks the
// window for each customer's code in turn.
class frmMailingClient : public printing::EditionWindowFrame, public lists::ListOwner, public printing::PrintCallback {
    Q_OBJECT
public:
    explicit frmMailingClient(QWidget* parent = nullptr);
    // Mailing is merely declared in this header, so the destructor has to be defined where the
    // type is complete, or unique_ptr cannot delete it.
    ~frmMailingClient() override;

    // Opens the window for the menu; none when the opening stopped.
    static frmMailingClient* Ouvre(QWidget* parent);

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    void Bouton_Click(int Index);

    enum Champ { kClient = 0, kCodesPostaux = 1, kParametrage = 2, kLettre = 3, kSortie = 4 };
    std::array<ctl::StdSais*, 5> Saisie{};
    std::array<QLabel*, 5> Label{};
    QLabel* TxtTous = nullptr;
    std::array<ctl::StdCoche*, 2> Coche{};
    std::array<ctl::StdSais*, 5> SaisDev{};
    std::array<ctl::StdSais*, 4> SaisFac{};
    std::array<QLabel*, 7> TxtDev{};
    std::array<QLabel*, 6> TxtFac{};
    std::array<ctl::StdBout*, 2> Bouton{};

    mailing::CriteresMailing criteres() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The frame's index version; the private overload of the same name takes the field itself.
    void criterionLeft(int index) override { fieldLeft(index); }
    void criterionSearched(int index) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool Charge();
    void build();
    QGroupBox* buildDocuments();
    void addField(int index, const QString& caption, int type, const QString& format);
    ctl::StdSais* criterion(QWidget* parent, const QString& name, int type, const QString& format);
    void Coche_Click(int index);
    void placeSummary(bool shown);
    void fieldEntered(QWidget* field);
    void fieldLeft(int index);
    void criterionLeft(ctl::StdSais* field);
    void search(QWidget* field);
    bool existence(const QVariant& code, qint16 mode);
    void LanceMailing(QChar sortie = QChar());

    std::unique_ptr<mailing::Mailing> mailing_;
    // Becomes null by itself when the list window is destroyed, so test it before use; focused_
    // below is a plain pointer without that protection.
    QPointer<lists::frmZUVListe> selection_;
    QWidget* focused_ = nullptr;
    QString former_;
    bool registered_ = false;
    bool cocheEnCours_ = false;
};
