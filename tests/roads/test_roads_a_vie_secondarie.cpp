// The roads a council takes less often, each walked on the real console
// (offscreen, keys from the test file of votes): what is shown and stored
// after a check of the legal number, after a test vote, and on the return
// to attendance after an outcome.
#include <QPushButton>
#include <functional>

#include "support/BancoVieSecondarie.h"

using namespace obx;
using namespace obx::test;

namespace {

using Via = Percorso;
class ViaSecondaria : public BancoPercorsi {};

// Regional assembly: the law (act 1) opened.
void ApreLaLegge(BancoVieSecondarie& b)
{
    b.Argomento(QStringLiteral("[1]"));
    ASSERT_EQ(iDelibera, 1);
}

// Then a check of the legal number tied to it in which seats 1 to 5
// answer; 6 to 8 do not, are made present and not voting by the close and
// counted absent.
void VerificaSullAtto(BancoVieSecondarie& b)
{
    b.TipoVoto(QStringLiteral("Verifica N.Legale"));
    ASSERT_EQ(cTipoVoto, QStringLiteral("V"));
    b.Vota(Tasti({1, 2, 3, 4, 5}, '3'), false,
           {{QStringLiteral("Abbinare Verifica Numero Legale ad Atto selezionato ?"), vbYes}});
    ASSERT_EQ(iFavorevoli, 5);
    ASSERT_EQ(iContrari, 3);
    for (int i = 6; i <= 8; ++i) ASSERT_EQ(aPosti[size_t(i)].iStato & kAssenteAppello, kAssenteAppello) << i;
}

const Via kVie[] = {
    {"AMemberWhoLeavesAfterACheckStaysOut", 4,
     [](BancoVieSecondarie& b) {
         ApreLaLegge(b);
         VerificaSullAtto(b);
         b.Presenze();
         EXPECT_EQ(iPresenti, 8);
         EXPECT_EQ(b.EntraEsce(8), QStringLiteral("U"));
         ASSERT_EQ(iPresenti, 7);
         // A vote on the act, everybody in the chamber answering.
         b.TipoVoto(QStringLiteral("Palese"));
         b.Vota(Tasti({1, 2, 3, 4, 5, 6, 7}, '3'));
         ASSERT_EQ(iFavorevoli, 7);
         const int prima = b.UltimoEvento();
         b.Presenze();
         EXPECT_EQ(aPosti[8].iStato & kPresente, 0);
         EXPECT_EQ(iPresenti, 7);
         EXPECT_EQ(b.f->lblVoto(1)->text(), QStringLiteral("07"));
         EXPECT_EQ(b.Lettere(b.EventiDa(prima)), QString());
         // Who stayed keeps the check's mark, and comes back if the next
         // check leaves him out of the chamber.
         EXPECT_EQ(aPosti[7].iStato & kAssenteAppello, kAssenteAppello);
     }},
    {"EventsAfterACheckStoreTheNumberPresent", 4,
     [](BancoVieSecondarie& b) {
         ApreLaLegge(b);
         const int inizio = b.UltimoEvento();
         VerificaSullAtto(b);
         // The check's own events: its opening, the non-voters marked by its
         // close, its closing and the item's.
         const auto proprie = b.EventiDa(inizio);
         EXPECT_EQ(b.Lettere(proprie), QStringLiteral("V---LH"));
         for (const RigaEvento& e : proprie) EXPECT_EQ(e.presenti, 0) << e.lettera.toStdString();
         b.Presenze();
         const int dopo = b.UltimoEvento();
         b.EntraEsce(8);
         b.Risponde(QStringLiteral("Confermi Sospensione Seduta"), vbOK);
         b.f->cmdConsiglio(1)->click();
         b.f->cmdConsiglio(1)->click();
         b.EntraEsce(8);
         const auto seguenti = b.EventiDa(dopo);
         ASSERT_EQ(b.Lettere(seguenti), QStringLiteral("USRE"));
         const int presenti[] = {7, 7, 7, 8};
         for (size_t i = 0; i < seguenti.size(); ++i) {
             EXPECT_EQ(seguenti[i].presenti, presenti[i]) << seguenti[i].lettera.toStdString();
             EXPECT_EQ(seguenti[i].delibera, 1) << seguenti[i].lettera.toStdString();
         }
     }},
    {"ATestVoteLeavesTheItemOpenAndItsClosingLogged", 1,
     [](BancoVieSecondarie& b) {
         const int inizio = b.UltimoEvento();
         BancoVieSecondarie::Sceglie(b.f->cmbArgo(0), QStringLiteral("  1"));
         ASSERT_EQ(iDelibera, 1);
         ASSERT_EQ(cTipoVoto, QStringLiteral("P"));
         b.Vota({{1, '3'}, {2, '6'}}, true);
         EXPECT_EQ(iFlagQuorum & kQuorumArgomentoAperto, kQuorumArgomentoAperto);
         BancoVieSecondarie::Sceglie(b.f->cmbArgo(0), QStringLiteral("  2/b"));
         const auto eventi = b.EventiDa(inizio);
         ASSERT_EQ(b.Lettere(eventi), QStringLiteral("GHG"));
         EXPECT_EQ(eventi[0].delibera, 1);
         EXPECT_EQ(eventi[1].delibera, 1);
         EXPECT_EQ(eventi[2].delibera, 2);
         // The test row is stored all the same.
         EXPECT_EQ(b.RigheVoti().size(), 1u);
     }},
    {"ATestRowCarriesItsOwnOpeningTime", 1,
     [](BancoVieSecondarie& b) {
         BancoVieSecondarie::Sceglie(b.f->cmbArgo(0), QStringLiteral("  1"));
         b.Ora(10, 0);
         b.Vota(Tasti({1, 2, 3, 4, 5, 6, 7, 8}, '3'));
         b.Ora(10, 5);
         b.Vota({{1, '6'}}, true);
         const auto righe = b.RigheVoti();
         ASSERT_EQ(righe.size(), 2u);
         EXPECT_EQ(righe[0].inizio.time(), QTime(10, 0));
         EXPECT_EQ(righe[1].inizio.time(), QTime(10, 5));
         EXPECT_EQ(righe[1].contrari, 1);
     }},
    {"AttendanceShowsTheComingVotesThreshold", 1,
     [](BancoVieSecondarie& b) {
         BancoVieSecondarie::Sceglie(b.f->cmbArgo(0), QStringLiteral("  1"));
         b.Vota({{1, '3'}, {2, '3'}, {3, '3'}, {4, '3'}, {5, '6'}, {6, '6'}, {7, '6'}, {8, '5'}});
         ASSERT_EQ(iFavorevoli, 4);
         // Half the cast votes plus one: the closed vote's threshold.
         EXPECT_EQ(b.f->lblVoto(2)->text(), QStringLiteral("04"));
         b.Presenze();
         // The coming vote's: computed, so nothing until its tally.
         EXPECT_EQ(b.f->lblVoto(2)->text(), QStringLiteral("00"));
         EXPECT_EQ(b.f->lblVoto(1)->text(), QStringLiteral("08"));
     }},
};

TEST_P(ViaSecondaria, IsStoredAndShownAsItHappened) { GetParam().esegue(*this); }

INSTANTIATE_TEST_SUITE_P(Console, ViaSecondaria, ::testing::ValuesIn(kVie), NomePercorso);

}  // namespace
