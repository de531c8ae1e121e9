// Service button 0 replays F8: in laws mode both bring up the new-act
// frame, during a test vote too, and both refuse while a real vote is in
// hand (open, or waiting for its close once the central ended its data).
#include <QGroupBox>
#include <QToolButton>
#include <ostream>

#include "support/BancoVotoSim.h"

namespace obx::test {
namespace {

struct Stato {
    const char* nome;
    int iModoVoto;   // as the vote loop leaves it
    int apertura;    // mode the vote was opened in (0: none)
    bool nuovoAtto;  // F8 offers a new act
};

void PrintTo(const Stato& s, std::ostream* os) { *os << s.nome; }

const Stato kStati[] = {
    {"NoVote", 0, 0, true},
    {"TestVoteOpen", kVotoProva, kVotoProva, true},
    {"TestVoteWaitingForItsClose", 0, kVotoProva, true},
    {"RealVoteOpen", kVotoReale, kVotoReale, false},
    {"RealVoteWaitingForItsClose", 0, kVotoReale, false},
};

class ServizioComeTasto : public BancoVotoSim {
protected:
    int Tipo() const override { return 4; }
    void TearDown() override
    {
        iModoVoto = 0;
        oVoto.Abbandona();
        BancoVotoSim::TearDown();
    }
    // What F8 and then the button do: whether each brought up the frame.
    std::pair<bool, bool> TastoEPulsante()
    {
        f->boxCreaAtti()->hide();
        int tasto = 119;
        f->Form_KeyDown(tasto, 0);
        const bool dalTasto = f->boxCreaAtti()->isVisible();
        f->boxCreaAtti()->hide();
        f->cmdServizio(0)->click();
        const bool dalPulsante = f->boxCreaAtti()->isVisible();
        f->boxCreaAtti()->hide();
        return {dalTasto, dalPulsante};
    }
};

class ServizioNegliStati : public ServizioComeTasto, public ::testing::WithParamInterface<Stato> {};

TEST_P(ServizioNegliStati, ButtonZeroAgreesWithF8)
{
    const Stato& s = GetParam();
    f = Apre();
    ASSERT_NE(f, nullptr);
    ApreSeduta(f);
    if (s.apertura) oVoto.Apre(s.apertura);
    iModoVoto = s.iModoVoto;
    const auto [tasto, pulsante] = TastoEPulsante();
    EXPECT_EQ(tasto, s.nuovoAtto);
    EXPECT_EQ(pulsante, s.nuovoAtto);
}

INSTANTIATE_TEST_SUITE_P(Stati, ServizioNegliStati, ::testing::ValuesIn(kStati),
                         [](const ::testing::TestParamInfo<Stato>& i) { return std::string(i.param.nome); });

// The same during a real "Prova" on the simulated central.
TEST_F(ServizioComeTasto, DuringATestVoteButtonZeroOffersANewActAsF8Does)
{
    f = Apre();
    ASSERT_NE(f, nullptr);
    ApreSeduta(f);
    const int aperture = sim->Conta(Apertura());
    bool provato = false;
    Vota(
        [&] {
            if (sim->Conta(Apertura()) <= aperture) return false;
            EXPECT_TRUE(iModoVoto & kVotoProva);
            const auto [tasto, pulsante] = TastoEPulsante();
            EXPECT_TRUE(tasto);
            EXPECT_TRUE(pulsante);
            provato = true;
            f->cmdVoto(3)->click();
            return true;
        },
        5);
    EXPECT_TRUE(provato);
    EXPECT_EQ(iModoVoto, 0);
}

}  // namespace
}  // namespace obx::test
