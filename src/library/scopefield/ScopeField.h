#pragma once

#include "library/globalupdate/GlobalUpdateWalk.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QLabel;
class QWidget;
class RechercheFamille;

namespace lists {
class ListOwner;
class frmZUVListe;
}

// The code field of a bulk update of articles or works: one code; all of
// them when it is left blank ("Tous" then stands in its place); or the ones
// marked in the list its search opens ("Sélection"), that list being kept
// hidden between choices.
class ScopeField : public QObject {
public:
    struct Kind {
        QString listType;       // "ELEMART" or "ELEMOUV"
        QString status;         // the status text on entry
        QString listTitle;
        QString missing;        // the message for a code not found, and its title
        QString missingTitle;
        QString familyType;     // "FAMART" or "FAMOUV"
        int firstFamilyButton;  // the list's family buttons, up to 13
        bool hoverGivesFocus;   // the pointer over "Tous" brings the field back, not only a click
    };

    // `items`: the articles or works on "Code", for the checks.
    ScopeField(QWidget* form, lists::ListOwner* owner, ctl::StdSais* code, QLabel* label, QLabel* all,
               dao::Recordset* items, Kind kind);
    ~ScopeField() override;

    // The exit check of the code field.
    void left();
    // F4 or the field's button: the list, or the kept one shown again.
    void search();
    // An answer of the list of the field; false when the list is another one.
    bool FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton);
    void setSelection(const QVariantList& keys);
    // The item of `key` chosen as from the list; false when it is missing
    // or refused.
    bool choose(const QVariant& key);
    // The label of one item (by default its standard label), and a refusal
    // of an item the update may not take: the refusal tells the user, and
    // the code goes back to its previous value.
    void setDescription(std::function<QString(dao::Recordset*)> describe) { describe_ = std::move(describe); }
    void setRefusal(std::function<bool(dao::Recordset*)> refuse) { refuse_ = std::move(refuse); }
    GlobalUpdateScope portee() const;
    lists::frmZUVListe* list() const;
    // The form goes: the kept list and the family filter with it.
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void entered();
    void place(bool shown);
    void clear();
    QString description() const;

    QWidget* form_;
    lists::ListOwner* owner_;
    ctl::StdSais* code_;
    QLabel* label_;
    QLabel* all_;
    dao::Recordset* items_;
    Kind kind_;
    QVariantList selection_;
    QPointer<lists::frmZUVListe> list_;
    std::unique_ptr<RechercheFamille> familyFilter_;
    std::function<QString(dao::Recordset*)> describe_;
    std::function<bool(dao::Recordset*)> refuse_;
};
