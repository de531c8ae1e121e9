// Every command letter on every LED display type, against the frames the
// board simulator decodes.  Each case starts from a new driver that has
// shown the item ("G"), so the rows a command keeps are known and the
// attendance map is not due.
#include "Banco.h"
#include "shell/Configurazione.h"

using namespace obx;
using namespace obx::test;

namespace {

// One row of a table: a command letter and the frames it must send, in order. An empty list means
// the command sends nothing.
struct Caso {
    const char* lettera;
    std::vector<const char*> frame;  // expected, in the notation of Codici()
};

// Rows after "G", for reference:
//  1: "12 OdG 7"   2: ids 1 [][BILANCIO 2026][VARIAZIONE N. 3][], 3 [PRESENTI 12 ], 4 [][][]
//  3: "12 BILANCIO 2026"   4: "2 OdG7          "   6: "12 OdG 7" / "BILANCIO 2026"
const std::vector<Caso> kTipo1 = {
    {"0", {"TEXT 1 [      GIO 15-01-26]"}},
    {"1", {"TEXT 1 [     {0}PROVA VOTATORI{0}]"}},
    {"2", {"TEXT 1 [12 ]"}},
    {"4", {"TEXT 1 [     {0}APPELLO{0}]"}},
    {"6", {"TEXT 1 [{0}VERIFICA VOTO PRECEDENTE{0}]"}},
    {"7", {"TEXT 1 [{0}VERIFICA NUMERO LEGALE{0}]"}},
    {"8", {"TEXT 1 [12 OdG 7]"}},
    {"9", {"TEXT 1 []"}},
    {"A", {"TEXT 1 [12  APERTURA SEDUTA]"}},
    {"C", {"TEXT 1 [    CHIUSURA SEDUTA]"}},
    {"S", {"TEXT 1 [    {0}SEDUTA SOSPESA{0}]"}},
    {"R", {"TEXT 1 [12]"}},
    {"E", {"TEXT 1 [12 OdG 7]"}},
    {"U", {"TEXT 1 [12 OdG 7]"}},
    {"G", {"TEXT 1 [12 OdG 7]"}},
    {"F", {"TEXT 1 [12 OdG 7]"}},
    {"H", {"TEXT 1 [12 OdG 7]"}},
    {"D", {"TEXT 1 [12  04,5 ROSSI MARI]"}},
    {"d", {"TEXT 1 [12 {0} 04,5 {0}ROSSI MARI]"}},
    {"V", {"TEXT 1 [12 OdG 7   {0} Votaz.Aperta{0}]"}},
    {"e", {"TEXT 1 [12 OdG 7   {0} Votaz.Aperta{0}]"}},
    {"u", {"TEXT 1 [12 OdG 7   {0} Votaz.Aperta{0}]"}},
    {"I", {"TEXT 1 [12 OdG 7{0}VOTAZ.NULLA{0}]"}},
    {"T", {"TEXT 1 [12 OdG 7  07 10 03 01]"}},
    {"W", {}},
    {"w", {}},
    {"M", {}},
    {"m", {}},
};

// Shorthands for frames that recur in kTipo2: row block 1 empty, row block 4 empty, and row block
// 1 with the item titles as "G" leaves them.
const char* const kVuote1 = "TEXT 1 [][][][]";
const char* const kVuote4 = "TEXT 4 [][][]";
const char* const kTitoli = "TEXT 1 [][BILANCIO 2026][VARIAZIONE N. 3][]";

// Type 2 updates row blocks separately. A command may send one frame ("2" touches only row 3) or
// several, with "0" starting with a CLOCK frame. "M" and "m" send nothing on every type in these
// tables.
const std::vector<Caso> kTipo2 = {
    {"0", {"CLOCK 09:30:05 15-01-26 day=5", "TEXT 1 [  {S}gg {S}G {S}LL {S}o:{S}m][][][]", "TEXT 3 []", kVuote4}},
    {"1", {kVuote1, "TEXT 3 [   PROVA VOTATORI]", kVuote4}},
    {"2", {"TEXT 3 [PRESENTI 12 ]"}},
    {"4", {kVuote1, "TEXT 3 [   APPELLO]", "TEXT 4 [][{0}  VOTAZIONE APERTA{0}][]"}},
    {"6", {kVuote1, "TEXT 3 [{0}VERIFICA VOTO PREC.{0}]", kVuote4}},
    {"7", {kVuote1, "TEXT 3 [{0}VERIFICA N. LEGALE{0}]", "TEXT 4 [][{0}  VOTAZIONE APERTA{0}][]"}},
    {"8", {kTitoli, "TEXT 3 [PRESENTI 12 ]", "TEXT 4 [][][{0}ROSSI MARIO     {0}]"}},
    {"9", {kVuote1, "TEXT 3 []", kVuote4}},
    {"A", {"TEXT 1 [][][APERTURA SEDUTA][]"}},
    {"C", {kVuote1, "TEXT 3 [{0}CHIUSURA SEDUTA{0}]", kVuote4}},
    {"S", {"TEXT 3 [   SEDUTA SOSPESA]"}},
    {"R", {"TEXT 3 [PRESENTI 12 ]"}},
    {"E", {"TEXT 3 [PRESENTI 12 ]"}},
    {"U", {"TEXT 3 [PRESENTI 12 ]"}},
    {"G", {kTitoli, "TEXT 3 [PRESENTI 12 ]", kVuote4}},
    {"F", {kTitoli, "TEXT 3 [PRESENTI 12 ]", kVuote4}},
    {"H", {"CHRONO stop", kVuote4}},
    {"D", {"TEXT 4 [][ROSSI MARIO       PD][TEMPO {C}]", "CHRONO start"}},
    {"d", {"TEXT 4 [][ROSSI MARIO       PD][TEMPO {C}]", "CHRONO start"}},
    {"V", {"TEXT 3 [PRESENTI 12 QUOR. 07]", "TEXT 4 [][{0}  VOTAZIONE APERTA{0}][]"}},
    {"e", {"TEXT 3 [PRESENTI 12 QUOR. 07]"}},
    {"u", {"TEXT 3 [PRESENTI 12 QUOR. 07]"}},
    {"I", {"TEXT 4 [][{0}VOTAZIONE ANNULLATA{0}][]"}},
    {"T", {"TEXT 4 [FAVOREVOLI 10][CONTRARI    3][ASTENUTI    1]"}},
    {"W", {"TEXT 4 [{0}IMMED. ESECUTIVITA'{0}][][]"}},
    {"w", {kVuote4}},
    {"M", {}},
    {"m", {}},
};

// One row of 16 characters: the item title appears where other types show "OdG 7", and texts are
// shortened, as in "VER. NUM. LEGALE".
const std::vector<Caso> kTipo3 = {
    {"0", {"TEXT 1 [GIO 15-01-26]"}},
    {"1", {"TEXT 1 [ PROVA VOTATORI]"}},
    {"2", {"TEXT 1 [12 ]"}},
    {"4", {"TEXT 1 [ APPELLO]"}},
    {"6", {"TEXT 1 [{0}VER. VOTO PREC.{0}]"}},
    {"7", {"TEXT 1 [{0}VER. NUM. LEGALE{0}]"}},
    {"8", {"TEXT 1 [12 BILANCIO 2026]"}},
    {"9", {"TEXT 1 []"}},
    {"A", {"TEXT 1 [12 ]"}},
    {"C", {"TEXT 1 [CHIUSURA SEDUTA]"}},
    {"S", {"TEXT 1 [ SEDUTA SOSPESA]"}},
    {"R", {"TEXT 1 [12]"}},
    {"E", {"TEXT 1 [12 BILANCIO 2026]"}},
    {"U", {"TEXT 1 [12 BILANCIO 2026]"}},
    {"G", {"TEXT 1 [12 BILANCIO 2026]"}},
    {"F", {"TEXT 1 [12 BILANCIO 2026]"}},
    {"H", {"TEXT 1 [12 BILANCIO 2026]"}},
    {"D", {"TEXT 1 [12 05 BILANCIO 2]"}},
    {"d", {"TEXT 1 [12{0} 05{0} BILANCIO 2]"}},
    {"V", {"TEXT 1 [12 07 {0}VOT.APERTA{0}]"}},
    {"e", {"TEXT 1 [12 07 {0}VOT.APERTA{0}]"}},
    {"u", {"TEXT 1 [12 07 {0}VOT.APERTA{0}]"}},
    {"I", {"TEXT 1 [12 {0}VOTAZ. NULLA{0}]"}},
    {"T", {"TEXT 1 [12 07  10 03 01 ]"}},
    {"W", {"TEXT 1 [{0}IMMED. ESECUT.{0}]"}},
    {"w", {"TEXT 1 [12 BILANCIO 2026]"}},
    {"M", {}},
    {"m", {}},
};

// Rows begin with "2" where the other types show "12", as in the reference row 4 above.
const std::vector<Caso> kTipo4 = {
    {"0", {"TEXT 1 [  GIO 15-01-26]"}},
    {"1", {"TEXT 1 [ PROVA VOTATORI]"}},
    {"2", {"TEXT 1 [2 ]"}},
    {"4", {"TEXT 1 [ APPELLO]"}},
    {"6", {"TEXT 1 [{0}VER. VOTO PREC.{0}]"}},
    {"7", {"TEXT 1 [{0}VER. NUM. LEGALE{0}]"}},
    {"8", {"TEXT 1 [2 OdG7          ]"}},
    {"9", {"TEXT 1 []"}},
    {"A", {"TEXT 1 [2 APERT. SEDUTA]"}},
    {"C", {"TEXT 1 [CHIUSURA SEDUTA]"}},
    {"S", {"TEXT 1 [ SEDUTA SOSPESA]"}},
    {"R", {"TEXT 1 [2 ]"}},
    {"E", {"TEXT 1 [2 OdG7          ]"}},
    {"U", {"TEXT 1 [2 OdG7          ]"}},
    {"G", {"TEXT 1 [2 OdG7          ]"}},
    {"F", {"TEXT 1 [2 OdG7          ]"}},
    {"H", {"TEXT 1 [2 OdG7          ]"}},
    {"D", {"TEXT 1 [2  04,5 ROSSI M]"}},
    {"d", {"TEXT 1 [2 {0} 04,5 {0}ROSSI M]"}},
    {"V", {"TEXT 1 [2 OdG7   7 {0}APERT{0}]"}},
    {"e", {"TEXT 1 [2 OdG7   7 {0}APERT{0}]"}},
    {"u", {"TEXT 1 [2 OdG7   7 {0}APERT{0}]"}},
    {"I", {"TEXT 1 [2 OdG7  {0} NULLA {0}]"}},
    {"T", {"TEXT 1 [2 OdG7   7 10 3 1]"}},
    {"W", {"TEXT 1 [2 OdG7       {0} IE{0}]"}},
    {"w", {"TEXT 1 [2 OdG7          ]"}},
    {"M", {}},
    {"m", {}},
};

// Two bracketed rows per frame. The second keeps "BILANCIO 2026" for most commands, while "T" puts
// the outcome there.
const std::vector<Caso> kTipo6 = {
    {"0", {"TEXT 1 [      GIO 15-01-26][BILANCIO 2026]"}},
    {"1", {"TEXT 1 [     {0}PROVA VOTATORI{0}][]"}},
    {"2", {"TEXT 1 [12 ][]"}},
    {"4", {"TEXT 1 [12 ][     APPELLO]"}},
    {"6", {"TEXT 1 [{0}VERIFICA VOTO PRECEDENTE{0}][BILANCIO 2026]"}},
    {"7", {"TEXT 1 [12 ][{0}VERIFICA NUMERO LEGALE{0}]"}},
    {"8", {"TEXT 1 [ROSSI MARIO     ][BILANCIO 2026]"}},
    {"9", {"TEXT 1 [][]"}},
    {"A", {"TEXT 1 [12  APERTURA SEDUTA][]"}},
    {"C", {"TEXT 1 [    CHIUSURA SEDUTA][]"}},
    {"S", {"TEXT 1 [    {0}SEDUTA SOSPESA{0}][]"}},
    {"R", {"TEXT 1 [12][BILANCIO 2026]"}},
    {"E", {"TEXT 1 [12 OdG 7][BILANCIO 2026]"}},
    {"U", {"TEXT 1 [12 OdG 7][BILANCIO 2026]"}},
    {"G", {"TEXT 1 [12 OdG 7][BILANCIO 2026]"}},
    {"F", {"TEXT 1 [12 OdG 7][BILANCIO 2026]"}},
    {"H", {"TEXT 1 [12 ][BILANCIO 2026]"}},
    {"D", {"TEXT 1 [ 04,5 ROSSI MARIO][BILANCIO 2026]"}},
    {"d", {"TEXT 1 [{0} 04,5 {0}ROSSI MARIO][BILANCIO 2026]"}},
    {"V", {"TEXT 1 [12 {0}    VOTAZIONE APERTA{0}][BILANCIO 2026]"}},
    {"e", {"TEXT 1 [12 {0}    VOTAZIONE APERTA{0}][BILANCIO 2026]"}},
    {"u", {"TEXT 1 [12 {0}    VOTAZIONE APERTA{0}][BILANCIO 2026]"}},
    {"I", {"TEXT 1 [{0}  VOTAZIONE ANNULLATA{0}][BILANCIO 2026]"}},
    {"T", {"TEXT 1 [Qu=07 Pr=10 Co=03 As=01][{0}APPROVATA{0}]"}},
    {"W", {"TEXT 1 [12 OdG 7][BILANCIO 2026        {0} IE{0}]"}},
    {"w", {"TEXT 1 [12 OdG 7][BILANCIO 2026]"}},
    {"M", {}},
    {"m", {}},
};

// Fixture that checks a whole table of cases against the board simulator.
class Comandi : public BoardTest {
protected:
    void Verifica(int tipo, const std::vector<Caso>& casi)
    {
        // Each table above holds 28 entries, one per command letter, so a table with a letter left
        // out fails here before any frame is compared.
        ASSERT_EQ(casi.size(), 28u) << "every command letter";
        // The simulator is started once; each case below gets its own driver.
        AvviaTabellone();
        for (const Caso& c : casi) {
            // A new driver per case resets the kept rows. "G" goes in its own Frame call so its
            // frames are not counted with the letter's.
            NuovoDriver(tipo);
            Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); });
            const QString lettera = QString::fromLatin1(c.lettera);
            const QStringList visti = Frame([&] { oTabellone->DettaglioTesto(lettera); });
            QStringList attesi;
            // Each expected frame gets the "BOARD " prefix that the seen lines carry, and Codici
            // turns the brace notation into the characters sent.
            for (const char* f : c.frame) attesi << QStringLiteral("BOARD ") + Codici(QString::fromLatin1(f));
            EXPECT_EQ(visti, attesi) << "type " << tipo << ", command \"" << c.lettera << "\"";
        }
        // Conta counts the simulator's "BOARD ERR" lines, and none should appear over the whole
        // run.
        EXPECT_EQ(sim->Conta(QStringLiteral("BOARD ERR")), 0);
    }
};

}  // namespace

