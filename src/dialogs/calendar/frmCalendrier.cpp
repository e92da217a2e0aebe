#include "dialogs/calendar/frmCalendrier.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/Feuilles.h"
#include "core/forms/FormTable.h"
#include "core/forms/Touches.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/system/Dossiers.h"
#include "dialogs/calendar/Calendrier.h"
#include "dialogs/calendar/DayMoves.h"
#include "dialogs/calendar/ExportCalendrier.h"
#include "dialogs/calendar/InfoPeriode.h"
#include "dialogs/calendar/JoursOuvres.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Beep.h"
#include "platform/win/Twips.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

const QString kCaption = QStringLiteral("Calendrier");
const QStringList kMois = {QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),
                           QStringLiteral("Avril"),   QStringLiteral("Mai"),     QStringLiteral("Juin"),
                           QStringLiteral("Juillet"), QStringLiteral("Août"),    QStringLiteral("Septembre"),
                           QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
const char* const kJours[] = {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"};

QPointer<frmCalendrier>& current()
{
    static QPointer<frmCalendrier> form;
    return form;
}

struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

QColor couleurJour(const QDate& jour)
{
    if (EstceUnJourFerieSociete(jour))
        return QColor(192, 0, 192);
    if (EstceUnJourFerieLegal(jour))
        return QColor(255, 0, 0);
    if (EstCeUnJourHebdo(jour))
        return QColor(0, 0, 255);
    return Qt::black;
}

} // namespace

frmCalendrier* frmCalendrier::instance(bool creer)
{
    if (!current() && creer) {
        current() = new frmCalendrier;
        calendrier::setWindowCloser([] {
            if (frmCalendrier* w = current())
                w->close();
        });
    }
    return current();
}

frmCalendrier::frmCalendrier(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmCalendrier"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    try {
        build();
        litPosition();
    } catch (...) {
        GereErreur(kCaption + QStringLiteral(" (FL)"));
    }
}

void frmCalendrier::build()
{
    const int largeur = MonthGrid().largeur();
    auto bouton = [this](int index, const QString& texte, int x) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Deplacement%1").arg(index));
        b->setText(texte);
        b->setGeometry(x, 3, 18, 20);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, index] {
            deplace(index, QApplication::keyboardModifiers() & Qt::ShiftModifier);
        });
        Deplacement[index] = b;
    };
    bouton(2, QStringLiteral("«"), 4);
    bouton(0, QStringLiteral("‹"), 22);
    bouton(1, QStringLiteral("›"), largeur - 40);
    bouton(3, QStringLiteral("»"), largeur - 22);

    Mois = new QLabel(this);
    Mois->setObjectName(QStringLiteral("Mois"));
    Mois->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Mois->setGeometry(41, 3, 58, 20);
    Annee = new QLabel(this);
    Annee->setObjectName(QStringLiteral("Annee"));
    Annee->setGeometry(102, 3, 34, 20);

    ChMois = new QComboBox(this);
    ChMois->setObjectName(QStringLiteral("ChMois"));
    ChMois->addItems(kMois);
    ChMois->setGeometry(4, 148, 84, 22);
    ChAnnee = new QComboBox(this);
    ChAnnee->setObjectName(QStringLiteral("ChAnnee"));
    majCombos_ = true;
    for (int a = 1930; a <= 2029; ++a)
        ChAnnee->addItem(QString::number(a));
    majCombos_ = false;
    ChAnnee->setGeometry(90, 148, largeur - 94, 22);
    connect(ChMois, &QComboBox::activated, this, [this](int i) { choisitMois(i + 1); });
    connect(ChAnnee, &QComboBox::activated, this, [this](int i) { choisitAnnee(1930 + i); });

    Cloche = new QWidget(this);
    Cloche->setObjectName(QStringLiteral("Cloche"));
    Cloche->setFocusPolicy(Qt::StrongFocus);
    Cloche->setGeometry(0, 0, 1, 1);

    LstPanel = new QFrame(this);
    LstPanel->setObjectName(QStringLiteral("LstPanel"));
    LstPanel->setFrameShape(QFrame::StyledPanel);
    LstPanel->setGeometry(largeur, 3, largeur - 6, 250);
    LstMemo = new QPlainTextEdit(LstPanel);
    LstMemo->setObjectName(QStringLiteral("LstMemo"));
    LstMemo->setGeometry(4, 4, largeur - 14, 196);
    LstSoc = new QListWidget(LstPanel);
    LstSoc->setObjectName(QStringLiteral("LstSoc"));
    LstSoc->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstSoc->setGeometry(4, 4, largeur - 14, 196);
    Bouton[1] = new ctl::StdBout(QStringLiteral("Valider;F2"), LstPanel);
    Bouton[1]->setObjectName(QStringLiteral("Bouton"));
    Bouton[1]->setProperty("Index", 1);
    Bouton[1]->setGeometry(4, 204, (largeur - 18) / 2, 24);
    Bouton[0] = new ctl::StdBout(QStringLiteral("Quitter;Ech"), LstPanel);
    Bouton[0]->setObjectName(QStringLiteral("Bouton"));
    Bouton[0]->setProperty("Index", 0);
    Bouton[0]->setGeometry(8 + (largeur - 18) / 2, 204, (largeur - 18) / 2, 24);
    for (int i = 0; i < 2; ++i)
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    LstPanel->hide();
    LstMemo->hide();
    LstSoc->hide();

    // The window sees every key first, as with the platform's key preview.
    for (QWidget* w : {Cloche, static_cast<QWidget*>(ChMois),
                       static_cast<QWidget*>(ChAnnee), static_cast<QWidget*>(LstMemo), static_cast<QWidget*>(LstSoc),
                       static_cast<QWidget*>(Bouton[0]), static_cast<QWidget*>(Bouton[1])})
        w->installEventFilter(this);

    setFixedSize(largeur, 174);
    tailleNormale_ = size();
}

