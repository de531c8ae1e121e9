// The 4010 central's frames through the real link on a pseudo-terminal: a
// frame of eight characters that ends a read is acted on at once, above
// all the one that says the central has no more data.
#include "support/LinkFixture.h"

#include "vote/Seggi.h"

using namespace obx;
using namespace obx::test;

namespace {

class PinnedHFineDati : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        Assemblea(1);
        Seggi(30);
        iPortaTLV = kPorta;
        iModoOBX = kCablaggioVotatori;
        iPrimoTLV = 1;
        iUltimoTLV = 30;
    }
    void TearDown() override
    {
        iModoOBX = 0;
        iModoVoto = 0;
        LinkTest::TearDown();
    }
    // A vote opened on the central, which then sends `testo` in one write.
    void Invia(const QString& testo)
    {
        Avvia({QStringLiteral("--device"), QStringLiteral("4010")});
        IniziaVoto(cTipoVoto, false, false);
        ASSERT_TRUE(ApreVotazione(1));
        ASSERT_TRUE(sim->AttendeRiga(QStringLiteral("EV open")));
        sim->Comando(QStringLiteral("raw ") + testo);
    }
};

}  // namespace

TEST_F(PinnedHFineDati, AnEndOfDataFrameThatEndsTheReadStopsTheCollection)
{
    struct Caso {
        const char* testo;  // what the central sends after the opening
        int unita;          // a unit whose key comes before the end (0: none)
    };
    const Caso casi[] = {
        {"V000000F", 0},            // the end frame alone
        {"V000000@", 0},            // the other end mark
        {"V0001A0[3V000000F", 26},  // a key, then the end frame
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        Invia(QString::fromLatin1(c.testo));
        // Collection goes on until the central's end of data says stop.
        const bool fermo = Finche(
            [&] {
                VotiDaCentrale(0.2);
                return iModoVoto == 0;
            },
            5000);
        EXPECT_TRUE(fermo);
        EXPECT_TRUE(cResiduoTLV.isEmpty());
        if (c.unita > 0) EXPECT_EQ(cVoti.At(c.unita), u'3');
        // The vote still waits for the operator's close.
        EXPECT_TRUE(oVoto.RaccoglieTasti());
        ChiudeSpoglio(kChiusura);
        sim.reset();
    }
}

TEST_F(PinnedHFineDati, APendingDataFrameThatEndsTheReadIsTakenNotKept)
{
    Invia(QStringLiteral("V0001A0[6V000000?"));
    EXPECT_TRUE(Finche(
        [&] {
            VotiDaCentrale(0.2);
            return (iFlagQuorum & kQuorumDatiPendenti) != 0;
        },
        5000));
    EXPECT_EQ(cVoti.At(26), u'6');
    EXPECT_TRUE(cResiduoTLV.isEmpty());
    EXPECT_NE(iModoVoto, 0);
    ChiudeSpoglio(kChiusura);
}
