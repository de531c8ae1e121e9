/*
 * Tests for the radio diagnostics window against the simulated central: parsing of survey frames,
 * the written report, the antenna scan, the survey's start and stop, reset, closing, and failures.
 * The Radio fixture fixes the protocol, the port and the seat range 1 to 8, and replaces document
 * opening with a recorder. Most tests start the simulator with Avvia, drive the window through
 * cmdTest_Click, and check the state it leaves behind. They also check the lines the simulator
 * received ("RX 11", "RX 88", "RX EE", "RX AA") and that the port and xRilievoRadio are released
 * when the work ends.
 */
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "links/frmTavelix.h"
#include "platform/Documenti.h"
#include "support/LinkFixture.h"

using namespace obx;
using namespace obx::test;

namespace {

// Colour values compared with ColoreAntenna and ColoreInfo.
constexpr int32_t kRosso = 0xFF, kVerde = 0xFF00, kVerdeScuro = 0x7E00;

// Builds one six-character survey frame: a marker carrying the antenna, the unit in three nibbles
// (low first), and the battery in two nibbles (low first). For example, Frame(2, 5, 250) gives
// 0xF2, 5, 0, 0, 10, 15.
QString Frame(int antenna, int unita, int batteria)
{
    QString f;
    f += QChar(0xF0 + antenna);
    f += QChar(unita & 15);
    f += QChar((unita >> 4) & 15);
    f += QChar((unita >> 8) & 15);
    f += QChar(batteria & 15);
    f += QChar((batteria >> 4) & 15);
    return f;
}

// Each test starts with the window's globals reset, so a survey left by an earlier test cannot
// carry over.
class Radio : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // The simulator is started with the same device number (--device 7777).
        iProtocolloTLV = 7777;
        iPortaTLV = kPorta;
        iPrimoTLV = 1;
        // The report lists seats 1 to 8 unless a test narrows the range, which is why a full
        // report has 2 + 8 + 6 lines.
        iUltimoTLV = 8;
        xRilievoRadio = false;
        // Records each path the window asks to open and reports success, so no viewer is launched.
        ImpostaApriDocumento([this](const QString& p) {
            aperti << p;
            return true;
        });
    }
    void TearDown() override
    {
        ImpostaApriDocumento({});
        LinkTest::TearDown();
    }
    // The lines of the report file the window writes.
    QStringList Rapporto() { return Righe(frmTavelix::FileRapporto()); }
    // The survey is over: no polling, the window ready for another, the
    // port released.
    static void RilievoFermo(frmTavelix& f)
    {
        EXPECT_EQ(f.iStatoRilievo, 0);
        EXPECT_FALSE(f.croAsta.isActive());
        EXPECT_EQ(f.cmdTest[0]->text(), QStringLiteral("Reset"));
        EXPECT_TRUE(f.cmdTest[1]->isEnabled());
        EXPECT_FALSE(oComTLV.PortOpen());
        EXPECT_FALSE(xRilievoRadio);
    }

    // Paths handed to the document opener, in order.
    QStringList aperti;
};

}  // namespace

TEST_F(Radio, SurveyFramesAreParsedOnceAcrossReads)
{
    frmTavelix f;
    // Unit 5 heard by antennas 2 and 5 counts once; a frame cut at the end
    // waits for the rest.
    const QString due = Frame(2, 5, 250) + Frame(5, 5, 251);
    const QString terzo = Frame(1, 300, 200);
    // Two full frames plus the first three characters of a third: the tail is kept in
    // cResiduoRilievo and joined to the next read.
    f.AnalizzaRilievo(due + terzo.left(3));
    EXPECT_EQ(f.lRicevuti, 1);
    EXPECT_EQ(f.cResiduoRilievo, terzo.left(3));
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Ricevuti 1"));
    f.AnalizzaRilievo(f.cResiduoRilievo + terzo.mid(3));
    EXPECT_EQ(f.lRicevuti, 2);
    EXPECT_TRUE(f.cResiduoRilievo.isEmpty());
    // Each unit has two bytes in the map: the antennas that heard it, one bit per antenna (antenna
    // 2 gives bit 1 and antenna 5 gives bit 4, so 2 | 16), then the last battery code heard.
    EXPECT_EQ(int(uchar(f.cMappaRilievo.at(2 * 5))), 2 | 16);
    EXPECT_EQ(int(uchar(f.cMappaRilievo.at(2 * 5 + 1))), 251);
    EXPECT_EQ(int(uchar(f.cMappaRilievo.at(2 * 300))), 1);
    // Battery code 0: the unit stays not heard and counts again.
    f.AnalizzaRilievo(Frame(3, 9, 0));
    EXPECT_EQ(f.lRicevuti, 3);
    f.AnalizzaRilievo(Frame(3, 9, 100));
    EXPECT_EQ(f.lRicevuti, 4);
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Ricevuti 4"));
}

