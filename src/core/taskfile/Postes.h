#pragma once

#include <QString>

// Workstation identities: the user log "LOGUTIL.DAT" (20 characters per
// letter), the keys "00" to "60" of section "Réseau" of the shared settings,
// and the identity file of this computer.
QString LitUtilisateurPoste(const QString& lettre);
bool IdentifiantPosteUtilise(const QString& identifiant);
QString NumeroPoste(const QString& identifiant);
QString PremierPosteLibre();
bool AjoutePoste(const QString& identifiant);
bool LitIdentifiantPoste(QString& identifiant);
void EcritIdentifiantPoste(const QString& identifiant);
bool InscritPoste(bool verifieUtilise, bool inscrit = true);

// The workstation number ("01" at start) and identity of this run.
QString currentStationNumber();
QString IdentifiantPoste();

namespace taskfile {
inline constexpr int kUserRecordLength = 20;
// Writes the identity into this letter's record of the user log.
void writeUserLog(QChar letter, const QString& identity);
} // namespace taskfile
