#pragma once

// Clamps a rate or coefficient of the given kind to its range; true when it
// had to change the value.
bool BorneValeurSaisie(int genre, double& valeur);