TEST_F(Radio, ReportListsTheRangeWithVoltsAndAntennas)
{
    frmTavelix f;
    iPrimoTLV = 4;
    iUltimoTLV = 7;
    // Unit 20 is outside the range 4 to 7 and is not reported. Unit 6, with code 138, is the one
    // counted as low battery.
    f.AnalizzaRilievo(Frame(1, 5, 250) + Frame(3, 5, 250) + Frame(2, 6, 138) + Frame(8, 20, 200));
    int trovati = 0, non = 0, scarichi = 0;
    ASSERT_TRUE(f.ScriveRapporto(trovati, non, scarichi));
    EXPECT_EQ(trovati, 2);
    EXPECT_EQ(non, 2);
    EXPECT_EQ(scarichi, 1);
    EXPECT_EQ(Rapporto(), QStringList({
                              "TLV      Volt     Antenne",
                              "-----    -----    --------------------",
                              "    4             NON TROVATO",
                              "    5    11.05    1 3",
                              "    6     6.10    2",
                              "    7             NON TROVATO",
                              "",
                              "",
                              "    2 Votatori trovati",
                              "    2 Votatori non ricevuti",
                              "---------------",
                              "    1 Votatori con batteria scarica",
                          }));
}

TEST_F(Radio, AntennaScanShowsWhoAnswered)
{
    Avvia({QStringLiteral("--device"), QStringLiteral("7777"), QStringLiteral("-c"), QStringLiteral("antennas 1,4")});
    // An antenna that is not there runs out its wait of one second; one
    // that is answers within it, however slow the machine.
    OrologioDalSimulatore(QStringLiteral(": absent)"), 1);
    frmTavelix f;
    f.cmdTest_Click(1);
    // Only antennas 1 and 4 are present in the simulator, so only indices 0 and 3 are expected to
    // show the found colour.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(f.ColoreAntenna(k), (k == 0 || k == 3) ? kVerde : kRosso) << k;
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Trovate 2 Antenne"));
    EXPECT_EQ(f.ColoreInfo(), kVerdeScuro);
    EXPECT_TRUE(f.cmdTest[0]->isEnabled());
    EXPECT_TRUE(f.cmdTest[2]->isEnabled());
    EXPECT_FALSE(oComTLV.PortOpen());
    EXPECT_FALSE(xRilievoRadio);
    EXPECT_TRUE(sim->AttendeRiga(QStringLiteral("RX 88")));
    EXPECT_TRUE(sim->AttendeRiga(QStringLiteral("RX AA")));
    // No trace of a vote is written by the diagnostics.
    EXPECT_FALSE(QFile::exists(cCartella + QStringLiteral("voto0012.txt")));

    // With every antenna gone, the same scan ends with no antenna found.
    sim->Comando(QStringLiteral("antennas none"));
    ASSERT_TRUE(sim->Sincronizza());
    f.cmdTest_Click(1);
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Nessuna Antenna"));
    EXPECT_EQ(f.ColoreInfo(), kRosso);
}

