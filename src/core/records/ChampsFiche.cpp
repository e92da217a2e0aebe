/*
 * Moves values between a form's controls and the fields of a recordset, and sets up the controls
 * of the extra fields. The link is the control's tag, the ordinal of its field:
 * InitialiseRubriquesSup writes it, AfficheChampsFiche and EcritChampsFiche read it back, so
 * tagging comes first. Both go through controlValue and setControlValue, which hide the
 * differences between control classes, except that date entry fields exchange real dates. Errors
 * are caught field by field in the transfers, but once for the whole set-up.
 */
#include "core/records/ChampsFiche.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <optional>

#include "core/format/Dates.h"
#include "core/forms/Tooltips.h"
#include "core/format/Numbers.h"
#include "core/messages/AfficheMessage.h"
#include "platform/entry/EntryFormat.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Property.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/win/Twips.h"

namespace {

// Upper bound, in characters, on the text written to a field, even when the field itself is
// larger.
constexpr int kTextLimit = 100;

// The line edit inside a combo or spin box belongs to that control.
bool ownedByCompositeControl(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
}

// Resets one widget according to its class; a widget of another class, such as a label or a combo
// box, is left as it is.
void clearControl(QWidget* w)
{
    if (auto* sais = qobject_cast<ctl::StdSais*>(w)) {
        sais->SetText(sais->TypeChamp() == entry::TypeNumber ? QStringLiteral("0") : QString());
    } else if (auto* coche = qobject_cast<ctl::StdCoche*>(w)) {
        coche->setValeur(0);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // findChildren also returns the edit inside a combo or spin box, and clearing it would
        // wipe the text of a control this function leaves alone.
        if (!ownedByCompositeControl(line))
            line->clear();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->clear();
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->clear();
    }
}

// An entry field shows two digits of the year: its date keeps all four.
QVariant dateOfControl(const QWidget* w, const QString& text)
{
    // Only a date entry field can hand over its stored date; from other controls the text is all
    // there is, and ValideDate turns it into a date.
    auto* sais = qobject_cast<const ctl::StdSais*>(w);
    if (sais && sais->TypeChamp() == entry::TypeDate)
        return sais->dateVariant();
    return ValideDate(text);
}

} // namespace

QVariant controlTag(const QWidget* controle)
{
    // Check boxes and buttons have a tag of their own; other widgets keep it in the dynamic
    // property "Tag". A null control, or one never tagged, gives an invalid variant.
    if (auto* coche = qobject_cast<const ctl::StdCoche*>(controle))
        return coche->Tag();
    if (auto* bout = qobject_cast<const ctl::StdBout*>(controle))
        return bout->Tag();
    return controle ? controle->property("Tag") : QVariant();
}

void setControlTag(QWidget* controle, const QVariant& tag)
{
    // Must choose the same storage as controlTag. The first two classes keep text, so an ordinal 3
    // comes back as "3", which the callers' toInt() turns into 3 again.
    if (auto* coche = qobject_cast<ctl::StdCoche*>(controle))
        coche->setTag(tag.toString());
    else if (auto* bout = qobject_cast<ctl::StdBout*>(controle))
        bout->setTag(tag.toString());
    else if (controle)
        controle->setProperty("Tag", tag);
}

QString controlValue(const QWidget* controle)
{
    if (auto* sais = qobject_cast<const ctl::StdSais*>(controle))
        return sais->Text();
    if (auto* coche = qobject_cast<const ctl::StdCoche*>(controle))
        return QString::number(coche->valeur());
    if (auto* line = qobject_cast<const QLineEdit*>(controle))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(controle))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(controle))
        return rich->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(controle))
        return combo->currentText();
    return QString();
}

// Counterpart of controlValue, with the classes tested in the same order. A check box is reduced
// to 0 or 1: any text that Val reads as non-zero ticks it. A null or unhandled control is ignored.
void setControlValue(QWidget* controle, const QString& valeur)
{
    if (auto* sais = qobject_cast<ctl::StdSais*>(controle))
        sais->SetText(valeur);
    else if (auto* coche = qobject_cast<ctl::StdCoche*>(controle))
        coche->setValeur(runtime::Val(valeur) != 0 ? 1 : 0);
    else if (auto* line = qobject_cast<QLineEdit*>(controle))
        line->setText(valeur);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(controle))
        plain->setPlainText(valeur);
    else if (auto* rich = qobject_cast<QTextEdit*>(controle))
        rich->setPlainText(valeur);
    else if (auto* combo = qobject_cast<QComboBox*>(controle))
        combo->setCurrentText(valeur);
}

