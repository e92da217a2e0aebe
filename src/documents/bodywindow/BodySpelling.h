#pragma once

#include "dialogs/spelling/DicoChecker.h"

#include <QObject>

class frmDFCorps;

namespace body {

// The spelling check of one body: each designation piece after the current
// line, then once from the first line, handed to the spelling dialog, which
// reports back through FromZuvDico.
class BodySpelling : public QObject, public spelling::SpellingHost {
    Q_OBJECT
public:
    explicit BodySpelling(frmDFCorps* corps);
    // The body's own, made on first use.
    static BodySpelling* of(frmDFCorps* corps);

    // 6 starts the walk; 7 shows the line being checked; 4 writes the
    // corrected piece (element 0 of ARG) into it; 3 stops the walk.
    void FromZuvDico(int Msg, const QVariantList& ARG) override;

    // The line being checked, 0 outside a walk.
    int checkedLine() const { return checking_; }

private:
    void walk();
    void check(int ligne);
    void write(const QString& texte);

    frmDFCorps* corps_;
    int checking_ = 0;
    bool running_ = false;
    bool stop_ = false;
};

} // namespace body