// A click on any button while the scan waits for an antenna runs nothing:
// the scan calls each antenna once, keeps the line to its end and gives it
// back once.
TEST_F(Radio, AClickDuringTheAntennaScanRunsNothingOfItsOwn)
{
    Avvia({QStringLiteral("--device"), QStringLiteral("7777"), QStringLiteral("-c"), QStringLiteral("antennas 1,4")});
    OrologioDalSimulatore(QStringLiteral(": absent)"), 1);
    frmTavelix f;
    bool premuti = false;
    bool lineaTenuta = true;
    QTimer tocco;
    tocco.setInterval(5);
    // Runs inside the scan's own event processing, since cmdTest_Click(1) returns only when the
    // scan has ended. The flag makes the three clicks happen once.
    QObject::connect(&tocco, &QTimer::timeout, [&] {
        // Inside the scan's wait for antenna 2 (antenna 1 has answered).
        if (premuti || f.ColoreAntenna(0) != kVerde) return;
        premuti = true;
        // Scan, reset and survey are clicked while the scan is still waiting for an antenna.
        for (int i : {1, 0, 2}) f.cmdTest_Click(i);
        lineaTenuta = oComTLV.PortOpen() && xRilievoRadio;
    });
    tocco.start();
    f.cmdTest_Click(1);
    tocco.stop();
    ASSERT_TRUE(premuti);
    EXPECT_TRUE(lineaTenuta);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(f.ColoreAntenna(k), (k == 0 || k == 3) ? kVerde : kRosso) << k;
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Trovate 2 Antenne"));
    EXPECT_EQ(f.iStatoRilievo, 0);
    EXPECT_FALSE(f.croAsta.isActive());
    EXPECT_FALSE(oComTLV.PortOpen());
    EXPECT_FALSE(xRilievoRadio);
    ASSERT_TRUE(sim->AttendeRiga(QStringLiteral("RX AA")));
    ASSERT_TRUE(sim->Sincronizza());
    // The counts prove that the nested clicks sent nothing: one call per antenna, no survey start,
    // and a single final reset.
    EXPECT_EQ(sim->Conta(QStringLiteral("RX 11")), 1);
    EXPECT_EQ(sim->Conta(QStringLiteral("RX 88")), 1);
    EXPECT_EQ(sim->Conta(QStringLiteral("RX EE")), 0);
    EXPECT_EQ(sim->Conta(QStringLiteral("RX AA")), 1);
}

