// An LED board that is wired but cannot be reached: the operator is told
// once, with the port, the device and what to check, and the sitting goes
// on; once the board is there again its frames arrive, and should it go
// once more the operator is told once more.
#include <QFileInfo>
#include <QPushButton>

#include "links/ComSeriali.h"
#include "links/Tabellone.h"
#include "shell/Globali.h"
#include "support/BancoConsole.h"
#include "support/Simulatore.h"

namespace obx::test {
namespace {

class TabelloneLedMancante : public BancoConsole {
protected:
    void SetUp() override
    {
        BancoConsole::SetUp();
        iModoOBX = kCablaggioVotatori | kCablaggioTabellone;
        iTipoTAB = 1;
        iPortaTAB = 2;
        iPortaRAD = 0;
        linea = cCartella + QStringLiteral("tabellone");
        ScrivePorte(cCartella, {{2, linea}});
    }

    // The seats the console shows, by label number.
    std::vector<int> Pulsanti() const
    {
        std::vector<int> v;
        for (size_t i = 1; i < aPosti.size(); ++i)
            if (aPosti[i].iPulsanteAN > 0) v.push_back(aPosti[i].iPulsanteAN);
        return v;
    }

    QString linea;
};

TEST_F(TabelloneLedMancante, DettoUnaVoltaFinCheNonRisponde)
{
    // The console's opening, "Apertura" and three seat clicks send eleven
    // frames to a board that is not there: one message.
    (*ui)->AttendiMsg(QStringLiteral("Il tabellone luminoso non risponde: errore su COM2 9600,n,8,1 (dispositivo ") +
                          linea + u')',
                      vbOK, true);
    frmCons* f = ApreConSeduta();
    ASSERT_NE(f, nullptr);
    const std::vector<int> posti = Pulsanti();
    ASSERT_GE(posti.size(), 5u);
    for (int k = 0; k < 3; ++k) f->txtAnag_MouseDown(posti[size_t(k)], 1, 0, 0, 0);
    ASSERT_EQ((*ui)->Storia().size(), 1u);
    const auto& visto = (*ui)->Storia()[0];
    EXPECT_EQ(visto.titolo, kTitoloOBX);
    EXPECT_EQ(visto.stile, vbExclamation);
    for (const char* parte : {"non esiste", "Controllare che il tabellone sia acceso e collegato",
                              "\"2=\" di Porte.txt", "Tabellone sia su Com 2", "La seduta prosegue"})
        EXPECT_TRUE(visto.testo.contains(QString::fromUtf8(parte))) << parte << "\n" << visto.testo.toStdString();
    // The sitting went on: the seats came in.
    EXPECT_EQ(f->cmdConsiglio(0)->text(), QStringLiteral("Chiusura"));
    EXPECT_EQ(iPresenti, 3);

    {
        // The board is plugged in: the next click's frames reach it, and
        // nothing is said.
        Simulatore tabellone(PercorsoSimulatore(),
                             {QStringLiteral("--device"), QStringLiteral("board"), QStringLiteral("--link"), linea});
        ASSERT_FALSE(tabellone.Percorso().isEmpty());
        ASSERT_TRUE(QFileInfo::exists(linea));
        f->txtAnag_MouseDown(posti[3], 1, 0, 0, 0);
        EXPECT_EQ((*ui)->Storia().size(), 1u);
        EXPECT_FALSE(oComTAB.PortOpen());
        // The entry's page with the four present, then the attendance map.
        EXPECT_TRUE(tabellone.AttendeRiga(QStringLiteral("BOARD TEXT 1 [04"), 15000));
        EXPECT_TRUE(tabellone.AttendeRiga(QStringLiteral("BOARD LED 2 2222"), 15000));
    }
    // Gone again: told once more, then not again.
    ASSERT_FALSE(QFileInfo::exists(linea));
    (*ui)->AttendiMsg(QStringLiteral("errore su COM2 9600,n,8,1"), vbOK, true);
    f->txtAnag_MouseDown(posti[4], 1, 0, 0, 0);
    f->txtAnag_MouseDown(posti[3], 1, 0, 0, 0);
    EXPECT_EQ((*ui)->Storia().size(), 2u);
    EXPECT_TRUE((*ui)->Restanti().empty());
}

// A new sitting tells the operator again.
TEST_F(TabelloneLedMancante, UnaNuovaSedutaLoDiceDiNuovo)
{
    (*ui)->AttendiMsg(QStringLiteral("errore su COM2 9600,n,8,1"), vbOK, true);
    frmCons* f = Apre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ((*ui)->Storia().size(), 1u);
    f->Chiude();
    Gira(10);
    (*ui)->AttendiMsg(QStringLiteral("errore su COM2 9600,n,8,1"), vbOK, true);
    ASSERT_NE(Apre(), nullptr);
    EXPECT_EQ((*ui)->Storia().size(), 2u);
}

}  // namespace
}  // namespace obx::test
