/*
 * Builds the about box and runs it as a modal dialog that deletes itself. Ouvre creates, centres
 * and opens it; the constructor lays out the image, the texts and the button. Closing by the
 * button goes through close() to closeEvent, which releases the form before the dialog's own
 * handling.
 */
#include "shell/tips/frmAProposZUVKYB.h"

#include "company/files/DataDirectory.h"
#include "company/files/SteDat.h"
#include "core/errors/GereErreur.h"
#include "core/forms/FormOpening.h"
#include "core/forms/WindowMessages.h"
#include "core/messages/WindowHooks.h"
#include "platform/ctl/StdBout.h"
#include "shell/start/frmSplashScreen.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

frmAProposZUVKYB::frmAProposZUVKYB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAProposZUVKYB"));
    setWindowTitle(QStringLiteral("A propos..."));
    // An error while building is reported here and goes no further, so the constructor still
    // completes and Ouvre carries on with the box.
    try {
        if (splashScreenShown())
            FermeEcranAccueil();
        ImgSplash = new QLabel(this);
        ImgSplash->setObjectName(QStringLiteral("ImgSplash"));
        // Fits the image inside 320 by 240 without distorting it: 640 by 400 becomes 320 by 200.
        ImgSplash->setPixmap(shell::splashImage().scaled(320, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        LabelApplicationName = new QLabel(company::programTitle(), this);
        LabelApplicationName->setObjectName(QStringLiteral("LabelApplicationName"));
        LabelApplicationName->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
        LabelVersion = new QLabel(QStringLiteral("Version ") + company::programVersion(), this);
        LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
        LabelLoi = new QLabel(QStringLiteral("Ce logiciel est protégé par la loi relative au droit d'auteur. Toute "
                                             "reproduction ou diffusion non autorisée est interdite."),
                              this);
        LabelLoi->setObjectName(QStringLiteral("LabelLoi"));
        LabelLoi->setWordWrap(true);
        LabelCopyRight = new QLabel(QStringLiteral("© Velmarot. Tous droits réservés."), this);
        LabelCopyRight->setObjectName(QStringLiteral("LabelCopyRight"));
        LabelCopyRight->setFont(QFont(QStringLiteral("Arial"), 7));
        Bouton = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
        Bouton->setObjectName(QStringLiteral("Bouton"));
        // Keeps QDialog from making this its default button; Enter is handled in keyPressEvent.
        Bouton->setAutoDefault(false);
        connect(Bouton, &QPushButton::clicked, this, [this] { close(); });

        auto* bevel = new QFrame(this);
        bevel->setObjectName(QStringLiteral("Bevel"));
        bevel->setFrameShape(QFrame::StyledPanel);
        // The three labels were made as children of the dialog; adding them to this layout moves
        // them under the frame.
        auto* texts = new QVBoxLayout(bevel);
        texts->addWidget(LabelApplicationName);
        texts->addWidget(LabelVersion);
        texts->addWidget(LabelLoi);
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        auto* top = new QHBoxLayout;
        top->addWidget(ImgSplash);
        // The stretch of 1 gives the extra width to the texts, not to the image.
        top->addWidget(bevel, 1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(LabelCopyRight, 1);
        bottom->addWidget(Bouton);
        // Only this layout belongs to the dialog; the two rows get their owner when they are added
        // to it.
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(line);
        layout->addLayout(bottom);
        setMinimumWidth(560);
        windowhooks::beep();
    } catch (...) {
        GereErreur(windowTitle() + QStringLiteral(" (FL)"));
    }
}

void frmAProposZUVKYB::Ouvre(QWidget* parent)
{
    auto* box = new frmAProposZUVKYB(parent);
    // Closing destroys the box, so the pointer must not be used after OuvreFeuille returns.
    box->setAttribute(Qt::WA_DeleteOnClose);
    CentreFeuille(box);
    OuvreFeuille(parent, box, nullptr, kModeModal);
}

void frmAProposZUVKYB::keyPressEvent(QKeyEvent* event)
{
    // Handled before the base class, since QDialog would turn Esc into its own reject().
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        EnvoieMessageFenetre(Bouton);
        return;
    }
    // F2 is the key named in the button's caption; click() takes the same path as the mouse.
    if (event->key() == Qt::Key_F2) {
        Bouton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAProposZUVKYB::closeEvent(QCloseEvent* event)
{
    // The form is released while the window still exists; its deletion follows the accepted close.
    LibereFeuille(this);
    QDialog::closeEvent(event);
}
