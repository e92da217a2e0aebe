#include "platform/icons/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <thread>

namespace icons {

namespace {

struct SizedFolder {
    int size;
    QString path;
};

struct Theme {
    QString folder;
    QList<SizedFolder> folders; // by design size, smallest first
    QHash<QString, QString> paths;
    QHash<QString, QPixmap> pictures;
};

// "22" or "32x32"; the scaled copies ("22@2x") repeat a design.
int designSize(const QString& name)
{
    static const QRegularExpression size(QStringLiteral("^(\\d+)(x\\d+)?$"));
    const QRegularExpressionMatch m = size.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Both layouts of the themes: context/size (Breeze) and size/context.
QList<SizedFolder> scan(const QString& root)
{
    QList<SizedFolder> folders;
    if (root.isEmpty())
        return folders;
    const QDir dir(root);
    for (const QString& first : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir sub(dir.filePath(first));
        for (const QString& second : sub.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const int size = designSize(first) > 0 ? designSize(first) : designSize(second);
            if (size > 0)
                folders.append({size, sub.filePath(second)});
        }
    }
    std::stable_sort(folders.begin(), folders.end(),
                     [](const SizedFolder& a, const SizedFolder& b) { return a.size < b.size; });
    return folders;
}

QString installedTheme()
{
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("icons/breeze"),
                                                 QStandardPaths::LocateDirectory);
    if (!found.isEmpty())
        return found;
    // A session whose data folders leave out the system's still finds the
    // theme where Debian installs it.
    const QString system = QStringLiteral("/usr/share/icons/breeze");
    return QFileInfo(system).isDir() ? system : QString();
}

Theme& theme()
{
    static Theme t = [] {
        Theme loaded;
        loaded.folder = installedTheme();
        loaded.folders = scan(loaded.folder);
        return loaded;
    }();
    return t;
}

QString fileIn(const QString& folder, const QString& name)
{
    for (const char* extension : {".svg", ".png"}) {
        const QString path = folder + QLatin1Char('/') + name + QLatin1String(extension);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

int pixelsOf(int size, qreal ratio) { return qRound(size * ratio); }

qreal screenRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

// Touches no widget or screen, so it also runs on the drawing-ahead thread.
QImage renderImage(const QString& path, int pixels)
{
    QImageReader reader(path);
    reader.setScaledSize(QSize(pixels, pixels));
    QImage image = reader.read();
    if (!image.isNull() && image.size() != QSize(pixels, pixels))
        image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QPixmap pixmapOf(const QImage& image, qreal ratio)
{
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QString pathKey(const QString& path, int size) { return path + QLatin1Char('@') + QString::number(size); }

QString findPath(const QList<SizedFolder>& folders, const QString& name, int size)
{
    // Folders come smallest first: those at least the size are tried first,
    // so that the smaller ones are looked in only when none has the picture.
    const auto firstLarge = std::find_if(folders.begin(), folders.end(),
                                         [size](const SizedFolder& f) { return f.size >= size; });
    for (auto f = firstLarge; f != folders.end(); ++f)
        if (QString path = fileIn(f->path, name); !path.isEmpty())
            return path;
    for (auto f = firstLarge; f != folders.begin();)
        if (QString path = fileIn((--f)->path, name); !path.isEmpty())
            return path;
    return {};
}

// Pictures the start needs, drawn on another thread while the first window
// is being built; the first look-up takes them over as if it had drawn them.
struct Ahead {
    std::thread worker;
    QString folder;
    qreal ratio = 1.0;
    QList<QPair<QString, QString>> paths;
    QList<QPair<QString, QImage>> images;
};

Ahead& ahead()
{
    static Ahead a;
    return a;
}

void takeAhead()
{
    Ahead& a = ahead();
    if (!a.worker.joinable())
        return;
    a.worker.join();
    Theme& t = theme();
    if (a.folder == t.folder) {
        for (const auto& [key, path] : std::as_const(a.paths))
            t.paths.insert(key, path);
        for (const auto& [key, image] : std::as_const(a.images))
            t.pictures.insert(key, pixmapOf(image, a.ratio));
    }
    a = Ahead{};
}

// At the application's end no picture can be made any more: the drawing
// is only waited for.
void dropAhead()
{
    Ahead& a = ahead();
    if (a.worker.joinable())
        a.worker.join();
    a = Ahead{};
}

} // namespace

void prepare(const QList<QStringList>& lists, int size)
{
    takeAhead();
    Ahead& a = ahead();
    a.ratio = screenRatio();
    static const bool joinsAtExit = [] {
        qAddPostRoutine(dropAhead);
        return true;
    }();
    Q_UNUSED(joinsAtExit);
    // The theme's folders are scanned there too; nothing else reads the
    // theme before the first look-up, which waits for this thread.
    a.worker = std::thread([&a, lists, size, pixels = pixelsOf(size, a.ratio)] {
        const Theme& t = theme();
        a.folder = t.folder;
        QHash<QString, bool> drawn; // whether the file could be read
        for (const QStringList& names : lists) {
            for (const QString& name : names) {
                const QString path = findPath(t.folders, name, size);
                a.paths.append({name + QLatin1Char('@') + QString::number(size), path});
                if (path.isEmpty())
                    continue;
                const QString key = pathKey(path, size);
                if (!drawn.contains(key)) {
                    const QImage image = renderImage(path, pixels);
                    a.images.append({key, image});
                    drawn.insert(key, !image.isNull());
                }
                if (drawn.value(key))
                    break;
            }
        }
    });
}

QString themeFolder() { return theme().folder; }

void setThemeFolder(const QString& folder)
{
    takeAhead();
    Theme& t = theme();
    t = Theme{};
    t.folder = folder.isEmpty() ? installedTheme() : folder;
    t.folders = scan(t.folder);
}

QString picturePath(const QString& name, int size)
{
    takeAhead();
    Theme& t = theme();
    const QString key = name + QLatin1Char('@') + QString::number(size);
    if (auto found = t.paths.constFind(key); found != t.paths.constEnd())
        return *found;
    const QString chosen = findPath(t.folders, name, size);
    t.paths.insert(key, chosen);
    return chosen;
}

QPixmap picture(const QStringList& names, int size)
{
    Theme& t = theme();
    for (const QString& name : names) {
        const QString path = picturePath(name, size);
        if (path.isEmpty())
            continue;
        const QString key = pathKey(path, size);
        auto found = t.pictures.constFind(key);
        if (found == t.pictures.constEnd()) {
            const qreal ratio = screenRatio();
            found = t.pictures.insert(key, pixmapOf(renderImage(path, pixelsOf(size, ratio)), ratio));
        }
        if (!found->isNull())
            return *found;
    }
    return {};
}

QPixmap greyed(const QPixmap& picture)
{
    if (picture.isNull())
        return picture;
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 110 + qGray(line[x]) * 100 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 3 / 5);
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

} // namespace icons