void frmCalendrier::litPosition()
{
    const QString position = LitParametre(kCaption, QStringLiteral("Position"));
    if (!position.contains(QLatin1Char(';')))
        return;
    bool okHaut = false, okGauche = false;
    const double haut = position.section(QLatin1Char(';'), 0, 0).trimmed().toDouble(&okHaut);
    const double gauche = position.section(QLatin1Char(';'), 1, 1).trimmed().toDouble(&okGauche);
    if (okHaut && okGauche)
        move(win::twipsToPixels(gauche), win::twipsToPixels(haut));
}

void frmCalendrier::PopupCalendrier(QWidget* feuille, ctl::StdSais* champ1, ctl::StdSais* champ2,
                                    const QDate& debut, const QDate& fin)
{
    Hourglass pointer;
    frmCalendrier* form = instance(false);
    const bool chargee = form != nullptr;
    if (!form)
        form = instance();
    form->prepare(champ1, champ2, debut, fin);
    if (!chargee) {
        QWidget* parent = feuille ? feuille : forms::mainWindow();
        OuvreFeuille(parent, form, nullptr, 0);
    } else {
        form->show();
        form->raise();
        form->activateWindow();
    }
    form->Cloche->setFocus();
}

void frmCalendrier::prepare(ctl::StdSais* champ1, ctl::StdSais* champ2, const QDate& debut, const QDate& fin)
{
    champ1_ = champ1;
    champ2_ = champ2;
    Periode& p = PeriodeCalendrier();
    const QDate aujourdhui = QDate::currentDate();
    if (champ1) {
        const auto f = calendrier::formatChamp(champ1->Format(), champ1->TypeChamp(), champ1->text(), aujourdhui);
        formatSortie_ = f.sortie;
        p.DateDebut = p.DateFin = f.valeur;
    }
    if (champ2)
        p.DateFin = calendrier::formatChamp(champ2->Format(), champ2->TypeChamp(), champ2->text(), aujourdhui).valeur;
    if (!champ1 && !champ2) {
        if (debut.isValid())
            p.DateDebut = debut;
        if (fin.isValid())
            p.DateFin = fin;
    }
    jourCourant_ = aujourdhui;
    ancre_ = aujourdhui;
    if (p.DateDebut.isValid()) {
        if (p.DateFin.isValid() && p.DateDebut > p.DateFin)
            std::swap(p.DateDebut, p.DateFin);
        if (!p.DateFin.isValid())
            p.DateFin = p.DateDebut;
        jourCourant_ = ancre_ = p.DateFin;
    } else {
        p.DateDebut = aujourdhui;
        if (!p.DateFin.isValid())
            p.DateFin = aujourdhui;
    }
    ecritChamps();
    dessineMois();
}

void frmCalendrier::ecritChamps(bool seulementChamp2)
{
    const Periode& p = PeriodeCalendrier();
    if (champ1_ && !seulementChamp2)
        champ1_->SetText(calendrier::texteChamp(p.DateDebut, formatSortie_));
    if (champ2_)
        champ2_->SetText(calendrier::texteChamp(p.DateFin, formatSortie_));
}

