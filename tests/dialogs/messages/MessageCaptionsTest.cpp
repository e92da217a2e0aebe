/*
 * Builds message windows with realistic captions and has formtexts::renderAndCheck look for texts
 * that do not fit, gathering the problems of every row before one final check. The rows hold coded
 * strings, which decodeMessage turns into the request that charge() loads into the window. A
 * second callback checks that the wrapped text is not cut in height.
 */
#include "core/messages/CodedMessage.h"
#include "dialogs/messages/frmMesInfo.h"
#include "dialogs/messages/frmMessage.h"
#include "support/FormTexts.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace messages;

namespace {

// One case, with its strings still coded as decodeMessage takes them. The name labels the case in
// the problem list, and info selects the information window instead of the plain one.
struct Shown {
    const char* name;
    const char* text;
    const char* title;
    const char* buttons;
    int help;
    bool info;
};

// Messages the program shows, from the shortest to the widest button row.
const Shown kShown[] = {
    {"message-ok", "i#Fini", "Copie", "", 0, false},
    {"message-question", "?Voulez-vous enregistrer les modifications ?", "Devis", "+&Oui;&Non;-&Annuler", 0, false},
    {"message-correspondance", "!#La rubrique 'PRIMEPANIER' est incorrecte.@Veuillez la modifier.",
     "Correspondance incorrecte", "", 0, false},
    {"message-long",
     "!#Le fichier est utilisé par un autre poste du réseau ; la mise à jour des tarifs ne peut pas se faire "
     "tant qu'il reste ouvert.@@Vous pouvez attendre qu'il soit libéré ou quitter.",
     "Mise à jour des tarifs", "+&Attendre;-&Quitter", 12, false},
    {"mesinfo", "i#La société est maintenant en euros.@Le détail de la conversion est sur la page d'information.",
     "Conversion en euros", "+&Ok;\\&Détails", 0, true},
};

// Every caption and the wrapped text whole, at every scale.
TEST(MessageCaptionsTest, TextsAndButtonsFitTheWindow)
{
    QStringList problems;
    for (const Shown& s : kShown) {
        const auto make = [&s]() -> QWidget* {
            MessageRequest r = decodeMessage(QString::fromUtf8(s.text), QString::fromUtf8(s.title),
                                             QString::fromUtf8(s.buttons), s.help, s.info);
            // The class of the window and the kind named in the request are kept in step: an
            // information window is loaded with a request marked Info.
            frmMessage* w = s.info ? new frmMesInfo : new frmMessage;
            if (s.info)
                r.window = MessageWindow::Info;
            w->charge(r);
            return w;
        };
        const auto wrapped = [&s](QWidget* w) {
            // A label that is too low loses its last lines without being too narrow, so its height
            // is compared with the height the text needs at the current width.
            QLabel* label = static_cast<frmMessage*>(w)->lbl;
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << s.name << ": the wrapped text is cut at the bottom";
        };
        problems += formtexts::renderAndCheck(QString::fromLatin1(s.name), make, wrapped);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
