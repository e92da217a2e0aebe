/*
 * Holds one search criterion that is either a code typed in a field or a set of codes marked in a
 * list, and keeps the label beside it in step. search() opens the list, whose answer returns
 * through the owner to FromZUVListe; left() handles typing. The field takes precedence over the
 * marked codes, and both being empty means no restriction.
 */
#include "purchasing/autoorderswindow/CodeSelection.h"

#include "purchasing/autoorders/Reappro.h"

#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ChosenRows.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

#include <QLabel>

CodeSelection::CodeSelection(QWidget* form, lists::ListOwner* owner, ctl::StdSais* field, QLabel* label, Kind kind)
    : QObject(form), form_(form), owner_(owner), field_(field), label_(label), kind_(std::move(kind))
{
    showLabel();
}

CodeSelection::~CodeSelection()
{
    if (list_)
        list_->deleteLater();
}

void CodeSelection::setKind(const Kind& kind)
{
    kind_ = kind;
    // The kept list shows the former kind's records, so it is dropped and the next search opens a
    // new one.
    if (list_)
        list_->deleteLater();
    list_ = nullptr;
    clear();
}

void CodeSelection::clear()
{
    field_->SetText(QString());
    selection_.clear();
    showLabel();
}

void CodeSelection::search()
{
    if (list_ && !list_->isUnloaded()) {
        list_->show();
        list_->raise();
        return;
    }
    lists::ListOptions options;
    options.titre = kind_.listTitle;
    lists::OuvreListe(form_, kind_.listType, owner_, QStringLiteral("Selection"), options);
}

bool CodeSelection::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // A false return lets the owner offer the answer to its other criteria.
    if (!FListe || TypeListe.compare(kind_.listType, Qt::CaseInsensitive) != 0)
        return false;
    list_ = FListe;
    if (indexBouton == 0) {
        clear();
        return true;
    }
    if (indexBouton != 1)
        return true;
    QStringList marked;
    lists::forEachChosenRow(FListe, [&] { marked << FListe->GetID().toString(); });
    selection_.clear();
    field_->SetText(QString());
    // A single marked code goes into the field as if typed, so the label shows its name; several
    // stay in selection_. Validating with none marked leaves both empty.
    if (marked.size() == 1)
        field_->SetText(marked.first());
    else
        selection_ = marked;
    // Kept for the next search, out of sight.
    FListe->setNoUnload(true);
    FListe->hide();
    showLabel();
    return true;
}

void CodeSelection::left()
{
    // Leaving an empty field keeps the marked codes.
    if (!field_->Text().trimmed().isEmpty())
        selection_.clear();
    showLabel();
}

QStringList CodeSelection::codes() const
{
    const QString code = field_->Text().trimmed();
    return code.isEmpty() ? selection_ : QStringList{code};
}

QString CodeSelection::filtre() const
{
    return purchasing::filtreCodes(codes());
}

void CodeSelection::showLabel()
{
    if (!label_)
        return;
    const QString code = field_->Text().trimmed();
    if (code.isEmpty()) {
        if (selection_.isEmpty()) {
            label_->setText(kind_.allText);
            return;
        }
        // Four marked codes A, B, C and D show as "A, B, C ...".
        QString text = selection_.mid(0, 3).join(QStringLiteral(", "));
        if (selection_.size() > 3)
            text += QStringLiteral(" ...");
        label_->setText(text);
        return;
    }
    // The name stays empty when the code is not in the table, which blanks the label.
    QString name;
    dao::ReadRows(*companyDatabase(),
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT ") + kind_.nameField + QStringLiteral(" FROM ")
                      + kind_.table + QStringLiteral(" WHERE Code = [pCode]"),
                  [&](const dao::RowReader& r) { name = r.Text(0); }, {code});
    label_->setText(name);
}
