#include "shell/start/CommandLine.h"


namespace {

struct Flags {
    bool developer = false;
    bool accounting = false;
};

Flags& flags()
{
    static Flags f;
    return f;
}

} // namespace


bool DrapeauDeveloppeur() { return flags().developer; }
void DefinitDrapeauDeveloppeur(bool actif) { flags().developer = actif; }
bool DrapeauLienCompta() { return flags().accounting; }
void DefinitDrapeauLienCompta(bool actif) { flags().accounting = actif; }
