/*
 * Imports the Tessavore library, whole or limited to one chapter, through the window shared by the
 * price libraries. The only field added is the chapter, passed trimmed to the import. A prefix
 * length of 0 in the description leaves out supplier and prefix.
 */
#include "catalogues/pricelibswindow/frmInterQuirbal700.h"

#include "catalogues/pricelibs/ImportQuirbal.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdSais.h"

#include <QGridLayout>
#include <QLabel>

frmInterQuirbal700::frmInterQuirbal700(QWidget* parent)
    : frmInterBiblio({QStringLiteral("frmInterQuirbal700"), QStringLiteral("Tessavore/Techniques Nouvelles"),
                      QStringLiteral("Tessavore"), 0, true},
                     parent)
{
    setErrorCaption(QStringLiteral("Interface Tessavore/Techniques Nouvelles"));
    Chapitre = new ctl::StdSais(this);
    Chapitre->setObjectName(QStringLiteral("Chapitre"));
    Chapitre->setEntryFormat(QStringLiteral("A2"));
    Tous = new QLabel(QStringLiteral("Tous les chapitres"), this);
    auto* caption = new QLabel(QStringLiteral("Chapitre:"), this);
    caption->setBuddy(Chapitre);
    QGridLayout* g = champsPropres();
    g->addWidget(caption, 0, 0);
    g->addWidget(Chapitre, 0, 1);
    g->addWidget(Tous, 0, 2);
    g->setColumnStretch(2, 1);
    // The label is visible from the start because the field starts empty and no change has fired
    // yet. Blanks alone count as no chapter, as in importe(), which trims the text too.
    connect(Chapitre, &QLineEdit::textChanged, this,
            [this](const QString& t) { Tous->setVisible(t.trimmed().isEmpty()); });
}

frmInterQuirbal700* frmInterQuirbal700::Ouvre(QWidget* parent)
{
    auto* f = new frmInterQuirbal700(parent);
    return openedOver(parent, f, f->charge(), f->Chapitre);
}

bool frmInterQuirbal700::verifieDossier()
{
    return repertoireSaisi() && frmInterBiblio::verifieDossier();
}

void frmInterQuirbal700::importe(pricelibs::ImportBiblio& run)
{
    pricelibs::ImporteQuirbal(run, Chapitre->Text().trimmed());
}
