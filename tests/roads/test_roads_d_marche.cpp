// What a stored vote says it was, on the roads that store a row which is no
// outcome of its item and on one that only looks like it: a roll call run
// as a test ("Prova"), which also corrects nobody's attendance; a roll call
// annulled; and valid votes whose item note happens to begin with the words
// of a mark.  The real console against the simulated central; afterwards
// every reader of the votes (the recall of the act's vote, the
// participation statistics, both exports, the minutes of the stored votes)
// takes the valid rows and only them.
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/Elenchi.h"
#include "platform/Testo.h"
#include "reports/Scambio.h"
#include "reports/Stampa.h"
#include "reports/Statistica.h"
#include "reports/VerbaleVoto.h"
#include "shell/NotaVoto.h"
#include "support/BancoVotoSim.h"

namespace obx::test {
namespace {

struct Strada;

class RoadsDMarche : public BancoVotoSim, public ::testing::WithParamInterface<Strada> {
protected:
    int Tipo() const override;
    void SetUp() override
    {
        BancoVotoSim::SetUp();
        if (HasFatalFailure()) return;
        // The exports' identifiers of the eight councillors.
        for (int codice = 1; codice <= 8; ++codice)
            dbArchivio.Execute(QStringLiteral("UPDATE ANAGRAFE SET cIrideIdAN = ? WHERE bCodiceAN = ?;"),
                               {QStringLiteral("I%1").arg(codice), codice});
        // No printer installed: each report goes to its own file.
        ImpostaElencoStampanti([] { return QStringList(); });
        Stampante().setOutputFileName(QString());
        ImpostaOsservatoreStampa([this](int, int, int, const QString& t) { stampati << t; });
        f = Apre();
        ASSERT_NE(f, nullptr);
        ApreSeduta(f);
        // Members 1 to 7 come in by clicks on their seats; 8 stays out.
        for (int codice = 1; codice <= 7; ++codice) f->EntraEsce(Seggio(codice));
        ASSERT_EQ(iPresenti, 7);
        // Item 1: the first agenda entry, or in laws mode the act coded 1.
        const QString fine = QStringLiteral("[") + Formato(1, QStringLiteral("######")) + u']';
        for (int k = 0; k < f->cmbArgo(0)->ListCount(); ++k) {
            const QString voce = f->cmbArgo(0)->List(k);
            if (Tipo() == 4 ? voce.endsWith(fine) : voce == QStringLiteral("  1")) {
                f->cmbArgo(0)->SetListIndex(k);
                break;
            }
        }
        ASSERT_EQ(iDelibera, 1);
    }
    void TearDown() override
    {
        ImpostaOsservatoreStampa(nullptr);
        FineStampa();
        ImpostaElencoStampanti({});
        BancoVotoSim::TearDown();
    }

public:
    static int Seggio(int codice)
    {
        for (size_t i = 1; i < aPosti.size(); ++i)
            if (aPosti[i].bCodiceAN == codice) return int(i);
        ADD_FAILURE() << "no seat for code " << codice;
        return 0;
    }

    void TipoVoto(QChar lettera)
    {
        const qsizetype i = cLettereVoti.indexOf(lettera);
        ASSERT_GE(i, 0);
        const QString nome = cNomiVoti[size_t(i)];
        for (int k = 0; k < f->cmbTipoVoto()->ListCount(); ++k)
            if (f->cmbTipoVoto()->List(k) == nome) f->cmbTipoVoto()->SetListIndex(k);
        ASSERT_EQ(cTipoVoto, QString(lettera));
    }

    // The item's note, typed in the console's note editor.
    void Nota(const QString& testo)
    {
        f->cmdArgo(0)->click();
        f->getTesto(0)->setPlainText(testo);
        f->cmdArgo(0)->click();
        ASSERT_EQ(cNotaArgomento, testo);
    }

    // Opens a vote with button `pulsante` ("Aperta" 0, "Prova" 5); once the
    // central has started it, it is sent `tasti`; once `attesi` members
    // have keyed, durante runs and the vote is closed ("Chiusa", confirmed
    // where the console asks) or annulled ("Annulla").  Then back to the
    // attendance view, as the operator does.
    void Vota(int pulsante, const QString& tasti, int attesi, bool annulla = false,
              const std::function<void()>& durante = {})
    {
        ASSERT_TRUE(GiocaTurni(
            {{tasti, attesi, durante}}, [&] { ChiudeOAnnulla(f, annulla); }, pulsante));
        ASSERT_EQ(iModoVoto, 0);
        if (f->cmdVoto(2)->isEnabled()) f->cmdVoto(2)->click();
    }