void frmCalendrier::dessineMois()
{
    grille_ = MonthGrid::of(jourCourant_);
    NbJoursMois() = qint16(jourCourant_.daysInMonth());
    const QString nom = kMois[jourCourant_.month() - 1];
    Mois->setText(nom.left(1).toUpper() + nom.mid(1));
    Annee->setText(QString::number(jourCourant_.year()));
    majCombos_ = true;
    ChMois->setCurrentIndex(jourCourant_.month() - 1);
    ChAnnee->setCurrentIndex(jourCourant_.year() - 1930);
    majCombos_ = false;
    update();
}

void frmCalendrier::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont police(QStringLiteral("MS Sans Serif"));
    police.setPixelSize(11);
    // Plain pixels, as the platform's text drawing gave.
    police.setStyleStrategy(QFont::NoAntialias);
    p.setFont(police);
    for (int c = 0; c < 7; ++c) {
        const QRect r = grille_.header(c);
        p.fillRect(r, QColor(192, 192, 192));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(kJours[c]));
    }
    const Periode& periode = PeriodeCalendrier();
    const QDate debut = qMin(periode.DateDebut, periode.DateFin);
    const QDate fin = qMax(periode.DateDebut, periode.DateFin);
    const QDate aujourdhui = QDate::currentDate();
    for (int i = 0; i < 7 * grille_.lignes; ++i) {
        const QRect r = grille_.cellule(i);
        p.fillRect(r, QColor(192, 192, 192));
        const QDate jour = grille_.jourDe(i);
        if (!jour.isValid())
            continue;
        if (jour >= debut && jour <= fin) {
            const QRect in = r.adjusted(1, 1, -2, -2);
            p.setPen(Qt::black);
            p.drawLine(in.topLeft(), in.topRight());
            p.drawLine(in.topLeft(), in.bottomLeft());
            p.setPen(Qt::white);
            p.drawLine(in.bottomLeft(), in.bottomRight());
            p.drawLine(in.topRight(), in.bottomRight());
        }
        QFont f = police;
        f.setBold(jour == aujourdhui);
        p.setFont(f);
        p.setPen(couleurJour(jour));
        p.drawText(r, Qt::AlignCenter, QString::number(jour.day()));
        if (calendrier::estJourAlarme(jour)) {
            p.setPen(Qt::red);
            p.setBrush(Qt::red);
            p.drawEllipse(QPoint(r.right() + 1 - 3, r.top() + 2), 1, 1);
            p.setBrush(Qt::NoBrush);
        }
    }
    p.setPen(Qt::black);
    const QRect cadre(MonthGrid::kLeft, MonthGrid::kHeaderTop - 1, 7 * MonthGrid::kColumn + 2,
                      MonthGrid::kHeaderHeight + MonthGrid::kRowsHeight + 2);
    p.drawRect(cadre);
}

void frmCalendrier::allerA(const QDate& jour, bool etendre)
{
    if (!calendrier::dansPlage(jour)) {
        win::Beep();
        return;
    }
    Periode& p = PeriodeCalendrier();
    const bool autreMois = jour.month() != jourCourant_.month() || jour.year() != jourCourant_.year();
    jourCourant_ = jour;
    if (etendre) {
        p.DateFin = jour;
        ecritChamps(true);
    } else {
        ancre_ = p.DateDebut = p.DateFin = jour;
        ecritChamps();
    }
    if (autreMois)
        dessineMois();
    else
        update();
}

bool frmCalendrier::toucheCalendrier(QKeyEvent* e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const Periode& p = PeriodeCalendrier();
    const bool memeMois = p.DateFin.isValid() && p.DateFin.month() == jourCourant_.month()
        && p.DateFin.year() == jourCourant_.year();
    const QDate depart = memeMois || !p.DateFin.isValid() ? jourCourant_ : p.DateFin;
    const calendrier::Mouvement m = calendrier::deplaceJour(depart, e->key(), ctrl);
    if (m.traite) {
        if (m.jour.isValid())
            allerA(m.jour, shift);
        else
            win::Beep();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_Escape:
        if (!menuOuvert_)
            ActionCalendrier(8);
        return true;
    case Qt::Key_Space: {
        const int cellule = grille_.celluleDe(jourCourant_);
        const QPoint centre = cellule >= 0 ? grille_.cellule(cellule).center() : rect().center();
        ouvreMenu(mapToGlobal(centre));
        return true;
    }
    case Qt::Key_F10:
        return true;
    default: {
        int code = ctl::virtualKey(e);
        GereToucheFeuille(this, code, int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)));
        return true; // characters are dropped
    }
    }
}

