#pragma once

#include <functional>

class QWidget;

namespace printing {

// The printer choice window, opened from the print dialog. Until it is
// installed the dialog says it is not available.
void setPrinterChoiceOpener(std::function<void(QWidget* parent)> opener);
void openPrinterChoice(QWidget* parent);

} // namespace printing
