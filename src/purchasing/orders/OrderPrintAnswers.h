#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace purchasing {

// The answers of a supplier order to its layout ("CDEFOUR") while it
// prints; the order window and the batch printing both use them. The
// edition's data sources "Commande" and "Ligne" are read through
// `champ`(source, field), which gives an invalid value for a field or source
// the layout lacks.
class OrderPrintAnswers {
public:
    using LitChamp = std::function<QVariant(const QString& source, const QString& champ)>;

    OrderPrintAnswers(QString code, LitChamp champ);

    // An invalid QVariant where nothing is answered (messages 0, 5, 6, 11 and
    // any other are the window's or nobody's).
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG);

private:
    double nombre(const QString& source, const QString& champ) const;

    QString code_;
    LitChamp champ_;
    int demandesCode_ = 0;
};

// "#,0." followed by one zero per quantity decimal, ";;#", a blank and
// 4 less the decimals: the quantity format of the layout.
QString FormatQuantiteImpression();

} // namespace purchasing
