/*
 * Reads a source tree into a map from each file to its #include lines. Lines are matched as text
 * without a preprocessor, so an include under an inactive #if counts too. scanTree first reads the
 * files and then fills in the targets of quoted includes; the folder helpers cut up the resulting
 * paths, which use forward slashes on every platform.
 */
#include "IncludeScan.h"

#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace layers {

namespace {

std::vector<Include> readIncludes(const fs::path& file)
{
    // Only blanks may stand before the #, so an include behind // is passed over.
    static const std::regex pattern(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    int number = 0;
    std::smatch m;
    while (std::getline(in, text)) {
        ++number;
        if (!std::regex_search(text, m, pattern))
            continue;
        Include inc;
        inc.line = number;
        inc.quoted = m[1] == "\"";
        inc.text = m[2];
        found.push_back(inc);
    }
    return found;
}

// Canonical paths drop "..", so "../b/B.h" included from a/A.cpp gives "b/B.h", the same form as
// the keys of SourceTree::files.
std::string resolve(const fs::path& root, const std::string& includer, const std::string& text)
{
    const fs::path beside = (root / includer).parent_path() / text;
    for (const fs::path& candidate : {beside, root / text}) {
        std::error_code ignored; // a name that is no file of ours resolves to nothing
        if (fs::is_regular_file(candidate, ignored))
            return fs::relative(fs::weakly_canonical(candidate), fs::weakly_canonical(root)).generic_string();
    }
    return {};
}

} // namespace

SourceTree scanTree(const fs::path& root)
{
    SourceTree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        tree.files[file] = readIncludes(entry.path());
    }
    for (auto& [file, includes] : tree.files)
        for (Include& inc : includes)
            if (inc.quoted)
                inc.target = resolve(root, file, inc.text);
    return tree;
}

std::string folderOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Without a slash, find gives npos and substr keeps the whole text, so "core" stays "core".
std::string topOf(const std::string& folder)
{
    return folder.substr(0, folder.find('/'));
}

} // namespace layers
