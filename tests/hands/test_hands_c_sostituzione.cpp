// A substitution confirmed with "Consigliere sostituito ESCE" takes out the
// person replaced, whichever seat the dialog was opened from: from the
// chair's seat the dialog offers the chair, the mayor and the others of
// office, and replacing the mayor must not send the chair out.
#include <QCheckBox>
#include <QPushButton>
#include <ostream>

#include "seat-actions/BancoPosti.h"

namespace obx::test {
namespace {

struct Caso {
    const char* nome;
    int sostituito;       // seat replaced (seat 1 the chair "P", 2 the mayor "S")
    bool votoAperto;      // a vote is open, each of the four present has keyed
    const char* lettere;  // events logged after the opening
    const char* uscente;  // who the exit names
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const Caso kCasi[] = {
    {"MayorReplacedFromTheChairsSeat", 2, false, "UQ", "Laura Bianchi"},
    {"ChairReplacedFromTheChairsSeat", 1, false, "UP", "Mario Rossi"},
    {"MayorReplacedDuringAVote", 2, true, "UQ", "Laura Bianchi"},
};

class SostituzioneDallaPresidenza : public BancoPosti, public ::testing::WithParamInterface<Caso> {
protected:
    void TearDown() override
    {
        iModoVoto = 0;
        BancoPosti::TearDown();
    }
};

TEST_P(SostituzioneDallaPresidenza, TheReplacedPersonLeaves)
{
    const Caso& c = GetParam();
    frmCons* f = ApreConSeduta();
    ASSERT_NE(f, nullptr);
    // The chair, the mayor and two councillors, present.
    for (int l : {1, 2, 3, 4}) f->txtAnag_MouseDown(l, 1, 0, 0, 0);
    ASSERT_EQ(iPresenti, 4);
    const int dopoApertura = int(EventiDopoApertura().size());
    if (c.votoAperto) {
        // Keys as the vote loop leaves them: 1 and 2 yes, 3 and 4 no.
        iModoVoto = kVotoReale;
        for (int i = 1; i <= 4; ++i) {
            aPosti[size_t(i)].cVoto = i <= 2 ? QStringLiteral("3") : QStringLiteral("6");
            cVoti.Set(i, i <= 2 ? u'3' : u'6');
            cTastiRicevuti.Set(i, QChar(i));
        }
    }

    const QString sostituito = Nome(c.sostituito);
    AlComparire<frmScambio>([&](frmScambio* d) {
        EXPECT_EQ(d->lblScambio(0)->text(), QStringLiteral("Presidente da sostituire:"));
        for (int k = 0; k < 2; ++k) {
            const QString& nome = k == 0 ? sostituito : Nome(3);
            for (int i = 0; i < d->cmbScambio(k)->ListCount(); ++i)
                if (d->cmbScambio(k)->List(i) == nome) d->cmbScambio(k)->SetListIndex(i);
        }
        d->chkEsce()->setChecked(true);
        d->cmdScambio(0)->click();
    });
    // Option 2 from the chair's seat (label 1).
    f->txtAnag_MouseDown(1, 32, 2, 0, 0);
    ASSERT_EQ(iPostoUscente, c.sostituito);
    ASSERT_EQ(iPostoEntrante, 3);

    // The person replaced is out; everybody else present stays.
    EXPECT_EQ(aPosti[size_t(c.sostituito)].iStato & 1, 0);
    for (int i : {1, 2, 3, 4})
        if (i != c.sostituito) EXPECT_EQ(aPosti[size_t(i)].iStato & 1, 1) << "seat " << i;
    EXPECT_EQ(iPresenti, 3);
    EXPECT_EQ(f->txtAnag(aPosti[size_t(c.sostituito)].iPulsanteAN)->BackColor(), 0xC0C0C0);

    auto ev = EventiDopoApertura();
    ev.erase(ev.begin(), ev.begin() + dopoApertura);
    QString lettere;
    for (const auto& e : ev) lettere += e.lettera;
    EXPECT_EQ(lettere, QString::fromLatin1(c.lettere));
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev[0].nome.trimmed(), QString::fromLatin1(c.uscente));

    if (c.votoAperto) {
        // The key leaves with its person; the chair's stays.
        EXPECT_EQ(cVoti.At(c.sostituito), u'0');
        EXPECT_EQ(cTastiRicevuti.At(c.sostituito), QChar(0));
        EXPECT_EQ(cVoti.At(1), u'3');
        EXPECT_EQ(cTastiRicevuti.At(1), QChar(1));
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, SostituzioneDallaPresidenza, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace obx::test
