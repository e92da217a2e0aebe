#pragma once

#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"

class QTextBrowser;
class QUrl;

// "Réponse du CSO": the page the distributor answered an order with.
class ResCdeCSO : public forms::ToolWindow {
    Q_OBJECT
public:
    // Shows the page file `url` over `parent`; the caller waits for the
    // window to close before removing the file.
    static ResCdeCSO* ActiveForm(QWidget* parent, const QString& url);

    QTextBrowser* HttpViewer = nullptr;
    ctl::StdBout* Valider = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    explicit ResCdeCSO(QWidget* parent);
    void linkClicked(const QUrl& link);
};
