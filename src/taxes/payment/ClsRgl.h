#pragma once

#include "platform/dao/Forward.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>

class QWidget;
class ClsRgl;

// The list window "MODREG" as the record object uses it.
class PaymentTermsList {
public:
    virtual ~PaymentTermsList() = default;
    virtual QString currentCode() const = 0;
    virtual QStringList selectedCodes() const = 0;
    // The list's deletion question with the object's note; true to delete.
    virtual bool confirmDeletion(const QString& note) = 0;
    // Deletes the record's header row and takes it out of the list.
    virtual void removeCode(const QString& code) = 0;
    // Rebuilds the list and stands on the first row whose field holds value.
    virtual void regenerate(const QString& field, const QString& value) = 0;
    virtual void reload() = 0;
    virtual void print(const QString& view) = 0;
    // The list's window, which a record opened from it belongs to.
    virtual QWidget* opener() const { return nullptr; }
};

// The entry form of a record as the record object drives it; the window
// layer registers how one is made (`ClsRgl::setFormFactory`).
class PaymentTermsForm {
public:
    virtual ~PaymentTermsForm() = default;
    // Shows the record in its mode, under the parent (the main window when
    // none); a form already shown comes to the front.
    virtual void show(ClsRgl& record, QWidget* parent) = 0;
    // The record was reloaded under the shown form.
    virtual void refresh(ClsRgl& record) = 0;
    virtual void close() = 0;
};

// One payment-terms record: its code, name and note and up to five lines,
// each a share of the amount with its payment type, delay, day and means.
// Reads, checks and writes `FinancModeReg` and `FinancModeRegLig`.
class ClsRgl {
public:
    // Five lines while no financial program with more is linked.
    static constexpr int kMaxLines = 5;

    ClsRgl();
    ~ClsRgl();
    ClsRgl(const ClsRgl&) = delete;
    ClsRgl& operator=(const ClsRgl&) = delete;

    // Modes: 0 read an existing code, 1 create, 2 copy, 3 create with the
    // code or read it when it exists. -1: 1 for an empty code, else 0.
    bool Init(const QString& id = QString(), int flagInit = -1);
    bool Existe(const QString& id);
    // Mode 3, silent; true only when the code exists (a missing code is left
    // prepared for its creation).
    bool Lit(const QString& id);
    bool Positionne(const QString& id);
    bool PositionneL(const QString& id, int lig);

    // 0 written, 1 not written, 2 nothing to write.
    int Maj();
    bool Ecrit();
    bool Supprime(const QString& id = QString(), bool fromZuvListe = false);
    QString NextFreeCode(const QString& id = QString(), bool flagMes = true);

    // A code typed elsewhere: true when it exists, or when its creation was
    // started after the user agreed.
    bool InitIdSaisi(const QString& code, QWidget* parent = nullptr);

    // Shows the entry form for the record and waits, letting window events
    // through, until the form answers with `setIndexBouton`: 0 quit, 1
    // validated (in creation the next new record is then prepared and the
    // form shown again). The form answers 0 whenever it closes.
    void Affiche(QWidget* parent = nullptr);
    void setIndexBouton(int index) { indexBouton_ = index; }
    bool formShown() const { return form_ != nullptr; }
    // Entry from a list or a menu: reads the code (creation when empty) and
    // shows the form.
    void CodeAGerer(const QString& typeListe, const QString& idCode);
    // The list's buttons: -1 moved, 0 quit, 1 create, 2 modify, 3 delete,
    // 4 print, 5 copy.
    void FromZUVListe(PaymentTermsList* liste, const QString& typeListe, int indexBouton);
    // The list used to choose a code: 0 releases the object, 1 and 2 load
    // the chosen record.
    void FromRgltRech(PaymentTermsList* liste, const QString& typeListe, int indexBouton);
    void SupprimeFromZuvListe(PaymentTermsList* liste);
    void setList(PaymentTermsList* liste) { list_ = liste; }
    // The list's own query applies.
    QString ZuvListeSql() const { return QString(); }
    QString GetZuvListeSql(const QString& nomListe) const;
    // Nothing of the record goes into a print.
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) const;
    void setClientZuv(QObject* client) { client_ = client; }
    QObject* clientZuv() const { return client_; }
    // Closes the form and the tables and gives the option back; the next
    // use opens them again.
    void release();

    // The record before or after the current one in code order; at either
    // end the current one stays.
    bool Precedent();
    bool Suivant();

    QString MesErreur() const { return error_; }
    void SetMessage(bool shown) { messages_ = shown; }
    bool usable() const;
    bool modified() const { return modified_; }
    int mode() const { return mode_; }
    QString NomTable() const { return QStringLiteral("FinancModeReg"); }

    QString vCode() const { return code_; }
    void setVCode(const QString& v);
    QString vNom() const { return name_; }
    void setVNom(const QString& v);
    QString vNote() const { return note_; }
    void setVNote(const QString& v);

    // Lines 1 to kMaxLines.
    double vPour(int i) const { return line(i).pour; }
    void setVPour(int i, double v);
    QString vTypeP(int i) const { return line(i).typeP; }
    void setVTypeP(int i, const QString& v);
    int vNj(int i) const { return line(i).nj; }
    void setVNj(int i, int v);
    int vJour(int i) const { return line(i).jour; }
    void setVJour(int i, int v);
    QString vModeP(int i) const { return line(i).modeP; }
    void setVModeP(int i, const QString& v);
    bool vMoisEntier(int i) const { return line(i).moisEntier; }
    void setVMoisEntier(int i, bool v);

    // The entry form, shown for the record being prepared; installed by the
    // window layer.
    static void setFormFactory(std::function<std::unique_ptr<PaymentTermsForm>()> factory);

private:
    struct Line {
        double pour = 0;
        QString typeP;
        int nj = 0;
        int jour = 0;
        QString modeP;
        bool moisEntier = false;
        bool operator==(const Line&) const = default;
    };
    const Line& line(int i) const;
    Line& lineAt(int i);
    bool open();
    void clear();
    void read();
    QString check() const;
    bool writeRecord();
    void report(const QString& where, const QString& text);
    bool step(bool forward);
    void closeForm();

    QString code_, name_, note_, positionCode_;
    std::array<Line, kMaxLines> lines_{};
    int mode_ = -1;
    int indexBouton_ = -1;
    PaymentTermsList* list_ = nullptr;
    bool found_ = false;
    bool modified_ = false;
    bool messages_ = true;
    bool opened_ = false;
    bool refused_ = false;
    bool listFollows_ = false;
    QString error_;
    std::unique_ptr<dao::Recordset> header_;
    std::unique_ptr<dao::Recordset> lineSet_;
    std::unique_ptr<PaymentTermsForm> form_;
    QPointer<QObject> client_;
};
