#include "platform/icons/PictureCatalogue.h"

#include "platform/icons/IconTheme.h"

#include <QMap>

namespace icons {

namespace {

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromLatin1(n);
    return out;
}

// Chosen for what the picture shows, whatever the theme meant it for.
const QList<QStringList>& barNames()
{
    static const QList<QStringList> table{
        names({"package", "box"}),                                       // articles: boxes of goods
        names({"tools", "run-build"}),                                   // composite works: a tool box
        names({"user-properties", "view-pim-contacts"}),                 // customers: a person's card
        names({"view-institution", "view-bank"}),                        // suppliers: a firm's building
        names({"system-users", "group"}),                                // employees
        names({"view-financial-budget", "document-edit"}),               // estimates: a priced document
        names({"view-financial-category-income", "document-properties"}), // invoices: a document, money in
        names({"amarok_cart_view", "document-send"}),                    // supplier orders: a shopping bag
        names({"view-financial-category-expense", "document-import"}),   // supplier invoices: money out
        names({"dashboard-show", "view-statistics"}),                    // dashboard
        names({"view-statistics", "office-chart-bar"}),                  // consumption follow-up
        names({"chronometer", "clock"}),                                 // labour follow-up: hours
        names({"office-chart-pie", "view-statistics"}),                  // profitability
        names({"wallet-open", "view-bank"}),                             // finance program
        names({"view-financial-account", "view-financial-list"}),        // accounting program: a ledger
        names({"exchange-positions", "transform-move"}),                 // stock in and out
        names({"view-task", "view-list-details"}),                       // stocktaking: a checklist
        names({"tools-check-spelling"}),                                 // spelling
        names({"backup", "document-save"}),                              // backup
        names({"view-calendar", "office-calendar"}),                     // calendar
        names({"accessories-calculator", "kcalc"}),                      // calculator
        names({"color-fill", "fill-color"}),                             // background colour
        names({"document-print", "printer"}),                            // printers
        names({"question", "help-contents"}),                            // help
        names({"go-home", "globe"}),                                     // the maker's web site
        names({"document-send", "mail-send"}),                           // distributor order form
        names({"document-import", "folder-download"}),                   // distributor library import
        names({"globe", "internet-web-browser"}),                        // distributor web site
    };
    return table;
}

const QMap<int, QStringList>& buttonNames()
{
    static const QMap<int, QStringList> table{
        {1, names({"dialog-ok-apply", "dialog-ok"})},     // validate
        {2, names({"dialog-close", "window-close"})},     // close, cancel
        {3, names({"document-print"})},                   // print
        {9, names({"document-new", "note"})},             // note button, no note yet
        {10, names({"view-pim-notes", "note"})},          // note button, a note written
        {13, names({"list-add", "document-new"})},        // create
        {14, names({"document-edit"})},                   // modify
        {15, names({"edit-delete"})},                     // delete
        {16, names({"edit-copy"})},                       // copy
        {18, names({"view-filter"})},                     // filter button, no criteria
        {19, names({"preferences-desktop-filter", "gnumeric-autofilter"})}, // criteria held
    };
    return table;
}

} // namespace

QStringList barIconNames(int index)
{
    return index >= 0 && index < barNames().size() ? barNames().at(index) : QStringList();
}

QStringList buttonImageNames(int imageType) { return buttonNames().value(imageType); }

QStringList messageIconNames(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return names({"dialog-warning"});
    case MessageKind::Information:
        return names({"dialog-information"});
    case MessageKind::Question:
        return names({"dialog-question"});
    case MessageKind::Error:
        return names({"dialog-error"});
    }
    return {};
}

QList<int> buttonImageTypes() { return buttonNames().keys(); }

QPixmap barPicture(int index, int size) { return picture(barIconNames(index), size); }
void prepareBarPictures(int size) { prepare(barNames(), size); }
QPixmap buttonPicture(int imageType, int size) { return picture(buttonImageNames(imageType), size); }
QPixmap messagePicture(MessageKind kind, int size) { return picture(messageIconNames(kind), size); }

} // namespace icons
