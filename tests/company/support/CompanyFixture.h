#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/messages/ModalSeam.h"
#include "core/messages/MessageRequest.h"

// Records every message and answers it: by a queue of button numbers, then
// by the default answer.
class Messages {
public:
    explicit Messages(int defaultAnswer = 1);
    QStringList texts;
    QStringList titles;
    QList<int> answers;
    int defaultAnswer;
    bool any(const QString& part) const;

private:
    modal::ScopedResponder<messages::MessageRequest> responder_;
};

// A data directory holding the templates (written once for the binary),
// the reference identity file and the shared settings, made current.
class ShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    QString data() const; // "/"-ended
    QString folder(const QString& dossier) const;
    // A company created and left closed; its name written in `DefSte` and
    // `Ste.dat` when given.
    QString createCompany(const QString& name = QString());
    void setDataVersion(const QString& dossier, const QString& version);
    void writeDefSte(const QString& dossier, const std::function<void(class DefSteRow&)>& edit);

    QTemporaryDir dir;
};

// Values written into the single row of `DefSte` of a closed company.
class DefSteRow {
public:
    void set(const QString& field, const QVariant& value) { values << qMakePair(field, value); }
    QList<QPair<QString, QVariant>> values;
};

QString templatesFolder();