void VideChampsSaisie(QWidget* feuille, QWidget* sauf)
{
    if (!feuille)
        return;
    // The search is recursive, so controls nested in frames or tabs are cleared too.
    for (QWidget* w : feuille->findChildren<QWidget*>())
        if (w != sauf)
            clearControl(w);
}

void VideTousChampsSaisie(QWidget* feuille) { VideChampsSaisie(feuille, nullptr); }

void AfficheChampsFiche(dao::Recordset* rs, const QList<QWidget*>& controles, int dernier)
{
    if (!rs)
        return;
    for (int i = 0; i <= dernier && i < controles.size(); ++i) {
        try {
            // An invalid tag converts to 0, the first field, so every control up to `dernier` must
            // have been tagged beforehand.
            const dao::Field field = rs->Fields(controlTag(controles[i]).toInt());
            const QVariant value = field.Value();
            QString shown;
            auto* sais = qobject_cast<ctl::StdSais*>(controles[i]);
            // A date entry field receives the date itself and skips the text path, which would
            // lose the century; a null value becomes an invalid QDate, hence an empty date.
            if (field.Type() == dao::dbDate && sais && sais->TypeChamp() == entry::TypeDate) {
                sais->setDateValue(value.isNull() ? QDate() : value.toDate());
                continue;
            }
            if (field.Type() == dao::dbDate)
                shown = value.isNull() ? QString() : FormateDateCourte(value);
            else if (field.Type() == dao::dbText || field.Type() == dao::dbMemo)
                shown = value.toString();
            else
                shown = runtime::CStr(ConvertitNombre(value));
            setControlValue(controles[i], shown);
        } catch (const runtime::RuntimeError&) {
            // One field that cannot be shown leaves the others shown.
        }
    }
}

// Only changes field values: putting the recordset in edit or add mode and saving it are left to
// the caller. Double, date and text fields are written; a field of another type keeps its value.
void EcritChampsFiche(dao::Recordset* rs, const QList<QWidget*>& controles, int dernier)
{
    if (!rs)
        return;
    for (int i = 0; i <= dernier && i < controles.size(); ++i) {
        try {
            dao::Field field = rs->Fields(controlTag(controles[i]).toInt());
            const QString value = controlValue(controles[i]);
            switch (field.Type()) {
            case dao::dbDouble:
                field.SetValue(ConvertitNombre(value));
                break;
            case dao::dbDate:
                field.SetValue(dateOfControl(controles[i], value));
                break;
            // The cut is the smaller of the field's size and kTextLimit: 45 characters are cut to
            // 30 for a size of 30, while a size of 255, or an unknown size of 0, allows 100.
            case dao::dbText:
                // Never longer than the field: a longer text would fail whole.
                field.SetValue(value.left(qMin(kTextLimit, field.Size() > 0 ? field.Size() : kTextLimit)));
                break;
            default:
                break;
            }
        } catch (const runtime::RuntimeError&) {
            // One field the file refuses leaves the others written.
        }
    }
}

