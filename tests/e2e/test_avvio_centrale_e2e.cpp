// The open command is the moment keys may start to flow: the console must
// already hold the vote's mode and title when the central is told, and a
// central that refuses to start leaves no vote behind.  The 4010 answers
// "Er" to its open command ("Av") here, so the link's "Trasmissione
// Fallita" comes up while that command is under way, and what the console
// shows then is what anything nested in the link's wait would see.
#include "BancoE2E.h"

using namespace obx;
using namespace obx::test;

namespace {

class AvvioCentraleE2E : public BancoE2E {};

TEST_P(AvvioCentraleE2E, TheConsoleIsReadyBeforeTheCentralIsToldAndARefusalLeavesNoVote)
{
    Prepara(u'P');
    ASSERT_FALSE(HasFatalFailure());
    const QString esitoPrima = cEsito;
    const size_t eventiPrima = Eventi().size();

    // The map passes, the open command is refused.
    sim->Comando(QStringLiteral("error 1 after 1"));
    ASSERT_TRUE(sim->Sincronizza());
    DialoghiConAzione dialoghi;
    dialoghi.Fallimento = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
    int modoDurante = -1;
    QString esitoDurante;
    bool raccoglieDurante = true;
    dialoghi.azione = [&] {
        modoDurante = iModoVoto;
        esitoDurante = cEsito;
        raccoglieDurante = oVoto.RaccoglieTasti();
    };
    dialoghi.AttendiMsg(QStringLiteral("Trasmissione Fallita"), vbCancel);
    dialoghi.AttendiMsg(QStringLiteral("Apertura Votazione non Possibile"), vbOK);
    ImpostaUI(&dialoghi);
    f->cmdVoto(0)->click();
    ImpostaUI(&**ui);
    EXPECT_TRUE(dialoghi.Restanti().empty());

    // While the open command was under way the console already showed the
    // vote, armed but not yet taking keys.
    EXPECT_EQ(modoDurante, 1);
    EXPECT_EQ(esitoDurante, QStringLiteral("VOTAZIONE PALESE APERTA"));
    EXPECT_FALSE(raccoglieDurante);

    // Refused: no vote, no row, no event, the console as it stood.
    EXPECT_EQ(iModoVoto, 0);
    EXPECT_FALSE(oVoto.RaccoglieTasti());
    EXPECT_FALSE(VotoInCorso());
    EXPECT_EQ(cEsito, esitoPrima);
    EXPECT_TRUE(Voti().empty());
    EXPECT_EQ(Eventi().size(), eventiPrima);
    EXPECT_TRUE(f->cmdVoto(0)->isEnabled());
    EXPECT_TRUE(f->cmdVoto(0)->isVisibleTo(f));
    EXPECT_FALSE(f->cmdVoto(3)->isEnabled());
    EXPECT_TRUE(f->cmbTipoVoto()->isEnabled());

    // The next opening runs as any other.
    VotaEChiude([&] { Tasti({{1, "yes"}, {2, "no"}}); }, 2);
    const auto voti = Voti();
    ASSERT_EQ(voti.size(), 1u);
    EXPECT_EQ(voti[0].favorevoli, 1);
    EXPECT_EQ(voti[0].contrari, 1);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Centrali, AvvioCentraleE2E, ::testing::Values(4010), NomeModello);
