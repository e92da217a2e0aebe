/*
 * Runs the steps that the library record forms share: opening a record, taking its code, emptying
 * the form, and the checks made before a save or a deletion. TraiteFiche directs an opening to the
 * derived form, which prepares a new record in prepareCreation, or reads an existing one in
 * litFiche and adds its copy steps in prepareCopie. codePropose_ holds a code only while the form
 * itself proposed it, and libelles_ holds both labels, whichever is in the box.
 */
#include "library/recordform/LibraryRecordForm.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/RecordAsAsked.h"
#include "core/tables/Tables.h"
#include "lists/window/DisplaySuspended.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"

#include <QPlainTextEdit>

LibraryRecordForm::LibraryRecordForm(lists::RecordFormDefinition definition, int champs, QWidget* parent)
    : FieldCheckingForm(std::move(definition), champs, parent)
{
}

void LibraryRecordForm::placeLibelles(QGridLayout* grid, int row, int lignes)
{
    libelles_.build(this, grid, row, lignes);
    // These pointers alias the widgets that libelles_ has just created with this form as parent,
    // so they are null until build has run.
    TxtLib = libelles_.TxtLib;
    TxtTec = libelles_.TxtTec;
    Libelle = libelles_.Libelle;
}

void LibraryRecordForm::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        // Clicks that arrive before the form has finished loading are dropped, Quitter included.
        if (!loaded_)
            return;
        if (Index == 0)
            mayClose();
        else
            boutonFiche(Index);
    });
}

QString LibraryRecordForm::checkedCodeAGerer(const QVariant& Code)
{
    const QString code = Code.toString().trimmed();
    if (code.contains(QLatin1Char('(')) || code.contains(QLatin1Char(')'))) {
        AfficheMessage(QStringLiteral("!#Le code ") + definition_.element
                           + QStringLiteral(" ne peut contenir de parenthèses !"),
                       QStringLiteral("Code invalide"));
        // An empty string is the refusal: "12(a)" gives the message and no code, while " 12 "
        // comes back as "12".
        return QString();
    }
    return code;
}

void LibraryRecordForm::TraiteFiche(Operation op, const QString& code)
{
    champActif_ = -1;
    codePropose_.clear();
    ActivePrecSuiv(this, modeModif_ && liste_);
    Saisie[0]->setEnabled(false);
    // A copy goes past this test even outside modification mode, because its source record must be
    // read first.
    if (!modeModif_ && op != Copie) {
        prepareCreation(code);
        return;
    }
    litFiche(code);
    if (op == Copie) {
        Saisie[0]->setEnabled(true);
        codePropose_ = ProchainCode(table_.get(), QStringLiteral("Code"), definition_.largeurCode).toString().trimmed();
        Saisie[0]->SetText(codePropose_);
        // The search for a free code worked on this same recordset, so the index is chosen again
        // before prepareCopie uses the table.
        table_->SetIndex(QStringLiteral("Code"));
        prepareCopie(code);
        DonneFocus(Saisie[0]);
    }
}

QString LibraryRecordForm::codeDeCreation(const QString& code)
{
    QString propose = code;
    if (propose.isEmpty())
        propose = ProchainCode(table_.get(), QStringLiteral("Code"), definition_.largeurCode).toString();
    // Only a code drawn from ProchainCode is remembered as proposed; one given by the caller
    // leaves codePropose_ empty.
    codePropose_ = code.isEmpty() ? propose.trimmed() : QString();
    table_->SetIndex(QStringLiteral("Code"));
    return propose;
}

void LibraryRecordForm::videFiche()
{
    for (ctl::StdSais* s : Saisie)
        s->SetText(QString());
    note_.clear();
    OuvreMemo(2, this, Note, note_);
    libelles_.affiche(QString(), QString());
    // The labels are emptied before the switch, so the box cannot bring back the previous record's
    // text.
    if (libelles_.techniqueAffiche())
        BasculeLibelle();
}

void LibraryRecordForm::supprimeChoisisPar(lists::frmZUVListe* FListe, const char* tag,
                                           const std::function<void()>& suppression)
{
    if (!FListe)
        return;
    AfficheEtat(QStringLiteral("Suppression en cours ..."));
    {
        // The inner block ends the suspension before the list is deselected and regenerated below.
        const lists::DisplaySuspended suspended(FListe);
        handleErrors([&] { return windowTitle() + QLatin1String(tag); }, suppression);
    }
    AfficheEtat(QString());
    FListe->DeselectionGlobale(false);
    FListe->RegénèreRcs();
}

bool LibraryRecordForm::rienAEnregistrer(bool depuisValider)
{
    // A save can start while the cursor is still in the label box, so its text is taken before
    // modifie_ is tested.
    if (Libelle->hasFocus())
        libelleQuitte();
    if (modeModif_ && !modifie_) {
        afterSave(depuisValider);
        return true;
    }
    return false;
}

bool LibraryRecordForm::libelleRenseigne(const QString& titre)
{
    // This tests the stored standard label, not the box, so typed text must have been taken first;
    // a label made of spaces counts as empty.
    if (!libelles_.standard().trimmed().isEmpty())
        return true;
    AfficheMessage(QStringLiteral("!#Le libellé doit être renseigné !"), titre);
    if (libelles_.techniqueAffiche())
        BasculeLibelle();
    DonneFocus(Libelle);
    return false;
}

bool LibraryRecordForm::remplacementAccepte(const QString& table, const QString& code)
{
    const auto db = companyDatabase();
    if (!db)
        return false;
    // The values are read before the question and again only once the answer is 1, so the
    // comparison covers the time the question stayed open.
    const QVector<QVariant> existante = ValeursEnregistrees(*db, table, code);
    return AfficheMessage(QStringLiteral("?#Ce code correspond à une fiche existante.@@Souhaitez-vous la remplacer ?"),
                          windowTitle(), QStringLiteral("&Remplacer;+-&Annuler"))
               == 1
           && RemplacementToujoursValable(existante, ValeursEnregistrees(*db, table, code));
}
