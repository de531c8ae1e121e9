// The frames on the line: the LED map, when the attendance map goes with
// a command, the card reader's port shared or not, "LogFile.txt", the
// parallel port and the failures the operator is asked about.
#include <QElapsedTimer>

#include "Banco.h"

using namespace obx;
using namespace obx::test;

namespace {

const QString kMappa0 = QString(48, u'0');

class Trasmissione : public BoardTest {
protected:
    // The card step of the console's one-second engine: a port marked
    // closed is set up again (closed first if open), then what waits is read.
    static QString LetturaMotore()
    {
        if (iStatoCARD == 0) {
            if (oComCARD.PortOpen()) oComCARD.SetPortOpen(false);
            oComCARD.SetCommPort(iPortaRAD);
            oComCARD.SetSettings(QStringLiteral("9600,N,8,1"));
            oComCARD.SetDTREnable(true);
            oComCARD.SetRTSEnable(true);
            oComCARD.SetInputLen(0);
            oComCARD.SetPortOpen(true);
            if (oComCARD.PortOpen()) iStatoCARD = 2;
        }
        if (oComCARD.PortOpen() && oComCARD.InBufferCount() > 0) return oComCARD.Input();
        return {};
    }

    // The board and the card reader on the same port, the reader set up by
    // the engine's tick.
    void LettoreSullaPortaDelTabellone()
    {
        Avvia(
            {QStringLiteral("--device"), QStringLiteral("board"), QStringLiteral("--device"), QStringLiteral("card")});
        iModoOBX = kCablaggioTabellone | kCablaggioTessere;
        iPortaRAD = kPorta;
        LetturaMotore();
        ASSERT_TRUE(oComCARD.PortOpen());
        ASSERT_EQ(iStatoCARD, 2);
    }

