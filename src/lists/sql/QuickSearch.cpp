#include "lists/sql/QuickSearch.h"

#include "lists/sql/QueryText.h"
#include "lists/sql/SqlLiterals.h"
#include "platform/dao/Types.h"

namespace lists {

QString quickSearchCondition(const SearchColumn& colonne, const QString& texte)
{
    QString text = texte;
    QString relation = QStringLiteral("=");
    const bool textual = colonne.type == dao::dbText || colonne.type == dao::dbMemo;
    if (textual) {
        if (colonne.size > 0)
            text = text.left(colonne.size);
        relation = QStringLiteral("LIKE");
        const bool shorter = colonne.size == 0 || text.size() < colonne.size;
        if (!text.contains(QLatin1Char('*')) && shorter && !text.contains(QLatin1Char('?'))
            && !text.contains(QLatin1Char('[')))
            text += QLatin1Char('*');
    }
    int type = textual ? dao::dbText : colonne.type;
    ParameterTable none;
    QString value = FormateValeurSql(text, type, none);
    // A search value is never a query parameter.
    if (!none.isEmpty())
        value = sqlText(text);
    const QString subject = colonne.sourceTable.isEmpty() ? EncadreNomChamp(QString(), colonne.name)
                                                          : EncadreNomChamp(colonne.sourceTable, colonne.sourceField);
    return subject + QLatin1Char(' ') + relation + QLatin1Char(' ') + value;
}

QString notFoundMessage(const QString& texte)
{
    return QStringLiteral("i#\"") + texte + QStringLiteral("\" non trouvé.");
}

bool RechercheEtoile(const QString& requete)
{
    for (int at = int(requete.indexOf(QLatin1Char('*'))); at >= 0; at = int(requete.indexOf(QLatin1Char('*'), at + 1))) {
        int i = at - 1;
        while (i >= 0 && requete[i] == QLatin1Char(' '))
            --i;
        if (i >= 0 && requete[i] == QLatin1Char('.'))
            return true;
        int b = i;
        while (b >= 0 && requete[b] != QLatin1Char(' ') && requete[b] != QLatin1Char(','))
            --b;
        const QString word = requete.mid(b + 1, i - b);
        if (word.isEmpty() || word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace lists