bool frmCalendrier::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    if (mode_ != Calendrier) {
        int code = ctl::virtualKey(e);
        const int avant = code;
        // Enter makes a new line in the alarm text.
        if (avant == 13 && watched == LstMemo)
            return false;
        GereToucheFeuille(this, code, int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)));
        // A key that pressed a button goes no further.
        return code == 0 || !forms::keyWord(avant).isEmpty();
    }
    if (occupe_)
        return true;
    occupe_ = true;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (FKD)"); }, [&] {
        toucheCalendrier(e);
    });
    occupe_ = false;
    return true;
}

void frmCalendrier::ouvreMenu(const QPoint& global)
{
    frmPopupMenu& pop = frmPopupMenu::instance();
    QAction* societe = pop.MnuCalendrier.value(2);
    QAction* legal = pop.MnuCalendrier.value(1);
    societe->setCheckable(true);
    legal->setCheckable(true);
    societe->setEnabled(!calendrier::estFerieFixe(jourCourant_));
    societe->setChecked(EstceUnJourFerieSociete(jourCourant_));
    legal->setChecked(EstceUnJourFerieLegal(jourCourant_));
    menuOuvert_ = true;
    pop.Affiche(pop.MnuGestCalendrier, global);
    menuOuvert_ = false;
    const int index = pop.Mnuindex();
    pop.MnuTitre();
    ActionCalendrier(index);
}

void frmCalendrier::mousePressEvent(QMouseEvent* e)
{
    if (mode_ != Calendrier || occupe_)
        return;
    const QPoint at = e->position().toPoint();
    const int colonne = grille_.colonneEntete(at);
    const QDate jour = grille_.jourEn(at);
    if (colonne < 0 && !jour.isValid())
        return;
    occupe_ = true;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (MD)"); }, [&] {
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            win::Beep();
        } else if (e->button() == Qt::LeftButton && colonne >= 0) {
            bool& repos = calendrierMemoire().ReposHebdo[size_t(colonne)];
            repos = !repos;
            jourCourant_ = ancre_.isValid() ? ancre_ : jourCourant_;
            dessineMois();
        } else if (e->button() == Qt::LeftButton) {
            allerA(jour, e->modifiers() & Qt::ShiftModifier);
        } else if (e->button() == Qt::RightButton && jour.isValid()) {
            const Periode& p = PeriodeCalendrier();
            if (jour < qMin(p.DateDebut, p.DateFin) || jour > qMax(p.DateDebut, p.DateFin))
                allerA(jour, false);
            else
                jourCourant_ = jour;
            occupe_ = false;
            ouvreMenu(e->globalPosition().toPoint());
        }
    });
    occupe_ = false;
}

void frmCalendrier::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (mode_ != Calendrier || menuOuvert_ || occupe_)
        return;
    if (grille_.jourEn(e->position().toPoint()).isValid() && e->button() == Qt::LeftButton)
        ActionCalendrier(8);
}

void frmCalendrier::ordonnePeriode()
{
    Periode& p = PeriodeCalendrier();
    if (p.DateDebut.isValid() && p.DateFin.isValid() && p.DateDebut > p.DateFin)
        std::swap(p.DateDebut, p.DateFin);
}

void frmCalendrier::ActionCalendrier(int index)
{
    const bool done = handleErrors([&] { return windowTitle() + QStringLiteral(" (MC)"); }, [&] {
        Periode& p = PeriodeCalendrier();
        const bool unJour = p.DateDebut == p.DateFin;
        switch (index) {
        case 0:
            if (jourCourant_ != QDate::currentDate())
                allerA(QDate::currentDate(), false);
            break;
        case 1:
            if (unJour) {
                calendrier::BasculeFerieLegal(jourCourant_);
                update();
            }
            break;
        case 2:
            if (unJour) {
                calendrier::BasculeFerieSociete(jourCourant_);
                update();
            }
            break;
        case 3: {
            const Periode garde = p;
            ordonnePeriode();
            CompteJoursOuvres(p);
            AfficheMessage(calendrier::texteInformations(p), QStringLiteral("Informations"));
            p.DateDebut = garde.DateDebut;
            p.DateFin = garde.DateFin;
            break;
        }
        case 4:
            mode_ = Alarme;
            LstMemo->setPlainText(calendrier::TexteAlarme(jourCourant_));
            afficheVolet(true);
            LstMemo->show();
            setWindowTitle(QStringLiteral("Alarme du ") + jourCourant_.toString(QStringLiteral("dd/MM/yy")));
            LstMemo->setFocus();
            break;
        case 6: {
            LstSoc->clear();
            LstSoc->addItems(folderEntries(company::RepertoireDonnees(), currentFolderName()));
            if (LstSoc->count() == 0) {
                AfficheMessage(QStringLiteral("!# Vous ne pouvez pas copier le calendrier")
                                   + QStringLiteral("@ sur une autre société.")
                                   + QStringLiteral("@ aucune autre société n'a été créée.   "),
                               QStringLiteral("Copie"), QString());
                Cloche->setFocus();
                break;
            }
            mode_ = Export;
            afficheVolet(true);
            LstSoc->show();
            setWindowTitle(QStringLiteral("Export de société"));
            LstSoc->setFocus();
            break;
        }
        case 8:
            // Not written: the window stays open on the days as chosen.
            if (!calendrier::EcritReposHebdo())
                break;
            ordonnePeriode();
            close();
            break;
        default:
            break;
        }
    });
    if (!done)
        close();
}

