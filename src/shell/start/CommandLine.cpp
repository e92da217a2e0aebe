/*
 * Keeps two process-wide switches, both false until set, in a function-local static that is ready
 * whenever start-up code first touches it.
 */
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


bool developerFlag() { return flags().developer; }
void setDeveloperFlag(bool actif) { flags().developer = actif; }
bool accountingLinkFlag() { return flags().accounting; }
void setAccountingLinkFlag(bool actif) { flags().accounting = actif; }
