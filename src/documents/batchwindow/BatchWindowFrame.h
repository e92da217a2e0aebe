#pragma once

#include "core/forms/ToolWindow.h"
#include "documents/batchwindow/DocumentChoice.h"
#include "lists/window/ListOwner.h"

#include <QPointer>

#include <functional>

class QGridLayout;
class frmProgression;

// The frame of a batch over documents: the row that chooses them, the
// question before the run, the progress window over the run, and what the
// window holds let go of as it closes. A window gives its own options, the
// run over each document and the report.
namespace documents {

class BatchWindowFrame : public forms::ToolWindow, public lists::ListOwner {
    Q_OBJECT
public:
    BatchWindowFrame(const QString& name, const QString& title, const DocumentKind& kind, QWidget* parent);
    ~BatchWindowFrame() override;

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    frmProgression* progression() const;
    lists::frmZUVListe* documentList() const { return choice_.list(); }

    ctl::StdSais* Code = nullptr;
    QLabel* Libelle = nullptr;
    QLabel* TxtTous = nullptr;

protected:
    void addDocumentRow(QGridLayout* grid, int row);
    // The documents opened, the progress window made and the row started;
    // false once `vide` is shown under `titre` when there are none.
    bool openDocuments(const QString& vide, const QString& titre, bool refuseLocked);
    BatchChoice choice() const { return choice_.choice(); }
    DocumentChoice& documentChoice() { return choice_; }
    // Runs `run` under the busy pointer, the progress window standing for
    // its BatchProgress.
    void runWithProgress(const std::function<void(BatchProgress&)>& run);
    // The code field is not checked when the focus goes to "Quitter".
    virtual bool leavingForQuit() const { return false; }

    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    DocumentChoice choice_;
    QPointer<frmProgression> progression_;
};

} // namespace documents
