// The projected board on an installation with one monitor: "Presenze
// Tabellone" puts it full-screen over the console, and the operator gets
// the console back with Escape, a click on the board or Alt+F4, the sitting
// and the board untouched.  With a second monitor the board never takes
// the focus from the console.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "board/frmVideo.h"
#include "shell/Globali.h"
#include "support/BancoConsole.h"

namespace obx::test {
namespace {

// What the window system does with the operator's hands: keys and Alt+F4
// go to the window that has the focus, a click to the window on top where
// it lands (the board covers the whole monitor).
void Tasto(int tasto)
{
    QWindow* w = QGuiApplication::focusWindow();
    ASSERT_NE(w, nullptr);
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &su);
}

void Clic(QWidget* finestra, QPoint dove)
{
    QWindow* w = finestra->windowHandle();
    ASSERT_NE(w, nullptr);
    const QPointF globale = finestra->mapToGlobal(QPointF(dove));
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(dove), globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &giu);
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(dove), globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &su);
}

void AltF4()
{
    QWindow* w = QGuiApplication::focusWindow();
    ASSERT_NE(w, nullptr);
    QCloseEvent e;
    QCoreApplication::sendEvent(w, &e);
}

class TabelloneSuUnMonitor : public BancoConsole {};

TEST_F(TabelloneSuUnMonitor, EscUnClicOAltF4RidannoLaConsoleESoloQuella)
{
    ASSERT_EQ(lMonitor[1].hMonitor, 0);
    frmCons* f = ApreConSeduta();
    ASSERT_NE(f, nullptr);
    f->show();
    Riattiva(f);
    ASSERT_TRUE(GiraFinche([&] { return QApplication::activeWindow() == f; }));
    // The seats placed on the board too.
    for (size_t i = 1; i < aPosti.size(); ++i) {
        aPosti[i].nTopTvAN = 240 + 480 * int(i);
        aPosti[i].nSinTvAN = 240;
    }

    enum Mano { Esc, ClicSulTitolo, ClicSulPosto, ClicSulFondo, ChiusuraDallaFinestra };
    QPointer<FrmVideo> primo;
    for (Mano m : {Esc, ClicSulTitolo, ClicSulPosto, ClicSulFondo, ChiusuraDallaFinestra}) {
        SCOPED_TRACE(int(m));
        f->cmdConsiglio(2)->click();
        QPointer<FrmVideo> b = frmVideoCaricato();
        ASSERT_FALSE(b.isNull());
        if (!primo) primo = b;
        EXPECT_EQ(b.data(), primo.data()) << "one board for the whole sitting";
        ASSERT_TRUE(b->isVisible());
        EXPECT_EQ(b->geometry(), QRect(0, 0, 1024, 768)) << "the whole control monitor";
        EXPECT_TRUE(b->windowFlags() & Qt::FramelessWindowHint);
        // Over the console the board has the operator's keys.
        EXPECT_TRUE(GiraFinche([&] { return QApplication::activeWindow() == b; }));

        switch (m) {
        case Esc: Tasto(Qt::Key_Escape); break;
        case ClicSulTitolo: Clic(b, b->txtTitolo(5)->geometry().center()); break;
        case ClicSulPosto: {
            Etichetta* posto = nullptr;
            for (int k = 1; k <= FrmVideo::kEtichette && !posto; ++k)
                if (b->txtAnag(k)->isVisible()) posto = b->txtAnag(k);
            ASSERT_NE(posto, nullptr);
            Clic(b, posto->mapTo(b.data(), posto->rect().center()));
            break;
        }
        case ClicSulFondo: Clic(b, QPoint(b->width() - 2, b->height() - 2)); break;
        case ChiusuraDallaFinestra: AltF4(); break;
        }
        Gira(10);

        // The console is back, with its sitting; the board waits hidden
        // with what it shows.
        ASSERT_FALSE(b.isNull());
        EXPECT_FALSE(b->isVisible());
        EXPECT_TRUE(GiraFinche([&] { return QApplication::activeWindow() == f; }));
        ASSERT_EQ(frmConsAperto(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->cmdConsiglio(0)->text(), QStringLiteral("Chiusura"));
        EXPECT_TRUE((*ui)->Storia().empty()) << "no question: nothing is closing";
    }
}

// On the public's monitor the board stays up whatever lands on it, and
// never takes the focus from the console.
TEST_F(TabelloneSuUnMonitor, SulSecondoMonitorNonCambiaNulla)
{
    lMonitor[1] = {2, 0, 1024, 768, 1024};
    frmCons* f = ApreConSeduta();
    ASSERT_NE(f, nullptr);
    f->show();
    Riattiva(f);
    FrmVideo* b = frmVideoCaricato();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(b->testAttribute(Qt::WA_ShowWithoutActivating));
    f->cmdConsiglio(2)->click();
    Clic(b, b->txtTitolo(5)->geometry().center());
    Gira(10);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), f);
    lMonitor[1] = {};
}

}  // namespace
}  // namespace obx::test