TEST_F(Comandi, Tipo1UnaRigaDa24) { Verifica(1, kTipo1); }
TEST_F(Comandi, Tipo2OttoRigheDa20) { Verifica(2, kTipo2); }
TEST_F(Comandi, Tipo3UnaRigaDa16) { Verifica(3, kTipo3); }
TEST_F(Comandi, Tipo4Demo) { Verifica(4, kTipo4); }
TEST_F(Comandi, Tipo6DueRigheDa24) { Verifica(6, kTipo6); }

TEST_F(Comandi, Tipo5NonMandaNullaAUnTabellone)
{
    AvviaTabellone();
    // Type 5 is checked with every letter of the tables, the extra letter "X" and a full
    // 48-position map, and none of them may produce a frame.
    NuovoDriver(5);
    const char* lettere[] = {"0", "1", "2", "4", "6", "7", "8", "9", "A", "C", "D", "d", "E", "U", "e",
                             "u", "F", "G", "H", "I", "M", "m", "R", "S", "T", "V", "W", "w", "X"};
    const QStringList visti = Frame([&] {
        for (const char* l : lettere) oTabellone->DettaglioTesto(QString::fromLatin1(l));
        oTabellone->DettaglioLed(QString(48, u'2'));
    });
    EXPECT_TRUE(visti.isEmpty()) << visti.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(cFileLog)) << "nothing was transmitted, nothing is logged";
    EXPECT_EQ(oTabellone->UltimoComando(), QString()) << "no board: no command kept";
}

