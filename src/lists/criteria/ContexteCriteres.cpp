/*
 * Ties a calling window to its filter window and to the named sets of criteria kept in the company
 * database. InitialiseCriteres comes first: it finds the default set's name, builds the filter
 * window and fills both windows. Restoring and saving then move fields, filter and tags between
 * the windows and the set named by NomEdition, and LibereCriteres ends the use. The context passed
 * to these functions holds all their state, and its window pointers are QPointers, tested before
 * use because a window may be destroyed meanwhile.
 */
#include "lists/criteria/ContexteCriteres.h"

#include "core/forms/FormOpening.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "lists/criteria/FrmFiltre.h"
#include "lists/criteria/FrmSauvDonnees.h"
#include "lists/criteria/SavedControls.h"
#include "lists/criteria/frmParaMasque.h"
#include "lists/window/CriteriaRow.h"
#include "platform/ctl/StdBout.h"
#include "printing/criteria/RememberedPrinter.h"
#include "printing/criteria/SavedSets.h"
#include "printing/criteria/SavedTexts.h"
#include "printing/drawing/PrinterOutput.h"

#include <QLineEdit>

namespace lists {

namespace {

namespace pc = printing::criteria;

// May be null, so callers test it before use.
dao::Database* database() { return companyDatabase().get(); }

void showFilterState(ContexteCriteres& c)
{
    if (c.BoutonFiltre && c.FormeFiltre)
        c.BoutonFiltre->setImageType(c.FormeFiltre->IsDataInFiltre() ? kImageFiltre : kImageSansFiltre);
}

QLineEdit* tagBox(const ContexteCriteres& c, int line)
{
    if (!c.FormeFiltre)
        return nullptr;
    return line < 4 ? c.FormeFiltre->criteria(line)->field() : c.FormeFiltre->sortBox(line - 4);
}

QString printerKey(const ContexteCriteres& c) { return pc::cleImprimante(c.TypeEdition, c.NomEdition); }

// Without a database or a saved set the fields keep their contents, but the filter button and the
// printer are still brought up to date.
void restoreCurrentSet(ContexteCriteres& c)
{
    if (dao::Database* db = database()) {
        if (const std::optional<pc::JeuCriteres> jeu = pc::litJeu(*db, c.TypeEdition, c.NomEdition)) {
            if (c.FormeParent)
                RestaureSelectionsCriteres(c.FormeParent, jeu->masque);
            if (c.FormeFiltre)
                RestaureSelectionsCriteres(c.FormeFiltre, jeu->filtre);
            RestaureTagsCriteres(jeu->tag, c);
        }
    }
    if (c.BoutonFiltre && c.FormeFiltre) {
        c.FormeFiltre->TesterBtnZuvliste();
        showFilterState(c);
    }
    if (!c.SansImprimante)
        ChoisitImprimantePoste(printerKey(c));
}

} // namespace

void InitialiseCriteres(ContexteCriteres& c)
{
    if (dao::Database* db = database()) {
        // Comes before the default name is read, since it creates the tables when they are
        // missing.
        pc::ChargeEditions(*db);
        c.NomEdition = pc::nomJeuParDefaut(*db, c.TypeEdition);
    }
    // A window of its own: the calling window is disabled while it shows.
    auto* filtre = new FrmFiltre();
    // The filter window has no Qt parent, so this connection frees it when the calling window
    // goes. LibereCriteres may delete it earlier, which also removes the connection.
    if (c.FormeParent)
        QObject::connect(c.FormeParent, &QObject::destroyed, filtre, &QObject::deleteLater);
    filtre->setUneSeuleTableClass(c.UneSeuleTableClass);
    filtre->setClassementInvisible(c.ClassementInvisible);
    filtre->setClassementNomChamp(c.ClassementNomChamp);
    filtre->setTableEdition(c.TableEdition);
    filtre->setFormParent(c.FormeParent);
    filtre->load();
    // Set before the restore, which reaches the filter window through the context.
    c.FormeFiltre = filtre;
    restoreCurrentSet(c);
}

void OuvreFiltreEdition(ContexteCriteres& c)
{
    if (!c.FormeFiltre)
        return;
    // The filter window may be destroyed during the wait. This local pointer then turns null and
    // the function returns without touching the context, which belongs to the calling window.
    QPointer<FrmFiltre> filtre = c.FormeFiltre;
    OuvreFeuille(c.FormeParent, filtre);
    AttendFermetureFeuille(filtre);
    if (!filtre)
        return;
    showFilterState(c);
}

void RestaureCriteres(ContexteCriteres& c)
{
    std::optional<QString> choisi;
    // Two levels of optional: the outer one tells whether a test answered, the inner one whether a
    // name was chosen. A test can thus answer that the list was left, and no window opens.
    if (const auto answer = modal::Seam<RestoreCriteriaRequest>::ask({c.TypeEdition, c.NomEdition})) {
        choisi = *answer;
    } else {
        frmParaMasque liste(c.FormeParent);
        liste.setTypeEdition(c.TypeEdition);
        liste.setNomEdition(c.NomEdition);
        liste.exec();
        if (liste.BtValide())
            choisi = liste.NomEdition();
    }
    if (!choisi)
        return;
    c.NomEdition = *choisi;
    restoreCurrentSet(c);
}

void SauveCriteres(ContexteCriteres& c)
{
    std::pair<int, QString> reponse;
    if (const auto answer = modal::Seam<SaveCriteriaRequest>::ask({c.TypeEdition, c.NomEdition})) {
        reponse = *answer;
    } else {
        FrmSauvDonnees dialogue(c.FormeParent);
        dialogue.setTypeEdition(c.TypeEdition);
        dialogue.setNomEdition(c.NomEdition);
        dialogue.exec();
        reponse = {dialogue.BtValide(), dialogue.NomEdition()};
    }
    if (reponse.first != 1 && reponse.first != 2)
        return;
    dao::Database* db = database();
    if (!db)
        return;
    // Saving takes the new name at once, while renaming keeps the old one for sauveJeu. With "A"
    // current and "B" entered, saving passes "B" and "B", renaming "A" and "B". Both write the
    // present contents of the fields.
    if (reponse.first == 1)
        c.NomEdition = reponse.second;
    pc::JeuCriteres jeu;
    if (c.FormeParent)
        jeu.masque = SauveSelectionsCriteres(c.FormeParent, c.ChampsSauves);
    if (c.FormeFiltre)
        jeu.filtre = SauveSelectionsCriteres(c.FormeFiltre);
    jeu.tag = SauveTagsCriteres(c);
    if (!pc::sauveJeu(*db, c.TypeEdition, c.NomEdition, reponse.second, jeu))
        return;
    // Set before printerKey is called, so that the printer is remembered under the new name.
    c.NomEdition = reponse.second;
    if (!c.SansImprimante)
        pc::MemoriseImprimante(*db, printerKey(c), taskContext().workstationNumber, printing::editionPrinter());
}

void LibereCriteres(ContexteCriteres& c)
{
    // Unloaded without the checks of its closing: the criteria are given up.
    delete c.FormeFiltre.data();
    c.FormeParent = nullptr;
    c.FormeFiltre = nullptr;
    c.BoutonFiltre = nullptr;
    c.NomEdition.clear();
    c.ClassementNomChamp.clear();
    c.ClassementInvisible = false;
}

QString SauveTagsCriteres(const ContexteCriteres& c)
{
    QStringList tags;
    // A missing box still adds an empty entry, so that the following tags keep their line numbers.
    for (int n = 0; n < pc::kLignesTags; ++n)
        tags << (tagBox(c, n) ? tagBox(c, n)->property("Tag").toString() : QString());
    return pc::texteTags(tags);
}

void RestaureTagsCriteres(const QString& texte, ContexteCriteres& c)
{
    for (int n = 0; n < pc::kLignesTags; ++n)
        if (QLineEdit* box = tagBox(c, n))
            if (const std::optional<QString> tag = pc::tagLigne(texte, n))
                box->setProperty("Tag", *tag);
}

// The function of the same name in printing::criteria picks the printer, and this one puts it in
// force. Without a database the current printer stays.
void ChoisitImprimantePoste(const QString& cle)
{
    dao::Database* db = database();
    if (!db)
        return;
    printing::setEditionPrinter(
        pc::ChoisitImprimantePoste(*db, cle, taskContext().workstationNumber, printing::editionPrinter()));
}

} // namespace lists
