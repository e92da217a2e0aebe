#pragma once

#include "documents/batch/BatchRun.h"
#include "library/scopefield/ScopeField.h"

#include <QString>

#include <functional>
#include <memory>

class QGridLayout;

// The documents a batch takes, chosen in one row of its window: a code, or
// blank for all of them ("Tous" stands in the field), or the ones marked
// in the list that F4 opens ("Sélection"), that list kept between choices.
namespace documents {

// The words and the table of one kind of document.
struct DocumentKind {
    QString caption;    // of the row
    QString table;
    QString listType;
    QString status;     // on entering the field
    QString listTitle;
    QString missing;    // for a code not found, and its title
    QString missingTitle;
    QString locked;     // for a document that may not be changed
};

const DocumentKind& devis();

class DocumentChoice {
public:
    explicit DocumentChoice(const DocumentKind& kind);
    ~DocumentChoice();

    // The caption, the code field "Code", its name "Libelle" and "TxtTous".
    void addRow(QWidget* form, QGridLayout* grid, int row);
    // Opens the documents; false, once `vide` is shown under `titre`, when
    // there are none.
    bool open(const QString& vide, const QString& titre);
    // The field starts checking its codes and opening its list;
    // `refuseLocked`: a locked document is refused with its message.
    void attach(QWidget* form, lists::ListOwner* owner, bool refuseLocked);

    // The label of a chosen document; by default its date and name.
    void describeWith(std::function<QString(dao::Recordset*)> describe);
    void left();
    // A code given by the caller; false when there is no such document.
    bool choose(const QString& code);
    void search();
    // False when the list is another one.
    bool FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton);
    BatchChoice choice() const;
    lists::frmZUVListe* list() const;
    // The window goes: the kept list, then the documents.
    void release();

    ctl::StdSais* code = nullptr;
    QLabel* label = nullptr;
    QLabel* all = nullptr;

private:
    const DocumentKind& kind_;
    std::unique_ptr<dao::Recordset> table_;
    ScopeField* scope_ = nullptr;
};

} // namespace documents
