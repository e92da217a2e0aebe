/*
 * Small services shared by record forms: editing a memo, opening a field's search list, list tab
 * stops and the waiting pointer. OuvreMemo sends its request through a modal seam, so it does not
 * depend on the window that answers. LanceRecherche reaches the form by method name, so the form
 * needs no common base class.
 */
#include "core/records/Fiche.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QMetaObject>

#include "core/messages/AfficheEtat.h"
#include "core/messages/ModalSeam.h"
#include "core/records/MemoRequest.h"
#include "core/forms/ListTabStops.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

namespace {

constexpr int kMemoHelpTopic = 226;

void refreshIndicator(QWidget* indicateur, const QString& texte)
{
    if (auto* button = qobject_cast<ctl::StdBout*>(indicateur))
        button->setImageType(texte.isEmpty() ? 9 : 10);
}

// Whether AfficheAttente has pushed its pointer. Qt stacks override cursors, so repeated calls
// must push just one for a single MasqueAttente to remove it.
bool s_waiting = false;

} // namespace

bool OuvreMemo(int mode, QWidget* parent, QWidget* indicateur, QString& texte, const QString& titre,
               bool lectureSeule)
{
    if (mode == 2 || mode == 5) {
        refreshIndicator(indicateur, texte);
        return true;
    }
    if (mode != 1)
        return true;
    MemoRequest request;
    request.text = texte;
    request.title = titre;
    request.readOnly = lectureSeule;
    request.helpContext = kMemoHelpTopic;
    request.parent = parent;
    // Without an answer the default one stands, not validated, and the text is kept as after a
    // cancel.
    const MemoRequest::Answer answer = modal::Seam<MemoRequest>::ask(request).value_or(MemoRequest::Answer{});
    if (!answer.validated || lectureSeule || answer.text == texte)
        return false;
    texte = answer.text;
    refreshIndicator(indicateur, texte);
    return true;
}

bool LanceRecherche(QWidget* feuille, QWidget* controle)
{
    if (!feuille || !feuille->isEnabled())
        return false;
    if (auto* sais = qobject_cast<ctl::StdSais*>(controle)) {
        if (sais->TypeChamp() == entry::TypeChoice || !sais->entryFormat().search)
            return false;
    }
    // The form's own failures stay with it.
    return QMetaObject::invokeMethod(feuille, "OuvreRecherche", Q_ARG(QWidget*, controle))
        || QMetaObject::invokeMethod(feuille, "OuvreRecherche");
}

void DefinitTabulationsListe(QListWidget* liste, int premier, const QList<int>& suivants)
{
    setListTabStops(liste, QList<int>{premier} + suivants);
}

void AfficheAttente(const QString& texte)
{
    if (!s_waiting) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        s_waiting = true;
    }
    AfficheEtat(texte);
}

void MasqueAttente()
{
    AfficheEtat(QString());
    if (s_waiting) {
        s_waiting = false;
        if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}
