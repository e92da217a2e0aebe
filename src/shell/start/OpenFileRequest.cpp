/*
 * Puts Qt's static file choosers behind the OpenFileRequest seam: the installed function returns
 * the chosen path, or an empty string when the user cancels.
 */
#include "shell/start/OpenFileRequest.h"

#include "core/messages/ModalSeam.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// "Fichiers ini|*.ini" becomes "Fichiers ini (*.ini)".
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts go in pairs of label and patterns: "A|*.x;*.y|B|*.z" gives "A (*.x *.y);;B (*.z)". A
    // last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts.at(i) + QStringLiteral(" (") + QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '))
                   + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

} // namespace

namespace shell {

void installFileDialog()
{
    modal::Seam<OpenFileRequest>::installWindow([](const OpenFileRequest& r) {
        // The save chooser accepts a name that does not exist yet; the open chooser does not.
        if (r.newFileAllowed)
            return QFileDialog::getSaveFileName(QApplication::activeWindow(), r.title, r.initialFile, qtFilter(r.filter),
                                                nullptr, QFileDialog::DontConfirmOverwrite);
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, r.initialFile, qtFilter(r.filter),
                                            nullptr, QFileDialog::ReadOnly);
    });
}

} // namespace shell
