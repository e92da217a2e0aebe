#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The #include lines of a source tree, each quoted one resolved to the file
// it names (beside the includer first, then from the root, as the build's
// include path does).
namespace layers {

struct Include {
    int line = 0;
    std::string text;     // as written between the quotes or brackets
    bool quoted = false;
    std::string target;   // quoted and found: the file, relative to the root
};

struct SourceTree {
    // Every .h and .cpp file relative to the root, with its includes.
    std::map<std::string, std::vector<Include>> files;
};

SourceTree scanTree(const std::filesystem::path& root);

// "core/tables" for "core/tables/Tables.cpp"; "" for a file at the root.
std::string folderOf(const std::string& file);
// "core" for "core/tables".
std::string topOf(const std::string& folder);

} // namespace layers