    void ScrivePorteTesto(const QByteArray& righe)
    {
        QFile f(cCartella + QStringLiteral("Porte.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(righe);
    }
};

}  // namespace

TEST_F(Trasmissione, MappaLedELaSuaRegistrazione)
{
    AvviaTabellone();
    // The page code "2" is what a fresh driver sends. Setting cCodePaginaLed below changes the
    // code in the next frame, so the page is taken from that field each time.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioLed(kMappa0); }), QStringList{QStringLiteral("BOARD LED 2 ") + kMappa0});
    // Each frame gets its own record with four parts. A header carries the port, its settings and
    // the fixed test time, then comes a TxInfo line naming the command, then the frame's raw bytes
    // after "Tx:", and last the outcome "Tx=OK".
    EXPECT_EQ(Log(), QStringLiteral("Porta COM3: 9600,n,8,1 (01-15-2026 09:30:05)\r\n"
                                    "TxInfo=Dettaglio Voti\r\n"
                                    "Tx:\x05"
                                    "2\x01") +
                         kMappa0 + QStringLiteral("\x04\r\nTx=OK\r\n"));
    oTabellone->cCodePaginaLed = QStringLiteral("7");
    // The ten-character map goes out as given, not padded to the 48 characters of the default map.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioLed(QStringLiteral("0123456712")); }),
              QStringList{QStringLiteral("BOARD LED 7 0123456712")});
}

TEST_F(Trasmissione, LeRigheDelFrameSpezzanoLaRigaTxDelLog)
{
    AvviaTabellone();
    NuovoDriver(3);
    oTabellone->DettaglioTesto(QStringLiteral("1"));
    const QString log = Log();
    // The CR LF inside the text block breaks the log's Tx line, so the closing control bytes stand
    // on a line of their own before "Tx=OK".
    EXPECT_TRUE(log.endsWith(QStringLiteral("TxInfo=CPU=1\r\n"
                                            "Tx:\x05"
                                            "1\x01"
                                            "0501\x02 PROVA VOTATORI\r\n\x03\x04\r\n"
                                            "Tx=OK\r\n")))
        << log.toStdString();
    // The two headers show that the attendance map and the text were logged as separate records.
    // They also show that the log is appended to, not rewritten.
    EXPECT_EQ(log.count(QStringLiteral("Porta COM3: 9600,n,8,1 (01-15-2026 09:30:05)\r\n")), 2)
        << "the attendance map, then the text: one record each, appended";
}

TEST_F(Trasmissione, SenzaTabelloneCablatoSoloIlLogConPortaChiusa)
{
    AvviaTabellone();
    // With no wiring bits set, nothing reaches the line. The bytes are still logged, and the
    // outcome reads "Porta Chiusa".
    iModoOBX = 0;
    EXPECT_TRUE(Frame([] { oTabellone->DettaglioLed(kMappa0); }).isEmpty());
    EXPECT_TRUE(Log().endsWith(QStringLiteral("TxInfo=Dettaglio Voti\r\nTx:\x05"
                                              "2\x01") +
                               kMappa0 + QStringLiteral("\x04\r\nPorta Chiusa\r\n")));
    EXPECT_FALSE(oComTAB.PortOpen());
}

TEST_F(Trasmissione, SenzaBitDiTracciaNessunLog)
{
    AvviaTabellone();
    // With iTraccia at 2 the frame still goes out, but no log file is created.
    iTraccia = 2;
    EXPECT_EQ(Frame([] { oTabellone->DettaglioLed(kMappa0); }).size(), 1);
    EXPECT_FALSE(QFile::exists(cFileLog));
}

TEST_F(Trasmissione, TabelloneSullaPortaParallela)
{
    AvviaTabellone();
    iModoOBX = kCablaggioTabellone | kCablaggioParallela;
    // With the parallel wiring bit, frames go to the path after "PRN=" in Porte.txt. Here that
    // path is the simulator, so its decoder still sees the frames.
    ScrivePorteTesto("PRN=" + sim->Percorso().toLocal8Bit() + "\r\n");
    NuovoDriver(1);
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("C")); }),
              (QStringList{QStringLiteral("BOARD LED 2 ") + cLedPresenze,
                           QStringLiteral("BOARD TEXT 1 [    CHIUSURA SEDUTA]")}));
    const QString log = Log();
    // For the parallel port the header names PRN with no serial settings. The two "Tx=OK" are the
    // attendance map and then the text.
    EXPECT_TRUE(log.startsWith(QStringLiteral("Porta PRN: (01-15-2026 09:30:05)\r\nTxInfo=Dettaglio Voti\r\n")))
        << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Tx=OK\r\n")), 2);
    EXPECT_FALSE(oComTAB.PortOpen()) << "the serial port is not used";
}

