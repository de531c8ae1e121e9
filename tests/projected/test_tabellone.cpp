// The projected board built on a single control monitor: layout from the
// monitor, the colour table and the font strings, the seats from aPosti,
// the presence look and what a rebuild during a sitting keeps.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QScreen>

#include "Banco.h"
#include "board/Tinte.h"
#include "board/Video.h"

using namespace obx;
using namespace obx::test;

namespace {

class Tabellone : public BancoTabellone {};

// Pixels of a length in twips at 96 dots per inch.
int Px(double twips) { return int(std::lround(twips / 15)); }

}  // namespace

// ColoreQt reads red from the low byte, then green, then blue: 0x0000FF gives red 255, and
// 0xFFCCC3 gives (C3, CC, FF). ColoreVB turns that colour back into 0xFFCCC3. The two values with
// the high bit set are expected to give the application palette's WindowText and Base.
TEST(Colori, OrdineBluVerdeRossoEColoriDiSistema)
{
    App();
    EXPECT_EQ(ColoreQt(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColoreQt(0x00EF00), QColor(0, 0xEF, 0));
    EXPECT_EQ(ColoreQt(0xFFCCC3), QColor(0xC3, 0xCC, 0xFF));
    EXPECT_EQ(ColoreVB(QColor(0xC3, 0xCC, 0xFF)), 0xFFCCC3);
    EXPECT_EQ(ColoreQt(int32_t(0x80000008)), QGuiApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(ColoreQt(int32_t(0x80000005)), QGuiApplication::palette().color(QPalette::Base));
}

// ApplicaFont takes "family,styles,size", where B, I, S and U stand for bold, italic, strike-out
// and underline. A string with no comma, or with an empty family, is refused and leaves the font
// as it was. An empty style field clears every style. In Presenza mode a size is kept as written.
// In Caricamento mode it is rounded to a whole point, 10.5 to 10 and 11.5 to 12, so halves go to
// the even number. A missing size keeps 9.
TEST(Font, StringheDelleEtichette)
{
    App();
    struct Caso {
        const char* stringa;
        ModoFont modo;
        bool applicato;
        const char* famiglia;
        bool b, i, s, u;
        double punti;
    };
    const Caso casi[] = {
        {"Arial,BU,16", ModoFont::Caricamento, true, "Arial", true, false, false, true, 16},
        {"Arial", ModoFont::Caricamento, false, "Iniziale", false, false, false, false, 9},
        {"Arial,B", ModoFont::Presenza, true, "Arial", true, false, false, false, 9},
        {"Arial,BI,18", ModoFont::Presenza, true, "Arial", true, true, false, false, 18},
        {"Arial,S,14", ModoFont::Presenza, true, "Arial", false, false, true, false, 14},
        {"Arial,B,10.5", ModoFont::Presenza, true, "Arial", true, false, false, false, 10.5},
        {"Arial,B,10.5", ModoFont::Caricamento, true, "Arial", true, false, false, false, 10},
        {"Arial,B,11.5", ModoFont::Caricamento, true, "Arial", true, false, false, false, 12},
        {",B,20", ModoFont::Caricamento, false, "Iniziale", false, false, false, false, 9},
        {"Arial,,12", ModoFont::Caricamento, true, "Arial", false, false, false, false, 12},
    };
    for (const Caso& c : casi) {
        // Each case starts from the same known font, so a refused string shows up as these values
        // left unchanged.
        QFont f(QStringLiteral("Iniziale"));
        f.setPointSizeF(9);
        f.setItalic(false);
        EXPECT_EQ(ApplicaFont(f, QString::fromLatin1(c.stringa), c.modo), c.applicato) << c.stringa;
        EXPECT_EQ(f.family(), QString::fromLatin1(c.famiglia)) << c.stringa;
        EXPECT_EQ(f.bold(), c.b) << c.stringa;
        EXPECT_EQ(f.italic(), c.i) << c.stringa;
        EXPECT_EQ(f.strikeOut(), c.s) << c.stringa;
        EXPECT_EQ(f.underline(), c.u) << c.stringa;
        EXPECT_DOUBLE_EQ(f.pointSizeF(), c.punti) << c.stringa;
    }
}

// RilevaMonitor fills slot 0 with the primary screen's top, left, height and width, and clears
// slot 1. Slot 1 was given nonzero values beforehand, so the test can see the clearing.
TEST(Monitor, UnSoloSchermoNessunSecondo)
{
    App();
    lMonitor[1] = {5, 1, 2, 3, 4};
    RilevaMonitor();
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NE(lMonitor[0].hMonitor, 0);
    EXPECT_EQ(lMonitor[0].nTop, g.top());
    EXPECT_EQ(lMonitor[0].nSin, g.left());
    EXPECT_EQ(lMonitor[0].nAlt, g.height());
    EXPECT_EQ(lMonitor[0].nLar, g.width());
    EXPECT_EQ(lMonitor[1].hMonitor, 0);
    EXPECT_EQ(lMonitor[1].nLar, 0);

    // With a single screen, ImpostaDisplay(false) finds nothing and ImpostaDisplay(true) succeeds.
    clsVideo v;
    EXPECT_FALSE(v.ImpostaDisplay(false));
    EXPECT_EQ(v.hMonitor, 0);
    EXPECT_TRUE(v.ImpostaDisplay(true));
    EXPECT_FALSE(v.ImpostaDisplay(false));
    EXPECT_EQ(v.nLar, g.width()) << "a failed search keeps the earlier values";
    // lMonitor is global, so it is cleared for the tests that follow.
    lMonitor = {};
}

TEST_F(Tabellone, SenzaSecondoMonitorRestaNascostoFinoAMostra)
{
    SediConsiglio();
    int attivazioni = 0;
    // The hook counts each time the board is activated, so the test can tell that building it
    // activates nothing and that Mostra activates it once.
    FrmVideo::Attivazione = [&] { ++attivazioni; };
    FakeServices servizi;
    FrmVideo& b = frmVideo();
    EXPECT_FALSE(b.isVisible());
    // FakeServices records beeps. With no second monitor the first build beeps once, and the
    // second frmVideo() call adds no beep because it returns the same board.
    EXPECT_EQ(servizi.sound.beep, 1);
    EXPECT_EQ(attivazioni, 0);
    EXPECT_EQ(b.geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(&frmVideo(), &b) << "one board, built once";
    EXPECT_EQ(servizi.sound.beep, 1);

    b.Mostra();
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(attivazioni, 1);
    EXPECT_TRUE(b.windowFlags() & Qt::FramelessWindowHint);
    // Over the console it takes the operator's keys, so that Escape brings
    // the console back (tests/hands).
    EXPECT_FALSE(b.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(b.testAttribute(Qt::WA_ShowWithoutActivating));
}

// Each seat's label is found by its button number iPulsanteAN, and its Tag holds the seat index,
// so button 72 carries "7". Positions are turned from twips into pixels. A seat is hidden only
// when both coordinates are zero, and button 0 means the seat has no label. Label 0 is a template.
// Numbers outside 0 to 72 return nullptr, and Presenza on such a number, or on 0, changes nothing
// visible.
TEST_F(Tabellone, PostiDaAPosti)
{
    SediConsiglio();
    aPosti[4].nTopTvAN = 0;  // still placed: only one coordinate unset
    aPosti[4].nSinTvAN = 300;
    aPosti[5].nTopTvAN = 0;  // not placed
    aPosti[5].nSinTvAN = 0;
    aPosti[6].iPulsanteAN = 0;  // no label
    aPosti[7].iPulsanteAN = 72;
    FrmVideo& b = frmVideo();

    Etichetta* e = b.txtAnag(3);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Visible());
    EXPECT_EQ(e->Caption(), QStringLiteral("VERDI A."));
    EXPECT_EQ(e->Tag, QStringLiteral("3"));
    EXPECT_EQ(e->parentWidget(), b.boxPosti());
    EXPECT_EQ(e->pos(), QPoint(Px(aPosti[3].nSinTvAN), Px(aPosti[3].nTopTvAN)));
    EXPECT_EQ(e->ForeColor(), cColoriTabVideo[0]);
    EXPECT_EQ(e->size(), e->sizeHint()) << "seat labels take the size of their name";

    EXPECT_TRUE(b.txtAnag(4)->Visible());
    // 300 twips / 15 = 20 pixels.
    EXPECT_EQ(b.txtAnag(4)->pos(), QPoint(20, 0));
    EXPECT_FALSE(b.txtAnag(5)->Visible());
    EXPECT_FALSE(b.txtAnag(6)->Visible());
    EXPECT_TRUE(b.txtAnag(72)->Visible());
    EXPECT_EQ(b.txtAnag(72)->Tag, QStringLiteral("7"));
    EXPECT_FALSE(b.txtAnag(0)->Visible()) << "the template is never shown";
    EXPECT_EQ(b.txtAnag(73), nullptr);
    EXPECT_EQ(b.txtAnag(-1), nullptr);
    EXPECT_EQ(b.txtTitolo(26), nullptr);
    EXPECT_EQ(b.txtDormisco(12), nullptr);
    b.Presenza(true, 73);  // ignored, nothing breaks
    b.Presenza(true, 0);
    EXPECT_FALSE(b.txtAnag(0)->Visible());
}

// Buttons 80 and 200 lie beyond the 72 labels, so one message titled "O.B.X." names both seats.
// Every other seat is still loaded.
TEST_F(Tabellone, PulsanteOltreLeEtichetteSegnalatoGliAltriCaricati)
{
    SediConsiglio();
    aPosti[2].iPulsanteAN = 80;
    aPosti[9].iPulsanteAN = 200;
    ScriptedUI ui;
    ui->AttendiMsg(QStringLiteral("Posti non mostrati sul Tabellone Video: numero di pulsante oltre 72\n\n"
                                  "BIANCHI L. (pulsante 80)\nGRECO D. (pulsante 200)"));
    FrmVideo& b = frmVideo();
    // Pending events are run before the history is read, so a message raised from the event queue
    // is counted too.
    QCoreApplication::processEvents();
    ASSERT_EQ(ui->Storia().size(), 1u);
    EXPECT_EQ(ui->Storia()[0].titolo, QStringLiteral("O.B.X."));
    int visibili = 0;
    for (int k = 1; k <= 72; ++k) visibili += b.txtAnag(k)->Visible() ? 1 : 0;
    EXPECT_EQ(visibili, 18);
    EXPECT_TRUE(b.txtAnag(20)->Visible());
    EXPECT_EQ(b.txtAnag(20)->Caption(), QStringLiteral("BARBIERI H."));
}

// cFont[1] sets the present look and cFont[4] the absent one, together with colours 1 and 0.
// Position, caption and visibility stay as they were.
TEST_F(Tabellone, PresenzaAspettoPresenteEAssente)
{
    SediConsiglio();
    cFont[1] = QStringLiteral("Arial,BI,18");
    cFont[4] = QStringLiteral("Arial,S,14");
    FrmVideo& b = frmVideo();
    Etichetta* e = b.txtAnag(5);
    const QPoint pos = e->pos();

    b.Presenza(true, 5);
    EXPECT_EQ(e->font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(e->font().bold());
    EXPECT_TRUE(e->font().italic());
    EXPECT_DOUBLE_EQ(e->font().pointSizeF(), 18);
    EXPECT_EQ(e->ForeColor(), cColoriTabVideo[1]);

    b.Presenza(false, 5);
    EXPECT_TRUE(e->font().strikeOut());
    EXPECT_FALSE(e->font().bold());
    EXPECT_FALSE(e->font().italic());
    EXPECT_DOUBLE_EQ(e->font().pointSizeF(), 14);
    EXPECT_EQ(e->ForeColor(), cColoriTabVideo[0]);
    EXPECT_EQ(e->pos(), pos);
    EXPECT_EQ(e->Caption(), QStringLiteral("ROMANO F."));
    EXPECT_TRUE(e->Visible());

    // The 14 points kept here come from the absent look applied before.
    cFont[1] = QStringLiteral("Arial,B");  // no size: the size stays
    b.Presenza(true, 5);
    EXPECT_TRUE(e->font().bold());
    EXPECT_DOUBLE_EQ(e->font().pointSizeF(), 14);
    cFont[1] = QStringLiteral("Arial,B,10.5");
    b.Presenza(true, 5);
    EXPECT_DOUBLE_EQ(e->font().pointSizeF(), 10.5);
    // A string with no comma is refused by ApplicaFont, so the bold of the previous present look
    // stays.
    cFont[4] = QStringLiteral("Tahoma");  // no comma: only the colour changes
    b.Presenza(false, 5);
    EXPECT_TRUE(e->font().bold());
    EXPECT_EQ(e->ForeColor(), cColoriTabVideo[0]);
}

TEST_F(Tabellone, PresenzaEVotoDopoUnIngressoEUnaVotazione)
{
    SediConsiglio();
    FrmVideo& b = frmVideo();
    // The member of seat 3 enters: the console marks the seat and tells the board.
    aPosti[3].iStato |= 1;
    iPresenti = 1;
    b.Presenza(true, aPosti[3].iPulsanteAN);
    EXPECT_EQ(b.txtAnag(3)->ForeColor(), cColoriTabVideo[1]);
    EXPECT_EQ(b.txtAnag(4)->ForeColor(), cColoriTabVideo[0]);

    // A vote: seat 3 keys "no"; the console's result view colours the seats.
    aPosti[3].cVoto = QStringLiteral("6");
    cTipoVoto = QStringLiteral("P");
    // With bit 16 set, the console's result view is on. Seat 3's vote colour must survive a
    // Presenza call on another seat.
    iStatoConsole |= 16;
    b.txtAnag(3)->SetForeColor(cColoriTabVideo[3]);
    b.Presenza(false, 4);
    b.txtAnag(4)->SetForeColor(cColoriTabVideo[15]);
    EXPECT_EQ(b.txtAnag(3)->ForeColor(), cColoriTabVideo[3]);
    EXPECT_EQ(b.txtAnag(4)->ForeColor(), cColoriTabVideo[15]);
}

// Closing the board during a sitting and building it again must not reload the registry. It
// redraws each seat from the state in aPosti.
TEST_F(Tabellone, RicostruitoInSedutaTienePresenzeEVoti)
{
    SedutaConVoto();
    int ricariche = 0;
    // The registry load replaces every seat whole, state included.
    FrmVideo::CaricaAnagrafe = [&] {
        ++ricariche;
        for (size_t i = 1; i < aPosti.size(); ++i) {
            // These values differ from the sitting's (seat 2 has iStato 9 and vote "3"), so any
            // call to the hook would show in the checks below.
            aPosti[i].iStato = 8;
            aPosti[i].cVoto = QStringLiteral(" ");
        }
        return true;
    };
    QPointer<FrmVideo> prima = &frmVideo();
    QPointer<Etichetta> etichetta = prima->txtAnag(2);
    // Closed during the sitting (the window manager or the console) ...
    prima->close();
    // This runs the deferred deletion that the close leaves pending. After it the board and its
    // labels are gone, and both QPointers read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prima.isNull());
    EXPECT_TRUE(etichetta.isNull());
    EXPECT_EQ(frmVideoCaricato(), nullptr);

    // ... and shown again by the console: the seats keep their state.
    FrmVideo& b = frmVideo();
    EXPECT_EQ(ricariche, 0);
    EXPECT_EQ(aPosti[2].iStato, 9);
    EXPECT_EQ(aPosti[2].cVoto, QStringLiteral("3"));
    EXPECT_EQ(b.txtAnag(2)->ForeColor(), cColoriTabVideo[2]);    // yes
    EXPECT_EQ(b.txtAnag(5)->ForeColor(), cColoriTabVideo[3]);    // no
    EXPECT_EQ(b.txtAnag(9)->ForeColor(), cColoriTabVideo[4]);    // abstain
    EXPECT_EQ(b.txtAnag(18)->ForeColor(), cColoriTabVideo[14]);  // present, not voting
    EXPECT_EQ(b.txtAnag(19)->ForeColor(), cColoriTabVideo[15]);  // absent
    EXPECT_TRUE(b.txtAnag(19)->font().strikeOut()) << "absent look";
    EXPECT_FALSE(b.txtAnag(2)->font().strikeOut());

    // With the outcome dismissed only attendance is drawn.
    iStatoConsole = 1;
    ChiudiTabellone();
    FrmVideo& c = frmVideo();
    EXPECT_EQ(c.txtAnag(2)->ForeColor(), cColoriTabVideo[1]);
    EXPECT_EQ(c.txtAnag(19)->ForeColor(), cColoriTabVideo[0]);
    EXPECT_EQ(ricariche, 0);
}

// With no sitting, every build calls CaricaAnagrafe, and captions lose their trailing spaces. If
// the load fails, every seat label stays hidden.
TEST_F(Tabellone, SenzaSedutaRicaricaLAnagrafe)
{
    SediConsiglio();
    int ricariche = 0;
    FrmVideo::CaricaAnagrafe = [&] {
        ++ricariche;
        aPosti[1].cNomeBreveAN = QStringLiteral("NUOVO NOME      ");
        return true;
    };
    FrmVideo& b = frmVideo();
    EXPECT_EQ(ricariche, 1);
    EXPECT_EQ(b.txtAnag(1)->Caption(), QStringLiteral("NUOVO NOME"));
    ChiudiTabellone();

    FrmVideo::CaricaAnagrafe = [&] {
        ++ricariche;
        return false;
    };
    FrmVideo& c = frmVideo();
    EXPECT_EQ(ricariche, 2);
    for (int k = 1; k <= 72; ++k) EXPECT_FALSE(c.txtAnag(k)->Visible()) << k;
}

// ScaricaFrmVideo detaches the board at once, but its widgets live until the event loop deletes
// them. A writer still holding a title can therefore set its caption without touching freed
// memory.
TEST_F(Tabellone, ChiusoDuranteIlVotoNessunPuntatorePendente)
{
    SedutaConVoto();
    iModoVoto = 1;
    iStatoConsole = 1 | 2;
    QPointer<FrmVideo> b = &frmVideo();
    b->Mostra();
    QPointer<Etichetta> titolo = b->txtTitolo(8);
    ScaricaFrmVideo();
    EXPECT_EQ(frmVideoCaricato(), nullptr) << "gone for its writers at once";
    EXPECT_FALSE(titolo.isNull()) << "still alive until back in the event loop";
    titolo->SetCaption(QStringLiteral("VOTAZIONE IN CORSO"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(titolo.isNull());
    ScaricaFrmVideo();  // nothing to take down

    // The next writer builds a new board, with the running vote's seats.
    frmVideo().txtTitolo(8)->SetCaption(QStringLiteral("VOTAZIONE IN CORSO"));
    EXPECT_NE(frmVideoCaricato(), nullptr);
    EXPECT_EQ(frmVideo().txtAnag(1)->ForeColor(), cColoriTabVideo[1])
        << "keys stay hidden during a vote without per-seat vote colours";
}

TEST_F(Tabellone, MonitorDi800PixelConPrenotazioni)
{
    // 800 pixels make 12000 twips of width and 600 pixels make 9000 of height. So the seat frame
    // is at (8, 180) with size 784 × 404 pixels, and the booking panel is 2400 × 4332 twips, about
    // 160 × 289 pixels.
    lMonitor[0] = {1, 0, 0, 600, 800};
    // This setting turns on the booking panel.
    iPrenotazioni = kPrenotazioniPannello;
    FrmVideo& b = frmVideo();
    // 12000 twips: the seat frame spans the width and the panel lies over its right edge.
    EXPECT_EQ(b.boxPosti()->geometry(), QRect(Px(120), Px(2700), Px(12000 - 240), Px(9000 - 2940)));
    EXPECT_FALSE(b.boxPrenota()->isHidden());
    EXPECT_EQ(b.boxPrenota()->size(), QSize(Px(2400), Px(4332)));
    EXPECT_EQ(b.boxPrenota()->x(), b.boxPosti()->geometry().right() + 1 - Px(2400));
    EXPECT_EQ(b.boxPrenota()->geometry().bottom(), b.boxPosti()->geometry().bottom());
    EXPECT_EQ(b.txtTitolo(14)->Caption(), QStringLiteral("PRENOTAZIONI"));
    EXPECT_EQ(b.txtTitolo(15)->Caption(), QStringLiteral("A  PARLARE"));
    EXPECT_EQ(b.txtTitolo(16)->Caption(), QStringLiteral("premere il tasto ON"));
    EXPECT_EQ(b.txtTitolo(17)->ForeColor(), cColoriTabVideo[7]);
    EXPECT_EQ(b.txtTitolo(17)->parentWidget(), b.boxPrenota());
    ChiudiTabellone();

    // Wider: the seat frame leaves room and the panel stands beside it.
    lMonitor[0] = {1, 0, 0, 768, 1024};
    FrmVideo& c = frmVideo();
    // 1024 pixels make 15360 twips. The frame loses 2760 twips, giving 12600 twips or 840 pixels,
    // and the panel starts 8 pixels to its right.
    EXPECT_EQ(c.boxPosti()->width(), Px(15360 - 2760));
    EXPECT_EQ(c.boxPrenota()->x(), c.boxPosti()->geometry().right() + 1 + Px(120));
    ChiudiTabellone();

    // With bookings off, the panel is hidden at x 0, and the frame takes 15120 twips, or 1008
    // pixels.
    iPrenotazioni = 0;
    FrmVideo& d = frmVideo();
    EXPECT_TRUE(d.boxPrenota()->isHidden());
    EXPECT_EQ(d.boxPrenota()->x(), 0);
    EXPECT_EQ(d.boxPosti()->width(), Px(15360 - 240));
}

TEST_F(Tabellone, StemmaEDimensioneDeiTitoli)
{
    // Without the emblem at 640 pixels: A = 9360, Q = 2340 < 2688, size 12.
    lMonitor[0] = {1, 0, 0, 480, 640};
    {
        FrmVideo& b = frmVideo();
        EXPECT_TRUE(b.imgStemma()->isHidden());
        EXPECT_DOUBLE_EQ(b.txtTitolo(3)->font().pointSizeF(), 12);
        // 3 × 2340 = 7020 twips, which is 468 pixels. Title 7 starts 8 + 468 = 476 pixels from the
        // left.
        EXPECT_EQ(b.txtTitolo(6)->width(), Px(3 * 2340));
        EXPECT_EQ(b.txtTitolo(3)->x(), Px(120));
        EXPECT_EQ(b.txtTitolo(7)->x(), Px(120 + 3 * 2340));
    }
    // Each build reads lMonitor and the emblem file, so the board is closed between cases to make
    // the next frmVideo() build it again.
    ChiudiTabellone();

    // Emblem present, window of exactly 12000 twips: the small emblem, and
    // A = 11040, Q = 2760, size 14; the long cells are 819 shorter.
    QImage img(40, 50, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    ASSERT_TRUE(img.save(cCartella + QStringLiteral("Stemma.bmp"), "BMP"));
    lMonitor[0] = {1, 0, 0, 600, 800};
    {
        FrmVideo& b = frmVideo();
        EXPECT_FALSE(b.imgStemma()->isHidden());
        // The emblem is 819 × 1092 twips, about 55 × 73 pixels, set 60 twips from the right edge.
        // The long cells lose its width: 8280 − 819 = 7461 twips, or 497 pixels.
        EXPECT_EQ(b.imgStemma()->geometry(), QRect(Px(12000 - 879), Px(60), Px(819), Px(1092)));
        EXPECT_DOUBLE_EQ(b.txtTitolo(3)->font().pointSizeF(), 14);
        for (int cella : {5, 6, 8}) EXPECT_EQ(b.txtTitolo(cella)->width(), Px(3 * 2760 - 819)) << cella;
        EXPECT_EQ(b.txtTitolo(5)->font().pointSizeF(), 14) << "council name in font 0";
    }
    ChiudiTabellone();

    // Wider than 12000 twips: the large emblem and the full long cells.
    lMonitor[0] = {1, 0, 0, 768, 1024};
    FrmVideo& b = frmVideo();
    // 1368 × 1824 twips is about 91 × 122 pixels. Title 6 is 10368 twips, about 691 pixels.
    EXPECT_EQ(b.imgStemma()->size(), QSize(Px(1368), Px(1824)));
    // A = round(15360 - 120) = 15240; (15240 - 1380) \ 48 * 48 = 13824; Q = 3456.
    EXPECT_EQ(b.txtTitolo(6)->width(), Px(3 * 3456));
}

TEST_F(Tabellone, TitoliCaptionEColori)
{
    FakeServices servizi;  // Thursday 15 January 2026
    FrmVideo& b = frmVideo();
    EXPECT_EQ(b.txtTitolo(0)->Caption(), QStringLiteral("Sindaco"));
    EXPECT_EQ(b.txtTitolo(1)->Caption(), QStringLiteral("Pres. Consiglio"));
    EXPECT_EQ(b.txtTitolo(2)->Caption(), QStringLiteral("15 gennaio 2026"));
    EXPECT_EQ(b.txtTitolo(4)->Caption(), QStringLiteral("Presenti 00"));
    EXPECT_EQ(b.txtTitolo(5)->Caption(), cConsiglio);
    EXPECT_EQ(b.txtTitolo(13)->Caption(), QStringLiteral("esito votazione"));
    EXPECT_TRUE(b.txtTitolo(3)->Caption().isEmpty());
    EXPECT_EQ(b.txtTitolo(0)->parentWidget(), b.boxPosti());
    EXPECT_TRUE(b.txtTitolo(0)->Visible());
    // ForeColor returns the integer form, so fixed colours are compared as integers, while
    // palettes are compared through ColoreQt.
    EXPECT_EQ(b.txtTitolo(0)->ForeColor(), 0xFFFFFF);
    EXPECT_EQ(b.txtTitolo(9)->ForeColor(), 0x00EF00);
    EXPECT_EQ(b.txtTitolo(4)->ForeColor(), cColoriTabVideo[10]);
    EXPECT_EQ(b.txtTitolo(5)->ForeColor(), cColoriTabVideo[8]);
    EXPECT_EQ(b.txtTitolo(13)->ForeColor(), cColoriTabVideo[13]);
    EXPECT_EQ(b.txtTitolo(4)->BackStyle(), 0);
    EXPECT_TRUE(b.txtTitolo(4)->AutoSize()) << "font 3 sizes the counts to their text";
    EXPECT_DOUBLE_EQ(b.txtTitolo(4)->font().pointSizeF(), 28);
    EXPECT_EQ(b.palette().color(QPalette::Window), ColoreQt(cColoriTabVideo[5]));
    EXPECT_EQ(b.boxPosti()->palette().color(QPalette::Window), ColoreQt(cColoriTabVideo[6]));

    // Writers: a text row, an opaque cell on colour 6 after a result.
    Etichetta* t = b.txtTitolo(9);
    const QPoint angolo = t->pos();
    // SetCaption keeps the label's top-left corner and sizes it to its text.
    t->SetCaption(QStringLiteral("Favorevoli 11"));
    EXPECT_EQ(t->pos(), angolo);
    EXPECT_EQ(t->size(), t->sizeHint());
    // Style 1 together with a back colour makes the label fill its own background.
    t->SetBackStyle(1);
    t->SetBackColor(cColoriTabVideo[6]);
    EXPECT_TRUE(t->autoFillBackground());
    EXPECT_EQ(t->palette().color(QPalette::Window), ColoreQt(cColoriTabVideo[6]));
    ChiudiTabellone();

    // Hiding the titles keeps their captions, which still follow the kind of assembly.
    iConfigOBX = kOpzNascondeTitoli;
    iTipoAssemblea = 2;
    FrmVideo& c = frmVideo();
    EXPECT_FALSE(c.txtTitolo(0)->Visible());
    EXPECT_FALSE(c.txtTitolo(1)->Visible());
    EXPECT_EQ(c.txtTitolo(0)->Caption(), QStringLiteral("Pres. Giunta"));
}

TEST_F(Tabellone, AssembleaRegionale)
{
    iTipoAssemblea = 4;
    // Font 0 is applied to title 6, as the italic and the 20 points below show.
    cFont[0] = QStringLiteral("Arial,I,20");
    FrmVideo& b = frmVideo();
    EXPECT_FALSE(b.txtTitolo(4)->Visible());
    EXPECT_FALSE(b.txtTitolo(5)->Visible());
    EXPECT_TRUE(b.txtTitolo(5)->Caption().isEmpty());
    EXPECT_EQ(b.txtTitolo(1)->Caption(), QStringLiteral("Pres. Ass. Legisl."));
    EXPECT_EQ(b.txtTitolo(0)->Caption(), QStringLiteral("Pres. Giunta"));
    // 1024 pixels without emblem: A = 15120, Q = 3780.
    const double Q = 3780;
    // Q is A / 4 here. Title 6 spans 4Q = 15120 twips, or 1008 pixels, at (8, 24); title 3 starts
    // at 120 + 3Q = 11460 twips, or 764 pixels.
    EXPECT_EQ(b.txtTitolo(6)->geometry(), QRect(Px(120), Px(360), Px(4 * Q), Px(420)));
    EXPECT_EQ(b.txtTitolo(3)->geometry(), QRect(Px(120 + 3 * Q), 0, Px(Q), Px(360)));
    EXPECT_EQ(b.txtTitolo(13)->pos(), QPoint(Px(120), Px(2160)));
    EXPECT_TRUE(b.txtTitolo(6)->font().italic());
    EXPECT_DOUBLE_EQ(b.txtTitolo(6)->font().pointSizeF(), 20);
}

TEST_F(Tabellone, TabellaDeiRisultati)
{
    FrmVideo& b = frmVideo();
    const double W = 15360, H = 11520;
    const double bb = 11520 / 25, t = 11520 / 5;  // 460 (460.8 rounded down), 2304
    const QStringList intestazioni = {QStringLiteral("VOTANTI"), QStringLiteral("S I"), QStringLiteral("N O"),
                                      QStringLiteral("A S T")};
    // The result cells start hidden and opaque, ready to be filled at a result.
    for (int n = 0; n <= 11; ++n) {
        Etichetta* e = b.txtDormisco(n);
        EXPECT_FALSE(e->Visible()) << n;
        EXPECT_EQ(e->BackStyle(), 1) << n;
    }
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(b.txtDormisco(n)->Caption(), intestazioni[n - 1]);
        // Each heading takes a quarter of 15360 twips, 3840 twips or 256 pixels, and is t = 2304
        // twips, about 154 pixels, high.
        EXPECT_EQ(b.txtDormisco(n)->geometry(), QRect(Px((n - 1) * (W / 4)), Px(bb), Px(W / 4), Px(t)));
        EXPECT_EQ(b.txtDormisco(n)->BackColor(), cColoriTabVideo[21]);
        EXPECT_EQ(b.txtDormisco(n)->ForeColor(), cColoriTabVideo[16]);
    }
    // Cell 6 starts at 2304 + 920 = 3224 twips, about 215 pixels, and is 11520 − 4608 − 1380 =
    // 5532 twips, about 369 pixels, high.
    EXPECT_EQ(b.txtDormisco(6)->geometry(), QRect(Px(W / 4), Px(t + 2 * bb), Px(W / 4), Px(H - 2 * t - 3 * bb)));
    EXPECT_EQ(b.txtDormisco(6)->ForeColor(), cColoriTabVideo[18]);
    EXPECT_EQ(b.txtDormisco(6)->BackColor(), cColoriTabVideo[22]);
    EXPECT_DOUBLE_EQ(b.txtDormisco(6)->font().pointSizeF(), 28);
    // Cell 0 is the bottom strip and carries the council's name; cell 11 lies just above it, bb
    // twips high.
    EXPECT_EQ(b.txtDormisco(0)->geometry(), QRect(0, Px(H - t), Px(W), Px(t)));
    EXPECT_EQ(b.txtDormisco(0)->Caption(), cConsiglio);
    EXPECT_EQ(b.txtDormisco(11)->geometry(), QRect(0, Px(H - t - bb), Px(W), Px(bb)));
}
