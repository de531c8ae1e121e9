// The recall of an act's stored vote after the roads that store a row which
// is no outcome of the act: a test vote ("Prova") after the vote, and a
// repeat annulled after the act was set back to "Non Votato".  Each row is
// still stored, marked in its note; the recall and the summary export show
// the act's own vote.  The real console in laws mode, keys from the test
// file of votes.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <functional>

#include "console/Spoglio.h"
#include "console/frmCons.h"
#include "platform/Database.h"
#include "platform/Elenchi.h"
#include "platform/Testo.h"
#include "reports/Scambio.h"
#include "shell/Globali.h"
#include "shell/NotaVoto.h"
#include "support/BancoConsole.h"
#include "support/BancoVotoSim.h"

using namespace obx;
using namespace obx::test;

namespace {

void Scrive(const QString& percorso, const QByteArray& testo)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo);
}

// Keys for seats 1 to 8, one character each.
QByteArray Tasti(const char* tasti)
{
    QByteArray b;
    for (int i = 0; tasti[i]; ++i) b += QByteArray::number(i + 1) + '=' + tasti[i] + "\r\n";
    return b;
}

struct Strada;

class RoadsBRichiamo : public BancoConsole, public ::testing::WithParamInterface<Strada> {
protected:
    int Tipo() const override { return 4; }
    void SetUp() override
    {
        BancoConsole::SetUp();
        if (HasFatalFailure()) return;
        cConsiglio = QStringLiteral("Consiglio Regionale");
        iModoOBX = 0;  // no units wired: keys from the test file
        (*ui)->AttendiMsg(QStringLiteral("usa VotiObx.txt"), vbYes);
        f = Apre();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(iModoOBX & 0x80, 0x80);
        ApreSeduta(f);
        TuttiPresentiArgomentoAperto();
        // The act is opened from its entry, as the operator does.
        iDelibera = 0;
        const QString fine = QStringLiteral("[") + Formato(1, QStringLiteral("######")) + u']';
        int k = -1;
        for (int i = 0; i < f->cmbArgo(0)->ListCount() && k < 0; ++i)
            if (f->cmbArgo(0)->List(i).endsWith(fine)) k = i;
        ASSERT_GE(k, 0);
        f->cmbArgo(0)->SetListIndex(k);
        ASSERT_EQ(iDelibera, 1);
        ASSERT_EQ(iCodiceAtto, 1);
    }
    void TearDown() override
    {
        BancoConsole::TearDown();
        iModoOBX = kCablaggioVotatori;
    }

public:
    // Opens the vote with button `indice` ("Aperta" 0, "Prova" 5) on the
    // keys given, and once all eight are in closes it ("Chiusa") or
    // annuls it ("Annulla").
    void Vota(int indice, const char* tasti, bool annulla = false)
    {
        Scrive(cCartella + QStringLiteral("votiOBX.txt"), Tasti(tasti));
        CliccaDurante(f->cmdVoto(indice), [&] {
            if (!oVoto.RaccoglieTasti() || iVotiRicevuti < 8) return false;
            f->cmdVoto_Click(annulla ? 1 : 3);
            return true;
        });
        ASSERT_EQ(iModoVoto, 0);
        // Back to the attendance view, as the operator does.
        if (f->cmdVoto(2)->isEnabled()) f->cmdVoto(2)->click();
    }
    // The act's status, through the console's status list.
    void Stato(int voce) { f->cmbArgo(3)->SetListIndex(voce); }

    frmCons* f = nullptr;
};

struct Strada {
    const char* nome;
    std::function<void(RoadsBRichiamo&)> passi;
    int si, no, astenuti;  // what the recall shows
    const char* sintesi;   // the summary export: the act's vote only
    GenereVoto generi[2];  // what the two stored rows record, in order
};

void PrintTo(const Strada& s, std::ostream* os) { *os << s.nome; }

const Strada kStrade[] = {
    {"voto aperto 8/0, poi Prova 0/8",
     [](RoadsBRichiamo& t) {
         t.Vota(0, "33333333");
         t.Vota(5, "66666666");
     },
     8,
     0,
     0,
     "@8@8@0@0@\r\n",
     {GenereVoto::Valido, GenereVoto::Prova}},
    // The vote after the test supersedes earlier votes of its kind: the
    // test keeps its own mark.
    {"Prova 0/8, poi voto aperto 8/0",
     [](RoadsBRichiamo& t) {
         t.Vota(5, "66666666");
         t.Vota(0, "33333333");
     },
     8,
     0,
     0,
     "@8@8@0@0@\r\n",
     {GenereVoto::Prova, GenereVoto::Valido}},
    {"voto 6/2, argomento Non Votato, ripetizione annullata, di nuovo Votato",
     [](RoadsBRichiamo& t) {
         t.Vota(0, "33333366");
         t.Stato(0);  // "Non Votato"
         t.Vota(0, "66666666", true);
         t.Stato(1);  // "Votato"
     },
     6,
     2,
     0,
     "@8@6@2@0@\r\n",
     {GenereVoto::Valido, GenereVoto::Nullo}},
};

}  // namespace

TEST_P(RoadsBRichiamo, TheRecallShowsTheActsValidVote)
{
    const Strada& s = GetParam();
    s.passi(*this);
    if (HasFatalFailure()) return;

    // Both rows are stored, each saying what it was.
    const auto righe = Voti();
    ASSERT_EQ(righe.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(GenereDaNota(righe[i].nota), s.generi[i]) << i << ' ' << righe[i].nota.toStdString();
        EXPECT_EQ(righe[i].nota.size(), 120) << i;
    }

    ASSERT_NO_FATAL_FAILURE(RichiamaVotoAtto(f));
    EXPECT_EQ(iFavorevoli, s.si);
    EXPECT_EQ(iContrari, s.no);
    EXPECT_EQ(iAstenuti, s.astenuti);
    f->cmdVoto(2)->click();

    // The summary export carries the act's vote and nothing else.
    const QString file = cCartella + QStringLiteral("sintesi.txt");
    (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
    EsportaVoti(file, kFormatoIride, true);
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), QByteArray(s.sintesi));
}

INSTANTIATE_TEST_SUITE_P(Strade, RoadsBRichiamo, ::testing::ValuesIn(kStrade));
