// A new councillor put into a seat while a vote is open, against the
// simulated central: the previous occupant leaves the vote as any member
// leaving does, so that the per-person strings stored with the vote (who
// keyed, and what) agree with its totals; the newcomer votes from then on.
#include <QPushButton>
#include <functional>
#include <ostream>

#include "platform/Elenchi.h"
#include "platform/Testo.h"
#include "support/BancoVotoSim.h"

namespace obx::test {
namespace {

constexpr int kSeggio = 5;   // the seat (label, unit and code of its first occupant)
constexpr int kOspite = 11;  // the guest who takes it

struct Caso {
    const char* nome;
    bool assente;          // the seat is empty when the vote opens
    const char* primi;     // keys before the substitution
    int votiPrimi;         // keys counted then
    const char* poi;       // keys after it (empty: none)
    int votiPoi;           // keys counted then
    int si, no, astenuti;  // stored totals
    QChar chiavePrima;     // stored at the previous occupant's code
    QChar chiaveOspite;    // stored at the newcomer's code
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// Units 1-3 yes, 4 and 7 no, 6 abstains; 8 never keys.
const Caso kCasi[] = {
    {"VotedNoThenNewcomerVotesYes", false, "key 1 yes 2 yes 3 yes 4 no 5 no 6 abstain 7 no", 7, "key 5 yes", 8, 4, 2, 1,
     u'0', u'3'},
    {"NotYetVotedThenNewcomerVotesYes", false, "key 1 yes 2 yes 3 yes 4 no 6 abstain 7 no", 6, "key 5 yes", 7, 4, 2, 1,
     u'0', u'3'},
    {"VotedNoThenNewcomerSilent", false, "key 1 yes 2 yes 3 yes 4 no 5 no 6 abstain 7 no", 7, "", 0, 3, 2, 1, u'0',
     u'0'},
    {"EmptySeatNewcomerVotesNo", true, "key 1 yes 2 yes 3 yes 4 no 6 abstain 7 no", 6, "key 5 no", 7, 3, 3, 1, u'0',
     u'6'},
};

class SostituzioneInVoto : public BancoVotoSim, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        BancoVotoSim::SetUp();
        if (HasFatalFailure()) return;
        // A person without a seat (an assessor) who will become councillor.
        archivio->AggiungePersona({kOspite, QStringLiteral("Carlo Nuovo"), QStringLiteral("NUOVO C."),
                                   QStringLiteral("A"), QString(), 0, 0, 0, 0, 0});
    }

    // The console open, the sitting open, members 1 to 8 in by clicks on
    // their seats (but the seat of the case, when empty), item 1 open, an
    // open vote ("P") chosen.
    void Prepara(bool assente)
    {
        f = Apre();
        ASSERT_NE(f, nullptr);
        ApreSeduta(f);
        for (int l = 1; l <= 8; ++l)
            if (!(assente && l == kSeggio)) f->txtAnag_MouseDown(l, 1, 0, 0, 0);
        ASSERT_EQ(iPresenti, assente ? 7 : 8);
        for (int k = 0; k < f->cmbArgo(0)->ListCount(); ++k)
            if (f->cmbArgo(0)->List(k) == QStringLiteral("  1")) f->cmbArgo(0)->SetListIndex(k);
        ASSERT_EQ(iDelibera, 1);
        const QString nome = cNomiVoti[size_t(cLettereVoti.indexOf(u'P'))];
        for (int k = 0; k < f->cmbTipoVoto()->ListCount(); ++k)
            if (f->cmbTipoVoto()->List(k) == nome) f->cmbTipoVoto()->SetListIndex(k);
        ASSERT_EQ(cTipoVoto, QStringLiteral("P"));
    }

    // Option 4 on the seat, with the guest picked.
    void Sostituisce()
    {
        int g = 0;
        for (size_t i = 1; i < aOspiti.size(); ++i)
            if (aOspiti[i].bCodiceAN == kOspite) g = int(i);
        ASSERT_GT(g, 0);
        iScelta = g;
        f->txtAnag_MouseDown(kSeggio, 32, 4, 0, 0);
        ASSERT_EQ(aPosti[kSeggio].bCodiceAN, kOspite);
    }

    static bool Elencato(ElencoLista* l, const QString& nome)
    {
        for (int i = 0; i < l->ListCount(); ++i)
            if (TrimSpazi(l->List(i)) == nome) return true;
        return false;
    }
};

TEST_P(SostituzioneInVoto, StoredPerPersonStringsAgreeWithTheTotals)
{
    const Caso& c = GetParam();
    Prepara(c.assente);
    ASSERT_FALSE(HasFatalFailure());
    const size_t righe = Voti().size();

    std::vector<Turno> turni;
    turni.push_back({QString::fromLatin1(c.primi), c.votiPrimi, [&] {
                         Sostituisce();
                         // The list of who must still vote names the newcomer, not
                         // the member who left.
                         EXPECT_FALSE(Elencato(f->lstVotanti(), QStringLiteral("ROMANO F.")));
                         EXPECT_TRUE(Elencato(f->lstVotanti(), QStringLiteral("NUOVO C.")));
                         EXPECT_EQ(cVoti.At(kSeggio), u'0');
                         EXPECT_EQ(cTastiRicevuti.At(kSeggio), QChar(0));
                     }});
    if (*c.poi) turni.push_back({QString::fromLatin1(c.poi), c.votiPoi, {}});
    VotaATurni(turni);

    const auto voti = Voti();
    ASSERT_EQ(voti.size(), righe + 1);
    const RigaVoto& r = voti.back();
    EXPECT_EQ(r.favorevoli, c.si);
    EXPECT_EQ(r.contrari, c.no);
    EXPECT_EQ(r.astenuti, c.astenuti);
    // Each person's key where the totals counted it, and nowhere else.
    EXPECT_EQ(r.voti.count(u'3'), c.si) << r.voti.toStdString();
    EXPECT_EQ(r.voti.count(u'6'), c.no) << r.voti.toStdString();
    EXPECT_EQ(r.voti.count(u'5'), c.astenuti) << r.voti.toStdString();
    EXPECT_EQ(r.voti.at(kSeggio - 1), c.chiavePrima);
    EXPECT_EQ(r.voti.at(kOspite - 1), c.chiaveOspite);
    // Who keyed: the previous occupant no longer; the newcomer when he did.
    EXPECT_EQ(r.votanti.at(kSeggio - 1), QChar(0));
    EXPECT_EQ(r.votanti.at(kOspite - 1), c.chiaveOspite == u'0' ? QChar(0) : QChar(kOspite));
    int marcati = 0;
    for (QChar ch : r.votanti)
        if (ch != QChar(0)) ++marcati;
    EXPECT_EQ(marcati, c.si + c.no + c.astenuti);
}

INSTANTIATE_TEST_SUITE_P(Casi, SostituzioneInVoto, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace obx::test
