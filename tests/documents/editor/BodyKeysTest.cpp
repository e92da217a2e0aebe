/*
 * Checks the keyboard rules of the body as plain functions, with no window involved. keyAction
 * turns a key and its modifiers into an action, and needOf tells what that action asks of the
 * document. swallowedCharacter then keeps the control characters of shortcuts out of the cells,
 * and statusText chooses the hint for a column and line type.
 */
#include "documents/editor/BodyKeys.h"

#include <gtest/gtest.h>

using namespace body;

namespace {

TEST(BodyKeysTest, TheKeyboardMap)
{
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    // The modifiers are part of the match: F9 inserts a line, a continuation or a line in a work
    // depending on whether it comes alone, with Shift or with Ctrl. Qt reports Shift+Tab as
    // Key_Backtab, hence its separate row. Keys expected to give None are listed too, so that a
    // mapping added for them by mistake is noticed.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        BodyAction action;
        ActionNeed need;
    } cases[] = {
        {Qt::Key_F9, {}, BodyAction::InsertLine, ActionNeed::Editable},
        {Qt::Key_Insert, ctrl, BodyAction::InsertLine, ActionNeed::Editable},
        {Qt::Key_F9, shift, BodyAction::InsertContinuation, ActionNeed::Editable},
        {Qt::Key_F9, ctrl, BodyAction::InsertInWork, ActionNeed::Editable},
        {Qt::Key_F10, {}, BodyAction::DeleteLines, ActionNeed::NotReadOnly},
        {Qt::Key_Delete, ctrl, BodyAction::DeleteLines, ActionNeed::NotReadOnly},
        {Qt::Key_Delete, {}, BodyAction::DeleteSelection, ActionNeed::NotReadOnly},
        {Qt::Key_T, ctrl, BodyAction::InsertSection, ActionNeed::Editable},
        {Qt::Key_S, ctrl, BodyAction::InsertSubSection, ActionNeed::Editable},
        {Qt::Key_O, ctrl, BodyAction::InsertSubtotal, ActionNeed::Editable},
        {Qt::Key_P, ctrl, BodyAction::TogglePageBreak, ActionNeed::Editable},
        {Qt::Key_E, ctrl, BodyAction::ToggleNotPrinted, ActionNeed::Editable},
        {Qt::Key_N, ctrl, BodyAction::ToggleNotIncluded, ActionNeed::Editable},
        {Qt::Key_L, ctrl, BodyAction::ToggleLineBreak, ActionNeed::Editable},
        {Qt::Key_M, ctrl, BodyAction::UpperCase, ActionNeed::NotReadOnly},
        {Qt::Key_M, ctrl | shift, BodyAction::LowerCase, ActionNeed::NotReadOnly},
        {Qt::Key_A, ctrl, BodyAction::SelectAll, ActionNeed::Nothing},
        {Qt::Key_C, ctrl, BodyAction::Copy, ActionNeed::Nothing},
        {Qt::Key_X, ctrl, BodyAction::Cut, ActionNeed::Nothing},
        {Qt::Key_V, ctrl, BodyAction::Paste, ActionNeed::Editable},
        {Qt::Key_R, ctrl, BodyAction::Search, ActionNeed::Nothing},
        {Qt::Key_F2, ctrl, BodyAction::SaveStay, ActionNeed::Nothing},
        {Qt::Key_F3, ctrl, BodyAction::Print, ActionNeed::Nothing},
        {Qt::Key_F8, ctrl, BodyAction::DocumentSurvey, ActionNeed::Nothing},
        {Qt::Key_F11, ctrl, BodyAction::SpellCheck, ActionNeed::Nothing},
        {Qt::Key_C, Qt::AltModifier, BodyAction::ColumnMenu, ActionNeed::Nothing},
        {Qt::Key_Escape, {}, BodyAction::Escape, ActionNeed::Nothing},
        {Qt::Key_Home, ctrl, BodyAction::FirstLine, ActionNeed::Nothing},
        {Qt::Key_End, ctrl, BodyAction::LastLine, ActionNeed::Nothing},
        {Qt::Key_Down, shift, BodyAction::Down, ActionNeed::Nothing},
        {Qt::Key_Return, {}, BodyAction::Right, ActionNeed::Nothing},
        {Qt::Key_Tab, {}, BodyAction::Right, ActionNeed::Nothing},
        {Qt::Key_Backtab, shift, BodyAction::Left, ActionNeed::Nothing},
        // The buttons' keys and typing are not the window's.
        {Qt::Key_F2, {}, BodyAction::None, ActionNeed::Nothing},
        {Qt::Key_F3, {}, BodyAction::None, ActionNeed::Nothing},
        {Qt::Key_A, {}, BodyAction::None, ActionNeed::Nothing},
        {Qt::Key_Home, {}, BodyAction::None, ActionNeed::Nothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyAction(c.key, c.mods), c.action) << std::hex << c.key << " " << int(c.mods);
        // The need hangs on the action and not on the key, so two keys for one action, such as F9
        // and Ctrl+Insert, must share it.
        EXPECT_EQ(needOf(c.action), c.need) << std::hex << c.key;
    }
    // Qt adds KeypadModifier to keys from the numeric pad, so it has to be dropped before the
    // modifiers are compared.
    EXPECT_EQ(keyAction(Qt::Key_F9, ctrl | Qt::KeypadModifier), BodyAction::InsertInWork) << "keypad flag ignored";
}

