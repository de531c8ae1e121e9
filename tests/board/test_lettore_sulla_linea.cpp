// The card reader on the LED board's own line, on the real console against
// the simulated board and reader sharing one pseudo-terminal: every seat
// click sends the board its frames on that line, and a card passed around
// them still enters its member.
#include "board/Etichetta.h"
#include "console/LettoreTessere.h"
#include "links/ComSeriali.h"
#include "links/Tabellone.h"
#include "shell/Globali.h"
#include "support/ConsoleProva.h"
#include "support/Simulatore.h"

namespace obx::test {
namespace {

class LettoreSullaLinea : public ConsoleProva {
protected:
    void TearDown() override
    {
        ConsoleProva::TearDown();
        if (oComCARD.PortOpen() || oComCARD.TieneLinea()) oComCARD.SetPortOpen(false);
        if (oComTAB.PortOpen()) oComTAB.SetPortOpen(false);
        iStatoCARD = 0;
        iPortaRAD = 0;
        RecordTessereInCorso().Svuota();
    }

    // The "E" events written for the seat since the first `da` rows.
    static int Entrate(size_t da, const Posto& p)
    {
        const auto ev = EventiRegistrati();
        int n = 0;
        for (size_t i = da; i < ev.size(); ++i)
            if (ev[i].lettera == u"E" && ev[i].nome == p.cNomeAN.trimmed()) ++n;
        return n;
    }

    // The console with its sitting open, the board and the reader on one
    // simulated line, card 7 held by seat 4 and card 9 by seat 5 (both
    // absent), and the engine holding the reader's port.
    frmCons* ApreSullaLinea()
    {
        sim = std::make_unique<Simulatore>(PercorsoSimulatore(), QStringList{"--device", "board", "--device", "card"});
        if (sim->Percorso().isEmpty()) return nullptr;
        ScrivePorte(archivio->Cartella(), {{3, sim->Percorso()}});
        iModoOBX = kCablaggioVotatori | kCablaggioTabellone | kCablaggioTessere;
        iPortaTAB = 3;
        iPortaRAD = 3;
        iTipoTAB = 1;
        iStatoCARD = 0;
        RecordTessereInCorso().Svuota();
        frmCons* f = Apre();
        if (!f) return nullptr;
        ApreSeduta(f);
        if (!(iStatoConsole & kStatoTessere) || aPosti.size() < 6) return nullptr;
        for (size_t i = 1; i < aPosti.size(); ++i) aPosti[i].iSmartCardAN = 40 + int(i);
        aPosti[4].iSmartCardAN = 7;
        aPosti[5].iSmartCardAN = 9;
        if ((aPosti[4].iStato | aPosti[5].iStato) & kPresente) return nullptr;
        f->croTimer_Timer();
        if (!oComCARD.PortOpen() || iStatoCARD != 2) return nullptr;
        return f;
    }

    std::unique_ptr<Simulatore> sim;
};

TEST_F(LettoreSullaLinea, ACardPassedAroundTheBoardsFramesEntersItsMember)
{
    frmCons* f = ApreSullaLinea();
    ASSERT_NE(f, nullptr);
    const size_t prima = EventiRegistrati().size();

    // Card 7 is on the port, not read yet, when the board takes the line.
    sim->Comando(QStringLiteral("card 7"));
    ASSERT_TRUE(sim->Sincronizza());
    ASSERT_TRUE(Finche([] { return oComCARD.InBufferCount() > 0; }));
    // Two seat clicks: the board gets its pages on the shared line; card 9
    // is passed right after them, before the engine's next tick.
    const int led = sim->Conta(QStringLiteral("BOARD LED"));
    f->txtAnag_MouseDown(aPosti[1].iPulsanteAN, 1, 0, 0, 0);
    f->txtAnag_MouseDown(aPosti[2].iPulsanteAN, 1, 0, 0, 0);
    ASSERT_TRUE(Finche([&] { return sim->Conta(QStringLiteral("BOARD LED")) >= led + 2; }));
    EXPECT_EQ(iStatoCARD, 0);
    EXPECT_FALSE(oComCARD.PortOpen());
    sim->Comando(QStringLiteral("card 9"));
    ASSERT_TRUE(sim->Sincronizza());

    // Both members come in through the engine, each with its entry.
    EXPECT_TRUE(Finche([&] {
        f->croTimer_Timer();
        return (aPosti[4].iStato & kPresente) && (aPosti[5].iStato & kPresente);
    }));
    EXPECT_EQ(Entrate(prima, aPosti[4]), 1);
    EXPECT_EQ(Entrate(prima, aPosti[5]), 1);
    EXPECT_EQ(Entrate(prima, aPosti[1]), 1);
    EXPECT_EQ(Entrate(prima, aPosti[2]), 1);
    EXPECT_TRUE(RecordTessereInCorso().Residuo().isEmpty());
}

TEST_F(LettoreSullaLinea, ARecordCutInTwoByAFrameIsReadWhole)
{
    frmCons* f = ApreSullaLinea();
    ASSERT_NE(f, nullptr);
    const size_t prima = EventiRegistrati().size();
    sim->Comando(QStringLiteral("cardtext %N?;00"));
    ASSERT_TRUE(sim->Sincronizza());
    ASSERT_TRUE(Finche([] { return oComCARD.InBufferCount() > 0; }));
    f->croTimer_Timer();
    ASSERT_EQ(RecordTessereInCorso().Residuo(), QStringLiteral("%N?;00"));
    // The board takes the line between the two halves.
    oTabellone->DettaglioLed(cLedPresenze);
    ASSERT_EQ(iStatoCARD, 0);
    sim->Comando(QStringLiteral("cardtext 07?;\\r\\n"));
    ASSERT_TRUE(sim->Sincronizza());
    EXPECT_TRUE(Finche([&] {
        f->croTimer_Timer();
        return (aPosti[4].iStato & kPresente) != 0;
    }));
    EXPECT_EQ(Entrate(prima, aPosti[4]), 1);
    EXPECT_EQ(aPosti[5].iStato & kPresente, 0);
}

}  // namespace
}  // namespace obx::test
