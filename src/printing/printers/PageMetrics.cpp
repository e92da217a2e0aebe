#include "printing/printers/PageMetrics.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

constexpr double kScreenDpi = 96;
constexpr double kMillimetresPerInch = 25.4;

int rounded(double v) { return int(std::lround(v)); }

void layoutSize(PageMetrics& m, bool width)
{
    if (width)
        m.pageWidth = rounded(m.printableWidth * m.ratioX);
    m.pageHeight = rounded(m.printableHeight * m.ratioY);
}

} // namespace

PageMetrics deviceLessMetrics()
{
    PageMetrics m;
    m.dpiX = m.dpiY = kScreenDpi;
    m.physicalWidth = 1020;
    m.physicalHeight = 1728;
    m.printableWidth = 960;
    m.printableHeight = 1602;
    m.offsetLeft = m.offsetTop = 30;
    m.unprintableRight = m.unprintableBottom = 30;
    layoutSize(m, true);
    return m;
}

PageMetrics measuredMetrics(const DeviceFigures& f)
{
    PageMetrics m;
    static_cast<DeviceFigures&>(m) = f;
    if (m.dpiX <= 0)
        m.dpiX = kScreenDpi;
    if (m.dpiY <= 0)
        m.dpiY = kScreenDpi;
    m.ratioX = kScreenDpi / m.dpiX;
    m.ratioY = kScreenDpi / m.dpiY;
    m.unprintableRight = std::max(0, f.physicalWidth - f.offsetLeft - f.printableWidth);
    m.unprintableBottom = std::max(0, f.physicalHeight - f.offsetTop - f.printableHeight);
    layoutSize(m, true);
    return m;
}

std::optional<std::array<double, 4>> parseMargins(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 4)
        return std::nullopt;
    std::array<double, 4> out{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        out[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return out;
}

void applyMargins(PageMetrics& m, const std::array<double, 4>& mm)
{
    const auto device = [](double millimetres, double dpi, int unprintable) {
        return std::max(0, rounded(millimetres * dpi / kMillimetresPerInch) - unprintable);
    };
    m.marginLeft = device(mm[0], m.dpiX, m.offsetLeft);
    m.marginTop = device(mm[1], m.dpiY, m.offsetTop);
    m.marginRight = device(mm[2], m.dpiX, m.unprintableRight);
    m.marginBottom = device(mm[3], m.dpiY, m.unprintableBottom);
    m.printableWidth = m.physicalWidth - m.offsetLeft - m.marginLeft - m.unprintableRight - m.marginRight;
    m.printableHeight = m.physicalHeight - m.offsetTop - m.marginTop - m.unprintableBottom - m.marginBottom;
    // The page's width stays the printer's printable width.
    layoutSize(m, false);
}

} // namespace printing
