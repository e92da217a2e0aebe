/*
 * Turns key presses into actions for the body window, tells what state of the document an action
 * needs, and supplies the button captions and the status line's help. keyAction looks only at the
 * key and its modifiers, never at the document; the caller learns from needOf whether the action
 * it got may run. The functions share no changing state.
 */
#include "documents/editor/BodyKeys.h"

namespace body {

BodyAction keyAction(int key, Qt::KeyboardModifiers modifiers)
{
    // Drops the other modifier bits, such as the keypad's, so that keypad Enter compares equal to
    // the plain key. The tests below are exact: with Ctrl and Shift both held, ctrl and shift are
    // both false, so Ctrl+Shift+F9 gives None.
    const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = m == Qt::ControlModifier;
    const bool none = m == Qt::NoModifier;
    const bool shift = m == Qt::ShiftModifier;
    // A key with a case here returns at once, even with None; only the keys without one go on to
    // the letter shortcuts below.
    switch (key) {
    case Qt::Key_F9:
        return none ? BodyAction::InsertLine : shift ? BodyAction::InsertContinuation
                                            : ctrl  ? BodyAction::InsertInWork
                                                    : BodyAction::None;
    case Qt::Key_Insert:
        return ctrl ? BodyAction::InsertLine : BodyAction::None;
    case Qt::Key_F10:
        return none ? BodyAction::DeleteLines : BodyAction::None;
    case Qt::Key_Delete:
        return ctrl ? BodyAction::DeleteLines : none ? BodyAction::DeleteSelection : BodyAction::None;
    case Qt::Key_F2:
        return ctrl ? BodyAction::SaveStay : BodyAction::None;
    case Qt::Key_F3:
        return ctrl ? BodyAction::Print : BodyAction::None;
    case Qt::Key_F8:
        return ctrl ? BodyAction::DocumentSurvey : BodyAction::None;
    case Qt::Key_F11:
        return ctrl ? BodyAction::SpellCheck : BodyAction::None;
    case Qt::Key_Escape:
        return none ? BodyAction::Escape : BodyAction::None;
    case Qt::Key_PageUp:
        // Shift is accepted for the vertical moves, while Left and Right answer only to the bare
        // key and leave Shift+arrow to the edit control.
        return (none || shift) ? BodyAction::PageUp : BodyAction::None;
    case Qt::Key_PageDown:
        return (none || shift) ? BodyAction::PageDown : BodyAction::None;
    case Qt::Key_Home:
        return ctrl ? BodyAction::FirstLine : BodyAction::None;
    case Qt::Key_End:
        return ctrl ? BodyAction::LastLine : BodyAction::None;
    case Qt::Key_Up:
        return (none || shift) ? BodyAction::Up : BodyAction::None;
    case Qt::Key_Down:
        return (none || shift) ? BodyAction::Down : BodyAction::None;
    case Qt::Key_Left:
        return none ? BodyAction::Left : BodyAction::None;
    case Qt::Key_Right:
        return none ? BodyAction::Right : BodyAction::None;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return none ? BodyAction::Right : BodyAction::None;
    case Qt::Key_Backtab:
        // Qt reports Shift+Tab as Backtab with Shift still among the modifiers, so asking for no
        // modifier here would lose the key.
        return BodyAction::Left;
    case Qt::Key_C:
        // Handled in this switch because of Alt+C, which the Ctrl-only filter further down would
        // turn into None.
        return ctrl ? BodyAction::Copy : m == Qt::AltModifier ? BodyAction::ColumnMenu : BodyAction::None;
    default:
        break;
    }
    // Must come before the filter below: with Shift held as well, ctrl is false and the shortcut
    // would be rejected.
    if (m == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_M)
        return BodyAction::LowerCase;
    if (!ctrl)
        return BodyAction::None;
    switch (key) {
    case Qt::Key_T: return BodyAction::InsertSection;
    case Qt::Key_S: return BodyAction::InsertSubSection;
    case Qt::Key_O: return BodyAction::InsertSubtotal;
    case Qt::Key_P: return BodyAction::TogglePageBreak;
    case Qt::Key_E: return BodyAction::ToggleNotPrinted;
    case Qt::Key_N: return BodyAction::ToggleNotIncluded;
    case Qt::Key_L: return BodyAction::ToggleLineBreak;
    case Qt::Key_M: return BodyAction::UpperCase;
    case Qt::Key_A: return BodyAction::SelectAll;
    case Qt::Key_X: return BodyAction::Cut;
    case Qt::Key_V: return BodyAction::Paste;
    case Qt::Key_R: return BodyAction::Search;
    default: return BodyAction::None;
    }
}

bool insertsOrBreaks(BodyAction a)
{
    switch (a) {
    case BodyAction::InsertLine:
    case BodyAction::InsertContinuation:
    case BodyAction::InsertInWork:
    case BodyAction::InsertSection:
    case BodyAction::InsertSubSection:
    case BodyAction::InsertSubtotal:
    case BodyAction::TogglePageBreak:
    case BodyAction::ToggleLineBreak:
    case BodyAction::Paste:
        return true;
    default:
        return false;
    }
}

ActionNeed needOf(BodyAction a)
{
    // An action added to insertsOrBreaks becomes Editable here too, without reaching the switch.
    if (insertsOrBreaks(a))
        return ActionNeed::Editable;
    switch (a) {
    case BodyAction::ToggleNotPrinted:
    case BodyAction::ToggleNotIncluded:
        return ActionNeed::Editable;
    case BodyAction::DeleteLines:
    case BodyAction::DeleteSelection:
    case BodyAction::UpperCase:
    case BodyAction::LowerCase:
        return ActionNeed::NotReadOnly;
    default:
        return ActionNeed::Nothing;
    }
}

bool swallowedCharacter(QChar c)
{
    // Ctrl with a letter gives the control character of the letter's rank in the alphabet: T is
    // the twentieth, so Ctrl+T gives 0x14.
    static const QString controls = QStringLiteral("\x1b\x01\x05\x06\x0c\x0e\x0f\x10\x12\x13\x14");
    return controls.contains(c);
}

const QStringList& buttonCaptions()
{
    // The place in the list is the button's number, Quitter being 0 and Options 10, so a caption
    // put in the middle renumbers those after it. A semicolon parts the text from the key name.
    static const QStringList captions = {
        QStringLiteral("&Quitter;Esc"), QStringLiteral("&Valider;F2"), QStringLiteral("Mo&de;F3"),
        QStringLiteral("&Infos;F5"),    QStringLiteral("&Tranches;F6"), QStringLiteral("Fiche;F7"),
        QStringLiteral("Métré;F8"),     QStringLiteral("Insérer;F9"),  QStringLiteral("Suppr.;F10"),
        QStringLiteral("I&mport;F11"),  QStringLiteral("&Options;F12"),
    };
    return captions;
}

QString statusText(int column, QChar type, const StatusContext& c)
{
    // The read-only message wins over everything, then a selection blanks the line; the column
    // counts only after both.
    if (c.readOnly)
        return c.readOnlyMessage;
    if (c.selection)
        return {};
    switch (column) {
    case 1:
        // Plain F4 opens the list the company searches first, so the two texts swap the keys.
        return c.worksFirst ? QStringLiteral("F4 : Liste des ouvrages - Shift F4 : Liste des articles")
                            : QStringLiteral("F4 : Liste des articles - Shift F4 : Liste des ouvrages");
    case 19:
        return QStringLiteral("F4 : Liste des taux de TVA - Barre Espacement : Taux suivant");
    case 20:
        // The test is case-sensitive for T: only T, O and o speak of subcontractors in this
        // column, any other type of suppliers.
        if (type == u'T' || type == u'O' || type == u'o')
            return QStringLiteral("F4 : Liste des sous-traitants - SHIFT F4 : Fiche sous-traitant");
        return QStringLiteral("F4 : Liste des fournisseurs - SHIFT F4 : Fiche fournisseur");
    case 21:
        return c.accountingLink ? QStringLiteral("F4 : Plan comptable") : QString();
    default:
        return {};
    }
}

} // namespace body
