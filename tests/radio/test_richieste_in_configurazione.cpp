// The system configuration and the radio diagnostics opened between votes
// while the console holds the radio central's line for the requests to
// speak: the line stays the console's, and a request keyed while the
// window is open is booked.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "links/ComSeriali.h"
#include "links/Votatori.h"
#include "links/frmTavelix.h"
#include "platform/Elenchi.h"
#include "shell/AgganciConfig.h"
#include "shell/Globali.h"
#include "shell/VotoInCorso.h"
#include "shell/frmConfig.h"
#include "shell/frmParam.h"
#include "support/ConsoleRadio.h"

namespace obx::test {
namespace {

class RichiesteInConfigurazione : public ConsoleRadio {
protected:
    void SetUp() override
    {
        ConsoleRadio::SetUp();
        m_agganci = AgganciDialoghiConfig();
        // The port check the start-up wires in; the file is not touched.
        AgganciDialoghiConfig().TestaPorta = TestaPorta;
        AgganciDialoghiConfig().TestaCentralina = TestaCentralina;
        AgganciDialoghiConfig().GestisceConfig = [](bool) {};
    }
    void TearDown() override
    {
        AgganciDialoghiConfig() = m_agganci;
        ConsoleRadio::TearDown();
    }

    // Presses the central's test button of the configuration on "Com 3".
    static void ProvaCentralina(frmConfig& config)
    {
        auto* porte = config.findChild<QComboBox*>(QStringLiteral("cmbPorteTLV"));
        auto* prova = config.findChild<QPushButton*>(QStringLiteral("cmdComTest"));
        ASSERT_NE(porte, nullptr);
        ASSERT_NE(prova, nullptr);
        porte->setEditText(QStringLiteral("Com 3"));
        prova->click();
    }

    // Presses the buttons of the radio diagnostics in turn ("Reset",
    // "Antenne", "Batterie"); when a survey starts it is stopped.
    static void ProvaDiagnostica(frmTavelix& diagnostica)
    {
        for (QPushButton* b : diagnostica.cmdTest) {
            b->click();
            if (diagnostica.iStatoRilievo == 1) diagnostica.cmdTest[0]->click();
        }
    }

    static QString InUsoDallaConsole()
    {
        return QStringLiteral("Porta COM3 in uso dalla Console per le prenotazioni: prova non eseguita.\n"
                              "Sospendere o chiudere la seduta per provare la centralina.");
    }

    // The console open with the requests to speak and holding the central's
    // line between votes.
    void ConsoleSullaLinea(frmCons*& f, const QStringList& opzioni = {})
    {
        f = ApreConRichieste(opzioni);
        ASSERT_NE(f, nullptr);
        ASSERT_NO_FATAL_FAILURE(PrendeLaLinea(f));
        aperture = oComTLV.Aperture();
    }

    // A request to speak keyed at seat 4: it waits on the line.
    void ChiedeLaParola()
    {
        simulatore->Comando(QStringLiteral("speak ") + QString::number(aPosti[4].iVotatoreAN));
        ASSERT_TRUE(simulatore->Sincronizza());
    }

    // The line is the console's as it was: not reopened, and none of the
    // given commands reached the central.
    void LineaDellaConsole(const QStringList& nonInviati)
    {
        EXPECT_TRUE(oComTLV.PortOpen());
        EXPECT_EQ(oComTLV.Aperture(), aperture);
        ASSERT_TRUE(simulatore->Sincronizza());
        for (const QString& comando : nonInviati) EXPECT_EQ(simulatore->Conta(comando), 0) << comando.toStdString();
    }

    // The request keyed by ChiedeLaParola reaches the console's list.
    static void Prenotato(frmCons* f)
    {
        EXPECT_TRUE(Finche([&] {
            f->croTimer_Timer();
            return f->lstPrenotati()->ListCount() > 0;
        }));
        ASSERT_EQ(f->lstPrenotati()->ListCount(), 1);
        EXPECT_EQ(f->lstPrenotati()->List(0), QStringLiteral("ESPOSITO G."));
    }