TEST(BodyKeysTest, ControlCharactersNeverReachACell)
{
    // Ctrl with a letter also produces a control character, the letter's rank in the alphabet:
    // Ctrl+T gives 0x14, or 20. Without this filter the shortcut would act and its character could
    // still reach the cell.
    for (char c : {'\x1b', '\x01', '\x05', '\x06', '\x0c', '\x0e', '\x0f', '\x10', '\x12', '\x13', '\x14'})
        EXPECT_TRUE(swallowedCharacter(QChar(c))) << int(c);
    // The characters of Ctrl+C, Ctrl+V and Ctrl+X are let through, as are Return and ordinary
    // letters.
    for (char c : {'\x03', '\x16', '\x18', '\r', 'a'})
        EXPECT_FALSE(swallowedCharacter(QChar(c))) << int(c);
}

TEST(BodyKeysTest, StatusTexts)
{
    // The same context serves the whole test and its flags add up, so each expectation depends on
    // the ones set above it.
    StatusContext c;
    EXPECT_EQ(statusText(1, u'F', c), QStringLiteral("F4 : Liste des articles - Shift F4 : Liste des ouvrages"));
    c.worksFirst = true;
    EXPECT_EQ(statusText(1, u'F', c), QStringLiteral("F4 : Liste des ouvrages - Shift F4 : Liste des articles"));
    EXPECT_EQ(statusText(19, u'F', c), QStringLiteral("F4 : Liste des taux de TVA - Barre Espacement : Taux suivant"));
    // On column 20, sections and works lead to the subcontractors, while a supply leads to the
    // suppliers.
    for (QChar t : {u'T', u'O', u'o'})
        EXPECT_EQ(statusText(20, t, c), QStringLiteral("F4 : Liste des sous-traitants - SHIFT F4 : Fiche sous-traitant"));
    EXPECT_EQ(statusText(20, u'F', c), QStringLiteral("F4 : Liste des fournisseurs - SHIFT F4 : Fiche fournisseur"));
    // The hint for column 21 appears only with the accounting link, so it is tried before and
    // after the flag is set.
    EXPECT_EQ(statusText(21, u'F', c), QString());
    c.accountingLink = true;
    EXPECT_EQ(statusText(21, u'F', c), QStringLiteral("F4 : Plan comptable"));
    EXPECT_EQ(statusText(3, u'F', c), QString());
    c.selection = true;
    EXPECT_EQ(statusText(1, u'F', c), QString()) << "nothing while lines are selected";
    // The selection is still on here, so this also proves that the read-only message comes before
    // the silence of a selection.
    c.readOnly = true;
    c.readOnlyMessage = QStringLiteral("Ce devis ne peut pas être modifié.");
    EXPECT_EQ(statusText(1, u'F', c), c.readOnlyMessage);
}

} // namespace
