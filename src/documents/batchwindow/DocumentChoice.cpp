/*
 * Manages the row in which a user names one document, marks several or leaves the choice at all of
 * them. The calls have an order: addRow makes the widgets, open the table, and attach hands both
 * to a ScopeField, which then does the checking, searching and listing. The later methods work
 * through scope_ and need attach to have run, except list and release, which accept a null one.
 * choice turns the field's scope into the BatchChoice that a run reads.
 */
#include "documents/batchwindow/DocumentChoice.h"

#include "company/services/CompanyServices.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "library/scopefield/ScopeField.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>

namespace documents {

const DocumentKind& devis()
{
    // Static, because DocumentChoice keeps a reference to its kind and not a copy.
    static const DocumentKind kind{
        QStringLiteral("Devis:"),
        QStringLiteral("Devis"),
        QStringLiteral("DEVIS"),
        QStringLiteral("F4 : Sélection des devis"),
        QStringLiteral("Sélection des devis"),
        QStringLiteral("!#Ce devis n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche "
                       "pour consulter la liste."),
        QStringLiteral("Devis"),
        QStringLiteral("i#Ce devis ne peut pas être modifié."),
    };
    return kind;
}

DocumentChoice::DocumentChoice(const DocumentKind& kind) : kind_(kind) {}

DocumentChoice::~DocumentChoice() = default;

void DocumentChoice::addRow(QWidget* form, QGridLayout* grid, int row)
{
    grid->addWidget(new QLabel(kind_.caption, form), row, 0);
    code = new ctl::StdSais(form);
    code->setObjectName(QStringLiteral("Code"));
    code->setEntryFormat(QStringLiteral("A8 Car=M RCH Sel=-1"));
    grid->addWidget(code, row, 1);
    label = new QLabel(form);
    label->setObjectName(QStringLiteral("Libelle"));
    label->setMinimumWidth(260);
    grid->addWidget(label, row, 2);
    all = new QLabel(QStringLiteral("Tous"), form);
    all->setObjectName(QStringLiteral("TxtTous"));
}

bool DocumentChoice::open(const QString& vide, const QString& titre)
{
    table_ = openTableOnIndex(companyDatabase().get(), kind_.table, QStringLiteral("Code"));
    table_->SetLockEdits(false);
    // A true result here means the table is empty. It stays open even then, until release or
    // destruction.
    if (!VerifieTableVide(table_.get()))
        return true;
    AfficheMessage(vide, titre);
    return false;
}

void DocumentChoice::attach(QWidget* form, lists::ListOwner* owner, bool refuseLocked)
{
    // ScopeField gets a bare pointer to the recordset, still owned by table_, which therefore has
    // to stay open as long as the field may use it.
    scope_ = new ScopeField(form, owner, code, label, all, table_.get(),
                            {kind_.listType, kind_.status, kind_.listTitle, kind_.missing, kind_.missingTitle,
                             QString(), 1000, true});
    scope_->setDescription([](dao::Recordset* rs) {
        // A document dated 5 March 2024 reads "05/03/24 - " followed by its Nom; without a valid
        // date the text starts at the dash.
        return LitValeurChamp(rs, QStringLiteral("Date")).toDate().toString(QStringLiteral("dd/MM/yy"))
            + QStringLiteral(" - ") + LitValeurChamp(rs, QStringLiteral("Nom")).toString();
    });
    if (!refuseLocked)
        return;
    scope_->setRefusal([this](dao::Recordset* rs) {
        if (!LitValeurChamp(rs, QStringLiteral("Locked")).toBool())
            return false;
        AfficheMessage(kind_.locked, QStringLiteral("Information"));
        return true;
    });
}

void DocumentChoice::describeWith(std::function<QString(dao::Recordset*)> describe)
{
    scope_->setDescription(std::move(describe));
}

void DocumentChoice::left()
{
    scope_->left();
}

bool DocumentChoice::choose(const QString& code)
{
    return scope_->choose(code);
}

void DocumentChoice::search()
{
    scope_->search();
}

bool DocumentChoice::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    return scope_->FromZUVListe(FListe, TypeListe, indexBouton);
}

BatchChoice DocumentChoice::choice() const
{
    const GlobalUpdateScope portee = scope_->portee();
    BatchChoice c;
    // Any genre other than Code or Selection becomes All. The code and the selection are copied
    // whatever the kind, so a reader goes by kind first.
    c.kind = portee.genre == GlobalUpdateScope::Code        ? BatchChoice::One
             : portee.genre == GlobalUpdateScope::Selection ? BatchChoice::Selection
                                                    : BatchChoice::All;
    c.code = portee.code;
    for (const QVariant& cle : portee.cles)
        c.selection << cle.toString();
    return c;
}

lists::frmZUVListe* DocumentChoice::list() const
{
    return scope_ ? scope_->list() : nullptr;
}

void DocumentChoice::release()
{
    // The field lets go before the recordset it points to is closed. scope_ is null when attach
    // was not reached, as after an open that found nothing.
    if (scope_)
        scope_->release();
    FermeRecordset(table_);
}

} // namespace documents
