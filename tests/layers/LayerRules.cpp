/*
 * Holds the project's rule tables for the layer check. Each is built on the first call and
 * returned by reference to a static that lasts until the program ends.
 */
#include "LayerRules.h"

#include <sstream>

namespace layers {

const std::vector<std::vector<std::string>>& layerOrder()
{
    // The position is the rank: "platform" has 0 and "core" 2, so core may include platform but
    // not the reverse. Folders in one inner list may not include each other.
    static const std::vector<std::vector<std::string>> order{
        {"platform"},
        {"schema"},
        {"core"},
        {"company"},
        {"dialogs"},
        {"grid"},
        {"printing"},
        {"lists"},
        {"security", "library", "parties", "taxes"},
        {"documents"},
        {"estimate_tools", "purchasing", "jobs", "links", "catalogues", "distributor", "fax", "exchange", "utilities"},
        {"shell"},
        {"app"},
    };
    return order;
}

const std::vector<std::string>& logicFolders()
{
    // Read from the build, which takes them from the LOGIC declarations.
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> list;
        // LOGIC_FOLDERS is a comma-separated text set at compile time; "a,b" gives the two entries
        // "a" and "b".
        std::stringstream text(LOGIC_FOLDERS);
        for (std::string folder; std::getline(text, folder, ',');)
            list.push_back(folder);
        return list;
    }();
    return folders;
}

const std::vector<std::string>& windowModules()
{
    static const std::vector<std::string> modules{"QtGui", "QtWidgets", "QtPrintSupport", "QtOpenGL",
                                                  "QtOpenGLWidgets"};
    return modules;
}

} // namespace layers
