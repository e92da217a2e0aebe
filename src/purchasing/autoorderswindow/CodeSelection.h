#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "lists/window/frmZUVListe.h"
#include "platform/ctl/Forward.h"

class QLabel;
class QWidget;

namespace lists {
class ListOwner;
} // namespace lists

// A criterion of the order windows: one code typed, the codes marked in the
// list its F4 opens (the list kept, hidden, between uses; the label shows
// them), or nothing for all of them.
class CodeSelection : public QObject {
public:
    struct Kind {
        QString listType;  // "FOURNI", "FAMART", "DEVIS", "FACCLI"
        QString listTitle;
        QString table;     // where the name of a code is read
        QString nameField;
        QString allText;   // "Tous", "Toutes"
    };
    CodeSelection(QWidget* form, lists::ListOwner* owner, ctl::StdSais* field, QLabel* label, Kind kind);
    ~CodeSelection() override;

    void setKind(const Kind& kind);
    const Kind& kind() const { return kind_; }
    void search();
    // True when the answer was this criterion's list.
    bool FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton);
    // The field left: the name of the code typed.
    void left();
    void clear();

    // The code typed, else the marked ones; empty for all.
    QStringList codes() const;
    QString filtre() const;

private:
    void showLabel();

    QWidget* form_;
    lists::ListOwner* owner_;
    ctl::StdSais* field_;
    QLabel* label_;
    Kind kind_;
    QStringList selection_;
    QPointer<lists::frmZUVListe> list_;
};