TEST_F(Comandi, UnaLetteraSconosciutaRimandaLeRigheTenute)
{
    AvviaTabellone();
    NuovoDriver(6);
    // "G" on type 6 leaves the rows "[12 OdG 7][BILANCIO 2026]" kept. An unknown letter sends them
    // again unchanged and still becomes the last command.
    Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); });
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("Z")); }),
              QStringList{QStringLiteral("BOARD TEXT 1 [12 OdG 7][BILANCIO 2026]")});
    EXPECT_EQ(oTabellone->UltimoComando(), QStringLiteral("Z"));
}

// The edge cases of the written behaviour, each on the board.
TEST_F(Comandi, Tipo2GConDodiciPresentiTreFrame)
{
    AvviaTabellone();
    NuovoDriver(2);
    Frame([] { oTabellone->DettaglioTesto(QStringLiteral("T")); });  // a result kept: the next command sends the map
    const QStringList visti = Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); });
    // The map that is due after a kept result goes first, as a LED frame, followed by the three
    // text frames "G" sends on type 2.
    ASSERT_EQ(visti.size(), 4);
    EXPECT_TRUE(visti[0].startsWith(QStringLiteral("BOARD LED 2 ")));
    EXPECT_EQ(visti[1], QStringLiteral("BOARD TEXT 1 [][BILANCIO 2026][VARIAZIONE N. 3][]"));
    EXPECT_EQ(visti[2], QStringLiteral("BOARD TEXT 3 [PRESENTI 12 ]"));
    EXPECT_EQ(visti[3], QStringLiteral("BOARD TEXT 4 [][][]"));
}

