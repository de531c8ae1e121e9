/*
 * Exercises the serial-line wrapper Seriale and the mapping from COM numbers to device paths, on
 * the LinkTest fixture. Avvia starts the fixture's simulator (sim), which stands at the far end of
 * a line. Tests send it commands, wait for the lines it reports, and poll the port with
 * AttendeDati. Error numbers, CommEvent and the timers check how each failure is reported and that
 * none blocks. The last test hands an open line from one Seriale to another and checks that
 * nothing waiting on it is lost.
 */
#include <QElapsedTimer>

#include "support/LinkFixture.h"

using namespace obx;
using namespace obx::test;

namespace {

// An empty subclass that only names the suite.
class SerialeTest : public LinkTest {};

}  // namespace

TEST_F(SerialeTest, PortNumberNamesTheDeviceOfPorteTxtElseTtyS)
{
    // Without Porte.txt, COM n maps to /dev/ttyS(n-1): COM 3 gives ttyS2 and COM 1 gives ttyS0.
    EXPECT_EQ(DispositivoCom(3), QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(DispositivoCom(1), QStringLiteral("/dev/ttyS0"));
    QFile f(cCartella + QStringLiteral("Porte.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The entries cover a CRLF ending, spaces around '=', a non-numeric key and a two-digit port;
    // COM 2 is not listed and falls back to ttyS1.
    f.write("1=/dev/ttyUSB0\r\n3 = /dev/pts/77\nPRN=/dev/usb/lp0\n13=/dev/x13\n");
    f.close();
    EXPECT_EQ(DispositivoCom(1), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(DispositivoCom(2), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(DispositivoCom(13), QStringLiteral("/dev/x13"));
    EXPECT_EQ(VocePorte(QStringLiteral("PRN")), QStringLiteral("/dev/usb/lp0"));
    Seriale s;
    // SetCommPort takes the device named in Porte.txt; SetDispositivo sets a path directly, in
    // place of it.
    ASSERT_TRUE(s.SetCommPort(1));
    EXPECT_EQ(s.Dispositivo(), QStringLiteral("/dev/ttyUSB0"));
    ASSERT_TRUE(s.SetDispositivo(QStringLiteral("/dev/pts/5")));
    EXPECT_EQ(s.Dispositivo(), QStringLiteral("/dev/pts/5"));
}

TEST_F(SerialeTest, SettingsAreChecked)
{
    struct Caso {
        const char* s;
        bool ok;
    };
    // Valid: baud rates 9600 and 460800, parity in either case, 7 or 8 data bits, stop bits 1, 1.5
    // or 2. Refused: 9601, parity x, 9 data bits, a missing field, an empty string, a non-numeric
    // rate, 3 stop bits.
    const Caso casi[] = {
        {"9600,n,8,1", true},  {"460800,N,8,1", true}, {"9600,E,7,2", true},  {"19200,o,8,1.5", true},
        {"9601,n,8,1", false}, {"9600,x,8,1", false},  {"9600,n,9,1", false}, {"9600,n,8", false},
        {"", false},           {"abc,n,8,1", false},   {"9600,n,8,3", false},
    };
    Seriale s;
    for (const Caso& c : casi) {
        // The previous value is read first, so each refused string is shown to leave the settings
        // as they were.
        const QString prima = s.Settings();
        EXPECT_EQ(s.SetSettings(QString::fromLatin1(c.s)), c.ok) << c.s;
        if (!c.ok) {
            EXPECT_EQ(s.Errore().numero, comErrImpostazioni) << c.s;
            EXPECT_EQ(s.Settings(), prima) << c.s;
        }
    }
}

TEST_F(SerialeTest, MissingOrWrongDeviceFailsAtOnceWithAMessage)
{
    struct Caso {
        QString dispositivo;
        int numero;
    };
    // One path that does not exist and one that exists but is not a serial line, each with its own
    // error number.
    const Caso casi[] = {
        {QStringLiteral("/nonexistent/ttyUSB9"), comErrInesistente},
        {QStringLiteral("/dev/null"), comErrPortaNonValida},
    };
    for (const Caso& c : casi) {
        ScrivePorte(cCartella, {{kPorta, c.dispositivo}});
        Seriale s;
        ASSERT_TRUE(s.SetCommPort(kPorta));
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(s.SetPortOpen(true)) << c.dispositivo.toStdString();
        // The failure comes back in under a second, without waiting on the device.
        EXPECT_LT(t.elapsed(), 1000);
        EXPECT_FALSE(s.PortOpen());
        EXPECT_EQ(s.Errore().numero, c.numero) << c.dispositivo.toStdString();
        EXPECT_TRUE(s.Errore().descrizione.contains(c.dispositivo)) << s.Errore().descrizione.toStdString();
        // Output on a port that never opened fails, and its error number replaces the open error.
        EXPECT_FALSE(s.Output(QStringLiteral("x")));
        EXPECT_EQ(s.Errore().numero, comErrNonAperta);
    }
}

TEST_F(SerialeTest, ABusyDeviceIsRefused)
{
    Avvia({});
    Seriale a, b;
    ASSERT_TRUE(a.SetDispositivo(sim->Percorso()));
    ASSERT_TRUE(b.SetDispositivo(sim->Percorso()));
    ASSERT_TRUE(a.SetPortOpen(true));
    // A second open of a device already held by another Seriale is refused with an "in uso"
    // message; once a closes, b opens.
    EXPECT_FALSE(b.SetPortOpen(true));
    EXPECT_EQ(b.Errore().numero, comErrPortaOccupata);
    EXPECT_TRUE(b.Errore().descrizione.contains(QStringLiteral("in uso")));
    ASSERT_TRUE(a.SetPortOpen(false));
    EXPECT_TRUE(b.SetPortOpen(true));
}

TEST_F(SerialeTest, TextModeIsWindows1252AndInputLenLimitsARead)
{
    Avvia({});
    Seriale s;
    ASSERT_TRUE(s.SetCommPort(kPorta));
    ASSERT_TRUE(s.SetPortOpen(true));
    // Modem lines on a device that has none are no failure.
    EXPECT_TRUE(s.SetDTREnable(true));
    EXPECT_TRUE(s.SetRTSEnable(true));
    EXPECT_TRUE(s.SetHandshaking(comRTS));
    EXPECT_TRUE(s.SetSettings(QStringLiteral("460800,N,8,1")));
    // Changing the port number while the port is open is refused.
    EXPECT_FALSE(s.SetCommPort(4));
    EXPECT_EQ(s.Errore().numero, comErrPortaAperta);

    // The simulator sends four bytes: 'A', 'B', 0xE8 and 0x80.
    sim->Comando(QStringLiteral("raw AB\\xE8\\x80"));
    ASSERT_TRUE(sim->AttendeRiga(QStringLiteral("TX AB")));
    QElapsedTimer t;
    t.start();
    while (s.InBufferCount() < 4 && t.elapsed() < 2000) s.AttendeDati(10);
    ASSERT_EQ(s.InBufferCount(), 4);
    // InputLen 2 takes exactly two characters and leaves the rest; InputLen 0 takes everything
    // left.
    s.SetInputLen(2);
    EXPECT_EQ(s.Input(), QStringLiteral("AB"));
    EXPECT_EQ(s.InBufferCount(), 2);
    s.SetInputLen(0);
    // In Windows-1252 the bytes E8 and 80 are "è" and "€".
    EXPECT_EQ(s.Input(), QString::fromUtf8("è€"));
    EXPECT_EQ(s.InBufferCount(), 0);

    EXPECT_TRUE(s.Output(QString::fromUtf8("Mp è")));
    ASSERT_TRUE(sim->AttendeRiga(QStringLiteral("RX Mp")));
    EXPECT_TRUE(s.SetPortOpen(false));
    EXPECT_TRUE(s.SetPortOpen(false));  // closing a closed port is harmless
}

TEST_F(SerialeTest, BinaryModeGivesOneCharacterPerByte)
{
    // The simulator is started with the device argument "7777".
    Avvia({QStringLiteral("--device"), QStringLiteral("7777")});
    Seriale s;
    ASSERT_TRUE(s.SetCommPort(kPorta));
    ASSERT_TRUE(s.SetInputMode(comInputModeBinary));
    ASSERT_TRUE(s.SetPortOpen(true));
    sim->Comando(QStringLiteral("hex F1 0A 00 80 FF"));
    QElapsedTimer t;
    t.start();
    while (s.InBufferCount() < 5 && t.elapsed() < 2000) s.AttendeDati(10);
    s.SetInputLen(2);
    const QString a = s.Input();
    ASSERT_EQ(a.size(), 2);
    // In binary mode each byte becomes one QChar of the same code, 0x0A included.
    EXPECT_EQ(a.at(0).unicode(), 0xF1);
    EXPECT_EQ(a.at(1).unicode(), 0x0A);
    s.SetInputLen(0);
    // InputBytes returns the remaining raw bytes, NUL among them.
    EXPECT_EQ(s.InputBytes(), QByteArray("\x00\x80\xFF", 3));
    // A string goes out one byte per character.
    EXPECT_TRUE(s.Output(QString(QChar(0xBB))));
    // QChar 0xBB goes out as the single byte BB.
    EXPECT_TRUE(sim->AttendeRiga(QStringLiteral("RX BB")));
}

TEST_F(SerialeTest, WriteAndCloseAreBoundedOnALineThatTakesNothing)
{
    // A stalled simulator reads nothing; the limits are checked without handshaking and with RTS.
    Avvia({QStringLiteral("--stall")});
    for (int h : {comNone, comRTS}) {
        Seriale s;
        ASSERT_TRUE(s.SetCommPort(kPorta));
        ASSERT_TRUE(s.SetHandshaking(h));
        ASSERT_TRUE(s.SetPortOpen(true));
        s.SetTempoScrittura(300);
        QElapsedTimer t;
        t.start();
        // With the write limit set to 300, a 1 MiB write fails within two seconds and reports a
        // transmit timeout.
        EXPECT_FALSE(s.Output(QByteArray(1 << 20, 'x')));
        EXPECT_LT(t.elapsed(), 2000);
        EXPECT_EQ(s.Errore().numero, comErrScrittura);
        EXPECT_EQ(s.CommEvent(), comEventTxTimeout);
        t.restart();
        // Closing with unsent data still returns true, in under 1.5 s.
        EXPECT_TRUE(s.SetPortOpen(false));
        EXPECT_LT(t.elapsed(), 1500);
    }
}

TEST_F(SerialeTest, AnUnpluggedDeviceIsReportedOnceAndNothingHangs)
{
    Avvia({});
    Seriale s;
    ASSERT_TRUE(s.SetCommPort(kPorta));
    ASSERT_TRUE(s.SetPortOpen(true));
    // Ending the simulator makes the device vanish, as if it were unplugged.
    sim->Termina();
    QElapsedTimer t;
    t.start();
    int n = 0;
    while ((n = s.InBufferCount()) == 0 && t.elapsed() < 2000) s.AttendeDati(10);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(s.Errore().numero, comErrScollegato);
    EXPECT_EQ(s.CommEvent(), comEventDevice);
    EXPECT_EQ(s.InBufferCount(), 0);  // said once
    // After the loss, writes fail, and closing is still quick and returns true.
    EXPECT_FALSE(s.Output(QStringLiteral("Sf")));
    t.restart();
    EXPECT_TRUE(s.SetPortOpen(false));
    EXPECT_LT(t.elapsed(), 1000);
}

TEST_F(SerialeTest, CardReaderRecordsArriveOnAPortWithRtsHandshake)
{
    Avvia({QStringLiteral("--device"), QStringLiteral("card")});
    // The card port as the console sets it up.
    Seriale s;
    ASSERT_TRUE(s.SetCommPort(kPorta));
    ASSERT_TRUE(s.SetSettings(QStringLiteral("9600,N,8,1")));
    ASSERT_TRUE(s.SetOutBufferSize(1024));
    ASSERT_TRUE(s.SetInBufferSize(2048));
    ASSERT_TRUE(s.SetDTREnable(true));
    ASSERT_TRUE(s.SetRTSEnable(true));
    ASSERT_TRUE(s.SetHandshaking(comRTS));
    ASSERT_TRUE(s.SetParityReplace(QString()));
    ASSERT_TRUE(s.SetInputLen(0));
    ASSERT_TRUE(s.SetPortOpen(true));
    sim->Comando(QStringLiteral("card 7 80"));
    QElapsedTimer t;
    t.start();
    while (s.InBufferCount() < 24 && t.elapsed() < 2000) s.AttendeDati(10);
    EXPECT_EQ(s.Input(), QStringLiteral("%N?;0007?;\r\n%N?;0080?;\r\n"));
}

TEST_F(SerialeTest, ALineHandedOverKeepsWhatWaitsOnItUntilTakenUpOrLetGo)
{
    Avvia({QStringLiteral("--device"), QStringLiteral("card")});
    const QString linea = sim->Percorso();
    // a and b pass the line between them; fuori is a third object that tries to open the same
    // device.
    Seriale a, b, fuori;
    ASSERT_TRUE(a.SetDispositivo(linea));
    ASSERT_TRUE(b.SetDispositivo(linea));
    ASSERT_TRUE(fuori.SetDispositivo(linea));
    ASSERT_TRUE(a.SetPortOpen(true));
    // One record already taken from the device, one still in it.
    sim->Comando(QStringLiteral("card 7"));
    ASSERT_TRUE(sim->Sincronizza());
    // The first record waits in a's buffer; the second, sent after, is still in the device.
    ASSERT_TRUE(Finche([&] { return a.InBufferCount() > 0; }));
    sim->Comando(QStringLiteral("card 9"));
    ASSERT_TRUE(sim->Sincronizza());

    // After CedeLinea, neither a nor b is open; b holds the line.
    ASSERT_TRUE(a.CedeLinea(b));
    EXPECT_FALSE(a.PortOpen());
    EXPECT_FALSE(a.TieneLinea());
    EXPECT_FALSE(b.PortOpen());
    EXPECT_TRUE(b.TieneLinea());
    // Held, the line is still the program's: nobody else opens it.
    EXPECT_TRUE(Seriale::LineaDelProgramma(linea));
    EXPECT_FALSE(fuori.SetPortOpen(true));
    // The refusal is the same busy error as for a device open in another Seriale.
    EXPECT_EQ(fuori.Errore().numero, comErrPortaOccupata);
    // What arrives meanwhile waits on it.
    sim->Comando(QStringLiteral("card 12"));
    ASSERT_TRUE(sim->Sincronizza());

    ASSERT_TRUE(b.SetPortOpen(true));
    // Opening b takes up the held line: Ripresa reports it, and b no longer merely holds the line.
    EXPECT_TRUE(b.Ripresa());
    EXPECT_FALSE(b.TieneLinea());
    const QString tutto = QStringLiteral("%N?;0007?;\r\n%N?;0009?;\r\n%N?;0012?;\r\n");
    // All three records reach b in order, 36 characters, including the one already in a's buffer
    // before the handover.
    EXPECT_TRUE(Finche([&] { return b.InBufferCount() >= tutto.size(); }));
    EXPECT_EQ(b.Input(), tutto);

    // Handed back and closed by its holder, the line is the device's again.
    ASSERT_TRUE(b.CedeLinea(a));
    // a, holding the line again, closes it; the program no longer owns the device, and fuori opens
    // it as a fresh open, not a resumed one.
    ASSERT_TRUE(a.SetPortOpen(false));
    EXPECT_FALSE(a.TieneLinea());
    EXPECT_FALSE(Seriale::LineaDelProgramma(linea));
    EXPECT_TRUE(fuori.SetPortOpen(true));
    EXPECT_FALSE(fuori.Ripresa());
}
