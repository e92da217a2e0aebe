/*
 * Checks the real source tree against the project's layer rules, and checks the checker itself on
 * small trees written to disk. Each planted tree goes through the same scan and the same checks as
 * the real one, with only the list of logic folders replaced. One test expects an exact message
 * for each kind of fault, another expects silence for includes that look suspicious but keep the
 * rules.
 */
#include "LayerCheck.h"
#include "LayerRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <utility>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A small source tree written into a temporary folder.
class PlantedTree {
public:
    explicit PlantedTree(std::initializer_list<std::pair<const char*, const char*>> files)
    {
        // mkdtemp writes the chosen name over the X's, so it needs a string of its own that it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "layers-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        for (const auto& [name, text] : files) {
            // Names hold folders, as "core/tables/Tables.h", and an ofstream does not create them.
            fs::create_directories((root_ / name).parent_path());
            // The stream is a temporary and closes at the end of the statement, so the text is on
            // disk before a scan reads it.
            std::ofstream(root_ / name) << text;
        }
    }
    ~PlantedTree()
    {
        std::error_code ignored; // a temporary folder left behind harms no test
        fs::remove_all(root_, ignored);
    }
    // The project's layers, with logic folders of the tree's own.
    std::vector<std::string> faults() const
    {
        layers::Rules rules = layers::projectRules(QT_HEADERS);
        // Fixed here so that the planted cases do not depend on which folders the build declares
        // as LOGIC. Layers and window modules stay the project's own.
        rules.logicFolders = {"lists/sql", "lists/engine", "schema/*"};
        return layers::checkTree(layers::scanTree(root_), rules);
    }

private:
    fs::path root_;
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

TEST(LayersTest, TheSourceTreeKeepsItsLayers)
{
    // Makes sure that the list from the build arrived. With an empty one no file would count as
    // logic, and the window header check would pass without looking at anything.
    ASSERT_THAT(layers::logicFolders(), ::testing::Contains("platform/dao"));
    const auto faults = layers::checkTree(layers::scanTree(SOURCE_TREE), layers::projectRules(QT_HEADERS));
    EXPECT_THAT(faults, IsEmpty()) << joined(faults);
}

struct PlantedFault {
    const char* name;
    // An initializer_list does not own its elements, so a case must be used while the array that
    // declares it is alive.
    std::initializer_list<std::pair<const char*, const char*>> files;
    const char* fault;
};

TEST(LayersTest, EachPlantedFaultFails)
{
    // The messages are exact, line numbers included: the climb sits on the second line of
    // Tables.cpp, hence ":2". In the first cycle no file includes itself in a circle;
    // Translate.cpp and Translate.h share a folder, and it is the two folders that include each
    // other.
    const PlantedFault cases[] = {
        {"an include that climbs",
         {{"core/tables/Tables.cpp", "#include \"core/tables/Tables.h\"\n#include \"shell/menus/MenuTree.h\"\n"},
          {"core/tables/Tables.h", ""},
          {"shell/menus/MenuTree.h", ""}},
         "climb: core/tables/Tables.cpp:2 includes \"shell/menus/MenuTree.h\" (core sits below shell)"},
        {"a step sideways within a layer",
         {{"library/Articles.cpp", "  #  include \"parties/Clients.h\"\n"}, {"parties/Clients.h", ""}},
         "side step: library/Articles.cpp:1 includes \"parties/Clients.h\" (library and parties sit side by side)"},
        {"a top folder in no layer",
         {{"extras/Tool.cpp", "#include \"core/A.h\"\n"}, {"core/A.h", ""}},
         "unknown layer: extras is in no layer of the order"},
        {"two folders including each other",
         {{"platform/dao/Database.h", "#include \"platform/dao/sql/Translate.h\"\n"},
          {"platform/dao/sql/Translate.cpp", "#include <QString>\n#include \"platform/dao/Database.h\"\n"},
          {"platform/dao/sql/Translate.h", ""}},
         "cycle: platform/dao -> platform/dao/sql -> platform/dao (platform/dao/Database.h:1 includes "
         "\"platform/dao/sql/Translate.h\"; platform/dao/sql/Translate.cpp:2 includes \"platform/dao/Database.h\")"},
        {"a cycle through three folders",
         {{"core/a/A.h", "#include \"core/b/B.h\"\n"},
          {"core/b/B.h", "#include \"core/c/C.h\"\n"},
          {"core/c/C.h", ""},
          {"core/c/C.cpp", "#include \"core/a/A.h\"\n"}},
         "cycle: core/a -> core/b -> core/c -> core/a (core/a/A.h:1 includes \"core/b/B.h\"; core/b/B.h:1 includes "
         "\"core/c/C.h\"; core/c/C.cpp:1 includes \"core/a/A.h\")"},
        {"a widget header in a logic folder",
         {{"lists/sql/Filter.cpp", "#include <QString>\n#include <QWidget>\n"}},
         "window header: lists/sql/Filter.cpp:2 includes <QWidget> (QtWidgets)"},
        {"a painting header reached through a header of ours",
         {{"lists/engine/ListEngine.cpp", "#include \"platform/ctl/Entry.h\"\n"},
          {"platform/ctl/Entry.h", "#include \"platform/ctl/Base.h\"\n"},
          {"platform/ctl/Base.h", "#include <QPainter>\n"}},
         "window header: lists/engine/ListEngine.cpp:1 includes \"platform/ctl/Entry.h\", which reaches <QPainter> "
         "through platform/ctl/Entry.h -> platform/ctl/Base.h (QtGui)"},
        {"a whole module's header under schema/*",
         {{"schema/company/Tables.cpp", "#include <QtWidgets>\n"}},
         "window header: schema/company/Tables.cpp:1 includes <QtWidgets> (QtWidgets)"},
    };
    for (const PlantedFault& c : cases)
        EXPECT_THAT(PlantedTree(c.files).faults(), ElementsAre(c.fault)) << c.name;
}

TEST(LayersTest, IncludesThatKeepTheRulesPass)
{
    // The tree must stay clear of all three checks at once, so each file here tries a form that a
    // careless check would report.
    const PlantedTree tree{
        // Downwards, beside the includer, between sub-folders of one top
        // folder, and a widget outside the logic folders.
        {"shell/menus/MenuTree.cpp", "#include \"MenuTree.h\"\n#include \"core/tables/Tables.h\"\n"},
        {"shell/menus/MenuTree.h", "#include <QWidget>\n"},
        {"core/tables/Tables.h", "#include \"core/errors/Errors.h\"\n#include <QString>\n#include <QtCore/QDate>\n"},
        {"core/errors/Errors.h", "#include \"platform/runtime/Runtime.h\"\n#include <vector>\n"},
        {"platform/runtime/Runtime.h", "// #include \"shell/menus/MenuTree.h\" is only a comment\n"},
        // A name that is no file of ours, as a generated one.
        {"lists/engine/ListEngine.cpp", "#include \"moc_ListEngine.cpp\"\n"},
    };
    EXPECT_THAT(tree.faults(), IsEmpty());
}
