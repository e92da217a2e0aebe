#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// What an existence check asks of the record form of a table: open one
// record in creation (0) or consultation (1). A form that stays open after
// CodeAGerer returns gives its window, waited for until it closes.
class RecordForm {
public:
    virtual ~RecordForm() = default;
    virtual void CodeAGerer(const QVariant& code, int operation) = 0;
    virtual QWidget* fenetre() const { return nullptr; }
};

// A record kept by a class of its own rather than a table (LitCodeLie):
// reading by code, the check of a typed code and the name read.
class RecordClass : public RecordForm {
public:
    virtual bool Lit(const QVariant& code) = 0;
    virtual bool InitIdSaisi(const QVariant& code, QWidget* fenetreActive) = 0;
    virtual QString vNom() const = 0;
};
