#pragma once

#include <vector>

namespace example {

// One line of the invented catalogue: an article stem and its variants
// (a size, a colour, a section), each with its supplier's public price.
struct ArticleStem {
    const char* family;
    char type;            // F supply, M labour, A equipment
    int supplier;         // index of the supplier, -1 for none
    const char* code;
    const char* libelle;
    const char* unite;
    struct Variant {
        const char* suffix;
        const char* libelle;
        double prix;
    };
    std::vector<Variant> variants;
};

const std::vector<ArticleStem>& articleCatalogue();

} // namespace example
