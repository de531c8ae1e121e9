// Rules of the tally that decide what a council stores, each pinned on the
// real console (offscreen, keys from the test file of votes): who counts
// in an ordinary vote and in a check of the legal number, and who carries
// the check's mark that brings a member back at the return to attendance.
#include <QLabel>
#include <functional>

#include "support/BancoVieSecondarie.h"

using namespace obx;
using namespace obx::test;

namespace {

using Regola = Percorso;
class RegolaDelConteggio : public BancoPercorsi {};

// A check of the legal number on the law (act 1, already open) in which
// the seats given answer.
void Verifica(BancoVieSecondarie& b, std::initializer_list<int> rispondono)
{
    b.TipoVoto(QStringLiteral("Verifica N.Legale"));
    ASSERT_EQ(cTipoVoto, QStringLiteral("V"));
    b.Vota(Tasti(rispondono, '3'), false,
           {{QStringLiteral("Abbinare Verifica Numero Legale ad Atto selezionato ?"), vbYes}});
}

const Regola kRegole[] = {
    {"AKeyOfAMemberPresentAndNotVotingIsNotCounted", 1,
     [](BancoVieSecondarie& b) {
         BancoVieSecondarie::Sceglie(b.f->cmbArgo(0), QStringLiteral("  1"));
         b.AzionePosto(7, 6);
         ASSERT_EQ(aPosti[7].iStato & kPresenteNonVotante, kPresenteNonVotante);
         // Three yes, three no, one abstention, and seat 7's yes, which
         // would carry the vote (4 of 7) if it counted.
         b.Vota({{1, '3'}, {2, '3'}, {3, '3'}, {4, '6'}, {5, '6'}, {6, '6'}, {8, '5'}, {7, '3'}}, false, {}, 7);
         EXPECT_EQ(iFavorevoli, 3);
         EXPECT_EQ(iContrari, 3);
         EXPECT_EQ(iAstenuti, 1);
         EXPECT_EQ(cEsito, QStringLiteral("NON APPROVA"));
         EXPECT_EQ(b.f->lblEsito()->text(), QStringLiteral("NON APPROVA"));
         const auto righe = BancoVieSecondarie::RigheVoti();
         ASSERT_EQ(righe.size(), 1u);
         EXPECT_EQ(righe[0].favorevoli, 3);
         EXPECT_EQ(righe[0].contrari, 3);
         EXPECT_EQ(righe[0].astenuti, 1);
         const int codice = aPosti[7].bCodiceAN;
         EXPECT_EQ(righe[0].voti.at(codice - 1), u'0');
         EXPECT_EQ(righe[0].votanti.at(codice - 1), QChar(0));
         EXPECT_EQ(righe[0].voti.count(u'3'), 3);
     }},
    {"ACheckLeavesADeclaredAbsentMemberOutOfItsCountAndUnmarked", 4,
     [](BancoVieSecondarie& b) {
         b.Argomento(QStringLiteral("[1]"));
         // Seat 7 declared absent from its dialog (it leaves the chamber);
         // seat 8 declared absent while present, as the registry may hold
         // it.
         b.AzionePosto(7, 9);
         ASSERT_EQ(aPosti[7].iStato & (kPresente | kAssenteDichiarato), kAssenteDichiarato);
         aPosti[8].iStato |= kAssenteDichiarato;
         Verifica(b, {1, 2, 3, 4, 5});
         // Seat 6 alone did not answer.
         EXPECT_EQ(iFavorevoli, 5);
         EXPECT_EQ(iContrari, 1);
         EXPECT_EQ(aPosti[6].iStato & kAssenteAppello, kAssenteAppello);
         EXPECT_EQ(aPosti[7].iStato & kAssenteAppello, 0);
         EXPECT_EQ(aPosti[8].iStato & kAssenteAppello, 0);
         const auto righe = BancoVieSecondarie::RigheVoti();
         ASSERT_EQ(righe.size(), 1u);
         EXPECT_EQ(righe[0].favorevoli, 5);
         EXPECT_EQ(righe[0].contrari, 1);
     }},
    {"AMemberWhoAnswersACheckLosesThePreviousChecksMark", 4,
     [](BancoVieSecondarie& b) {
         b.Argomento(QStringLiteral("[1]"));
         // Seats 6 to 8 miss the first check, seat 8 answers the second.
         Verifica(b, {1, 2, 3, 4, 5});
         b.Presenze();
         ASSERT_EQ(aPosti[8].iStato & kAssenteAppello, kAssenteAppello);
         Verifica(b, {1, 2, 3, 4, 5, 8});
         b.Presenze();
         EXPECT_EQ(aPosti[8].iStato & kAssenteAppello, 0);
         EXPECT_EQ(aPosti[7].iStato & kAssenteAppello, kAssenteAppello);
         // A vote by call empties the chamber and is annulled at once: the
         // return to attendance brings back those the last check left out,
         // and only them.
         b.TipoVoto(QStringLiteral("Nominale per chiamata"));
         ASSERT_EQ(cTipoVoto, QStringLiteral("J"));
         b.Vota({}, false, {}, 0, true);
         EXPECT_EQ(aPosti[6].iStato & kPresente, kPresente);
         EXPECT_EQ(aPosti[7].iStato & kPresente, kPresente);
         EXPECT_EQ(aPosti[8].iStato & kPresente, 0);
         EXPECT_EQ(iPresenti, 2);
     }},
};

TEST_P(RegolaDelConteggio, Holds) { GetParam().esegue(*this); }

INSTANTIATE_TEST_SUITE_P(Console, RegolaDelConteggio, ::testing::ValuesIn(kRegole), NomePercorso);

}  // namespace
