#pragma once

#include "documents/engine/DocumentHeader.h"
#include "documents/engine/VatWindowParents.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QMap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class WindowHeader;
class frmSupplement;

// The header window of an estimate or an invoice: one new instance per
// use, over the header rules, handing the document over to its body.
class frmDFEntete : public QWidget, public lists::ListOwner, public VatCodesParent {
    Q_OBJECT
public:
    explicit frmDFEntete(QWidget* parent = nullptr);
    ~frmDFEntete() override;

    // A new window for the menus: Op 1 opens `Code`, any other a new document.
    static frmDFEntete* Ouvre(QWidget* FParent, const QString& TypeDF, int Op, const QVariant& Code = QVariant());

    void CodeAGerer(QWidget* FParent, const QString& TypeDF, int Op, const QVariant& Code = QVariant());
    bool CreationDF(int FlagActive);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    void GetFaxClient(QString& NumFax, QString& IdTiers, QString& NomTiers) const;
    // The extra-fields window and the index of its last field (-1: none).
    void GetFrmSup(QWidget*& FSup, int& LastSais) const;
    void GetLettre(const QString& lettre);
    Q_INVOKABLE void InitTransfert(const QString& TypeTrans, const QVariant& ID = QVariant());
    void ModifUtil(bool modifie);
    // The extra-fields window: a field changed.
    Q_INVOKABLE void ModifUtil() { ModifUtil(true); }
    Q_INVOKABLE void Bouton_Click(int Index);
    Q_INVOKABLE void PRECSUIV_CLICK(int Index);
    void MajTvaElement(const QString& ListeTvaElement) override;
    void MajTauxTva() override;

    // The entry field of a header field; the description is not one.
    ctl::StdSais* field(HeaderField f) const { return fields_.value(f); }
    QPlainTextEdit* description() const { return sujet_; }
    QWidget* hiddenField() const { return hidden_; }
    const DocumentHeader* rules() const;

    std::array<ctl::StdBout*, 5> Bouton{};
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdBout* Note = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    QLayout* buildIdentity();
    QGroupBox* buildCustomer();
    QGroupBox* buildSite();
    QLayout* buildFree();
    QLayout* buildButtons();
    ctl::StdSais* addField(HeaderField f, const QString& format);
    // A field with its caption (none when null) in a frame's grid: the
    // caption at the column, the field beside it over `span` columns.
    struct GridPlace {
        int line;
        int column;
        int span;
    };
    void addFramedField(QGroupBox* frame, QGridLayout* grid, HeaderField f, const char* caption,
                        const QString& format, GridPlace place);
    bool load(const QString& typeDF);
    void unload();
    // One event handler's boundary: an error reported unloads the window.
    void guard(const char* tag, const std::function<void()>& body);

    // The window shows what the rules hold.
    void showEntry();
    void showStates();
    void showAll();
    void applyFocus();
    void showLoaded();
    void syncFocus();
    void afterLoad();
    void takeChange(HeaderField f);

    void fieldEntered(HeaderField f);
    void fieldLeft(HeaderField f);
    void hiddenFocused();
    QString statusText(HeaderField f) const;
    void search(HeaderField f, bool shift);
    void firstFreeCode(HeaderField f);
    void valider();
    void validateOnly();
    QString documentWord() const;
    void openLetter();
    void openNote();
    void openVat();
    void openSupplement();

    std::unique_ptr<WindowHeader> header_;
    QMap<HeaderField, ctl::StdSais*> fields_;
    QMap<HeaderField, QLabel*> labels_;
    QPlainTextEdit* sujet_ = nullptr;
    QWidget* hidden_ = nullptr;
    QGroupBox* history_ = nullptr;
    std::array<ctl::StdSais*, 4> historyFields_{};
    bool loaded_ = false;
    // The key of its saved place: empty for an estimate, its own for an invoice.
    QString placeName_;
    bool filling_ = false;
    bool unloading_ = false;
    int lastExtraField_ = -1;
    frmSupplement* supplement_ = nullptr;
    HeaderField focused_ = HeaderField::None;
};
