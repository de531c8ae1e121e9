// Which rows a repeated vote marks "Votazione Annullata": the vote rows and
// the closing events of every kind agree; and the unvoted acts below an
// act of the laws' tree that hold its vote back, whatever the length of
// its tree key.
#include <QSqlQuery>

#include "console/AperturaVoto.h"
#include "console/Registri.h"
#include "platform/Database.h"
#include "shell/Configurazione.h"
#include "shell/Globali.h"
#include "support/BancoConsole.h"
#include "support/QtApp.h"

using namespace obx;
using namespace obx::test;

namespace {

const QString kAnnullata = QStringLiteral("Votazione Annullata");

class PinnedHSuperati : public BancoConsole {
protected:
    int Tipo() const override { return 4; }

    // One vote of kind tipo on item 12 stored as the close stores it: its
    // row, then its closing event.
    void VotoChiuso(frmCons* f, const QString& tipo)
    {
        iDelibera = 12;
        cTipoArg = QStringLiteral("B");
        cTipoVoto = tipo;
        iPresenti = 8;
        iFavorevoli = 5;
        iContrari = 2;
        iAstenuti = 1;
        iFlagQuorum = 0;
        dInizioVoto = servizi->clock.Adesso();
        dFineVoto = dInizioVoto.addSecs(30);
        f->SalvaVotazione(false);
        f->SalvaEvento(tipo == u"A" || tipo == u"V" || tipo == u"W" ? QStringLiteral("L") : QStringLiteral("T"),
                       QString());
    }
    // The note of each vote row of kind tipo, and the extra text of the
    // closing event that names it.
    static std::vector<std::pair<QString, QString>> Segni(const QString& tipo)
    {
        std::vector<std::pair<QString, QString>> r;
        QSqlQuery q(dbArchivio.Connessione());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT v.cNotaVotoVT, e.cExtraDescEV FROM VOTI v JOIN EVENTI e ON "
                                          "e.lCodVotoEV = v.lCodiceVT WHERE v.cPaleseVT = '%1' AND "
                                          "e.cTipoEventoEV IN ('T', 'L') ORDER BY v.lCodiceVT")
                               .arg(tipo)));
        while (q.next()) r.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
        return r;
    }
};

}  // namespace

TEST_F(PinnedHSuperati, ARepeatedVoteMarksItsEarlierRowAndItsClosingAlike)
{
    frmCons* f = Apre();
    ASSERT_NE(f, nullptr);
    struct Caso {
        const char* tipo;
        bool supera;
    };
    const Caso casi[] = {
        {"P", true},  {"H", true},  {"I", true},  {"J", true},  {"R", true},  {"S", true},
        {"M", false}, {"C", false}, {"V", false}, {"W", false}, {"A", false},
    };
    for (const Caso& c : casi) {
        const QString tipo = QString::fromLatin1(c.tipo);
        SCOPED_TRACE(c.tipo);
        VotoChiuso(f, tipo);
        VotoChiuso(f, tipo);
        const auto segni = Segni(tipo);
        ASSERT_EQ(segni.size(), 2u);
        // The earlier vote: its row and its closing marked together, or
        // neither.
        EXPECT_EQ(segni[0].first == kAnnullata, c.supera) << segni[0].first.toStdString();
        EXPECT_EQ(segni[0].second == kAnnullata, c.supera) << segni[0].second.toStdString();
        // The new one stands.
        EXPECT_NE(segni[1].first, kAnnullata);
        EXPECT_NE(segni[1].second, kAnnullata);
    }
}

