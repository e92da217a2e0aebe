#pragma once

#include <functional>

#include "dialogs/messages/frmMessage.h"

// The message window whose information button opens a document (a web page)
// and leaves the message up.
class frmMesInfo : public frmMessage {
    Q_OBJECT
public:
    explicit frmMesInfo(QWidget* parent = nullptr) : frmMessage(parent) {}

    QString Document() const { return m_document; }
    void setDocument(const QString& document) { m_document = document; }

    // Starts the web browser on the document; ok tells whether it started.
    void AffPageHtml(const QString& document, bool& ok);

    // The shell installs the browser launcher; by default the desktop's.
    static void setBrowser(std::function<bool(const QString& document)> open);

protected:
    bool buttonKeepsWindowOpen(int index) override;

private:
    QString m_document;
};
