#pragma once

#include <QFont>
#include <optional>

class QWidget;

namespace lists {

// The font dialog of the lists, through the modal seam: the font chosen,
// nothing when cancelled.
struct FontRequest {
    using Answer = std::optional<QFont>;
    QFont current;
};

std::optional<QFont> chooseFont(const QFont& current, QWidget* parent);

// The list font kept in section "Listes" of the shared settings; nothing
// when none was stored.
std::optional<QFont> storedListFont();
void storeListFont(const QFont& font);

} // namespace lists
