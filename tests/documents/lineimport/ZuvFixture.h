#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>

// Records of a survey export, written field by field as the survey program
// lays them out.
namespace zuvfixture {

inline QByteArray field(const QString& text, int width)
{
    QByteArray b = text.toLatin1().left(width);
    return b + QByteArray(width - b.size(), ' ');
}

inline QByteArray num(double v, int width) { return field(QString::number(v, 'f', 3), width); }

inline QByteArray header(const QString& label1, const QString& label2, const QString& titre)
{
    return field(label1, 200) + field(label2, 30) + field(titre, 100);
}

inline QByteArray element(const QString& code, const QString& designation, int count, double q1 = 0, double q2 = 0,
                          double q3 = 0)
{
    return field(code, 20) + field(designation, 80) + field(QStringLiteral("M2"), 3) + num(q1, 16) + num(q2, 10)
        + num(q3, 10) + field(QString::number(count), 4);
}

// Numbers 1 to 6: count, measure, two dimensions, two measures.
inline QByteArray detail(const QString& libelle, std::initializer_list<double> n)
{
    const double* v = n.begin();
    QByteArray b = field(libelle, 80);
    for (int i = 0; i < 6; ++i)
        b += num(i < int(n.size()) ? v[i] : 0, i < 4 ? 16 : 10);
    return b;
}

} // namespace zuvfixture