void frmCalendrier::afficheVolet(bool panneau)
{
    setFixedSize(panneau ? QSize(tailleNormale_.width() * 2, tailleNormale_.height() * 3 / 2) : tailleNormale_);
    LstPanel->setVisible(panneau);
}

void frmCalendrier::retourCalendrier()
{
    afficheVolet(false);
    setWindowTitle(kCaption);
    LstMemo->hide();
    LstSoc->hide();
    mode_ = Calendrier;
    Cloche->setFocus();
}

void frmCalendrier::Bouton_Click(int index)
{
    if (index == 1) {
        Hourglass pointer;
        if (mode_ == Export) {
            const int choix = AfficheMessage(
                QStringLiteral("!#La configuration de votre calendrier@(Jours fériés, jours chômés, alarmes)@va être "
                               "exportée vers les sociétés@que vous avez sélectionnées.@@Confirmez-vous cette "
                               "opération ?"),
                QStringLiteral("Attention"), QStringLiteral("+&Confirmer;-&Annuler"));
            if (choix != 1)
                return;
            QStringList lignes;
            for (QListWidgetItem* item : LstSoc->selectedItems())
                lignes << item->text();
            const QStringList echecs = calendrier::ExporteCalendrier(lignes, company::RepertoireDonnees());
            if (!echecs.isEmpty())
                AfficheMessage(QStringLiteral("!#Le calendrier n'a pas pu être copié vers :@@")
                                   + echecs.join(QLatin1Char('@')),
                               QStringLiteral("Copie"));
        } else if (mode_ == Alarme) {
            handleErrors([&] { return windowTitle() + QStringLiteral(" (BC)"); }, [&] {
                calendrier::EnregistreAlarme(jourCourant_, LstMemo->toPlainText());
            });
            update();
        }
    }
    retourCalendrier();
}

void frmCalendrier::choisitMois(int mois)
{
    if (majCombos_)
        return;
    jourCourant_ = calendrier::memeJourMois(jourCourant_.year(), mois, jourCourant_.day());
    ancre_ = jourCourant_;
    dessineMois();
    Cloche->setFocus();
}

void frmCalendrier::choisitAnnee(int annee)
{
    if (majCombos_)
        return;
    jourCourant_ = calendrier::memeJourMois(annee, jourCourant_.month(), jourCourant_.day());
    ancre_ = jourCourant_;
    dessineMois();
    Cloche->setFocus();
}

void frmCalendrier::deplace(int index, bool shift)
{
    if (mode_ != Calendrier)
        return;
    const int mois = index == 0 ? -1 : index == 1 ? 1 : index == 2 ? -12 : 12;
    const QDate premier = QDate(jourCourant_.year(), jourCourant_.month(), 1).addMonths(mois);
    const QDate jour = calendrier::memeJourMois(premier.year(), premier.month(), jourCourant_.day());
    if (!calendrier::dansPlage(jour)) {
        win::Beep();
        return;
    }
    const Periode& p = PeriodeCalendrier();
    // A period of several days stays as it is while months are browsed.
    if (p.DateDebut != p.DateFin) {
        jourCourant_ = jour;
        dessineMois();
    } else {
        allerA(jour, shift);
    }
    Cloche->setFocus();
}

void frmCalendrier::closeEvent(QCloseEvent* e)
{
    const QPoint at = pos();
    EcritParametre(kCaption, QStringLiteral("Position"),
                   QString::number(win::pixelsToTwips(at.y())) + QLatin1Char(';')
                       + QString::number(win::pixelsToTwips(at.x())));
    mode_ = Calendrier;
    champ1_ = nullptr;
    champ2_ = nullptr;
    LibereFeuille(this);
    // Deleted later: the next opening must build a new window.
    if (current() == this)
        current() = nullptr;
    e->accept();
}
