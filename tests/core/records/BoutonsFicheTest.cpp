/*
 * Checks the helpers behind a record form's buttons: disabling some and giving their state back,
 * greying them along with the form, passing a search request on to the form, and setting tab stops
 * in a list. The widgets are never shown. InitialiseBoutonsFiche remembers a button's state from
 * one call to the next, so the order of its calls matters.
 */
#include "core/records/BoutonsFiche.h"
#include "core/records/Fiche.h"

#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include "SearchForm.h"
#include "core/forms/ListTabStops.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

namespace {

// The window owns the buttons and deletes them. It is declared first because the buttons take its
// address as they are built.
struct Form {
    QWidget window;
    ctl::StdBout* valider = new ctl::StdBout(QStringLiteral("&Valider;F2"), &window);
    ctl::StdBout* supprimer = new ctl::StdBout(QStringLiteral("&Supprimer;F3"), &window);
    ctl::StdBout* imprimer = new ctl::StdBout(QStringLiteral("&Imprimer;F6"), &window);
};

} // namespace

TEST(BoutonsFicheInitialiseBoutonsFicheTest, DisablesTheDeleteButtonThenGivesItsStateBack)
{
    Form f;
    InitialiseBoutonsFiche(&f.window, false);
    EXPECT_FALSE(f.supprimer->isEnabled());
    EXPECT_TRUE(f.valider->isEnabled());
    InitialiseBoutonsFiche(&f.window);
    EXPECT_TRUE(f.supprimer->isEnabled());

    // A button disabled before keeps that state when given back.
    f.supprimer->setEnabled(false);
    // Saves the disabled state set by hand just above, then enables the button; the call without a
    // flag brings that state back.
    InitialiseBoutonsFiche(&f.window, true);
    EXPECT_TRUE(f.supprimer->isEnabled());
    InitialiseBoutonsFiche(&f.window);
    EXPECT_FALSE(f.supprimer->isEnabled());

    // Other keys on demand; the label "Sup" matches within "SUPPR".
    InitialiseBoutonsFiche(&f.window, false, {QStringLiteral("F6")});
    EXPECT_FALSE(f.imprimer->isEnabled());
}

TEST(BoutonsFicheActiveFicheTest, GreysTheButtonsWhileTheFormIsDisabled)
{
    Form f;
    f.imprimer->setEnabled(false);
    ActiveFiche(&f.window, false);
    EXPECT_FALSE(f.window.isEnabled());
    EXPECT_EQ(f.valider->ForeColor(), 12632256);
    ActiveFiche(&f.window, true);
    EXPECT_TRUE(f.window.isEnabled());
    EXPECT_EQ(f.valider->ForeColor(), 0);
    EXPECT_EQ(f.imprimer->ForeColor(), 12632256); // itself disabled: stays grey
}

TEST(BoutonsFicheLanceRechercheTest, OnlyFieldsWithASearchButtonOnAnEnabledForm)
{
    SearchForm form;
    auto* code = new ctl::StdSais(&form);
    // RCH in the format gives the field its search button; `nom` has no such mark, and "Rch=F"
    // refuses it.
    code->setEntryFormat(QStringLiteral("A8 Car=M RCH Sel=-1 "));
    auto* nom = new ctl::StdSais(&form);
    nom->setEntryFormat(QStringLiteral("A30"));
    auto* choix = new ctl::StdSais(&form);
    choix->setEntryFormat(QStringLiteral("M \"&Oui;&Non;\" Rch=F "));

    EXPECT_TRUE(LanceRecherche(&form, code));
    EXPECT_EQ(form.asked, code);
    EXPECT_FALSE(LanceRecherche(&form, nom));
    EXPECT_FALSE(LanceRecherche(&form, choix));
    form.setEnabled(false);
    EXPECT_FALSE(LanceRecherche(&form, code));
    EXPECT_FALSE(LanceRecherche(nullptr, code));
    // Of the five calls above only the first reached the form.
    EXPECT_EQ(form.calls, 1);

    QWidget plain; // a form without a search list
    EXPECT_FALSE(LanceRecherche(&plain, new ctl::StdSais(&plain)));
}

TEST(BoutonsFicheDefinitTabulationsListeTest, StopsInDialogUnits)
{
    QListWidget list;
    DefinitTabulationsListe(&list, 40, {80, 120});
    const QList<int> pixels = listTabStopPixels(&list);
    ASSERT_EQ(pixels.size(), 3);
    EXPECT_LT(pixels[0], pixels[1]);
    EXPECT_EQ(pixels[1], listTabStopPixels(&list)[1]);
    // 40, 80 and 120 are evenly spaced, so their pixel distances must match.
    EXPECT_EQ(pixels[2] - pixels[1], pixels[1] - pixels[0]);
}

