#include "library/globalupdate/FieldDisplay.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

QString texteActuel(const ChampMaj& champ, const QVariant& valeur)
{
    if (valeur.isNull() || !valeur.isValid())
        return champ.type == 1 ? QStringLiteral("N") : QString();
    if (champ.type == 1)
        return valeur.toBool() ? QStringLiteral("O") : QStringLiteral("N");
    if (champ.type == 8) {
        const QDate d = valeur.typeId() == QMetaType::QDateTime ? valeur.toDateTime().date() : valeur.toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
    }
    if (champ.type >= 2 && champ.type <= 7)
        return QString::number(valeur.toDouble(), 'g', 15);
    return valeur.toString();
}

QString echantillonLargeur(const ChampMaj& champ, const QString& format)
{
    if (champ.type == 1)
        return QStringLiteral("Non");
    if (champ.type >= 2 && champ.type <= 7) {
        static const QRegularExpression chiffres(QStringLiteral("^\\s*(\\d+)(?:\\.(\\d+))?"));
        const QRegularExpressionMatch m = chiffres.match(format);
        const int entiers = m.hasMatch() ? m.captured(1).toInt() : 8;
        const int decimales = m.hasMatch() ? m.captured(2).toInt() : 0;
        QString texte(qBound(1, entiers, 30), QLatin1Char('9'));
        if (decimales > 0)
            texte += QLatin1Char('.') + QString(qMin(decimales, 10), QLatin1Char('9'));
        return texte;
    }
    if (champ.type == 8)
        return QStringLiteral("01/01/80");
    if (champ.type == kTypeCompte)
        return QStringLiteral("41ABCDEFG");
    if (champ.type == kTypeChoix) {
        QString large;
        for (QString choix : champ.format.split(QLatin1Char(';'))) {
            if (choix.startsWith(QLatin1Char('#')))
                continue;
            choix.remove(QLatin1Char('&'));
            if (choix.size() > large.size())
                large = choix;
        }
        return large;
    }
    return QString(qMax(1, champ.taille), QLatin1Char('a'));
}