namespace {

// The checks before a vote on an act of the laws' tree, over the archive's
// acts: a law (level 1) with its article, amendments and further levels.
class PinnedHSubalterni : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQApp();
        ImpostaConfigurazionePredefinita();
        AzzeraStatoSeduta();
        ui = std::make_unique<ScriptedUI>();
        archivio = std::make_unique<ArchivioProva>(4);
        ASSERT_TRUE(archivio->Valido());
        iTipoAssemblea = 4;
        ImpostaVocabolari();
    }
    void TearDown() override
    {
        archivio.reset();
        ui.reset();
    }
    // Segments: type letter and identifier, one per level from the top.
    void Atto(int codice, const QString& tipo, char stato, const QStringList& segmenti)
    {
        QString parametri = tipo + QLatin1Char(stato);
        for (const QString& s : segmenti) parametri += s.left(1);
        archivio->AggiungeAtto({codice, parametri.leftJustified(8, u'?'), ChiaveAlbero(segmenti),
                                QStringLiteral("12/2026"), QStringLiteral("1"), QString(), QString(), 1});
    }
    QString Apre(int codice, const QString& tipo)
    {
        cTipoArg = tipo;
        iDelibera = codice;
        iCodiceAtto = codice;
        return ControllaApertura(QStringLiteral("P"), 0, QStringLiteral("Non Votato")).cMessaggio;
    }

    std::unique_ptr<ScriptedUI> ui;
    std::unique_ptr<ArchivioProva> archivio;
};

}  // namespace

TEST_F(PinnedHSubalterni, UnvotedActsBelowBlockTheVoteWhateverTheLengthOfTheKey)
{
    const QString pieno = QStringLiteral("1234567890");  // fills its segment
    struct Caso {
        const char* nome;
        QStringList sopra;  // the act's own key, level by level
        QString tipo;       // the act's type
        QString tipoSotto;  // the type of the unvoted act below it
    };
    const Caso casi[] = {
        {"amendment, short identifier", {"Q1", "E2"}, "E", "L"},
        {"amendment, full identifier", {"Q1", "E" + pieno}, "E", "L"},
        {"amendment of an article, full", {"B1", "J2", "E" + pieno}, "E", "L"},
        {"sub-amendment, full", {"B1", "J2", "E3", "L" + pieno}, "L", "C"},
        {"sub-amendment, every segment full", {"B" + pieno, "J" + pieno, "E" + pieno, "L" + pieno}, "L", "C"},
        {"level 5, full", {"B1", "J2", "E3", "L4", "C" + pieno}, "C", "9"},
    };
    int codice = 100;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const int atto = ++codice;
        Atto(atto, c.tipo, 'N', c.sopra);
        EXPECT_EQ(Apre(atto, c.tipo), QString());
        // One unvoted act below it, and one voted.
        Atto(++codice, c.tipoSotto, 'N', c.sopra + QStringList{c.tipoSotto + QStringLiteral("1")});
        Atto(++codice, c.tipoSotto, 'V', c.sopra + QStringList{c.tipoSotto + QStringLiteral("2")});
        EXPECT_EQ(Apre(atto, c.tipo), QStringLiteral("Trovato 1 Atto subalterno NON VOTATO"));
        // A sibling's unvoted act is not below it.
        QStringList fratello = c.sopra;
        fratello.last() = fratello.last().left(1) + QStringLiteral("9");
        Atto(++codice, c.tipo, 'N', fratello);
        Atto(++codice, c.tipoSotto, 'N', fratello + QStringList{c.tipoSotto + QStringLiteral("1")});
        EXPECT_EQ(Apre(atto, c.tipo), QStringLiteral("Trovato 1 Atto subalterno NON VOTATO"));
    }
    // At the last level nothing stands below: unvoted siblings never hold
    // the vote back, however long the key.
    const QStringList sei = {"B" + pieno, "J" + pieno, "E" + pieno, "L" + pieno, "C" + pieno, "9" + pieno};
    Atto(++codice, QStringLiteral("9"), 'N', sei);
    const int ultimo = codice;
    QStringList fratello = sei;
    fratello.last() = QStringLiteral("97");
    Atto(++codice, QStringLiteral("9"), 'N', fratello);
    EXPECT_EQ(Apre(ultimo, QStringLiteral("9")), QString());
}
