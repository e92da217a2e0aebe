#pragma once

#include "taxes/euroconversion/EuroConversion.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

// A row written into a table of the open company.
using Values = QList<std::pair<QString, QVariant>>;
void addRow(const QString& table, const Values& values);
// One value of the first row matching `where` (a criteria text).
QVariant valueOf(const QString& table, const QString& field, const QString& where);

// The library's pricing handed to the conversion, as the program's start
// does; `priced` records each work in the order priced.
void installWorkPricing(QStringList* priced = nullptr);

// Records what a conversion shows, and stops when asked.
class RecordingView : public euroconversion::ConversionView {
public:
    void showFile(int index, const euroconversion::ConvertedFile& file) override
    {
        if (file.converted > 0) // a row done, not the estimation
            current = index;
        shown[index] = file;
    }
    void showProgress(int percent) override { percents << percent; }
    bool stopRequested() override { return stopWhen && stopWhen(current); }

    int current = -1;
    QMap<int, euroconversion::ConvertedFile> shown;
    QList<int> percents;
    std::function<bool(int file)> stopWhen;
};
