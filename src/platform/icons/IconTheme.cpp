#include "platform/icons/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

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

QPixmap render(const QString& path, int size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const int pixels = qRound(size * ratio);
    QImageReader reader(path);
    reader.setScaledSize(QSize(pixels, pixels));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() != QSize(pixels, pixels))
        image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QString themeFolder() { return theme().folder; }

void setThemeFolder(const QString& folder)
{
    Theme& t = theme();
    t = Theme{};
    t.folder = folder.isEmpty() ? installedTheme() : folder;
    t.folders = scan(t.folder);
}

QString picturePath(const QString& name, int size)
{
    Theme& t = theme();
    const QString key = name + QLatin1Char('@') + QString::number(size);
    if (auto found = t.paths.constFind(key); found != t.paths.constEnd())
        return *found;
    QString below;
    QString chosen;
    for (const SizedFolder& f : std::as_const(t.folders)) {
        const QString path = fileIn(f.path, name);
        if (path.isEmpty())
            continue;
        if (f.size >= size) {
            chosen = path;
            break;
        }
        below = path;
    }
    if (chosen.isEmpty())
        chosen = below;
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
        const QString key = path + QLatin1Char('@') + QString::number(size);
        auto found = t.pictures.constFind(key);
        if (found == t.pictures.constEnd())
            found = t.pictures.insert(key, render(path, size));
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
