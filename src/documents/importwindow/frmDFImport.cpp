/*
 * Builds and runs the import window: a kind field, a code field and a tree of what can be
 * imported. Leaving the kind field rebuilds the tree through applyKind. For estimates and invoices
 * a code, typed or picked from a list, must first pass checkCode; exports and line files fill the
 * tree at once. kind_ and code_ hold the last values handled, so leaving a field unchanged does no
 * work. Closing hides the window, and the same object serves the next ActiveForm, which clears the
 * code but keeps the kind.
 */
#include "documents/importwindow/frmDFImport.h"

#include "core/errors/CompanyJournal.h"
#include "core/errors/HandleErrors.h"
#include "core/format/Dates.h"
#include "core/format/SqlText.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/positions/PositionFiche.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/Tables.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/engine/DocumentCodeTables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/entry/EntryFormat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Positions in Bouton and in the captions array, and the numbers Bouton_Click receives.
constexpr int kQuitter = 0;
constexpr int kValider = 1;

bool isDocumentKind(QChar k) { return k == u'D' || k == u'F'; }

} // namespace

frmDFImport::frmDFImport(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDFImport"));
    setWindowTitle(QStringLiteral("Import Devis/Facture"));
    build();
}

frmDFImport::~frmDFImport() = default;

namespace {

// The body keeps its import window, a window of its own (a child would be
// disabled with the body while it is open), and deletes it when it goes.
class ImportHolder : public QObject {
public:
    explicit ImportHolder(QObject* corps) : QObject(corps) { setObjectName(QStringLiteral("ImportHolder")); }
    // window reads null if the import window was destroyed earlier, and deleting null does
    // nothing.
    ~ImportHolder() override { delete window.data(); }
    QPointer<frmDFImport> window;
};

} // namespace