TEST_F(Trasmissione, ParallelaSuFileTieneLUltimoFrame)
{
    iModoOBX = kCablaggioTabellone | kCablaggioParallela;
    // There is no simulator here, so the frames land in a plain file.
    const QString file = cCartella + QStringLiteral("stampante.bin");
    ScrivePorteTesto("PRN=" + file.toLocal8Bit() + "\n");
    oTabellone->DettaglioLed(QStringLiteral("2220"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds exactly one frame's bytes, with nothing before or after them.
    EXPECT_EQ(f.readAll(), QByteArray("\x05"
                                      "2\x01"
                                      "2220\x04"));
}

TEST_F(Trasmissione, ParallelaMancanteChiedeRiprovaOAnnulla)
{
    iModoOBX = kCablaggioTabellone | kCablaggioParallela;
    ScrivePorteTesto("PRN=/nonexistent/lp9\n");
    // The answers are used in order: Retry makes one more attempt and Cancel gives up. So exactly
    // two messages are shown.
    ui->AttendiMsg(QStringLiteral("Errore di Trasmissione su COM3"), vbRetry);
    ui->AttendiMsg(QStringLiteral("Errore di Trasmissione su COM3"), vbCancel);
    oTabellone->DettaglioLed(kMappa0);
    ASSERT_EQ(ui->Storia().size(), 2u);
    // The dialog is critical with Retry and Cancel, and its title names the missing device path.
    EXPECT_EQ(ui->Storia()[0].stile, vbCritical + vbRetryCancel);
    EXPECT_TRUE(ui->Storia()[0].titolo.contains(QStringLiteral("/nonexistent/lp9")));
    EXPECT_TRUE(Log().endsWith(QStringLiteral("Porta Chiusa\r\n")));
}

TEST_F(Trasmissione, PortaNonApribileUnMessaggioEPortaChiusa)
{
    ScrivePorte(cCartella, {{kPorta, QStringLiteral("/nonexistent/ttyUSB9")}});
    // A port that cannot be opened brings up one OK message under the program's title, and the
    // port stays closed.
    ui->AttendiMsg(QStringLiteral("errore su COM3 9600,n,8,1 (dispositivo /nonexistent/ttyUSB9)"), vbOK, true);
    oTabellone->DettaglioLed(kMappa0);
    ASSERT_EQ(ui->Storia().size(), 1u);
    EXPECT_EQ(ui->Storia()[0].titolo, kTitoloOBX);
    EXPECT_TRUE(Log().endsWith(QStringLiteral("Porta Chiusa\r\n")));
    EXPECT_FALSE(oComTAB.PortOpen());
    // Port 0: no board port, no message.
    oTabellone->iPorta = 0;
    oTabellone->DettaglioLed(kMappa0);
    EXPECT_EQ(ui->Storia().size(), 1u);
}

TEST_F(Trasmissione, LineaCheNonPrendeDatiRiprovaEAnnulla)
{
    // The "--stall" flag makes the simulated board take no data, so writes to the line block.
    Avvia({QStringLiteral("--device"), QStringLiteral("board"), QStringLiteral("--stall")});
    // The write time limit holds only for this call and is reset to 0 right after it.
    oComTAB.SetTempoScrittura(200);
    ui->AttendiMsg(QStringLiteral("Errore di Trasmissione su COM3"), vbRetry);
    ui->AttendiMsg(QStringLiteral("Errore di Trasmissione su COM3"), vbCancel);
    QElapsedTimer t;
    t.start();
    // 300,000 characters at 9600,n,8,1 take 10 bits each, about 312 seconds in all. Ending in
    // under 5 seconds shows the stalled write is given up, the operator is asked twice and Cancel
    // is honoured.
    oTabellone->DettaglioLed(QString(300000, u'2'));
    EXPECT_LT(t.elapsed(), 5000);
    oComTAB.SetTempoScrittura(0);
    EXPECT_EQ(ui->Storia().size(), 2u);
    EXPECT_FALSE(oComTAB.PortOpen()) << "Cancel closes the board port";
    EXPECT_TRUE(Log().endsWith(QStringLiteral("\x04\r\nPorta Chiusa\r\n")));
}

TEST_F(Trasmissione, PorteOltreLaQuartaSonoPorteVere)
{
    AvviaTabellone();
    ScrivePorte(cCartella, {{7, sim->Percorso()}});
    // Port 7 is mapped through Porte.txt like any other number. Both the global and the driver's
    // own port are set so the frame uses it.
    iPortaTAB = 7;
    oTabellone->iPorta = 7;
    EXPECT_EQ(Frame([] { oTabellone->DettaglioLed(kMappa0); }), QStringList{QStringLiteral("BOARD LED 2 ") + kMappa0});
    // The header names COM7, and the port is closed again after the frame.
    EXPECT_TRUE(Log().startsWith(QStringLiteral("Porta COM7: ")));
    EXPECT_FALSE(oComTAB.PortOpen());
}

TEST_F(Trasmissione, FrameUnoDopoLAltroArrivanoTutti)
{
    // The port is opened and closed around every frame: none may be lost
    // to the next opening.
    AvviaTabellone();
    NuovoDriver(2);
    // Sent before the loop so the kept command is "G". The loop then expects text frames only,
    // with no attendance map in front.
    Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); });
    QStringList attesi;
    const QStringList visti = Frame([&] {
        for (int i = 0; i < 10; ++i) {
            iPresenti = i;
            oTabellone->DettaglioTesto(QStringLiteral("V"));
            // Each "V" yields two text frames: page 3 with the present count and page 4. That
            // makes twenty lines in all, and equality proves none was lost, merged or reordered.
            attesi << QStringLiteral("BOARD TEXT 3 [PRESENTI 0%1 QUOR. 07]").arg(i)
                   << Codici(QStringLiteral("BOARD TEXT 4 [][{0}  VOTAZIONE APERTA{0}][]"));
        }
    });
    EXPECT_EQ(visti, attesi);
}

