#pragma once

#include "core/forms/KeyedWindow.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"
#include "printing/archives/ArchiveRequests.h"


#include <array>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

// The archived editions: an outline of the archives of a library, grouped
// by their edition types, from which one is restored on the screen or the
// printer, or deleted; the library may be changed for another. In replace
// mode only the archives of one layout are listed, and the one chosen is
// deleted for a new archive to take its place.
class frmEdtRest : public forms::KeyedWindow {
    Q_OBJECT
public:
    explicit frmEdtRest(QWidget* parent = nullptr);
    ~frmEdtRest() override;

    // Replace mode over the archives of layout copy `NumeroParam`.
    int SupprimeParam(std::shared_ptr<dao::Database> library, int NumeroParam);
    void TestBoutons();
    void Bouton_Click(int Index);
    // Opens the window on the library and waits until it is hidden.
    printing::archives::RestoreRequest::Answer SaisieEdition(const QString& BaseSauvegarde,
                                                             std::shared_ptr<dao::Database> library);

    // The library listed, without waiting (SaisieEdition's first step).
    void load(const QString& path, std::shared_ptr<dao::Database> library);
    const printing::archives::RestoreRequest::Answer& answer() const { return answer_; }
    bool replaceMode() const { return replaceMode_; }

    ctl::StdSais* CheminBase = nullptr;
    QTreeWidget* OutLine = nullptr;
    ctl::StdSais* saisSortie = nullptr;
    ctl::StdSais* SaisDebEdt = nullptr;
    ctl::StdSais* saisExempl = nullptr;
    QWidget* panSortie = nullptr;
    QWidget* panExempl = nullptr;
    std::array<ctl::StdBout*, 4> Bouton{};   // 1 "&Annuler", 2 "&Valider", 3 "&Supprimer"

protected:
    bool handleKey(QKeyEvent* event, QObject* watched) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void listArchives();
    void validate();
    void removeSelected();
    void finish(bool validated);
    void chooseLibrary();
    void libraryLeft();
    bool openLibrary(const QString& path);
    int selectedArchive() const;

    std::shared_ptr<dao::Database> library_;
    QString path_;
    int replaceCopy_ = 0;
    bool replaceMode_ = false;
    bool opened_ = false;
    printing::archives::RestoreRequest::Answer answer_;
};

namespace printing::archives {

// The archive name through `frmInput`, the archived editions window, the
// edition printer for archives, and the archive output of the engine.
void installArchiveWindows();

} // namespace printing::archives
