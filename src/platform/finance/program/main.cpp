// Appends its command line to the file named by ZUVFINANCIER_JOURNAL, and
// whether a password came on its standard input (never the password).
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QFile in;
    QString password;
    if (in.open(stdin, QIODevice::ReadOnly))
        password = QString::fromUtf8(in.readLine()).trimmed();
    const QString journal = qEnvironmentVariable("ZUVFINANCIER_JOURNAL");
    if (journal.isEmpty())
        return 0;
    QFile out(journal);
    if (!out.open(QIODevice::Append | QIODevice::Text))
        return 1;
    QTextStream s(&out);
    s << QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')) << '\n'
      << (password.isEmpty() ? "sans mot de passe" : "mot de passe reçu") << '\n';
    return 0;
}