    // An open vote on the item in which every member present keys: 4 yes,
    // 2 no, 1 abstention.
    void VotoDellArgomento()
    {
        TipoVoto(u'P');
        Vota(0, QStringLiteral("key 1 yes 2 yes 3 yes 4 no 5 no 6 abstain 7 yes"), 7);
    }

    // The number present the console shows.
    QString PresentiMostrati() const { return f->lblVoto(1)->text(); }
    // Fresh dialogs for the next reader: what one reader left unanswered
    // is told once, not carried into the next.
    void NuovaUI()
    {
        ui.reset();
        ui = std::make_unique<ScriptedUI>();
    }
    void Risponde(const QString& domanda, int risposta) { (*ui)->AttendiMsg(domanda, risposta); }

    QStringList stampati;
};

struct Strada {
    const char* nome;
    int assemblea;
    std::function<void(RoadsDMarche&)> passi;
    std::vector<GenereVoto> generi;  // what the stored rows record, in order
};

void PrintTo(const Strada& s, std::ostream* os) { *os << s.nome; }

int RoadsDMarche::Tipo() const { return GetParam().assemblea; }

// A roll call in which member 8, out of the chamber, answers and member 7,
// in it, does not.
const QString kAppello = QStringLiteral("key 1 yes 2 yes 3 yes 4 yes 5 yes 6 yes 8 yes");

const Strada kStrade[] = {
    {"TestRollCallCorrectsNobodysAttendance",
     1,
     [](RoadsDMarche& t) {
         t.VotoDellArgomento();
         t.TipoVoto(u'A');
         std::vector<int> stati;
         for (const Posto& p : aPosti) stati.push_back(p.iStato);
         const QString led = cLedPresenze;
         const auto eventi = Eventi();
         auto comePrima = [&](const char* quando) {
             SCOPED_TRACE(quando);
             for (size_t i = 1; i < aPosti.size(); ++i) EXPECT_EQ(aPosti[i].iStato, stati[i]) << "seat " << i;
             EXPECT_EQ(iPresenti, 7);
             EXPECT_EQ(cLedPresenze, led);
         };
         // "Prova": no confirmation asked.
         t.Vota(5, kAppello, 7, false, [&] { comePrima("while the keys come"); });
         comePrima("after the close");
         EXPECT_EQ(t.PresentiMostrati(), QStringLiteral("07"));
         const auto dopo = Eventi();
         ASSERT_EQ(dopo.size(), eventi.size());
         for (size_t i = 0; i < dopo.size(); ++i) {
             EXPECT_EQ(dopo[i].codice, eventi[i].codice);
             EXPECT_EQ(dopo[i].lettera, eventi[i].lettera);
         }
     },
     {GenereVoto::Valido, GenereVoto::Prova}},
    {"AnnulledRollCall",
     1,
     [](RoadsDMarche& t) {
         t.VotoDellArgomento();
         t.TipoVoto(u'A');
         t.Risponde(QStringLiteral("Confermi Votazione di Appello ?"), vbYes);
         t.Vota(0, kAppello, 7, true);
     },
     {GenereVoto::Valido, GenereVoto::Nullo}},
    // A valid vote whose note begins as a test's mark does.
    {"NoteThatBeginsLikeATest",
     4,
     [](RoadsDMarche& t) {
         t.Nota(QStringLiteral("Prova Votazione del bilancio"));
         t.VotoDellArgomento();
     },
     {GenereVoto::Valido}},
    // The same with an annulled vote's words, and a test after it.
    {"NoteThatBeginsLikeAnAnnulledVoteThenATest",
     4,
     [](RoadsDMarche& t) {
         t.Nota(QStringLiteral("Votazione Nulla la prima chiamata, ripetuta"));
         t.VotoDellArgomento();
         t.Vota(5, QStringLiteral("key 1 no 2 no 3 no 4 no 5 no 6 no 7 no"), 7);
     },
     {GenereVoto::Valido, GenereVoto::Prova}},
};

// The lines of a written file, without their CR LF.
QStringList Righe(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "not written: " << percorso.toStdString();
        return {};
    }
    QStringList l = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

}  // namespace

TEST_P(RoadsDMarche, EveryReaderTakesTheValidRowsAndOnlyThem)
{
    const Strada& s = GetParam();
    s.passi(*this);
    if (HasFatalFailure()) return;

    // Each row is stored, saying what it was.
    const auto righe = Voti();
    ASSERT_EQ(righe.size(), s.generi.size());
    std::vector<RigaVoto> valide;
    int senzaEsito = 0, conEsito = 0;  // rows whose minutes give an outcome line
    for (size_t i = 0; i < righe.size(); ++i) {
        EXPECT_EQ(GenereDaNota(righe[i].nota), s.generi[i]) << i << " [" << righe[i].nota.toStdString() << ']';
        EXPECT_EQ(righe[i].nota.size(), 120) << i;
        if (s.generi[i] == GenereVoto::Valido) valide.push_back(righe[i]);
        if (righe[i].tipo != u"A") ++(s.generi[i] == GenereVoto::Valido ? conEsito : senzaEsito);
    }
    ASSERT_FALSE(valide.empty());

    // The recall of the act's vote (laws mode) shows its latest valid vote.
    if (s.assemblea == 4) {
        ASSERT_NO_FATAL_FAILURE(RichiamaVotoAtto(f));
        EXPECT_EQ(iFavorevoli, valide.back().favorevoli);
        EXPECT_EQ(iContrari, valide.back().contrari);
        EXPECT_EQ(iAstenuti, valide.back().astenuti);
        f->cmdVoto(2)->click();
    }

    // The statistics: the valid votes, and who took part in each.
    NuovaUI();
    stampati.clear();
    (*ui)->AttendiMsg(QStringLiteral("Stampa salvata nel file:\n"), vbOK, true);
    StampaStatistica();
    EXPECT_TRUE(stampati.contains(QStringLiteral("Numero totale Votazioni") + Str(int(valide.size()))))
        << stampati.join(u'|').toStdString();
    for (int codice = 1; codice <= 8; ++codice) {
        int volte = 0;
        for (const RigaVoto& r : valide) volte += r.votanti.contains(QChar(codice));
        const QString nome = RTrimSpazi(aPosti[size_t(Seggio(codice))].cNomeAN);
        const qsizetype dove = stampati.indexOf(nome);
        EXPECT_TRUE(dove >= 0 && dove + 1 < stampati.size()) << nome.toStdString();
        if (dove >= 0 && dove + 1 < stampati.size())
            EXPECT_EQ(stampati[dove + 1].trimmed(), QString::number(volte)) << nome.toStdString();
    }

    // The summary export: one record a valid vote, with its figures.
    const QString sintesi = archivio->Cartella() + QStringLiteral("sintesi.txt");
    NuovaUI();
    (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
    EsportaVoti(sintesi, kFormatoIride, true);
    const QStringList record = Righe(sintesi);
    EXPECT_EQ(record.size(), qsizetype(valide.size())) << record.join(u'|').toStdString();
    for (size_t i = 0; i < valide.size() && i < size_t(record.size()); ++i) {
        const QStringList campi = record[qsizetype(i)].split(u'@');
        EXPECT_GE(campi.size(), 5);
        if (campi.size() < 5) continue;
        EXPECT_EQ(campi[2].toInt(), valide[i].favorevoli) << i;
        EXPECT_EQ(campi[3].toInt(), valide[i].contrari) << i;
        EXPECT_EQ(campi[4].toInt(), valide[i].astenuti) << i;
    }
    // The detail: one record a councillor for each valid vote.
    const QString dettaglio = archivio->Cartella() + QStringLiteral("dettaglio.txt");
    NuovaUI();
    (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
    EsportaVoti(dettaglio, kFormatoIride, false);
    EXPECT_EQ(Righe(dettaglio).size(), qsizetype(8 * valide.size()));

    // The minutes of every stored vote: an outcome for each valid vote, the
    // test's or the annulled vote's words where the others' would stand.
    NuovaUI();
    stampati.clear();
    (*ui)->AttendiStampante(true);
    (*ui)->AttendiMsg(QStringLiteral("Stampa salvata nel file:\n"), vbOK, true);
    StampaVerbaleVoto(true, QString());
    const QStringList esiti = {QStringLiteral("APPROVATO"), QStringLiteral("RESPINTO")};
    const QStringList marche = {QStringLiteral("PROVA"), QStringLiteral("NULLA"), QStringLiteral("PROVA VOTAZIONE"),
                                QStringLiteral("VOTAZIONE NULLA")};
    int visti = 0, marcati = 0;
    for (const QString& t : stampati) {
        visti += esiti.contains(t);
        marcati += marche.contains(t);
    }
    EXPECT_EQ(visti, conEsito);
    EXPECT_EQ(marcati, senzaEsito);
}

INSTANTIATE_TEST_SUITE_P(Strade, RoadsDMarche, ::testing::ValuesIn(kStrade),
                         [](const ::testing::TestParamInfo<Strada>& i) { return std::string(i.param.nome); });

}  // namespace obx::test
