#pragma once

#include <QObject>
#include <QPointer>

class frmDFChercher;
class frmDFCorps;

namespace body {

// The search of one body: its window, prefilled from the current line, and
// the walk from the current line to the end, then once from the start.
class BodyFinder : public QObject {
    Q_OBJECT
public:
    explicit BodyFinder(frmDFCorps* corps);
    ~BodyFinder() override;
    // The body's own, made on first use.
    static BodyFinder* of(frmDFCorps* corps);

    // Ctrl+R: the window, on the current line's reference or designation.
    void open();
    // Searches the window's text from the current line (OpCode 14: the
    // lines after it); without a text the window opens instead.
    void Chercher(int OpCode);

    frmDFChercher* window();

private:
    frmDFCorps* corps_;
    QPointer<frmDFChercher> window_;
};

} // namespace body
