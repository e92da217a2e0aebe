#pragma once

#include "core/forms/ToolWindow.h"
#include "distributor/CsoTariffDownload.h"
#include "platform/ctl/Forward.h"

#include <optional>

class QGroupBox;

// "Import Internet": the choice between the distributor's two price lists,
// then their download into the distributor folder.
class TypeTarifCSO : public forms::ToolWindow {
    Q_OBJECT
public:
    TypeTarifCSO(QWidget* parent, QString folder);

    // Opens the window over `parent` and waits for it: the folder when a
    // list was downloaded, unpacked and the user wants it integrated now.
    static std::optional<QString> Telecharge(QWidget* parent, const QString& folder);

    // What the download gave; the caller reads it once the window closed.
    const distributor::TariffDownload& download() const { return download_; }
    const QString& folder() const { return folder_; }

    QGroupBox* Cadre = nullptr;
    ctl::StdCoche* TypeFic[2] = {};
    ctl::StdBout* Valider = nullptr;
    ctl::StdBout* Quitter = nullptr;

private:
    void TypeFic_Click(int index);
    void Valider_Click();

    QString folder_;
    distributor::TariffDownload download_;
};