frmDFImport* frmDFImport::of(frmDFCorps* corps)
{
    // ImportHolder has no Q_OBJECT, so qobject_cast cannot recognise it. The static_cast relies on
    // no other direct child of the body bearing this name.
    auto* holder = static_cast<ImportHolder*>(
        corps->findChild<QObject*>(QStringLiteral("ImportHolder"), Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new ImportHolder(corps);
    // Also true when an earlier window has been destroyed; a new one is then made. It gets no
    // parent, so the holder alone is left to delete it.
    if (!holder->window)
        holder->window = new frmDFImport;
    return holder->window;
}

void frmDFImport::install()
{
    // The window is looked up at each call, so this single hook serves several open bodies, each
    // with its own import window.
    body::windowHooks().importForm = [](frmDFCorps* w) {
        of(w)->ActiveForm(w, w->document().dossierEuro(), w->document().dossierEuro());
    };
}

void frmDFImport::build()
{
    auto* fields = new QGridLayout;
    const char* const labels[] = {"Type:", "Code :"};
    for (int i = 0; i < 2; ++i) {
        Texte[size_t(i)] = new QLabel(QString::fromUtf8(labels[i]), this);
        Saisie[size_t(i)] = new ctl::StdSais(this);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie"));
        Saisie[size_t(i)]->setProperty("Index", i);
        // The filter sees keys before the field does; F4, Esc and the function keys depend on it.
        Saisie[size_t(i)]->installEventFilter(this);
        Texte[size_t(i)]->setBuddy(Saisie[size_t(i)]);
        fields->addWidget(Texte[size_t(i)], i, 0);
        fields->addWidget(Saisie[size_t(i)], i, 1);
    }
    Saisie[0]->setTypeChamp(entry::TypeChoice);
    // loadSources sets the same three entries again in front of the line files, so both lists must
    // change together. kind() reads the first letter of the text, so entries need distinct
    // initials.
    Saisie[0]->setFormat(QStringLiteral("&ZUVMétré;&Devis;&Facture;"));
    Saisie[1]->setEntryFormat(QStringLiteral("A8 Car=M RCH Sel=-1"));
    Label = new QLabel(this);
    fields->addWidget(Label, 1, 2);
    fields->setColumnStretch(2, 1);
    connect(Saisie[0], &ctl::StdSais::lostFocus, this, [this] { kindLeft(); });
    connect(Saisie[1], &ctl::StdSais::lostFocus, this, [this] { codeLeft(); });
    connect(Saisie[1], &ctl::StdSais::searchRequested, this, [this] { openList(); });

    OutLine = new QTreeWidget(this);
    OutLine->setObjectName(QStringLiteral("OutLine"));
    OutLine->header()->hide();
    // Double click is taken by treeActivated, so it must not open or close the node as well.
    OutLine->setExpandsOnDoubleClick(false);
    // Room for about 50 average characters by 14 lines in the font in use.
    OutLine->setMinimumSize(OutLine->fontMetrics().averageCharWidth() * 50, OutLine->fontMetrics().height() * 14);
    OutLine->installEventFilter(this);
    connect(OutLine, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { treeActivated(item); });
    connect(OutLine, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(OutLine, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        // The root of a document cannot be closed.
        if (isDocumentKind(kind()) && !item->parent()) {
            // Expanding again emits itemExpanded, whose handler sets the open icon.
            item->setExpanded(true);
            return;
        }
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    // Captions are found by button number, while this order places Valider to the left of Quitter.
    for (int i : {kValider, kQuitter}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        Bouton[size_t(i)]->setAutoDefault(false);
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addWidget(OutLine, 1);
    outer->addLayout(bar);
    // The divisions give 272 by 242.
    setMinimumSize(4080 / 15, 3630 / 15);
}

// The first letter in upper case, with Z turned into A: "ZUVMétré" gives A, "Devis" gives D. An
// empty field gives a null QChar, which ActiveForm replaces by choosing D.
QChar frmDFImport::kind() const
{
    const QString t = Saisie[0]->Text();
    if (t.isEmpty())
        return {};
    // The exports' entry is chosen by the letter of their program's name.
    const QChar k = t.at(0).toUpper();
    return k == u'Z' ? QChar(u'A') : k;
}

// A null or unknown letter gives false. Being neither a document kind nor A either, it leaves
// applyKind with an empty tree and import() with nothing to run.
bool frmDFImport::lineFileKind() const
{
    const QChar k = kind();
    return k == u'I' || k == u'P' || k == u'S' || k == u'L';
}

void frmDFImport::ActiveForm(frmDFCorps* FCorps, bool FlagCalcEuro, bool FlagDossierEuro)
{
    handleErrors(QStringLiteral("Import (AF)"), [&] {
        corps_ = FCorps;
        calcEuro_ = FlagCalcEuro;
        dossierEuro_ = FlagDossierEuro;
        // Comes before kind() is read below, since it resets the entries of the kind field.
        loadSources();
        if (!documents_)
            reopenTables();
        if (kind().isNull())
            Saisie[0]->SetText(QStringLiteral("D"));
        // Brought up to date before the focus moves, so that kindLeft finds no change and does not
        // fill the tree again.
        kind_ = kind();
        // Cleared before applyKind, which would otherwise load the tree of the previous document.
        code_.clear();
        Saisie[1]->SetText(QString());
        Label->clear();
        AfficheEtat(QString());
        // A window already on screen stays where the user has moved it.
        if (!isVisible())
            LitPositionFiche(this);
        OuvreFeuille(FCorps, this, Saisie[0]);
        applyKind(true);
        Saisie[0]->setFocus();
    });
}

// The line files found in the company folder give the kind field its
// entries after the three fixed ones.
void frmDFImport::loadSources()
{
    lineFiles_ = lineimport::listLineFiles(errors::companyFolder());
    // The chosen text is put back once the format has changed, so refreshing the entries does not
    // lose the choice.
    const QString actuel = Saisie[0]->Text();
    QString format = QStringLiteral("&ZUVMétré;&Devis;&Facture;");
    for (const QString& c : lineimport::lineKindChoices(lineFiles_))
        format += c + QLatin1Char(';');
    Saisie[0]->setFormat(format);
    Saisie[0]->SetText(actuel);
}

void frmDFImport::kindLeft()
{
    // Hiding the window also takes the focus from the field; neither that nor a move to the Quit
    // button should load anything.
    if (!isVisible() || focusWidget() == Bouton[kQuitter])
        return;
    handleErrors(QStringLiteral("Import (SLF)"), [&] {
        if (kind() == kind_)
            return;
        kind_ = kind();
        applyKind(true);
    });
}

// Adapts the code field and the tree to the kind. With fill false, the file kinds are left with an
// emptied tree; for documents the flag has no effect.
void frmDFImport::applyKind(bool fill)
{
    const QChar k = kind();
    clearTree();
    if (isDocumentKind(k)) {
        const QString type = k == u'D' ? QStringLiteral("DEVCLI") : QStringLiteral("FACCLI");
        Saisie[1]->setEnabled(true);
        Texte[1]->setText(QStringLiteral("Code :"));
        // A code belongs to one table, so changing from D to F opens the other table and drops the
        // code. typeDocument_ is left alone by the file kinds: D, then A, then D again does not
        // reopen anything.
        if (type != typeDocument_) {
            typeDocument_ = type;
            reopenTables();
            code_.clear();
            Saisie[1]->SetText(QString());
            Label->clear();
        }
        if (!code_.isEmpty())
            fillDocumentTree();
        showTree(!code_.isEmpty());
        return;
    }
    // The file kinds have no code, so the field is emptied and disabled, and code_ with it, before
    // the tree is filled.
    code_.clear();
    Saisie[1]->SetText(QString());
    Saisie[1]->setEnabled(false);
    Texte[1]->setText(QString());
    Label->clear();
    if (!fill)
        return;
    if (k == u'A')
        fillExportTree();
    else if (lineFileKind())
        fillLineFileTree();
}

// Any type other than DEVCLI is treated as an invoice.
const records::ExistenceTable& frmDFImport::documentTable() const
{
    return typeDocument_ == QLatin1String("DEVCLI") ? records::kEstimateTable : records::kInvoiceTable;
}

void frmDFImport::reopenTables()
{
    // The new recordset is opened before the assignment releases the old one, so a failed open
    // leaves documents_ as it was.
    documents_ = documentTable().open(companyDatabase().get());
}

void frmDFImport::codeLeft()
{
    if (!isVisible() || focusWidget() == Bouton[kQuitter])
        return;
    handleErrors(QStringLiteral("Import (SLF)"), [&] {
        const QString code = Saisie[1]->Text().trimmed();
        // Compared after trimming, so added spaces do not cause a new check.
        if (code == code_)
            return;
        // Clearing the field drops the current document without a message.
        if (code.isEmpty()) {
            code_.clear();
            Label->clear();
            clearTree();
            showTree(false);
            return;
        }
        checkCode(code, code_);
    });
}

// Looks the code up in the current table and loads its tree. On refusal the field gets the
// previous code back, while code_ and the tree stay as they were.
bool frmDFImport::checkCode(const QString& code, const QString& precedent)
{
    ContexteExistence c = records::existenceContext(
        documentTable(), documents_.get(),
        {.form = this, .codeField = Saisie[1], .code = code, .previous = precedent, .withRecordForm = false});
    VerifieExistence(c, false, false);
    // VerifieExistence leaves its answer in c.mode, and 0 means the code was not accepted.
    if (c.mode == 0) {
        Saisie[1]->SetText(precedent);
        return false;
    }
    // Both callers pass code_ itself as precedent, which is a reference, so precedent must not be
    // read after this assignment.
    code_ = code;
    Saisie[1]->SetText(code);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fillDocumentTree();
    QApplication::restoreOverrideCursor();
    return true;
}

void frmDFImport::openList()
{
    handleErrors(QStringLiteral("Import (SLF)"), [&] {
        if (!isDocumentKind(kind()))
            return;
        const bool devis = typeDocument_ == QLatin1String("DEVCLI");
        AfficheEtat(devis ? QStringLiteral("F4 : Liste des devis") : QStringLiteral("F4 : Liste des factures"));
        // Slot 0 is for estimates and slot 1 for invoices, as in FromZUVListe. The QPointer reads
        // null once the list is destroyed, and the list is then opened anew.
        const QPointer<lists::frmZUVListe>& liste = listes_[devis ? 0 : 1];
        if (liste) {
            liste->show();
            liste->raise();
            return;
        }
        // The list name comes back as TypeListe in FromZUVListe. For estimates it is DEVIS, not
        // the DEVCLI held in typeDocument_.
        lists::OuvreListe(this, devis ? QStringLiteral("DEVIS") : QStringLiteral("FACCLI"), this,
                          QStringLiteral("Ouvrir"));
    });
}

void frmDFImport::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    int slot = -1;
    if (TypeListe == QLatin1String("DEVIS"))
        slot = 0;
    else if (TypeListe == QLatin1String("FACCLI"))
        slot = 1;
    if (slot < 0 || !FListe)
        return;
    // Stored whichever button was used, so that openList can show this list again and quit() can
    // hide it.
    listes_[size_t(slot)] = FListe;
    if (indexBouton != 0 && indexBouton != 1)
        return;
    handleErrors(QStringLiteral("Import (ZL)"), [&] {
        FListe->setNoUnload(true);
        // Button 1 takes the selected code; button 0 goes straight to hiding the list.
        if (indexBouton == 1) {
            const QString code = FListe->GetID().toString().trimmed();
            if (!code.isEmpty() && code != code_)
                checkCode(code, code_);
        }
        FListe->hide();
    });
}

void frmDFImport::Bouton_Click(int Index)
{
    QWidget* focus = focusWidget();
    bool done = false;
    handleErrors(QStringLiteral("Import (BC)"), [&] {
        if (Index == kValider) {
            done = import();
            // The import may already have hidden the window through quit() before failing, hence
            // the visibility test.
            if (!done && focus && isVisible())
                focus->setFocus();
        } else {
            quit();
        }
    });
}

// Safe to call on a window already hidden: the position is written while it is still visible, and
// the form is released if it is registered.
void frmDFImport::quit()
{
    for (auto& l : listes_)
        if (l)
            l->hide();
    if (isVisible())
        EcritPositionFiche(this);
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
}

bool frmDFImport::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Space, Return and Enter act as a double click and are consumed even when no item is
        // current.
        if (watched == OutLine) {
            QTreeWidgetItem* item = OutLine->currentItem();
            switch (k->key()) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (item)
                    treeActivated(item);
                return true;
            case Qt::Key_Up:
                // Up on the first item leaves the tree for the code field, or for the kind field
                // when the code is disabled.
                if (item && item == OutLine->topLevelItem(0)) {
                    (Saisie[1]->isEnabled() ? Saisie[1] : Saisie[0])->setFocus();
                    return true;
                }
                break;
            default:
                break;
            }
        }
        // Tested before the function keys below, which would send F4 on to keyPressEvent.
        if (watched == Saisie[1] && k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier) {
            openList();
            return true;
        }
        // Esc in a field is swallowed; the function keys go to the buttons.
        if (k->key() == Qt::Key_Escape && watched != OutLine)
            return true;
        if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmDFImport::keyPressEvent(QKeyEvent* e)
{
    handleErrors(QStringLiteral("Import (FKD)"), [&] {
        int key = ctl::virtualKey(e);
        GereToucheFeuille(this, key, ctl::shiftState(e->modifiers()));
    });
}

void frmDFImport::closeEvent(QCloseEvent* e)
{
    // Refusing the close keeps the window alive; quit() hides it after saving its position and
    // hiding its lists.
    e->ignore();
    quit();
}