TEST_F(Comandi, Tipo1RisultatiDopoIlNumeroDiPresenti)
{
    AvviaTabellone();
    NuovoDriver(1);
    // 15 present and quorum 8 replace the usual 12 and 07, so the expected row shows where each
    // number lands.
    iPresenti = 15;
    iQuorum[3] = 8;
    cArgomentoPendente = QStringLiteral("   EME12");
    Frame([] {
        oTabellone->DettaglioTesto(QStringLiteral("G"));
        oTabellone->DettaglioTesto(QStringLiteral("V"));
    });
    // Code 14 followed by '0' is the raw pair that the {0} marker of the tables stands for;
    // RigaLed is compared here without Codici, so the pair is spelled out.
    const QString f0 = QString(QChar(14)) + u'0';
    // The leading blanks of the pending "   EME12" are dropped, and three characters, "EME",
    // follow the item label on the row.
    EXPECT_EQ(oTabellone->RigaLed(1), QStringLiteral("15 OdG 7EME") + f0 + QStringLiteral(" Votaz.Aperta") + f0);
    // "T" keeps the row head "15 OdG 7EME" and puts quorum 08 and the counts 10, 03 and 01 after
    // it.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("T")); }),
              QStringList{QStringLiteral("BOARD TEXT 1 [15 OdG 7EME  08 10 03 01]")});
}