TEST_F(Trasmissione, MappaDiPresenzaPrimaDelComandoQuandoDovuta)
{
    AvviaTabellone();
    struct Caso {
        const char* prima;
        int modoVoto;
        bool mappa;
    };
    // Each case sends one command, then "R" under the case's vote mode, and checks whether the
    // attendance map comes first. "R" itself is one frame, so there are two lines with the map and
    // one without it.
    const Caso casi[] = {
        {"", 0, true},  // nothing kept yet
        {"T", 0, true},  {"I", 0, true},  {"W", 0, true},
        {"T", 1, false},  // a vote running: its own map is on the board
        {"G", 0, false}, {"V", 0, false}, {"D", 0, false},
    };
    for (const Caso& c : casi) {
        NuovoDriver(1);
        // The earlier command is always sent with vote mode 0, so only "R" sees the mode of the
        // case.
        iModoVoto = 0;
        // An empty command sends nothing after the new driver, so nothing is kept.
        if (*c.prima) Frame([&] { oTabellone->DettaglioTesto(QString::fromLatin1(c.prima)); });
        iModoVoto = c.modoVoto;
        const QStringList visti = Frame([] { oTabellone->DettaglioTesto(QStringLiteral("R")); });
        ASSERT_FALSE(visti.isEmpty());
        EXPECT_EQ(visti.first() == QStringLiteral("BOARD LED 2 ") + cLedPresenze, c.mappa)
            << "after \"" << c.prima << "\" with vote mode " << c.modoVoto;
        EXPECT_EQ(visti.size(), c.mappa ? 2 : 1);
    }
    // "0", "1", "2", "3" and "9" are never kept: the letter before decides.
    iModoVoto = 0;
    NuovoDriver(1);
    Frame([] { oTabellone->DettaglioTesto(QStringLiteral("T")); });
    for (const char* l : {"2", "0", "1", "3", "9", "R"}) {
        const QStringList visti = Frame([&] { oTabellone->DettaglioTesto(QString::fromLatin1(l)); });
        // value(0) yields an empty string on an empty list, so a missing frame fails the
        // comparison instead of crashing.
        EXPECT_EQ(visti.value(0), QStringLiteral("BOARD LED 2 ") + cLedPresenze) << l;
    }
    EXPECT_EQ(oTabellone->UltimoComando(), QStringLiteral("R"));
    // Once "R" is the kept command, a "2" sent after it goes alone, without the map.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("2")); }).size(), 1);
}

TEST_F(Trasmissione, OrologioDelTabelloneOttoRighe)
{
    AvviaTabellone();
    NuovoDriver(2);
    // The test clock is fixed, so the clock frame carries known values.
    fermo.Imposta(QDateTime(QDate(2026, 1, 18), QTime(23, 59, 58)));  // a Sunday
    const QStringList visti = Frame([] { oTabellone->DettaglioTesto(QStringLiteral("0")); });
    // In the decoded clock line Sunday is day 1, and Saturday below is day 7.
    EXPECT_EQ(visti.value(0), QStringLiteral("BOARD CLOCK 23:59:58 18-01-26 day=1"));
    EXPECT_EQ(visti.size(), 5) << "the clock, the attendance map, three text frames";
    fermo.Imposta(QDateTime(QDate(2026, 1, 24), QTime(7, 5, 0)));  // a Saturday
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("0")); }).value(0),
              QStringLiteral("BOARD CLOCK 07:05:00 24-01-26 day=7"));
    // In the logged frame the same values appear as digits: 070500 for the time, 240126 for the
    // date and 07 for the day.
    EXPECT_TRUE(Log().contains(QStringLiteral("TxInfo=0:Init data e ora\r\nTx:\x05O0705002401260"
                                              "7\x03\r\n")));
}

