#pragma once

#include "library/articles/PrixArticle.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <array>

// One row of `ElementArt` as the record form shows and saves it.
struct FicheArticle {
    QString code;
    QString type = QStringLiteral("F");
    QString libelleStd;
    QString libelleTec;
    QString note;
    PrixArticle prix;
    int numPA = 0;  // the default supplier row; supplies only
    QString codeFour;
    QString famille;
    QString motCle;
    QString unite;
    QString compteVente;  // of the article's own VAT code
    QString compteAchat;
    std::array<QString, 6> comptesVente;  // per VAT code 0 to 5
    std::array<QString, 6> comptesAchat;
    QString info;
    QString suiteInfo;
    QDate dateMaj;
    QString motifMaj;
    // Given by the distributor link; never written here.
    QString infoCso;
    QString urlCso;
};

// The stored short label: line breaks as spaces, at most 50 characters.
QString LibelleCourt(const QString& libelleStd);

// Reads the article of `code` (`articles` a table recordset on its index
// "Code"), its stored prices as they are: the caller runs the price chain.
// False when there is no such article.
bool LitFicheArticle(dao::Recordset* articles, const QString& code, FicheArticle& fiche);

// The check of a code typed in the code field: empty when it may be used,
// else the message to show (`titre` its title).
struct CodeArticleSaisi {
    QString code;  // trimmed
    QString message;
    QString titre;
};
// `nouveau`: a code that must not be an article's yet.
CodeArticleSaisi ControleCodeArticle(dao::Database& base, const QString& saisi, bool nouveau);
// True when a work of the library has this code.
bool EstCodeOuvrage(dao::Database& base, const QString& code);
bool EstCodeArticle(dao::Database& base, const QString& code);