// The number of the amendment under vote keeps every digit on the boards
// of one row: where "/" and the number do not fit, the item's label gives
// way, the row keeps its width.
TEST_F(Comandi, IlNumeroDelSottoArgomentoSulTabelloneTuttoIntero)
{
    AvviaTabellone();
    struct Caso {
        int tipo;
        const char* pendente;
        const char* riga;
    };
    // On type 1, "/1" and "/10" fit after "OdG 7"; "/100" takes the place of "OdG", which is left
    // as blanks, and "/1000" takes one more blank. On type 4, "/10" already pushes out "OdG". Each
    // row keeps its width.
    const Caso casi[] = {
        {1, "Em./1  Primo", "12 OdG 7/1 {0} Votaz.Aperta{0}"},
        {1, "Em./10 Decimo", "12 OdG 7/10{0} Votaz.Aperta{0}"},
        {1, "Em./100 Centesimo", "12    7/100{0} Votaz.Aperta{0}"},
        {1, "Moz/1000 Millesimo", "12   7/1000{0} Votaz.Aperta{0}"},
        {4, "Em./1  Primo", "2 OdG7/1 7 {0}APERT{0}"},
        {4, "Em./10 Decimo", "2   7/10 7 {0}APERT{0}"},
        {4, "Em./100 Centesimo", "2  7/100 7 {0}APERT{0}"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(::testing::Message() << "type " << c.tipo << " " << c.pendente);
        NuovoDriver(c.tipo);
        // Cleared before "G" so the row kept by "G" has no sub-item; the pending value is set only
        // for "V".
        cArgomentoPendente.clear();
        Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); });
        cArgomentoPendente = QString::fromLatin1(c.pendente);
        EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("V")); }),
                  QStringList{QStringLiteral("BOARD ") +
                              Codici(QStringLiteral("TEXT 1 [") + QString::fromLatin1(c.riga) + u']')});
    }
    cArgomentoPendente.clear();
}