    // The times the central's line had been opened when the console took it.
    uint64_t aperture = 0;

private:
    AgganciConfig m_agganci;
};

TEST_F(RichiesteInConfigurazione, ARequestKeyedWhileTheConfigurationIsOpenIsBooked)
{
    // Between votes the console holds the central's line.
    frmCons* f = nullptr;
    ASSERT_NO_FATAL_FAILURE(ConsoleSullaLinea(f));

    auto config = std::make_unique<frmConfig>();
    // The central's port is listed, and left to the console.
    auto* porte = config->findChild<QComboBox*>(QStringLiteral("cmbPorteTLV"));
    ASSERT_NE(porte, nullptr);
    EXPECT_GE(porte->findText(QStringLiteral("Com 3")), 0);
    EXPECT_TRUE(oComTLV.PortOpen());
    EXPECT_EQ(oComTLV.Aperture(), aperture);
    ASSERT_NO_FATAL_FAILURE(ChiedeLaParola());
    config.reset();

    Prenotato(f);
}

TEST_F(RichiesteInConfigurazione, TheCentralIsNotTestedOnTheLineTheConsoleHolds)
{
    frmCons* f = nullptr;
    ASSERT_NO_FATAL_FAILURE(ConsoleSullaLinea(f, {"-c", "antennas 1"}));

    frmConfig config;
    // Keyed just before the button is pressed: it waits on the line.
    ASSERT_NO_FATAL_FAILURE(ChiedeLaParola());
    (*ui)->AttendiMsg(InUsoDallaConsole());
    ProvaCentralina(config);
    EXPECT_TRUE((*ui)->Restanti().empty());
    const auto& visti = (*ui)->Storia();
    if (!visti.empty()) EXPECT_EQ(visti.back().titolo, QStringLiteral("O.B.X."));

    // No antenna called, the central not stopped.
    ASSERT_NO_FATAL_FAILURE(LineaDellaConsole({QStringLiteral("RX 11"), QStringLiteral("RX AA")}));

    Prenotato(f);
}

TEST_F(RichiesteInConfigurazione, TheCentralIsNotTestedWhileAVoteIsInHand)
{
    ASSERT_TRUE(AvviaCentrale({"-c", "antennas 1"}));
    Simulatore& sim = *simulatore;
    frmConfig config;
    {
        // A vote being armed: the link is not open yet, and it is the vote's.
        const ImpegnoVoto impegno;
        (*ui)->AttendiMsg(QString::fromUtf8(kMsgVotoInCorso));
        ProvaCentralina(config);
        EXPECT_TRUE((*ui)->Restanti().empty());
        EXPECT_FALSE(oComTLV.PortOpen());
    }
    ASSERT_TRUE(sim.Sincronizza());
    EXPECT_EQ(sim.Conta(QStringLiteral("RX 11")), 0);

    // With the vote over the test runs.
    (*ui)->AttendiMsg(QStringLiteral("Ok (e-tavelix)"));
    ProvaCentralina(config);
    EXPECT_TRUE((*ui)->Restanti().empty());
    EXPECT_TRUE(sim.AttendeRiga(QStringLiteral("RX 11")));
    EXPECT_FALSE(oComTLV.PortOpen());
}

TEST_F(RichiesteInConfigurazione, TheRadioDiagnosticsAreNotRunOnTheLineTheConsoleHolds)
{
    frmCons* f = nullptr;
    ASSERT_NO_FATAL_FAILURE(ConsoleSullaLinea(f, {"-c", "antennas 1"}));

    // "Setup" of the general parameters opens the diagnostics, whose
    // buttons are pressed there one by one.
    iModoOBX |= kCablaggioVotatori;
    AgganciDialoghiConfig().MostraDiagnosticaRadio = [](QWidget* padre) {
        frmTavelix diagnostica(padre);
        ProvaDiagnostica(diagnostica);
        EXPECT_EQ(diagnostica.iStatoRilievo, 0);
    };
    frmParam param;
    param.show();
    auto* setup = param.findChild<QPushButton*>(QStringLiteral("cmdParam(2)"));
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->isEnabled());

    // Keyed just before "Setup" is pressed: it waits on the line.
    ASSERT_NO_FATAL_FAILURE(ChiedeLaParola());
    for (int i = 0; i < 3; ++i) (*ui)->AttendiMsg(InUsoDallaConsole());
    setup->click();
    EXPECT_TRUE((*ui)->Restanti().empty());
    for (const auto& visto : (*ui)->Storia()) EXPECT_EQ(visto.titolo, QStringLiteral("O.B.X."));
    EXPECT_FALSE(xRilievoRadio);

    // No antenna called, no survey, the central not stopped.
    ASSERT_NO_FATAL_FAILURE(
        LineaDellaConsole({QStringLiteral("RX 11"), QStringLiteral("RX EE"), QStringLiteral("RX AA")}));

    Prenotato(f);
}

TEST_F(RichiesteInConfigurazione, TheRadioDiagnosticsAreNotRunWhileAVoteIsInHand)
{
    ASSERT_TRUE(AvviaCentrale({"-c", "antennas 1"}));
    Simulatore& sim = *simulatore;
    frmTavelix diagnostica;
    {
        // A vote being armed: the link is not open yet, and it is the vote's.
        const ImpegnoVoto impegno;
        for (int i = 0; i < 3; ++i) (*ui)->AttendiMsg(QString::fromUtf8(kMsgVotoInCorso));
        ProvaDiagnostica(diagnostica);
        EXPECT_TRUE((*ui)->Restanti().empty());
        EXPECT_FALSE(oComTLV.PortOpen());
        EXPECT_EQ(diagnostica.iStatoRilievo, 0);
        EXPECT_FALSE(xRilievoRadio);
    }
    ASSERT_TRUE(sim.Sincronizza());
    EXPECT_EQ(sim.Conta(QStringLiteral("RX ")), 0);

    // With the vote over the central is reset.
    diagnostica.cmdTest[0]->click();
    EXPECT_EQ(diagnostica.txtInfo->text(), QStringLiteral("Comando Eseguito"));
    EXPECT_TRUE(sim.AttendeRiga(QStringLiteral("RX AA")));
    EXPECT_FALSE(oComTLV.PortOpen());
}

}  // namespace
}  // namespace obx::test
