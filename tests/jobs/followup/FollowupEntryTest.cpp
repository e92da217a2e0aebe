/*
 * Checks which treatments the entry form accepts for a document, given the follow-up's tab-framed
 * list of supports, and the message, buttons and proposed mode of a refusal. A single table drives
 * checkTreatment for estimates and invoices.
 */
#include "jobs/followup/FollowupEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(FollowupEntryTest, TreatmentOfASupportFollowsItsPlaceInTheList)
{
    struct Case {
        const char* type;
        const char* code;
        const char* treatment;
        const char* message; // empty: accepted
        const char* switchTo;
    };
    const QString supports = QStringLiteral("\tD1\tD10\t");
    // Adding needs a code absent from the list; updating and removing need it present; "R" passes
    // either way. A refused "A" proposes "M" and a refused "M" proposes "A", while a refused "S"
    // has no other mode to propose.
    const Case cases[] = {
        {"D", "D1", "A", "!#Ce devis est déjà intégré dans ce suivi ! @Voulez vous passer en mode mise à jour?", "M"},
        {"F", "D1", "A", "!#Cette facture est déjà intégré dans ce suivi ! @Voulez vous passer en mode mise à jour?",
         "M"},
        {"D", "D2", "M", "!#Ce devis n'est pas encore intégré dans ce suivi ! @Voulez vous passer en mode ajout?", "A"},
        {"F", "D2", "M",
         "!#Cette facture n'est pas encore intégrée dans ce suivi ! @Voulez vous passer en mode ajout?", "A"},
        {"D", "D2", "S", "!#Ce devis n'existe pas dans ce suivi ! @Il est donc impossible de la supprimer?", ""},
        {"F", "D2", "S", "!#Cette facture n'existe pas dans ce suivi ! @Il est donc impossible de la supprimer?", ""},
        // "1" is not found inside "D1", nor "D1" inside "D10".
        {"D", "1", "A", "", ""},
        {"D", "D10", "M", "", ""},
        {"D", "D2", "A", "", ""},
        {"D", "D1", "S", "", ""},
        {"D", "D1", "R", "", ""},
        {"D", "D2", "R", "", ""},
    };
    for (const Case& c : cases) {
        const followup::TreatmentCheck check = followup::checkTreatment(
            supports, QString::fromUtf8(c.code), QString::fromUtf8(c.treatment), QString::fromUtf8(c.type));
        EXPECT_EQ(check.message, QString::fromUtf8(c.message)) << c.type << c.code << c.treatment;
        EXPECT_EQ(check.switchTo, QString::fromUtf8(c.switchTo)) << c.type << c.code << c.treatment;
        if (!check.accepted()) {
            // An empty switchTo leaves nothing to confirm, so the refusal has a single button.
            EXPECT_EQ(check.buttons, *c.switchTo ? "&Confirmer;+-&Annuler" : "&ok");
        }
    }
    // The outer tabs disappear and the inner one becomes a comma; a null list gives an empty text.
    EXPECT_EQ(followup::supportListText(supports), "D1, D10");
    EXPECT_EQ(followup::supportListText(QString()), "");
}

} // namespace
