#include "printing/engine/PrintEngine.h"

#include "company/lifecycle/BasesSociete.h"
#include "company/settings/Monnaie.h"
#include "core/messages/AfficheMessage.h"
#include "platform/files/TempFiles.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/EditionProgress.h"
#include "printing/engine/ItemValues.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/TextWrap.h"
#include "printing/layouts/LayoutBlock.h"
#include "printing/layouts/LayoutStore.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace printing {

namespace {

const QString kErreur = QStringLiteral("Erreur");

QString key(const QString& name) { return name.trimmed().toUpper(); }

// Names of a list; names in parentheses only count in heights.
QStringList names(const QString& text, bool withParenthesised)
{
    QStringList out;
    for (QString n : text.split(QLatin1Char(','))) {
        n = n.trimmed();
        if (n.startsWith(QLatin1Char('(')) && n.endsWith(QLatin1Char(')'))) {
            if (!withParenthesised)
                continue;
            n = n.mid(1, n.size() - 2).trimmed();
        }
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

// Field names of a sort order, compared without their tables.
QStringList sortFields(const QString& order)
{
    QStringList out;
    for (QString f : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        f = f.trimmed().toUpper();
        const qsizetype dot = f.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            f = f.mid(dot + 1);
        f.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        out << f;
    }
    return out;
}

QString outputCaption(QChar letter)
{
    switch (letter.unicode()) {
    case kOutputPrinter: return QStringLiteral("Imprimante Soignée");
    case kOutputTextPrinter: return QStringLiteral("Imprimante Rapide");
    case kOutputArchive: return QStringLiteral("Archives");
    case kOutputFax: return QStringLiteral("Télécopie");
    default: return QString(letter);
    }
}

bool& listFlag()
{
    static bool on = false;
    return on;
}

} // namespace

EngineServices& engineServices()
{
    static EngineServices s;
    return s;
}

PrintEngine& printEngine()
{
    static PrintEngine e;
    return e;
}

QVariant callForm(PrintCallback* form, int code, QVariantList args)
{
    if (!form)
        return {};
    if (args.size() > kMaxCallArguments)
        args.resize(kMaxCallArguments);
    return form->FROMZUVIMPR(code, args);
}

QChar normalisedOutput(QChar sortie)
{
    const QChar up = sortie.toUpper();
    for (char known : {kOutputScreen, kOutputPrinter, kOutputTextPrinter, kOutputSilent, kOutputArchive, kOutputFax})
        if (up == QLatin1Char(known))
            return up;
    return QLatin1Char(kOutputScreen);
}

void normalise(DescriptionEdition& e)
{
    e.Exemplaires = std::max(1, e.Exemplaires);
    e.PremierePage = std::max(1, e.PremierePage);
    e.Sortie = normalisedOutput(e.Sortie);
}

EditionLanguage* PrintEngine::language() const { return engineServices().language; }

ItemValueResolver& PrintEngine::resolver() const
{
    return engineServices().values ? *engineServices().values : defaultResolver();
}

// The edition's own output, not the silent stretch, chooses the metrics:
// pages keep their size through the edition.
const PageDevice& PrintEngine::device() const
{
    if (OutputDriver* driver = engineServices().drivers.value(edition_.Sortie))
        if (PageDevice* own = driver->pageDevice())
            return *own;
    return engineServices().device ? *engineServices().device : defaultPageDevice();
}

void PrintEngine::releaseDevices()
{
    LibereContexteImprimante();
    if (OutputDriver* driver = engineServices().drivers.value(edition_.Sortie))
        if (PageDevice* own = driver->pageDevice())
            own->release();
}

QVariant PrintEngine::callForm(int code, const QVariantList& args)
{
    // A value request may move the form on to another row: the answers it
    // gave for headings that have no keys no longer hold.
    if (code == kCallValue)
        for (auto it = askedHeadings_.begin(); it != askedHeadings_.end();)
            it = it->first.isEmpty() ? askedHeadings_.erase(it) : std::next(it);
    return printing::callForm(edition_.Feuille, code, args);
}

bool PrintEngine::usesDriver() const
{
    return output_ != QLatin1Char(kOutputScreen) && output_ != QLatin1Char(kOutputSilent)
           && output_ != QLatin1Char(kOutputArchive);
}

// The screen and the archive record their pages into the spool.
bool PrintEngine::recording() const
{
    return output_ == QLatin1Char(kOutputScreen) || output_ == QLatin1Char(kOutputArchive);
}

bool PrintEngine::available(QChar output) const
{
    if (output == QLatin1Char(kOutputScreen) || output == QLatin1Char(kOutputSilent))
        return true;
    if (output == QLatin1Char(kOutputArchive))
        return archiving_;
    return engineServices().drivers.value(output) != nullptr;
}

// ---------------------------------------------------------------- running

void PrintEngine::LanceEdition(DescriptionEdition& edition)
{
    if (running_) {
        AfficheMessage(QStringLiteral("!#Une impression est déjà en cours..."), QStringLiteral("Impossible !"));
        return;
    }
    QChar wanted = normalisedOutput(edition.Sortie);
    if (wanted == QLatin1Char(kOutputArchive) && !archiving_ && engineServices().archive) {
        engineServices().archive(edition);
        return;
    }
    const QChar forced = device().forcedOutput();
    if (!forced.isNull() && (wanted == QLatin1Char(kOutputPrinter) || wanted == QLatin1Char(kOutputTextPrinter)))
        wanted = forced;
    if (!available(wanted)) {
        AfficheMessage(QStringLiteral("!#La sortie \"") + outputCaption(wanted)
                           + QStringLiteral("\" n'est pas disponible.@Choisissez une autre sortie."),
                       QStringLiteral("Impossible !"));
        return;
    }
    if (start(edition) && loadLayout()) {
        for (copy_ = 1; copy_ <= edition_.Exemplaires && !stop_; ++copy_)
            printCopy();
    }
    finish();
}

bool PrintEngine::start(DescriptionEdition& edition)
{
    running_ = true;
    edition_ = edition;
    normalise(edition_);
    requestedOutput_ = edition_.Sortie;
    const QChar forced = device().forcedOutput();
    if (!forced.isNull()
        && (edition_.Sortie == QLatin1Char(kOutputPrinter) || edition_.Sortie == QLatin1Char(kOutputTextPrinter)))
        edition_.Sortie = forced;
    output_ = edition_.Sortie;
    rememberedOutput_ = QChar();
    copy_ = 1;
    stop_ = stopped_ = false;
    layout_.labels = false;
    nothingPrinted_ = true;
    if (edition_.Appelant)
        edition_.Appelant->setEditionEnCours(true);
    formats_.clear();
    // Read at each start: a euro company opened after a franc one converts nothing.
    euroRate_ = currencySymbol() != QLatin1Char('E') ? currentEuroRate() : 0;
    releaseSpool();
    if (recording()) {
        if (!restoredSpool_.isEmpty()) {
            spoolPath_ = restoredSpool_;
        } else {
            const QString path = files::temporaryFileName(QStringLiteral("ED"), QDir::tempPath());
            if (path.isEmpty() || !spool_.create(path)) {
                AfficheMessage(QStringLiteral("!#Initialisation de l'impression impossible@") + path, kErreur);
                stop_ = true;
                return false;
            }
            spoolPath_ = path;
        }
        if (output_ == QLatin1Char(kOutputScreen))
            printing::callForm(engineServices().preview, kCallCopyStart);
    } else if (usesDriver()) {
        if (!engineServices().drivers.value(output_)->startDocument(*this)) {
            stop_ = true;
            return false;
        }
    }
    if (EditionProgress* progress = editionProgress(); progress && output_ != QLatin1Char(kOutputSilent))
        progress->show(progressText(output_, edition_.Titre, currentPrinter()), output_ != QLatin1Char(kOutputScreen));
    callForm(kCallEditionStart);
    return true;
}

bool PrintEngine::refusedLayout(const QString& text)
{
    AfficheMessage(text, kErreur);
    stop_ = true;
    return false;
}

bool PrintEngine::loadLayout()
{
    aggregates_.clear();
    type_ = EditionType();
    const auto& services = engineServices();
    std::optional<EditionType> type = services.loadEditionType
                                          ? services.loadEditionType(edition_.TypeEdition)
                                          : readEditionType(headingsFilePath(), edition_.TypeEdition);
    if (type)
        type_ = *type;
    if (services.device)
        services.device->setLandscape(type_.landscape);

    if (!edition_.Essai) {
        removeImageFiles(layout_);
        layout_ = Layout();
        std::optional<Layout> stored = givenLayout_ ? givenLayout_
                                       : services.loadLayout
                                           ? services.loadLayout(edition_.TypeEdition, edition_.NumParam)
                                           : readLayout(baseEditions().get(), edition_.TypeEdition, edition_.NumParam);
        if (stored)
            layout_ = *stored;
    }
    layout_.labelsAcross = std::clamp(layout_.labelsAcross, 1, 9);

    if (edition_.Appelant && !layout_.sortOrder.trimmed().isEmpty()) {
        const QString current = edition_.Appelant->orderBy();
        if (sortFields(layout_.sortOrder) != sortFields(current))
            return refusedLayout(QStringLiteral("!#Le paramétrage sélectionné ne fonctionne que ")
                                 + QStringLiteral("si la liste courante est classée par \"") + layout_.sortOrder
                                 + QStringLiteral("\".@Elle est actuellement classée par \"") + current
                                 + QStringLiteral("\"."));
    }
    if (layout_.blocks.isEmpty())
        return refusedLayout(QStringLiteral("!#Paramétrage inexistant"));
    if (layout_.items.isEmpty())
        return refusedLayout(QStringLiteral("!#Paramétrage vide"));

    int top = 0;
    blockNames_.clear();
    for (int b = 0; b < layout_.blocks.size(); ++b) {
        layout_.blocks[b].top = top;
        top += layout_.blocks[b].height;
        blockNames_.insert(key(layout_.blocks[b].name), b);
    }
    distributeItems();

    for (int i = 0; i < layout_.items.size(); ++i) {
        LayoutItem& item = layout_.items[i];
        if (item.rect.height() >= 1.5 * device().lineHeight(item))
            item.displayFlags |= kMultiLine;
        else
            item.displayFlags &= ~kMultiLine;
        if (item.kind == kItemFormula && language())
            item.expression = language()->prepareExpression(item.expression);
        if (item.valueFlags & kStatistics) {
            Aggregate a;
            a.item = i;
            if (!item.expression.trimmed().isEmpty())
                a.list = item.name.trimmed().isEmpty() ? item.expression : item.name;
            else if (item.kind == kItemHeading)
                a.list = headingList(item.heading);
            if (a.list.trimmed().isEmpty())
                continue;
            if (item.valueFlags & kStatisticMinimum)
                a.value = 1e10;
            aggregates_ << a;
        }
    }

    if (layout_.labels) {
        pageWidth_ = layout_.labelsAcross * layout_.labelWidth + (layout_.labelsAcross - 1) * layout_.labelGapAcross;
        columnWidth_ = layout_.labelWidth;
    } else {
        pageWidth_ = device().pageWidth();
        for (const LayoutItem& item : std::as_const(layout_.items))
            pageWidth_ = std::max(pageWidth_, item.rect.right());
        columnWidth_ = pageWidth_;
    }
    pageHeight_ = device().pageHeight();
    return true;
}

void PrintEngine::distributeItems()
{
    blocks_ = QList<Block>(layout_.blocks.size());
    for (int i = 0; i < layout_.items.size(); ++i) {
        const LayoutItem& item = layout_.items[i];
        if (isDataItem(item.kind)) {
            int owner = 0;
            for (int b = 0; b < layout_.blocks.size(); ++b)
                if (layout_.blocks[b].top <= item.rect.top())
                    owner = b;
            blocks_[owner].items << i;
            blocks_[owner].positions += QLatin1Char('I');
            if (item.valueFlags & kWithLastPart)
                blocks_[owner].lastPart = true;
            continue;
        }
        int top = item.rect.top();
        int bottom = item.rect.bottom();
        if (item.kind == kItemLine) {
            top += 2;
            bottom -= 2;
        } else if (item.kind == kItemFrame) {
            bottom -= 1;
        }
        for (int b = 0; b < layout_.blocks.size(); ++b) {
            const LayoutBlock& block = layout_.blocks[b];
            if (top >= block.bottom() || bottom < block.top)
                continue;
            const bool above = top < block.top;
            const bool below = bottom > block.bottom();
            blocks_[b].items << i;
            blocks_[b].positions += QLatin1Char(above ? (below ? 'X' : 'B') : (below ? 'H' : 'I'));
        }
    }
    // Repeated headings of a block are told apart by their occurrence, in
    // reading order.
    for (Block& block : blocks_) {
        QHash<int, QList<int>> byHeading;
        for (int i : std::as_const(block.items))
            if (layout_.items[i].kind == kItemHeading)
                byHeading[layout_.items[i].heading] << i;
        for (QList<int> same : std::as_const(byHeading)) {
            if (same.size() < 2)
                continue;
            QList<int> places;
            for (int i : same)
                places << int(block.items.indexOf(i));
            std::stable_sort(same.begin(), same.end(), [this](int a, int b) {
                const QRect& ra = layout_.items[a].rect;
                const QRect& rb = layout_.items[b].rect;
                return ra.left() + ra.top() < rb.left() + rb.top();
            });
            std::sort(places.begin(), places.end());
            for (int n = 0; n < same.size(); ++n) {
                layout_.items[same[n]].occurrence = n;
                block.items[places[n]] = same[n];
            }
        }
    }
}

void PrintEngine::printCopy()
{
    if (language()) {
        language()->reset();
        language()->setVariable(QStringLiteral("Titre Edition"), edition_.Titre);
    }
    pendingFooters_.clear();
    groups_.clear();
    pageHeaders_.clear();
    headingCache_.clear();
    askedHeadings_.clear();
    headingKeyFields_.clear();
    deferred_.clear();
    rest_.clear();
    line_ = column_ = 0;
    usableBottom_ = pageHeight_;
    page_ = edition_.PremierePage;
    if (language())
        language()->setVariable(QStringLiteral("Page"), page_);
    pageStarted_ = false;
    continuing_ = false;
    continuingBlock_ = -1;
    lastBlock_ = -1;

    callForm(kCallCopyStart);
    if (edition_.PageDebut > page_) {
        rememberedOutput_ = output_;
        output_ = QLatin1Char(kOutputSilent);
    }
    if (!edition_.SansScript) {
        const QString script = edition_.Script.isEmpty() ? layout_.script : edition_.Script;
        if (language() && !language()->run(*this, script))
            stop_ = true;
    }
    FinPage();
    if (!rememberedOutput_.isNull()) {
        output_ = rememberedOutput_;
        rememberedOutput_ = QChar();
    }
    callForm(kCallCopyEnd);
}

void PrintEngine::finish()
{
    const bool stopped = stop_;
    FinPage();
    if (output_ == QLatin1Char(kOutputScreen)) {
        spool_.close();
        if (!stopped && !spoolPath_.isEmpty())
            printing::callForm(engineServices().preview, kCallCopyEnd);
        // Nobody will show it.
        if (!engineServices().preview)
            releaseSpool();
    } else if (output_ == QLatin1Char(kOutputArchive)) {
        // Kept for the archive to store.
        spool_.close();
        setListPrinting(false);
    } else {
        if (usesDriver() && !stopped)
            engineServices().drivers.value(output_)->endDocument(*this);
        setListPrinting(false);
    }
    if (!engineServices().preview)
        removeImageFiles(layout_);
    if (!edition_.Essai && output_ != QLatin1Char(kOutputScreen))
        releaseDevices();
    if (EditionProgress* progress = editionProgress())
        progress->close();
    callForm(kCallEditionEnd);
    running_ = false;
    if (!edition_.Essai && language())
        language()->closeLists();
    if (edition_.Appelant)
        edition_.Appelant->setEditionEnCours(false);
    // The calling window may close once its edition is over: a later script
    // run (the designer's analysis) must not reach it through the engine.
    edition_.Appelant = nullptr;
    // The preview lets go of a window that never showed a page, and does
    // what was asked of it while the edition ran.
    if (output_ == QLatin1Char(kOutputScreen))
        printing::callForm(engineServices().preview, kCallEditionEnd);
}

void PrintEngine::releaseSpool()
{
    spool_.close();
    if (!spoolPath_.isEmpty())
        QFile::remove(spoolPath_);
    spoolPath_.clear();
}

void PrintEngine::ArreteImpression()
{
    if (!running_)
        return;
    stop_ = stopped_ = true;
    setListPrinting(false);
    if (usesDriver())
        engineServices().drivers.value(output_)->abort();
}

// ---------------------------------------------------------------- blocks

int PrintEngine::blockIndex(const QString& name) const { return blockNames_.value(key(name), -1); }

const QList<int>& PrintEngine::blockItems(int block) const { return blocks_[block].items; }

const QString& PrintEngine::blockPositions(int block) const { return blocks_[block].positions; }

void PrintEngine::ImprimeBloc(int number)
{
    if (!stop_)
        printName(number);
}

void PrintEngine::ImprimeBlocs(const QString& text, int options)
{
    if (stop_)
        return;
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (isNumber) {
        printName(number);
        return;
    }
    if (options & 2) {
        for (const Group& g : std::as_const(groups_))
            if (key(g.text) == key(text)) {
                FermeGroupe(text);
                break;
            }
    }
    // A page holding nothing but its header keeps a block too tall for it:
    // breaking would only add a page of headers and footers.
    if (!inPageHeader_ && pageStarted_ && printedSinceHeader_ && HauteurBloc(text) > EspaceLibrePage()) {
        FinPage();
        NouvellePage();
    }
    bool registered = false;
    for (const QString& h : std::as_const(pageHeaders_))
        registered = registered || key(h) == key(text);

    const qsizetype dots = text.indexOf(QStringLiteral("..."));
    if (dots >= 0 && !pageStarted_)
        NouvellePage();
    if (!registered || inPageHeader_) {
        // What a statement registers as page header is the page's header.
        // Registered on a page holding only its header, it is printed as
        // every later page will print it.
        const bool printedBefore = printedSinceHeader_;
        const bool asHeader = (options & 1) && !printedBefore && !inPageHeader_;
        if (asHeader)
            deferBottoms_ = true;
        printList(dots >= 0 ? text.left(dots) : text);
        if (asHeader)
            deferBottoms_ = false;
        if (options & 1)
            printedSinceHeader_ = printedBefore;
    }
    if (dots >= 0)
        registerList(text, text.mid(dots + 3), options);
    if ((options & 1) && !registered)
        pageHeaders_ << text;
}

void PrintEngine::printList(const QString& list)
{
    for (const QString& n : names(list, false)) {
        if (stop_)
            return;
        printName(blockIndex(n));
    }
}

void PrintEngine::registerList(const QString& text, const QString& list, int options)
{
    Group group;
    group.text = text;
    for (const QString& n : names(list, false)) {
        const int b = blockIndex(n);
        if (b < 0 || layout_.blocks[b].hidden)
            continue;
        if (options & 1) {
            if (!pendingFooters_.contains(b)) {
                pendingFooters_ << b;
                usableBottom_ -= layout_.blocks[b].height;
            }
        } else if (options & 2) {
            group.blocks << n;
        }
    }
    if (!group.blocks.isEmpty()) {
        if (language())
            for (ScriptList* l : language()->openLists())
                group.bookmarks << l->bookmark();
        groups_ << group;
    }
}

void PrintEngine::FermeGroupe(const QString& text)
{
    if (groups_.isEmpty())
        return;
    qsizetype last = groups_.size() - 1;
    if (!text.isEmpty()) {
        for (qsizetype g = groups_.size() - 1; g >= 0; --g)
            if (key(groups_[g].text) == key(text)) {
                last = g;
                break;
            }
    }
    closeGroups(0, last + 1);
}

void PrintEngine::closeGroupsFrom(int first)
{
    if (first >= 0 && first < groups_.size())
        closeGroups(first, groups_.size());
}

void PrintEngine::closeGroups(qsizetype first, qsizetype end)
{
    const QList<ScriptList*> lists = language() ? language()->openLists() : QList<ScriptList*>();
    QList<QVariant> saved;
    for (ScriptList* l : lists)
        saved << l->bookmark();
    const QList<Group> closing = groups_.mid(first, end - first);
    groups_.remove(first, end - first);
    for (const Group& g : closing) {
        for (qsizetype l = 0; l < lists.size() && l < g.bookmarks.size(); ++l)
            lists[l]->setBookmark(g.bookmarks[l]);
        for (const QString& n : g.blocks) {
            const int b = blockIndex(n);
            if (pendingFooters_.removeOne(b))
                usableBottom_ += layout_.blocks[b].height;
            printName(b);
        }
    }
    for (qsizetype l = 0; l < lists.size(); ++l)
        lists[l]->setBookmark(saved[l]);
}

void PrintEngine::closePageHeadersFrom(int first)
{
    if (first < 0 || first >= pageHeaders_.size())
        return;
    for (qsizetype h = first; h < pageHeaders_.size(); ++h) {
        const qsizetype dots = pageHeaders_[h].indexOf(QStringLiteral("..."));
        if (dots < 0)
            continue;
        for (const QString& n : names(pageHeaders_[h].mid(dots + 3), false)) {
            const int b = blockIndex(n);
            if (pendingFooters_.removeOne(b)) {
                usableBottom_ += layout_.blocks[b].height;
                printName(b);
            }
        }
    }
    pageHeaders_.resize(first);
}

void PrintEngine::setFirstPageHeader(const QString& text)
{
    if (pageHeaders_.isEmpty())
        pageHeaders_ << text;
    else
        pageHeaders_[0] = text;
}

void PrintEngine::changeBlock(const QString& name, std::optional<bool> hidden, std::optional<bool> breakBefore,
                              std::optional<bool> breakAfter, std::optional<bool> atBottom, std::optional<bool> empty,
                              bool temporary)
{
    const int b = blockIndex(name);
    if (b < 0)
        return;
    LayoutBlock& block = layout_.blocks[b];
    if (temporary && !restoreAfterPrint_.contains(b))
        restoreAfterPrint_.insert(b, block);
    block.hidden = hidden.value_or(block.hidden);
    block.breakBefore = breakBefore.value_or(block.breakBefore);
    block.breakAfter = breakAfter.value_or(block.breakAfter);
    block.atBottom = atBottom.value_or(block.atBottom);
    block.empty = empty.value_or(block.empty);
}

void PrintEngine::selectPrinter(const QString& name)
{
    // The screen and the archive keep their spool.
    if (!usesDriver())
        return;
    OutputDriver* driver = engineServices().drivers.value(output_);
    FinPage();
    if (stop_)
        return;
    driver->endDocument(*this);
    releaseDevices();
    const bool known = engineServices().selectPrinter && engineServices().selectPrinter(name);
    if (known)
        driver = applyForcedOutput(driver);
    if (!known || !driver->startDocument(*this)) {
        AfficheMessage(QStringLiteral("!#L'imprimante \"") + name + QStringLiteral("\" ne peut être initialisée."),
                       QStringLiteral("Nouvelle Imprimante"));
        stop_ = stopped_ = true;
    }
}

// The new printer's forced mode replaces the old one's; a printer left to
// "Auto" gives back the output the edition asked for.
OutputDriver* PrintEngine::applyForcedOutput(OutputDriver* current)
{
    const auto printerOutput = [](QChar o) {
        return o == QLatin1Char(kOutputPrinter) || o == QLatin1Char(kOutputTextPrinter);
    };
    if (!printerOutput(output_) || !printerOutput(requestedOutput_))
        return current;
    const QChar forced = device().forcedOutput();
    const QChar wanted = forced.isNull() ? requestedOutput_ : forced;
    OutputDriver* driver = engineServices().drivers.value(wanted);
    if (wanted == output_ || !driver)
        return current;
    output_ = edition_.Sortie = wanted;
    return driver;
}

void PrintEngine::printName(int b)
{
    updateAggregates();
    if (stop_ || b < 0 || b >= layout_.blocks.size())
        return;
    const LayoutBlock& block = layout_.blocks[b];
    if (block.hidden)
        return;
    if (block.breakBefore)
        FinPage();
    bool more = false;
    do {
        const bool fits = line_ + block.height <= usableBottom_;
        if (!pageStarted_ || (!fits && printedSinceHeader_ && !inPageHeader_)) {
            FinPage();
            NouvellePage();
            if (stop_)
                return;
        }
        if (block.atBottom) {
            if (deferBottoms_) {
                Deferred d;
                d.block = b;
                printDirect(b, &d);
                deferred_ << d;
                return;
            }
            fillEmptyTo(usableBottom_ - block.height);
        }
        printDirect(b);
        // The progress window's interruption is seen between two blocks.
        if (EditionProgress* progress = editionProgress())
            progress->poll();
        more = continuingBlock_ == b;
        // The rest of a cut text goes on the next page.
        if (more && !stop_ && !inPageHeader_)
            FinPage();
    } while (more && !stop_);
    const bool breakAfter = block.breakAfter;
    if (const auto saved = restoreAfterPrint_.constFind(b); saved != restoreAfterPrint_.constEnd()) {
        const LayoutBlock& before = *saved;
        LayoutBlock& now = layout_.blocks[b];
        now.hidden = before.hidden;
        now.breakBefore = before.breakBefore;
        now.breakAfter = before.breakAfter;
        now.atBottom = before.atBottom;
        restoreAfterPrint_.remove(b);
    }
    if (breakAfter)
        FinPage();
}

void PrintEngine::printDirect(int b, Deferred* defer, const QStringList* stored)
{
    if (stop_)
        return;
    nothingPrinted_ = false;
    if (!inPageHeader_)
        printedSinceHeader_ = true;
    LayoutBlock& block = layout_.blocks[b];
    const Block& content = blocks_[b];
    const QPoint origin(device().leftMargin() + column_, device().topMargin() + line_);
    const bool again = continuingBlock_ == b;

    QStringList values;
    bool continues = false;
    if (stored) {
        values = *stored;
    } else {
        QList<int> lastParts;
        for (int i : content.items) {
            const LayoutItem& item = layout_.items[i];
            if (!carriesValue(item))
                continue;
            if (item.valueFlags & kWithLastPart) {
                lastParts << int(values.size());
                values << QString();
                continue;
            }
            QString value;
            if (item.valueFlags & kContinues) {
                const QString text = again ? rest_.value(i) : (block.empty ? QString() : blockValue(i));
                auto [part, rest] = cutOnce(i, text);
                value = part;
                if (!rest.isEmpty()) {
                    rest_[i] = rest;
                    continues = true;
                } else {
                    rest_.remove(i);
                }
            } else {
                value = block.empty ? QString() : blockValue(i);
            }
            values << value;
            if (stop_)
                return;
        }
        if (!continues) {
            int n = 0;
            for (int i : content.items) {
                const LayoutItem& item = layout_.items[i];
                if (!carriesValue(item))
                    continue;
                if (item.valueFlags & kWithLastPart)
                    values[n] = block.empty ? QString() : blockValue(i);
                ++n;
            }
        }
    }

    for (int i : content.items) {
        const QRect r = layout_.items[i].rect.translated(origin.x(), origin.y() - block.top);
        box_[0] = std::min(box_[0], r.left());
        box_[1] = std::min(box_[1], std::max(r.top(), origin.y()));
        box_[2] = std::max(box_[2], r.right());
        box_[3] = std::max(box_[3], std::min(r.bottom(), origin.y() + block.height));
    }

    if (defer) {
        defer->values = values;
        return;
    }
    if (recording())
        spool_.appendBlock(b, line_, values);
    else if (usesDriver())
        engineServices().drivers.value(output_)->drawBlock(*this, b, origin, values);

    column_ += columnWidth_ + (layout_.labels ? layout_.labelGapAcross : 0);
    if (column_ + columnWidth_ > pageWidth_) {
        column_ = 0;
        line_ = std::min(line_ + block.height + (layout_.labels ? layout_.labelGapDown : 0), usableBottom_);
    }
    lastBlock_ = b;
    block.empty = false;
    continuing_ = continues;
    if (continues)
        continuingBlock_ = b;
    else if (continuingBlock_ == b)
        continuingBlock_ = -1;
}

// ---------------------------------------------------------------- pages

// The drawing outputs fill the space a bottom block leaves above it; the
// recording outputs only move down (the replay fills it).
void PrintEngine::fillEmptyTo(int line)
{
    if (line > line_ && usesDriver())
        engineServices().drivers.value(output_)->fillEmpty(*this, EmptySpace{column_, line_, line - line_, lastBlock_});
    line_ = std::max(line_, line);
}

void PrintEngine::NouvellePage()
{
    if (stop_)
        return;
    pageStarted_ = true;
    if (recording()) {
        spool_.startPage();
    } else if (usesDriver() && !engineServices().drivers.value(output_)->startPage(*this)) {
        stop_ = true;
        return;
    }
    box_[0] = box_[1] = 32000;
    box_[2] = box_[3] = 0;
    line_ = column_ = 0;
    usableBottom_ = pageHeight_;
    inPageHeader_ = deferBottoms_ = true;
    const QStringList headers = pageHeaders_;
    for (const QString& h : headers)
        ImprimeBlocs(h, 1);
    inPageHeader_ = deferBottoms_ = false;
    printedSinceHeader_ = false;
}

void PrintEngine::FinPage()
{
    if (stop_ || inPageHeader_ || !pageStarted_)
        return;
    inPageHeader_ = true;
    if (!deferred_.isEmpty()) {
        int height = 0;
        for (const Deferred& d : std::as_const(deferred_))
            height += layout_.blocks[d.block].height;
        fillEmptyTo(usableBottom_ - height);
        const QList<Deferred> bottoms = deferred_;
        deferred_.clear();
        for (const Deferred& d : bottoms)
            printDirect(d.block, nullptr, &d.values);
    }
    const QList<int> footers = pendingFooters_;
    pendingFooters_.clear();
    for (int b : footers) {
        usableBottom_ += layout_.blocks[b].height;
        printName(b);
    }
    if (recording()) {
        spool_.endPage(box_[0], box_[1], box_[2], box_[3]);
        if (output_ == QLatin1Char(kOutputScreen))
            printing::callForm(engineServices().preview, kCallPageEnd);
    } else if (usesDriver() && !engineServices().drivers.value(output_)->endPage(*this)) {
        stop_ = true;
    }
    callForm(kCallPageEnd);
    ++page_;
    if (language())
        language()->setVariable(QStringLiteral("Page"), page_);
    if (!rememberedOutput_.isNull() && page_ >= edition_.PageDebut) {
        output_ = rememberedOutput_;
        rememberedOutput_ = QChar();
    }
    lastBlock_ = -1;
    pageStarted_ = false;
    inPageHeader_ = false;
}

// ---------------------------------------------------------------- heights

int PrintEngine::EspaceLibrePage() const { return pageStarted_ ? usableBottom_ - line_ : pageHeight_; }

int PrintEngine::HauteurBloc(const QVariant& which) const
{
    bool isNumber = false;
    const int number = which.toString().trimmed().toInt(&isNumber);
    if (isNumber) {
        if (number < 0 || number >= layout_.blocks.size() || layout_.blocks[number].hidden)
            return 0;
        return layout_.blocks[number].height;
    }
    int height = 0;
    for (const QString& n : names(which.toString().replace(QStringLiteral("..."), QStringLiteral(",")), true)) {
        const int b = blockIndex(n);
        if (b < 0)
            continue;
        const LayoutBlock& block = layout_.blocks[b];
        if (block.breakBefore)
            break;
        if (!block.hidden)
            height += block.height;
        if (block.breakAfter)
            break;
    }
    return height;
}

int PrintEngine::NombreLignesBloc(const QString& name)
{
    const int b = blockIndex(name);
    if (b < 0)
        return 0;
    int parts = 1;
    for (int i : std::as_const(blocks_[b].items)) {
        const LayoutItem& item = layout_.items[i];
        if (!(item.valueFlags & kContinues) || !(item.displayFlags & kMultiLine))
            continue;
        parts = std::max(parts, int(cutToFit(i, blockValue(i)).size()));
    }
    return parts;
}

// ---------------------------------------------------------------- values

QString PrintEngine::itemValue(int i)
{
    const LayoutItem& item = layout_.items[i];
    if (item.valueFlags & kPrintEmpty)
        return QString();
    if (item.valueFlags & kStatistics) {
        for (const Aggregate& a : std::as_const(aggregates_))
            if (a.item == i)
                return item.kind == kItemHeading || item.kind == kItemObjectField
                           ? resolver().formatItem(*this, i, a.value)
                           : resolver().format(a.value, item.format);
    }
    return rawValue(i);
}

QString PrintEngine::headingList(int heading) const
{
    for (const Heading& h : type_.headings)
        if (h.number == heading)
            return h.table.section(QLatin1Char(';'), 0, 0).trimmed();
    return QString();
}

double PrintEngine::statisticInput(int i)
{
    const LayoutItem& item = layout_.items[i];
    QVariant value;
    if (item.kind == kItemHeading)
        value = resolver().heading(*this, i);
    else if (item.kind == kItemObjectField)
        value = resolver().objectField(*this, i);
    else
        value = rawValue(i);
    return runtime::IsNumeric(value) ? runtime::CDbl(value) : 0;
}

QString PrintEngine::blockValue(int i)
{
    try {
        return itemValue(i);
    } catch (const runtime::RuntimeError& e) {
        // No current record, or a field the list does not have.
        if (e.number() == 3021 || e.number() == 3265)
            return QStringLiteral("???");
        if (e.number() == 13)
            AfficheMessage(QStringLiteral("!#Une erreur est survenue lors de l'exécution d'une formule.@"
                                          "Vérifiez le nom des opérandes utilisées..."),
                           kErreur);
        else if (!stop_)
            AfficheMessage(QStringLiteral("!#ImprBlocDirect : ") + QString::number(e.number()) + QStringLiteral(" (")
                               + e.description() + QStringLiteral(")"),
                           kErreur);
        stop_ = true;
        return QString();
    }
}

QString PrintEngine::rawValue(int i)
{
    const LayoutItem& item = layout_.items[i];
    if (item.kind == kItemHeading)
        return resolver().formatItem(*this, i, resolver().heading(*this, i));
    if (item.kind == kItemObjectField)
        return resolver().formatItem(*this, i, resolver().objectField(*this, i));
    QString format = item.format;
    if (format.trimmed().compare(QStringLiteral("{AUTO}"), Qt::CaseInsensitive) == 0)
        format = callForm(kCallAutoFormat, {QString(), item.heading}).toString();
    QVariant value;
    switch (item.kind) {
    case kItemFormula: {
        const std::optional<QVariant> v = language() ? language()->evaluate(item.expression) : QVariant();
        if (!v) {
            stop_ = true;
            return QString();
        }
        value = *v;
        break;
    }
    case kItemText: {
        QString out;
        const QString& t = item.text;
        qsizetype at = 0;
        while (at < t.size()) {
            const qsizetype open = t.indexOf(QLatin1Char('['), at);
            const qsizetype close = open < 0 ? -1 : t.indexOf(QLatin1Char(']'), open);
            if (close < 0) {
                out += t.mid(at);
                break;
            }
            out += t.mid(at, open - at);
            out += resolver().named(*this, t.mid(open + 1, close - open - 1)).toString();
            at = close + 1;
        }
        value = out;
        break;
    }
    default:
        value = item.text;
    }
    return resolver().format(value, format);
}

void PrintEngine::forgetList(const QString& name)
{
    for (Aggregate& a : aggregates_)
        if (key(a.list) == key(name)) {
            a.counted = false;
            a.bookmark = QVariant();
        }
}

void PrintEngine::updateAggregates()
{
    if (aggregates_.isEmpty() || !language())
        return;
    for (Aggregate& a : aggregates_) {
        ScriptList* list = language()->list(a.list);
        if (!list || !list->positioned())
            continue;
        const QVariant mark = list->bookmark();
        if (a.counted && mark == a.bookmark)
            continue;
        a.bookmark = mark;
        a.counted = true;
        const LayoutItem& item = layout_.items[a.item];
        const double v = statisticInput(a.item);
        const int stat = item.valueFlags & kStatistics;
        if (stat & kStatisticSum) {
            a.value += v;
        } else if (stat & kStatisticCount) {
            a.value += 1;
        } else if (stat & kStatisticAverage) {
            a.total += v;
            a.count += 1;
            a.value = a.total / a.count;
        } else if (stat & kStatisticMinimum) {
            a.value = std::min(a.value, v);
        } else if (stat & kStatisticMaximum) {
            a.value = std::max(a.value, v);
        }
    }
}

// ---------------------------------------------------------------- continuation

int PrintEngine::linesFor(const LayoutItem& item, const QString& text) const
{
    return int(wrapText(text, item.rect.width(), [&](const QString& t) { return device().textWidth(item, t); }).size());
}

std::pair<QString, QString> PrintEngine::cutOnce(int i, const QString& value) const
{
    const LayoutItem& item = layout_.items[i];
    QString text = value;
    text.remove(QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QString(12, QLatin1Char(' ')));
    const int maxLines = (item.displayFlags & kMultiLine)
                             ? std::max(1, item.rect.height() / std::max(1, device().lineHeight(item)))
                             : 1;
    const auto fits = [&](qsizetype length) {
        QString part = text.left(length);
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        return linesFor(item, part) <= maxLines;
    };
    if (fits(text.size()))
        return {text, QString()};
    // The longest part ending on a break character that still fits.
    static const QString breaks = QStringLiteral(" ,.;:!()+-=");
    QList<qsizetype> cuts;
    for (qsizetype c = 0; c < text.size(); ++c)
        if (breaks.contains(text[c]))
            cuts << c + 1;
    qsizetype cut = 0;
    qsizetype lo = 0;
    qsizetype hi = cuts.size() - 1;
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (fits(cuts[mid])) {
            cut = cuts[mid];
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (cut == 0) {
        // No break fits: cut inside the word so that the text still ends.
        cut = 1;
        while (cut < text.size() && fits(cut + 1))
            ++cut;
    }
    return {text.left(cut), text.mid(cut).trimmed()};
}

QStringList PrintEngine::cutToFit(int i, const QString& value) const
{
    QStringList parts;
    QString text = value;
    do {
        auto [part, rest] = cutOnce(i, text);
        parts << part;
        text = rest;
    } while (!text.isEmpty());
    return parts;
}

// ---------------------------------------------------------------- module

void LanceEdition(DescriptionEdition& edition) { printEngine().LanceEdition(edition); }
void ArreteImpression() { printEngine().ArreteImpression(); }
bool ImpressionArretee() { return printEngine().ImpressionArretee(); }
int EspaceLibrePage() { return printEngine().EspaceLibrePage(); }
int HauteurBloc(const QVariant& names) { return printEngine().HauteurBloc(names); }
int NombreLignesBloc(const QString& name) { return printEngine().NombreLignesBloc(name); }
int LitParamDefaut(const QString& type) { return printing::LitParamDefaut(baseEditions().get(), type); }

void LibereContexteImprimante()
{
    if (engineServices().device)
        engineServices().device->release();
}

bool TelecopieDisponible() { return engineServices().drivers.value(QLatin1Char(kOutputFax)) != nullptr; }

void setListPrinting(bool on) { listFlag() = on; }
bool listPrinting() { return listFlag(); }

} // namespace printing