TEST_F(Comandi, RigaCronometroTipo2SoloUnaVoltaConDAggiornamento)
{
    AvviaTabellone();
    NuovoDriver(2);
    Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); });
    // The first "D" writes the speaker rows with the running-time field ({C}, shown by the
    // simulator as \x0E followed by CONT) and starts the chronometer.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("D")); }),
              (QStringList{QStringLiteral("BOARD TEXT 4 [][ROSSI MARIO       PD][TEMPO \\x0ECONT]"),
                           QStringLiteral("BOARD CHRONO start")}));
    // A speech on the board: "D" leaves it, "d" turns it into the running
    // field once, and the chronometer is not started again.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("D")); }),
              QStringList{QStringLiteral("BOARD TEXT 4 [][ROSSI MARIO       PD][TEMPO \\x0ECONT]")});
    // Codici converts the whole expected line, prefix included; here the time label is wrapped in
    // {0} markers.
    const QString corrente = Codici(QStringLiteral("BOARD TEXT 4 [][ROSSI MARIO       PD][{0}TEMPO {0}{C}]"));
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("d")); }), QStringList{corrente});
    // A second "d" sends the same frame again and no CHRONO start.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("d")); }), QStringList{corrente});
    // The end of the speech stops the chronometer and clears the rows.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("H")); }),
              (QStringList{QStringLiteral("BOARD CHRONO stop"), QStringLiteral("BOARD TEXT 4 [][][]")}));
}

TEST_F(Comandi, NomeEGruppoLunghiTipo2)
{
    AvviaTabellone();
    NuovoDriver(2);
    // A 16-character name leaves 4 of the row's 20 places, so the group "FDI-A" shows as "FDI-".
    cOratore = QStringLiteral("DE SANCTIS ANNA ");
    cGruppoOratore = QStringLiteral("FDI-A");
    // value(1) is the second frame sent, and the name row is compared there.
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("D")); }).value(1),
              QStringLiteral("BOARD TEXT 4 [][DE SANCTIS ANNA FDI-][TEMPO \\x0ECONT]"));
}

