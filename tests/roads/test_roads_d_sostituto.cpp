// A councillor replaced by another member present ("Sostituzione
// Consigliere"), against the simulated central: from then on the newcomer
// answers on the unit of the seat he took over, and the member replaced,
// when he stays, on the unit of the place he took, whatever brings them into
// the chamber again (a roll call, which starts with everybody out, a key in
// a check of the legal number, the operator's click); the next vote is
// stored with each key under its own person's code.
#include <QCheckBox>
#include <QPushButton>
#include <functional>
#include <ostream>

#include "board/Etichetta.h"
#include "console/frmScambio.h"
#include "platform/Elenchi.h"
#include "platform/Testo.h"
#include "support/AlComparire.h"
#include "support/BancoVotoSim.h"

namespace obx::test {
namespace {

constexpr int kSostituito = 6;  // seat, label, unit and code of the member replaced
constexpr int kSostituto = 7;   // the member who takes over his seat
// The two seats' places in the fixture, on the console.
constexpr float kTop6 = 960, kLeft6 = 1440, kTop7 = 1320, kLeft7 = 120;

class SostitutoSulVotatore;

struct Caso {
    const char* nome;
    int assemblea;
    bool esce;  // "Consigliere sostituito ESCE"
    // What happens between the substitution and the vote.
    std::function<void(SostitutoSulVotatore&)> poi;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class SostitutoSulVotatore : public BancoVotoSim, public ::testing::WithParamInterface<Caso> {
public:
    using BancoVotoSim::f;
    int Tipo() const override { return GetParam().assemblea; }
    static bool Esce() { return GetParam().esce; }
    // Who is in the chamber once the substitution is made.
    static int InAula() { return Esce() ? 7 : 8; }

    // Everybody in by clicks on their seats.
    void Prepara()
    {
        f = Apre();
        ASSERT_NE(f, nullptr);
        ApreSeduta(f);
        for (int l = 1; l <= 8; ++l) f->txtAnag_MouseDown(l, 1, 0, 0, 0);
        ASSERT_EQ(iPresenti, 8);
    }

    static int Indice(ElencoCombo* c, const QString& nome)
    {
        for (int i = 0; i < c->ListCount(); ++i)
            if (c->List(i) == nome) return i;
        return -1;
    }

    // The seat action on seat 6: seat 7's member takes over.
    void Sostituisce()
    {
        const QString uscente = aPosti[kSostituito].cNomeAN, entrante = aPosti[kSostituto].cNomeAN;
        const bool esce = Esce();
        AlComparire<frmScambio>([=](frmScambio* d) {
            d->cmbScambio(0)->SetListIndex(Indice(d->cmbScambio(0), uscente));
            d->cmbScambio(1)->SetListIndex(Indice(d->cmbScambio(1), entrante));
            d->chkEsce()->setChecked(esce);
            d->cmdScambio(0)->click();
        });
        f->txtAnag_MouseDown(kSostituito, 32, 2, 0, 0);
        ASSERT_EQ(iPresenti, InAula());
        AiNuoviPosti();
    }

    void ScegliVoto(QChar lettera)
    {
        const QString nome = cNomiVoti[size_t(cLettereVoti.indexOf(lettera))];
        for (int k = 0; k < f->cmbTipoVoto()->ListCount(); ++k)
            if (f->cmbTipoVoto()->List(k) == nome) f->cmbTipoVoto()->SetListIndex(k);
        ASSERT_EQ(cTipoVoto, QString(lettera));
    }
    void ScegliArgomento()
    {
        const QString voce = iTipoAssemblea == 4 ? QStringLiteral("[1]") : QStringLiteral("  1");
        for (int k = 0; k < f->cmbArgo(0)->ListCount(); ++k)
            if (f->cmbArgo(0)->List(k).contains(voce)) f->cmbArgo(0)->SetListIndex(k);
        ASSERT_EQ(iDelibera, 1);
    }

    // The newcomer, present, on the unit and at the place of seat 6; the
    // member replaced on seat 7's, in the chamber or out as the case says.
    void AiNuoviPosti()
    {
        const Posto& e = aPosti[kSostituto];
        EXPECT_EQ(e.iStato & kPresente, kPresente);
        EXPECT_EQ(e.iVotatoreAN, kSostituito);
        EXPECT_FLOAT_EQ(e.nTopAN, kTop6);
        EXPECT_FLOAT_EQ(e.nLeftAN, kLeft6);
        EXPECT_NEAR(f->txtAnag(kSostituto)->Top(), kTop6, 20);
        EXPECT_NEAR(f->txtAnag(kSostituto)->Left(), kLeft6, 20);
        const Posto& u = aPosti[kSostituito];
        EXPECT_EQ(u.iStato & kPresente, Esce() ? 0 : kPresente);
        EXPECT_EQ(u.iVotatoreAN, kSostituto);
        EXPECT_FLOAT_EQ(u.nTopAN, kTop7);
        EXPECT_FLOAT_EQ(u.nLeftAN, kLeft7);
        EXPECT_NEAR(f->txtAnag(kSostituito)->Top(), kTop7, 20);
        EXPECT_NEAR(f->txtAnag(kSostituito)->Left(), kLeft7, 20);
    }

    // Units 1 to 5 and 8 with the key given, then unit 7 (the member
    // replaced, when he stays) with it too, then unit 6 (the newcomer) with
    // his own: in this order the member replaced comes in before the newcomer.
    static QString Tasti(const char* tasto, const char* nuovo)
    {
        QString t = QStringLiteral("key");
        for (int u : {1, 2, 3, 4, 5, 8}) t += QStringLiteral(" %1 %2").arg(u).arg(QLatin1String(tasto));
        if (!Esce()) t += QStringLiteral(" 7 ") + QLatin1String(tasto);
        return t + QStringLiteral(" 6 ") + QLatin1String(nuovo);
    }

    // The roll call or the check of the legal number that brings members
    // in by their keys.
    void Presenze(QChar lettera)
    {
        ScegliVoto(lettera);
        if (lettera == u'A') (*ui)->AttendiMsg(QStringLiteral("Confermi Votazione di Appello ?"), vbYes);
        const size_t righe = Voti().size();
        VotaATurni({{Tasti("yes", "yes"), InAula(), {}}});
        const auto r = Voti();
        ASSERT_EQ(r.size(), righe + 1);
        EXPECT_EQ(r.back().voti.count(u'+'), InAula()) << r.back().voti.toStdString();
        EXPECT_EQ(r.back().voti.at(kSostituto - 1), u'+');
        EXPECT_EQ(r.back().voti.at(kSostituito - 1), Esce() ? u'0' : u'+');
        EXPECT_EQ(iPresenti, InAula());
    }
};

const Caso kCasi[] = {
    // A roll call starts with everybody out: each key brings its member in.
    {"RollCall", 1, true, [](SostitutoSulVotatore& b) { b.Presenze(u'A'); }},
    {"ReplacedStaysThenRollCall", 1, false, [](SostitutoSulVotatore& b) { b.Presenze(u'A'); }},
    // He steps out; his key in the check brings him in again.
    {"OutThenCheckOfTheLegalNumber", 4, true,
     [](SostitutoSulVotatore& b) {
         b.f->txtAnag_MouseDown(kSostituto, 1, 0, 0, 0);
         ASSERT_EQ(iPresenti, 6);
         b.Presenze(u'V');
     }},
    // Out and in again by the operator's clicks.
    {"OutAndInByClicks", 1, true,
     [](SostitutoSulVotatore& b) {
         b.f->txtAnag_MouseDown(kSostituto, 1, 0, 0, 0);
         b.f->txtAnag_MouseDown(kSostituto, 1, 0, 0, 0);
         EXPECT_EQ(iPresenti, 7);
     }},
};

TEST_P(SostitutoSulVotatore, VotesOnTheUnitHeTookOver)
{
    Prepara();
    ASSERT_FALSE(HasFatalFailure());
    Sostituisce();
    ASSERT_FALSE(HasFatalFailure());
    GetParam().poi(*this);
    ASSERT_FALSE(HasFatalFailure());
    AiNuoviPosti();

    ScegliArgomento();
    ScegliVoto(u'P');
    ASSERT_FALSE(HasFatalFailure());
    const size_t righe = Voti().size();
    VotaATurni({{Tasti("yes", "no"), InAula(), {}}});
    const auto r = Voti();
    ASSERT_EQ(r.size(), righe + 1);
    const RigaVoto& v = r.back();
    EXPECT_EQ(v.presenti, InAula());
    EXPECT_EQ(v.favorevoli, InAula() - 1);
    EXPECT_EQ(v.contrari, 1);
    EXPECT_EQ(v.astenuti, 0);
    // The "no" is the newcomer's; the member replaced voted yes when he
    // stayed, and neither voted nor keyed when he left.
    EXPECT_EQ(v.voti.at(kSostituto - 1), u'6');
    EXPECT_EQ(v.votanti.at(kSostituto - 1), QChar(kSostituto));
    EXPECT_EQ(v.voti.at(kSostituito - 1), Esce() ? u'0' : u'3');
    EXPECT_EQ(v.votanti.at(kSostituito - 1), Esce() ? QChar(0) : QChar(kSostituito));
    // Nobody was sent out at the close.
    EXPECT_EQ(iPresenti, InAula());
    AiNuoviPosti();
}

INSTANTIATE_TEST_SUITE_P(Casi, SostitutoSulVotatore, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace obx::test
