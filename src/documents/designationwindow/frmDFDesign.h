#pragma once

#include "platform/ctl/Forward.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPlainTextEdit;

namespace body {
class BodyDocument;
}

// "Désignation": the whole designation of one body line as one text of
// several lines, with the line's comment behind F12. One per body, hidden
// between uses.
class frmDFDesign : public QWidget {
    Q_OBJECT
public:
    explicit frmDFDesign(QWidget* parent = nullptr);

    // The body's document, and the settings section and prefix its
    // position is kept under.
    void InitForm(body::BodyDocument* document, const QString& section, const QString& prefix);
    // The line edited: its number, its type, its comment, and whether the
    // document is read-only.
    void ActiveForm(int NumLig, QChar TypeLig, const QString& Note, bool Disabled);

    // The text, its line breaks as CR LF.
    QString texte() const;
    void setTexte(const QString& texte);
    bool LibModified() const { return libModified_; }
    void setLibModified(bool on) { libModified_ = on; }

    // The window over `parent` on line `NumLig` of the document, waiting
    // until it is validated; the edited text when it was changed.
    std::optional<QString> Edite(QWidget* parent, int NumLig, const QString& texte);

    QPlainTextEdit* TextLib = nullptr;
    ctl::StdBout* Note = nullptr;
    ctl::StdBout* Bouton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool textKey(QKeyEvent* e);
    void openNote();
    void valider();
    void readPosition();
    void writePosition();
    QString positionKey() const;

    body::BodyDocument* document_ = nullptr;
    QString section_;
    QString prefix_;
    int numLig_ = 0;
    QChar typeLig_;
    QString note_;
    bool disabled_ = false;
    bool libModified_ = false;
};