// Picks the entry type and the width, in twips, from the field's type and size. With a character
// width of 100, a text field of size 20 gets (20 + 1) * 100 = 2100, and one of size 50 is held at
// 3500 instead of 5100. Types other than text and date are treated as numbers, 17 characters wide.
ExtraField describeExtraField(int typeDao, int taille, const QString& formatSaisie, int largeurCaractere,
                              const std::function<int(const QString&)>& largeurTexte)
{
    ExtraField r;
    r.format = formatSaisie;
    // A one-character text field is a choice. Its width comes from the widest displayed item plus
    // one character on each side: 600 + 2 * 100 = 800, at most 1700. The "#F" item is not
    // measured, and is added to the format when absent, so "A;B" becomes "A;B;#F".
    if (typeDao == dao::dbText && taille == 1) {
        r.typeChamp = entry::TypeChoice;
        int widest = 0;
        for (const QString& item : formatSaisie.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (item != QLatin1String("#F"))
                widest = qMax(widest, largeurTexte(entry::choiceDisplay(item)));
        r.widthTwips = qMin(widest + 2 * largeurCaractere, 1700);
        if (!formatSaisie.contains(QStringLiteral("#F")))
            r.format = formatSaisie + QStringLiteral(";#F");
    } else if (typeDao == dao::dbText) {
        r.typeChamp = entry::TypeText;
        r.widthTwips = qMin((taille + 1) * largeurCaractere, 3500);
    } else if (typeDao == dao::dbDate) {
        r.typeChamp = entry::TypeDate;
        r.widthTwips = 800;
    } else {
        r.typeChamp = entry::TypeNumber;
        r.widthTwips = 17 * largeurCaractere;
    }
    return r;
}

bool hasExtraFields(dao::Recordset* rs)
{
    if (!rs)
        return false;
    try {
        const dao::Fields fields = rs->Fields();
        // Field 0 is read just below, so a recordset without fields has to leave here.
        if (fields.Count() == 0)
            return false;
        const dao::PropertyLookups once(fields[0].Properties());
        for (int position = 0; position < fields.Count(); ++position)
            if (fields[position].Properties().Contains(QStringLiteral("Supplement")))
                return true;
        return false;
    } catch (const runtime::RuntimeError&) {
        return true;
    }
}

void InitialiseRubriquesSup(dao::Recordset* rs, const QList<QLabel*>& libelles, const QList<QWidget*>& controles,
                            int& nombre)
{
    // Serves as an index while the controls are filled, so it starts one before the first.
    nombre = -1;
    if (!rs)
        return;
    const int charWidth = forms::tooltipCharacterWidthTwips();
    const auto textWidth = [](const QString& text) { return forms::tooltipTextWidthTwips(text); };
    try {
        const dao::Fields fields = rs->Fields();
        // Optional because it needs a field to be built from, yet it must be declared outside the
        // test to last for the whole loop.
        std::optional<dao::PropertyLookups> once;
        if (fields.Count() > 0)
            once.emplace(fields[0].Properties());
        for (int position = 0; position < fields.Count(); ++position) {
            const dao::Field field = fields[position];
            const dao::Properties properties = field.Properties();
            if (!properties.Contains(QStringLiteral("Supplement")))
                continue;
            ++nombre;
            // The index is put back so that it keeps naming the last control really filled.
            if (nombre >= libelles.size() || nombre >= controles.size() || !libelles[nombre] || !controles[nombre]) {
                --nombre; // the form has no place for this one
                continue;
            }
            const QString format = properties.Contains(QStringLiteral("FormatSaisie"))
                ? properties[QStringLiteral("FormatSaisie")].Value().toString()
                : QString();
            const QString label = properties.Contains(QStringLiteral("NomClair"))
                ? properties[QStringLiteral("NomClair")].Value().toString()
                : field.Name();
            const ExtraField r = describeExtraField(field.Type(), field.Size(), format, charWidth, textWidth);
            libelles[nombre]->setText(label + QLatin1Char(':'));
            libelles[nombre]->setVisible(true);
            QWidget* control = controles[nombre];
            // The tag is the position in the recordset, not the control's index: extra fields at
            // positions 12 and 15 fill controls 0 and 1, tagged 12 and 15.
            setControlTag(control, position);
            if (auto* sais = qobject_cast<ctl::StdSais*>(control)) {
                sais->setTypeChamp(r.typeChamp);
                sais->setFormat(r.format);
            }
            control->setFixedWidth(win::twipsToPixels(r.widthTwips));
            control->setVisible(true);
        }
    } catch (const runtime::RuntimeError& e) {
        AfficheMessage(QStringLiteral("!#Impossible d'initialiser les rubriques@supplémentaires : ")
                           + QString::number(e.number()) + QStringLiteral(" (IRS)"),
                       QStringLiteral("Rubriques supplémentaires"));
        // Controls filled before the error stay visible, but with -1 as `dernier` the transfer
        // functions touch none of them.
        nombre = -1;
    }
}
