/*
 * Displays a saved HTML reply in a window with one closing button. ActiveForm builds the window,
 * reads the page file as UTF-8 and hands both the window and the outcome of the opening to
 * openedOver. Links clicked in the page come back through linkClicked, which passes web addresses
 * to the browser. The button and Esc both end in close().
 */
#include "distributor/replywindow/ResCdeCSO.h"

#include "core/forms/OuvreSiteWeb.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdBout.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

ResCdeCSO* ResCdeCSO::ActiveForm(QWidget* parent, const QString& url)
{
    auto* window = new ResCdeCSO(parent);
    QFile page(url);
    const bool loaded = page.open(QIODevice::ReadOnly);
    if (loaded)
        window->HttpViewer->setHtml(QString::fromUtf8(page.readAll()));
    // A file that could not be opened leaves the viewer empty and loaded false; openedOver gets
    // the window either way.
    return openedOver(parent, window, loaded, window->Valider);
}

ResCdeCSO::ResCdeCSO(QWidget* parent)
    : forms::ToolWindow(QStringLiteral("ResCdeCSO"), QStringLiteral("Réponse du CSO"), parent)
{
    HttpViewer = new QTextBrowser(this);
    HttpViewer->setObjectName(QStringLiteral("HttpViewer"));
    // The page's links go to the user's browser, never inside this view.
    HttpViewer->setOpenLinks(false);
    connect(HttpViewer, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { guard(" (HV)", [this, &link] { linkClicked(link); }); });
    Valider = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    // The form's key handling finds its buttons by this name.
    Valider->setObjectName(QStringLiteral("Bouton"));
    Valider->setProperty("Index", 0);
    connect(Valider, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Valider);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HttpViewer, 1);
    layout->addLayout(buttons);
    resize(640, 480);
}

// Esc closes as the validation does.
void ResCdeCSO::keyPressEvent(QKeyEvent* e)
{
    // Esc with a modifier such as Shift is left to the base class. Accepting the event keeps it
    // from going on to the parent widget.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        close();
        return;
    }
    forms::ToolWindow::keyPressEvent(e);
}

void ResCdeCSO::linkClicked(const QUrl& link)
{
    // A reply page is outside data: only web addresses leave it.
    const QString scheme = link.scheme().toLower();
    // A file: link or one without a scheme is dropped with no message.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    if (!OuvreSiteWeb(link.toString()))
        AfficheMessage(QStringLiteral("i#Impossible d'accéder au navigateur Internet."), QStringLiteral("Internet"));
}