TEST_F(Trasmissione, LettoreETabelloneSullaStessaPorta)
{
    ASSERT_NO_FATAL_FAILURE(LettoreSullaPortaDelTabellone());
    // The board borrows the line: the card port is closed for the frame
    // and handed back closed.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioLed(kMappa0); }), QStringList{QStringLiteral("BOARD LED 2 ") + kMappa0});
    // State 0 with the port closed is what makes the engine's next tick set the reader up again.
    EXPECT_EQ(iStatoCARD, 0);
    EXPECT_FALSE(oComCARD.PortOpen());
    // The engine's next tick sets it up again and reads the cards.
    LetturaMotore();
    EXPECT_EQ(iStatoCARD, 2);
    sim->Comando(QStringLiteral("card 9"));
    QString letto;
    // A record may arrive over several reads, so the text is gathered across ticks until the whole
    // card number is there.
    EXPECT_TRUE(Finche([&] { return (letto += LetturaMotore()).contains(QStringLiteral("%N?;0009")); }));
}

TEST_F(Trasmissione, LaLineaLasciataAlLettoreSeNeVaConLaChiusuraDelTabellone)
{
    ASSERT_NO_FATAL_FAILURE(LettoreSullaPortaDelTabellone());
    EXPECT_EQ(Frame([] { oTabellone->DettaglioLed(kMappa0); }), QStringList{QStringLiteral("BOARD LED 2 ") + kMappa0});
    // Handed back for the engine's next tick, the line is still held...
    EXPECT_TRUE(oComCARD.TieneLinea());
    // While the card driver holds the line, the program still counts it as its own.
    EXPECT_TRUE(Seriale::LineaDelProgramma(sim->Percorso()));
    // ...until the board is closed with the sitting: then nothing holds it.
    oTabellone->ChiudeCom();
    EXPECT_FALSE(oComCARD.TieneLinea());
    EXPECT_FALSE(Seriale::LineaDelProgramma(sim->Percorso()));

    // A reader that is not wired is given nothing to hold.
    iModoOBX = kCablaggioTabellone;
    EXPECT_EQ(Frame([] { oTabellone->DettaglioLed(kMappa0); }), QStringList{QStringLiteral("BOARD LED 2 ") + kMappa0});
    EXPECT_FALSE(oComCARD.TieneLinea());
    EXPECT_FALSE(Seriale::LineaDelProgramma(sim->Percorso()));
}

TEST_F(Trasmissione, DueNumeriDiPortaSullaStessaLinea)
{
    AvviaTabellone();
    // Port 3 and port 5 both point at the same path in Porte.txt.
    ScrivePorte(cCartella, {{kPorta, sim->Percorso()}, {5, sim->Percorso()}});
    iModoOBX = kCablaggioTabellone | kCablaggioTessere;
    iPortaRAD = 5;
    LetturaMotore();
    ASSERT_TRUE(oComCARD.PortOpen());
    // "Porte.txt" names one line twice: it is borrowed all the same (a card
    // port left open would hold the line and the board could not open it).
    EXPECT_EQ(Frame([] { oTabellone->DettaglioLed(kMappa0); }), QStringList{QStringLiteral("BOARD LED 2 ") + kMappa0});
    EXPECT_EQ(iStatoCARD, 0);
    EXPECT_FALSE(oComCARD.PortOpen());
}

