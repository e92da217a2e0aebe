#include "LayerRules.h"

namespace layers {

const std::vector<std::vector<std::string>>& layerOrder()
{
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
    // Still reaching widgets, until their engines stand alone:
    // documents/engine (entry fields of platform/ctl), core/tables and
    // core/taskfile (application and cursor calls).
    static const std::vector<std::string> folders{
        "platform/runtime", "platform/files", "platform/profile", "platform/dao", "platform/dao/*",
        "schema", "schema/*", "core/errors", "core/format", "core/settings", "lists/sql", "lists/views", "lists/engine",
    };
    return folders;
}

const std::vector<std::string>& windowModules()
{
    static const std::vector<std::string> modules{"QtGui", "QtWidgets", "QtPrintSupport", "QtOpenGL",
                                                  "QtOpenGLWidgets"};
    return modules;
}

} // namespace layers
