#pragma once

#include <string>
#include <vector>

// The layer order of src/ and the folders whose files must build on Qt Core
// alone (those whose app_module says LOGIC).
namespace layers {

// Top folders from the bottom up; folders on one line sit side by side.
const std::vector<std::vector<std::string>>& layerOrder();

// Folders (relative to src/) that include no window or painting header,
// not even through a header of ours.
const std::vector<std::string>& logicFolders();

// Qt modules a logic folder must not reach.
const std::vector<std::string>& windowModules();

} // namespace layers
