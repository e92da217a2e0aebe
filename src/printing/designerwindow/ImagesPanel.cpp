/*
 * Lets the user find a picture file by drive, folder and name. Changes run down a chain: a new
 * drive changes the folder list, a new folder refills the file list, and a new current line there
 * redraws the preview. The button, a double click and Enter in the file list all lead to validate,
 * which accepts only when a file is selected.
 */
#include "printing/designerwindow/ImagesPanel.h"

#include "dialogs/filesearch/DirListBox.h"
#include "dialogs/filesearch/DriveListBox.h"
#include "dialogs/filesearch/FileListBox.h"
#include "platform/ctl/StdBout.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/designer/DesignerStart.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewSide = 160;
constexpr int kNameCharacters = 24;

} // namespace

ImagesPanel::ImagesPanel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("panImages"));
    setWindowTitle(QStringLiteral("Images"));
    drvImages = new DriveListBox;
    drvImages->setObjectName(QStringLiteral("drvImages"));
    dirImages = new DirListBox;
    dirImages->setObjectName(QStringLiteral("dirImages"));
    filImages = new FileListBox;
    filImages->setObjectName(QStringLiteral("filImages"));
    filImages->setPattern(printing::designer::kImageFilter);
    // Room for a usual picture name: the grid gives the list only what it asks.
    filImages->setMinimumWidth(filImages->fontMetrics().averageCharWidth() * kNameCharacters
                               + filImages->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * filImages->frameWidth());
    picApercu = new QLabel;
    picApercu->setObjectName(QStringLiteral("picApercu"));
    picApercu->setFixedSize(kPreviewSide, kPreviewSide);
    picApercu->setAlignment(Qt::AlignCenter);
    picApercu->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    btnValider = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    btnAnnuler = new ctl::StdBout(QStringLiteral("&Annuler;Ech"), this);
    // An auto-default button could be pressed by Enter, which here belongs to the file list.
    for (ctl::StdBout* b : {btnValider, btnAnnuler})
        b->setAutoDefault(false);
    connect(btnValider, &QPushButton::clicked, this, &ImagesPanel::validate);
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(drvImages, &DriveListBox::Change, this, [this] { showFolder(drvImages->Drive()); });
    connect(dirImages, &DirListBox::Change, this, [this] { filImages->setPath(dirImages->Path()); });
    connect(filImages, &QListWidget::currentRowChanged, this, &ImagesPanel::preview);
    connect(filImages, &QListWidget::itemDoubleClicked, this, &ImagesPanel::validate);
    connect(filImages, &FileListBox::enterPressed, this, &ImagesPanel::validate);

    auto* lists = new QGridLayout;
    lists->addWidget(drvImages, 0, 0);
    lists->addWidget(dirImages, 1, 0);
    lists->addWidget(filImages, 0, 1, 2, 1);
    lists->addWidget(picApercu, 0, 2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnValider);
    buttons->addWidget(btnAnnuler);
    auto* main = new QVBoxLayout(this);
    main->addLayout(lists);
    main->addLayout(buttons);
    // Comes last, once the lists exist and are connected, so the panel shows a folder even if
    // setFolder is not called again.
    setFolder(QDir::homePath());
}

void ImagesPanel::setFolder(const QString& folder)
{
    showFolder(folder);
    // The drive box is set after the folder and with its signals blocked. Its Change would
    // otherwise run showFolder with what Drive() gives, in place of the folder asked for.
    const QSignalBlocker quiet(drvImages);
    drvImages->setDrive(folder);
}

void ImagesPanel::showFolder(const QString& folder)
{
    try {
        dirImages->setPath(folder);
    } catch (const runtime::RuntimeError&) {
        // A drive that cannot be listed leaves the folder shown.
    }
    // The path is read back from the folder list instead of using `folder`, so after a failure
    // both lists still show the same place.
    filImages->setPath(dirImages->Path());
}

QString ImagesPanel::chosenFile() const
{
    const QString name = filImages->selectedFile();
    // filePath with an empty name would give the folder's own path, which validate would then take
    // for a chosen file.
    return name.isEmpty() ? QString() : QDir(filImages->Path()).filePath(name);
}

void ImagesPanel::preview()
{
    // The current line changes before the selection follows it.
    const QListWidgetItem* line = filImages->currentItem();
    // A file that cannot be read as a picture gives a null image, and the preview is cleared just
    // as for no line.
    const QImage picture = line ? QImageReader(QDir(filImages->Path()).filePath(line->text())).read() : QImage();
    if (picture.isNull()) {
        picApercu->clear();
        return;
    }
    // The target is cut to the preview's side but not enlarged, then the ratio is kept inside it.
    // A picture of 800 x 400 is bounded to 160 x 160 and scaled to 160 x 80; one of 50 x 30 stays
    // as it is.
    const QSize shown = picture.size().boundedTo(QSize(kPreviewSide, kPreviewSide));
    picApercu->setPixmap(QPixmap::fromImage(picture.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ImagesPanel::validate()
{
    if (!chosenFile().isEmpty())
        accept();
}