TEST_F(Radio, SurveyHoldsThePortAndStopWritesAndOpensTheReport)
{
    // The simulator sends units 1 to 3 with antennas 1 and 2 and unit 7 with antenna 3. The
    // --split and --gap options make the survey arrive across several reads.
    Avvia({QStringLiteral("--device"), QStringLiteral("7777"), QStringLiteral("--split"), QStringLiteral("4"),
           QStringLiteral("--gap"), QStringLiteral("5"), QStringLiteral("-c"), QStringLiteral("units 1-3 250 1,2"),
           QStringLiteral("-c"), QStringLiteral("unit 7 138 3")});
    frmTavelix f;
    f.cmdTest_Click(2);
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Premere i tasti C e ON"));
    EXPECT_EQ(f.iStatoRilievo, 1);
    EXPECT_TRUE(f.croAsta.isActive());
    EXPECT_EQ(f.cmdTest[0]->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(f.cmdTest[1]->isEnabled());
    EXPECT_TRUE(oComTLV.PortOpen());
    EXPECT_TRUE(xRilievoRadio);
    ASSERT_TRUE(Finche([&] { return f.lRicevuti == 4; }, 5000)) << f.lRicevuti;
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Ricevuti 4"));
    EXPECT_TRUE(xRilievoRadio);

    f.cmdTest_Click(0);
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Trovati 4 Votatori"));
    EXPECT_EQ(f.ColoreInfo(), kVerdeScuro);
    RilievoFermo(f);
    EXPECT_EQ(aperti, QStringList({frmTavelix::FileRapporto()}));
    const QStringList r = Rapporto();
    // Two header lines, one line per seat 1 to 8, and six summary lines.
    ASSERT_EQ(r.size(), 2 + 8 + 6);
    EXPECT_EQ(r[2], QStringLiteral("    1    11.05    1 2"));
    EXPECT_EQ(r[8], QStringLiteral("    7     6.10    3"));
    EXPECT_EQ(r[9], QStringLiteral("    8             NON TROVATO"));
    EXPECT_EQ(r[12], QStringLiteral("    4 Votatori trovati"));
    EXPECT_EQ(r[15], QStringLiteral("    1 Votatori con batteria scarica"));
    EXPECT_TRUE(sim->AttendeRiga(QStringLiteral("RX EE")));
    EXPECT_TRUE(sim->AttendeRiga(QStringLiteral("RX AA")));
}

TEST_F(Radio, StopWithNothingHeardSaysSoInRed)
{
    Avvia({QStringLiteral("--device"), QStringLiteral("7777")});
    frmTavelix f;
    f.cmdTest_Click(2);
    ASSERT_EQ(f.iStatoRilievo, 1);
    f.cmdTest_Click(0);
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Nessun Votatore"));
    EXPECT_EQ(f.ColoreInfo(), kRosso);
    const QStringList r = Rapporto();
    ASSERT_EQ(r.size(), 16);
    for (int i = 2; i < 10; ++i) EXPECT_TRUE(r[i].endsWith(QStringLiteral("NON TROVATO"))) << r[i].toStdString();
    EXPECT_EQ(r[13], QStringLiteral("    8 Votatori non ricevuti"));
}

TEST_F(Radio, ResetWhenIdle)
{
    Avvia({QStringLiteral("--device"), QStringLiteral("7777")});
    frmTavelix f;
    f.cmdTest_Click(0);
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Comando Eseguito"));
    EXPECT_EQ(f.ColoreInfo(), kVerdeScuro);
    EXPECT_FALSE(oComTLV.PortOpen());
    EXPECT_TRUE(sim->AttendeRiga(QStringLiteral("RX AA")));
    EXPECT_TRUE(aperti.isEmpty());
}

TEST_F(Radio, ClosingTheWindowStopsTheSurvey)
{
    Avvia({QStringLiteral("--device"), QStringLiteral("7777"), QStringLiteral("-c"), QStringLiteral("unit 2 250 1")});
    frmTavelix f;
    f.show();
    f.cmdTest_Click(2);
    ASSERT_TRUE(Finche([&] { return f.lRicevuti == 1; }, 5000));
    f.close();
    EXPECT_EQ(f.iStatoRilievo, 0);
    EXPECT_FALSE(f.croAsta.isActive());
    EXPECT_FALSE(oComTLV.PortOpen());
    EXPECT_FALSE(xRilievoRadio);
    EXPECT_TRUE(sim->AttendeRiga(QStringLiteral("RX EE")));
    EXPECT_TRUE(sim->AttendeRiga(QStringLiteral("RX AA")));
    EXPECT_EQ(Rapporto().value(3), QStringLiteral("    2    11.05    1"));
}

TEST_F(Radio, AFailedStopIsReportedAndTheSurveyEnds)
{
    Avvia({QStringLiteral("--device"), QStringLiteral("7777")});
    frmTavelix f;
    f.cmdTest_Click(2);
    ASSERT_EQ(f.iStatoRilievo, 1);
    // With polling stopped, the first send after Termina is the stop command.
    f.croAsta.stop();  // no poll in between: the first thing to fail is the stop
    sim->Termina();
    // Each expected failure message is answered with Cancel.
    ui->AttendiMsg(QStringLiteral("8024\n"), vbCancel, true);  // the stop
    ui->AttendiMsg(QStringLiteral("8024\n"), vbCancel, true);  // the stop once more, on closing
    f.cmdTest_Click(0);
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Trasmissione Fallita (0xAA)"));
    EXPECT_EQ(f.ColoreInfo(), kRosso);
    RilievoFermo(f);
    EXPECT_EQ(aperti.size(), 1);  // what was heard is reported all the same
}

TEST_F(Radio, ASurveyThatCannotStartLeavesTheScanAvailable)
{
    // Points the port at a device that does not exist, so opening fails and the survey never
    // starts.
    ScrivePorte(cCartella, {{kPorta, QStringLiteral("/nonexistent/ttyUSB9")}});
    ui->AttendiMsg(QStringLiteral("Errore su COM3"), vbOK, true);
    frmTavelix f;
    f.cmdTest_Click(2);
    EXPECT_EQ(f.txtInfo->text(), QStringLiteral("Apertura COM3 Fallita"));
    EXPECT_EQ(f.ColoreInfo(), kRosso);
    EXPECT_EQ(f.iStatoRilievo, 0);
    EXPECT_TRUE(f.cmdTest[1]->isEnabled());
    EXPECT_FALSE(xRilievoRadio);
}
