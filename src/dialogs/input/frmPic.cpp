/*
 * Shows a fax page from a PCX file in a window of its own. The form puts up a waiting text, has
 * the image label read and draw the page, then swaps the two; if that fails the window is
 * unloaded. The label keeps the decoded page apart from the pixmap on screen, so a resize draws it
 * again without reading the file.
 */
#include "dialogs/input/frmPic.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "dialogs/input/PcxImage.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

namespace {
constexpr int kMargin = 5;

// The wait pointer goes however the work ends, before any message.
struct RestoreCursorOnExit {
    ~RestoreCursorOnExit() { QApplication::restoreOverrideCursor(); }
};
} // namespace

FaxImage::FaxImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

// Works by number: 6 reads and decodes FileName, 13 draws what was read, so 6 must come first.
// Other numbers do nothing. When reading throws, the page held before is unchanged.
void FaxImage::Action(int action)
{
    if (action == 6) {
        QFile file(files::nativePath(FileName));
        if (!file.open(QIODevice::ReadOnly))
            throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable"));
        m_page = decodePcx(file.readAll());
    } else if (action == 13) {
        display();
    }
}

void FaxImage::display()
{
    if (m_page.isNull()) {
        clear();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(m_page);
    // Scaling starts from the full page each time, so repeated resizing does not wear the picture
    // down.
    setPixmap(Zoom ? pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation) : pixmap);
}

void FaxImage::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    if (!m_page.isNull())
        display();
}

frmPic::frmPic(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPic"));
    Mess = new QLabel(QStringLiteral("Veuillez patienter pendant le chargement du fax......"), this);
    Mess->setObjectName(QStringLiteral("Mess"));
    Mess->adjustSize();
    PicImage = new FaxImage(this);
    PicImage->setObjectName(QStringLiteral("PicImage"));
    // Until a page is read the waiting text stands alone, not over an
    // empty image.
    PicImage->hide();
    resize(600, 800);
}

void frmPic::AffPicture(const QString& file)
{
    // Names without the ".PCX" ending are passed over silently, whatever their case, and the
    // window stays as it was.
    if (file.isEmpty() || !file.endsWith(QStringLiteral(".PCX"), Qt::CaseInsensitive))
        return;
    const bool shown = handleErrors(windowTitle() + QStringLiteral(" (AP)"), [&] {
        Mess->show();
        PicImage->hide();
        // Lets the waiting text be painted now; reading and decoding then hold up the event loop.
        QCoreApplication::processEvents();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const RestoreCursorOnExit pointer;
        PicImage->FileName = file;
        PicImage->Action(6);
        const bool zoom = PicImage->Zoom;
        PicImage->Action(13);
        PicImage->Zoom = zoom;
        PicImage->show();
        Mess->hide();
    });
    // A page that could not be read leaves nothing to show, so the window goes too.
    if (!shown)
        unload();
}

void frmPic::unload()
{
    hide();
    LibereFeuille(this);
}

void frmPic::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const QRect inner = contentsRect();
    // Resizing the label makes it redraw its page. With a 600 by 800 interior it gets 595 by 795.
    PicImage->setGeometry(inner.adjusted(0, 0, -kMargin, -kMargin));
    Mess->move((inner.width() - Mess->width()) / 2, (inner.height() - Mess->height()) / 2);
}

void frmPic::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
