// The system configuration opened between votes while the console holds the
// radio central's line for the requests to speak: the line stays the
// console's, and a request keyed while the window is open is booked.
#include <QComboBox>
#include <memory>

#include "links/ComSeriali.h"
#include "links/Votatori.h"
#include "platform/Elenchi.h"
#include "shell/AgganciConfig.h"
#include "shell/Globali.h"
#include "shell/frmConfig.h"
#include "support/ConsoleProva.h"
#include "support/Simulatore.h"

namespace obx::test {
namespace {

class RichiesteInConfigurazione : public ConsoleProva {
protected:
    void SetUp() override
    {
        ConsoleProva::SetUp();
        m_agganci = AgganciDialoghiConfig();
        // The port check the start-up wires in; the file is not touched.
        AgganciDialoghiConfig().TestaPorta = TestaPorta;
        AgganciDialoghiConfig().GestisceConfig = [](bool) {};
    }
    void TearDown() override
    {
        AgganciDialoghiConfig() = m_agganci;
        if (oComTLV.PortOpen()) oComTLV.SetPortOpen(false);
        ConsoleProva::TearDown();
        iPrenotazioni = 0;
        iProtocolloTLV = 4010;
    }

private:
    AgganciConfig m_agganci;
};

TEST_F(RichiesteInConfigurazione, ARequestKeyedWhileTheConfigurationIsOpenIsBooked)
{
    Simulatore sim(PercorsoSimulatore(), {"--device", "7777"});
    ASSERT_FALSE(sim.Percorso().isEmpty());
    ScrivePorte(archivio->Cartella(), {{3, sim.Percorso()}});
    iProtocolloTLV = 7777;
    iPortaTLV = 3;
    iPrenotazioni = kPrenotazioniDaVotatori;
    xRilievoRadio = false;
    frmCons* f = Apre();
    ASSERT_NE(f, nullptr);
    ApreSeduta(f);
    for (size_t i = 1; i < aPosti.size(); ++i) aPosti[i].iStato = 9;

    // Between votes the console holds the central's line.
    f->croTimer_Timer();
    ASSERT_TRUE(oComTLV.PortOpen());
    ASSERT_TRUE(sim.AttendeRiga(QStringLiteral("RX BB (start)")));
    const uint64_t aperture = oComTLV.Aperture();

    auto config = std::make_unique<frmConfig>();
    // The central's port is listed, and left to the console.
    auto* porte = config->findChild<QComboBox*>(QStringLiteral("cmbPorteTLV"));
    ASSERT_NE(porte, nullptr);
    EXPECT_GE(porte->findText(QStringLiteral("Com 3")), 0);
    EXPECT_TRUE(oComTLV.PortOpen());
    EXPECT_EQ(oComTLV.Aperture(), aperture);
    sim.Comando(QStringLiteral("speak ") + QString::number(aPosti[4].iVotatoreAN));
    ASSERT_TRUE(sim.Sincronizza());
    config.reset();

    EXPECT_TRUE(Finche([&] {
        f->croTimer_Timer();
        return f->lstPrenotati()->ListCount() > 0;
    }));
    ASSERT_EQ(f->lstPrenotati()->ListCount(), 1);
    EXPECT_EQ(f->lstPrenotati()->List(0), QStringLiteral("ESPOSITO G."));
}

}  // namespace
}  // namespace obx::test
