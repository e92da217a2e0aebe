/*
 * Appends its arguments, joined by single spaces, as one line to Lancements.txt in the folder part
 * of argv[0], and exits with 1 when that file cannot be opened.
 */
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string self = argv[0];
    const std::string::size_type slash = self.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : self.substr(0, slash);
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    FILE* f = fopen((folder + "/Lancements.txt").c_str(), "a");
    if (!f)
        return 1;
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
    return 0;
}