TEST_F(Comandi, RisultatiDiAppelloENumeroLegale)
{
    AvviaTabellone();
    struct R {
        int tipo;
        const char* voto;
        int config;
        int quorum;
        const char* frame;
    };
    // 12 present (the "yes" count) out of 15 seats: 3 absent; 12 + 3 no = 15 voters.
    const R casi[] = {
        {1, "V", 0, 7, "TEXT 1 [12 OdG 7  07 12 ]"},
        {2, "A", 0, 7, "TEXT 4 [PRESENTI 12][APPROVATA][]"},
        {3, "W", 0, 7, "TEXT 1 [12 07  12 ]"},
        {4, "V", 0, 7, "TEXT 1 [2 OdG7   7 12]"},
        {6, "A", 0, 7, "TEXT 1 [Quorum=07  Presenti=12][{0}APPROVATA{0}]"},
        {6, "V", 0x100, 7, "TEXT 1 [Quorum=07 Pres=12 Ass=03][{0}APPROVATA{0}]"},
        {6, "V", 0, 7, "TEXT 1 [Qu=07 Vo=15 Pr=12 As=03][{0}APPROVATA{0}]"},
        {6, "W", 0x100, 0, "TEXT 1 [Presenti=12 Assenti=03][{0}APPROVATA{0}]"},
        {6, "W", 0, 0, "TEXT 1 [Votanti=15 Pre=12 Ass=03][{0}APPROVATA{0}]"},
        {6, "P", 0, 0, "TEXT 1 [Fav=10 Con=03 Ast=01][{0}APPROVATA{0}]"},
    };
    for (const R& c : casi) {
        NuovoDriver(c.tipo);
        // Kind "P" takes 10 as the yes count, as in the tables; the other kinds take 12, read as
        // the number present.
        iFavorevoli = c.voto == QLatin1String("P") ? 10 : 12;
        // For the same kind, type 6 rows differ between config 0 and 0x100, as the paired cases
        // show.
        iConfigOBX = c.config;
        // The "W" cases use quorum 0, and their rows carry no quorum field.
        iQuorum[3] = c.quorum;
        cTipoVoto = QString::fromLatin1(c.voto);
        // "G" goes first, in its own Frame call, so only the "T" frame is compared.
        Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); });
        const QStringList visti = Frame([] { oTabellone->DettaglioTesto(QStringLiteral("T")); });
        EXPECT_EQ(visti, QStringList{QStringLiteral("BOARD ") + Codici(QString::fromLatin1(c.frame))})
            << "type " << c.tipo << " kind " << c.voto << " config " << c.config;
    }
}

TEST_F(Comandi, QuorumDellImmediataEseguibilita)
{
    AvviaTabellone();
    NuovoDriver(2);
    Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); });
    // With these settings, "e" shows quorum 09 instead of the 07 seen in kTipo2.
    iModoVoto = 1;
    iFlagQuorum = kQuorumVotoImmEsec | kQuorumDatiPendenti;
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("e")); }),
              QStringList{QStringLiteral("BOARD TEXT 3 [PRESENTI 12 QUOR. 09]")});
    // The immediate-executability row stays while the vote opens.
    Frame([] { oTabellone->DettaglioTesto(QStringLiteral("W")); });
    const QStringList visti = Frame([] { oTabellone->DettaglioTesto(QStringLiteral("V")); });
    // Two frames are sent, the second for row block 4: the immediate-executability line from "W"
    // stays in its first slot and "V" writes the second slot.
    ASSERT_EQ(visti.size(), 2);
    EXPECT_EQ(visti[1], Codici(QStringLiteral("BOARD TEXT 4 [{0}IMMED. ESECUTIVITA'{0}][{0}  VOTAZIONE APERTA{0}][]")));
}

TEST_F(Comandi, AssembleaRegionaleSenzaConteggio)
{
    AvviaTabellone();
    // Set before the driver is made. On type 6 the first row becomes three blanks only; on type 1
    // "12 " becomes three blanks before "OdG 7".
    iTipoAssemblea = 4;
    NuovoDriver(6);
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); }).last(),
              QStringLiteral("BOARD TEXT 1 [   ][BILANCIO 2026]"));
    NuovoDriver(1);
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); }).last(),
              QStringLiteral("BOARD TEXT 1 [   OdG 7]"));
}

TEST_F(Comandi, SenzaNumeroDiArgomentoIlTipoDiAtto)
{
    AvviaTabellone();
    ImpostaVocabolari();
    // With no item number, the row shows the label for cTipoArg from the vocabularies set up
    // above, shortened to "Mozio" on the type-1 row.
    iDelibera = 0;
    cTipoArg = QStringLiteral("M");
    NuovoDriver(1);
    EXPECT_EQ(Frame([] { oTabellone->DettaglioTesto(QStringLiteral("G")); }).last(),
              QStringLiteral("BOARD TEXT 1 [12 Mozio]"));
}