TEST_F(Trasmissione, LetturaInAttesaSuUnaPortaSeparataNonSiPerde)
{
    AvviaTabellone();
    // A second simulator gives the reader a line of its own.
    Simulatore carta(PercorsoSimulatore(), {QStringLiteral("--device"), QStringLiteral("card")});
    ASSERT_FALSE(carta.Percorso().isEmpty());
    ScrivePorte(cCartella, {{kPorta, sim->Percorso()}, {4, carta.Percorso()}});
    iModoOBX = kCablaggioTabellone | kCablaggioTessere;
    iPortaRAD = 4;
    LetturaMotore();
    ASSERT_EQ(iStatoCARD, 2);
    // Aperture counts the card port's openings. The same count afterwards means the frames never
    // reopened that port.
    const uint64_t aperture = oComCARD.Aperture();
    // A card passed just before the board gets a page.
    carta.Comando(QStringLiteral("card 7"));
    ASSERT_TRUE(Finche([] { return oComCARD.InBufferCount() > 0; }));
    NuovoDriver(2);
    const QStringList visti = Frame([] {
        oTabellone->DettaglioTesto(QStringLiteral("G"));
        oTabellone->DettaglioLed(cLedPresenze);
    });
    EXPECT_EQ(visti.size(), 5);
    EXPECT_EQ(iStatoCARD, 2) << "the card port is not the board's: it is left alone";
    EXPECT_TRUE(oComCARD.PortOpen());
    EXPECT_EQ(oComCARD.Aperture(), aperture);
    // The card passed before the frames is still waiting and is read whole.
    EXPECT_TRUE(LetturaMotore().contains(QStringLiteral("%N?;0007")));
}

TEST_F(Trasmissione, UnFrameChiestoMentreUnAltroAttendeLOperatoreNonParte)
{
    ScrivePorte(cCartella, {{kPorta, QStringLiteral("/nonexistent/ttyUSB9")}});
    DialoghiConAzione d;
    // Any message that was not queued becomes a test failure instead of a wait.
    d.Fallimento = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
    d.AttendiMsg(QStringLiteral("errore su COM3 9600,n,8,1"), vbOK, true);
    // While the operator reads the message, the timer sends a page: it
    // composes its rows but does not take the port from under the frame
    // waiting, nor asks anything.
    d.azione = [] { oTabellone->DettaglioTesto(QStringLiteral("2")); };
    // ImpostaUI swaps in these dialogs only for the call, then puts the fixture's dialogs back for
    // the steps after it.
    ImpostaUI(&d);
    oTabellone->DettaglioLed(kMappa0);
    ImpostaUI(&*ui);
    // One message and no answer left: the nested call asked nothing, and the queued OK went to the
    // outer frame.
    EXPECT_EQ(d.Storia().size(), 1u);
    EXPECT_TRUE(d.Restanti().empty());
    // The nested page's rows are composed even though nothing of it is sent.
    EXPECT_EQ(oTabellone->RigaLed(1), QStringLiteral("12 "));
    EXPECT_EQ(Log().count(QStringLiteral("TxInfo=")), 3) << "the map inside, its page, the map outside";
}

TEST_F(Trasmissione, IlSimulatoreSegnalaUnFrameTroncatoESiRiallinea)
{
    // The decoder the other tests rely on: a frame cut short is reported
    // and the frame after it is still read.
    AvviaTabellone();
    const QStringList visti = Frame([&] {
        QFile f(sim->Percorso());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // These bytes are written straight to the line. The first frame stops after "AB" with no
        // closing byte, and the next frame's opening byte follows at once.
        f.write(QByteArray("\x05"
                           "1\x01"
                           "0501\x02"
                           "AB") +
                QByteArray("\x05"
                           "2\x01"
                           "0022\x04"));
    });
    // The control bytes are shown escaped in the error line, and the second frame is still decoded
    // in full.
    EXPECT_EQ(visti, (QStringList{QStringLiteral("BOARD ERR \\x051\\x010501\\x02AB (frame cut short)"),
                                  QStringLiteral("BOARD LED 2 0022")}));
}
