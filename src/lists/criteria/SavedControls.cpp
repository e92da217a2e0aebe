/*
 * Saves the contents of a form's named entry controls as one text and puts them back later. Both
 * directions walk the same list from entryControls and identify a control through named(), so a
 * text finds its controls again as long as their object names are unchanged. valueOf and setValue
 * are a pair: a change to how one writes a type of control must be matched in the other. The text
 * format itself is left to the printing::criteria functions.
 */
#include "lists/criteria/SavedControls.h"

#include "printing/criteria/SavedTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>

namespace lists {

namespace {

using printing::criteria::ChampSauve;

// The list box whose lines are saved by their data rather than their text.
bool byData(const QListWidget* list) { return list->objectName().compare(QLatin1String("LSTPARAM"), Qt::CaseInsensitive) == 0; }

// The entry controls of the form; the editor inside a combo box is the
// combo box's own.
QList<QWidget*> entryControls(QWidget* form)
{
    QList<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Without an object name a control could not be found again on restoring.
        if (w->objectName().isEmpty())
            continue;
        if (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()))
            out << w;
        else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QComboBox*>(w)
                 || qobject_cast<QListWidget*>(w))
            out << w;
    }
    return out;
}

ChampSauve named(const QWidget* w)
{
    // The non-digit before the last group forces all trailing digits into the index: "txtFiltre12"
    // gives "txtFiltre" and 12. A name without a trailing number, or made only of digits, is kept
    // whole with index -1.
    static const QRegularExpression arrayIndex(QStringLiteral("^(.*\\D)(\\d+)$"));
    const QRegularExpressionMatch m = arrayIndex.match(w->objectName());
    if (m.hasMatch())
        return {m.captured(1), m.captured(2).toInt(), QString()};
    return {w->objectName(), -1, QString()};
}

int tabIndex(QWidget* form, QWidget* w)
{
    // The property wins over the focus chain, so a form can fix its numbers regardless of the
    // order of its widgets.
    const QVariant own = w->property("TabIndex");
    if (own.isValid())
        return own.toInt();
    // Counting starts at 0 with the widget after the form. Every widget in the chain counts, not
    // just entry controls; one outside it gives -1.
    int n = 0;
    for (QWidget* at = form->nextInFocusChain(); at && at != form; at = at->nextInFocusChain(), ++n)
        if (at == w)
            return n;
    return -1;
}

QString valueOf(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return QString::number(check->checkState() == Qt::Checked ? 1 : check->checkState() == Qt::PartiallyChecked ? 2 : 0);
    if (auto* option = qobject_cast<QRadioButton*>(w))
        return option->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    // Only a list box can get this far, because entryControls lets through no other type; a new
    // type there needs its own branch above.
    auto* list = qobject_cast<QListWidget*>(w);
    QListWidgetItem* current = list->currentItem();
    // For the list saved by data, "0" stands for no selected line; other lists give an empty text.
    if (byData(list))
        return current && current->isSelected() ? current->data(Qt::UserRole).toString() : QStringLiteral("0");
    return current ? current->text() : QString();
}

void setValue(QWidget* w, const QString& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(value);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setCheckState(value == QLatin1String("1") ? Qt::Checked
                             : value == QLatin1String("2") ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
        // A saved "0" is ignored: a button in an exclusive group goes off when the one saved as
        // "1" is set.
        if (value == QLatin1String("1"))
            option->setChecked(true);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A text missing from the list is typed into an editable combo box, while a fixed one
        // keeps its current entry.
        const int at = combo->findText(value);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(value);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // A line no longer in the list leaves the selection as it is.
        const bool data = byData(list);
        // A list saved by data is restored only if it already has a current line.
        if (data && !list->currentItem())
            return;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            // The first matching line wins when several carry the same text or data.
            if ((data ? item->data(Qt::UserRole).toString() : item->text()) == value) {
                list->setCurrentRow(i);
                return;
            }
        }
    }
}

} // namespace

QString SauveSelectionsCriteres(QWidget* form, const QString& champsSauves)
{
    QList<ChampSauve> fields;
    for (QWidget* w : entryControls(form)) {
        // The tab index only decides what is saved; it is not written to the text, so a later
        // change in tab order does not affect restoring.
        if (!printing::criteria::champSauve(champsSauves, tabIndex(form, w)))
            continue;
        ChampSauve f = named(w);
        f.valeur = valueOf(w);
        fields << f;
    }
    return printing::criteria::texteChamps(fields);
}

void RestaureSelectionsCriteres(QWidget* form, const QString& texte)
{
    // The loop follows the form, not the text, so saved names without a control are ignored and
    // controls without a saved value are left alone.
    for (QWidget* w : entryControls(form)) {
        const ChampSauve f = named(w);
        if (const std::optional<QString> value = printing::criteria::valeurChamp(texte, f.nom, f.index))
            setValue(w, *value);
    }
}

} // namespace lists
