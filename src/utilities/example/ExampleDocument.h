#pragma once

#include "documents/engine/Totaux.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace body {
class BodyDocument;
}

namespace example {

// One line a contractor adds to a body: a library work or article (by
// code) with its quantity, or a free line with its text and price.
struct BodyItem {
    const char* code = nullptr;
    double qte = 1;
    bool option = false; // not included in the total
    const char* libelle = nullptr;
    double prix = 0;
    bool sousTotalApres = false; // a subtotal inserted right below it
};

// A section (niveau 1) or sub-section (2) and the lines it starts with; a
// section whose lines all stand in sub-sections lists none. Without a
// title the lines stand before any section.
struct BodyPart {
    int niveau = 1;
    const char* titre = nullptr;
    std::vector<BodyItem> items;
};

// What the footer of a document is given before it is saved.
struct FooterChoice {
    double remise = 0; // a percentage taken off, as a footer line
    const char* libelleRemise = nullptr;
    double acompte = 0;
    std::optional<double> totalTTC; // typed by the contractor: the prices follow
    std::optional<double> rg;       // invoices: the retention, when not the company's
};

FooterChoice discount(double pourcent, const char* libelle, double acompte = 0);
FooterChoice typedTotal(double totalTTC);
FooterChoice deposit(double acompte);
FooterChoice retention(double rg);

// A document open in the body editor, its lines changed and saved as the
// body and footer windows save them.
class DocumentWriter {
public:
    DocumentWriter(const QString& typeDF, const QString& code);
    ~DocumentWriter();

    void add(const std::vector<BodyPart>& parts);
    // Invoices: the progress typed on every line that takes one.
    void setProgress(double pourcent);
    // The lines, the footer and the totals (and an invoice's schedule),
    // saved in one transaction. Throws when the program refuses.
    void save(const FooterChoice& footer = {});

private:
    int nextPlace();
    // The line's id (NumBuf): its place moves as lines come above it.
    qint32 append(const BodyItem& item);
    int lineOf(qint32 id) const;
    void applyTypedTotal(double voulu);

    QString typeDF_;
    QString code_;
    std::unique_ptr<body::BodyDocument> doc_;
};

} // namespace example
