#pragma once

#include "core/forms/ToolWindow.h"
#include "fax/FaxManagerData.h"
#include "fax/FaxSending.h"
#include "platform/ctl/Forward.h"
#include "platform/fax/FaxModem.h"

#include <QHash>
#include <QList>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QTabWidget;

// "Gestionnaire de Télécopie": the faxes waiting, the address book, the
// journals of faxes sent and failed, and this machine's fax settings.
class frmFax : public forms::ToolWindow {
    Q_OBJECT
public:
    explicit frmFax(QWidget* parent = nullptr);
    ~frmFax() override;

    // Opened from the menu; none without a fax database.
    static frmFax* Ouvre(QWidget* parent);

    // Fills the window; false without a fax database.
    bool Charge();

    // For the address-book form and the archive window.
    QString GetID() const;
    void MoveNext();
    void MovePrevious();
    void MajLigne();
    void MajListe();
    void InitJournal();
    void SetModeArchive();
    bool modeArchive() const { return archive_; }
    bool sending() const { return sending_; }

    void FaxAttente_Click(int index);
    void BtAnnu_Click(int index);
    void BtEnvoi_Click(int index);
    void BtErreur_Click(int index);
    void Bouton_Click(int index);

    // The windows of the address book (mode 1 create, 2 modify) and of the
    // archives, and the purge dialog ("ANNUL" or "DUREE" and days).
    static std::function<void(frmFax&, int mode)> addressBookForm;
    static std::function<void(frmFax&)> archiveWindow;
    static std::function<bool(QString& kind, int& days)> purgeDialog;

    QTabWidget* Onglet = nullptr;
    QListWidget* ListFaxAtt = nullptr;
    QListWidget* ListAnnu = nullptr;
    QListWidget* ListEnvoi = nullptr;
    QListWidget* ListErreur = nullptr;
    QListWidget* ListUt = nullptr;
    std::array<ctl::StdSais*, 3> Saisie{}; // port, header, attempts
    std::array<ctl::StdBout*, 3> FaxAttente{};
    std::array<ctl::StdBout*, 3> BtAnnu{};
    std::array<ctl::StdBout*, 2> BtEnvoi{};
    std::array<ctl::StdBout*, 4> BtErreur{};
    std::array<ctl::StdBout*, 2> Bouton{};
    // Detail labels by name ("NumFax", "JourResult", "ErrTent"...).
    QLabel* detail(const QString& name) const;

    // The send control.
    platformfax::FaxModem Fax;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* waitingTab();
    QWidget* addressTab();
    QWidget* journalTab();
    QWidget* failedTab();
    QWidget* settingsTab();
    QWidget* detailsGrid(const QList<std::pair<QString, QString>>& labels);

    void fillWaiting();
    void fillAddressBook();
    void fillJournal();
    void fillFailed();
    void fillSettings();
    void showWaiting();
    void showJournal();
    void showFailed();
    void enableButtons();
    void send(fax::FaxSource source);
    void view(const QList<fax::FaxRow>& rows, const QListWidget* list);
    bool confirmDelete(const QString& what);
    long selectedId(const QList<fax::FaxRow>& rows, const QListWidget* list) const;
    QString lineText(const fax::FaxRow& row) const;

    QList<fax::FaxRow> waiting_, book_, journal_, failed_;
    QHash<QString, QLabel*> details_;
    bool archive_ = false;
    bool sending_ = false;
};
