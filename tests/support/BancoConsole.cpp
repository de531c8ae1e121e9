/*
 * Shared helpers of the console tests: turning the event loop, reading the logged events back from
 * the archive, clicking a vote button while stepping from inside the loop it runs, and a fixture
 * that sets the program state, builds the fixture archive and opens or closes the console. SetUp
 * sets the globals before it builds the archive, because Tipo chooses what the archive holds.
 * TearDown closes any open console first, then releases the board, archive, scripted UI and
 * services.
 */
#include "support/BancoConsole.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include "console/Spoglio.h"

#include "board/frmVideo.h"
#include "links/Tabellone.h"
#include "platform/Albero.h"
#include "platform/Database.h"
#include "platform/Elenchi.h"
#include "shell/Configurazione.h"
#include "shell/Globali.h"
#include "support/QtApp.h"

namespace obx::test {

void Gira(int ms)
{
    QElapsedTimer t;
    t.start();
    // A do-while makes at least one pass even when ms is 0; posted deferred deletions are sent on
    // each pass, so objects scheduled with deleteLater, such as finished AlComparire timers, go
    // away while the test is still running.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (t.elapsed() < ms);
}

bool GiraFinche(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        // When time runs out, cond is tested once more, so a condition that became true during the
        // last wait still counts; each wait step lasts at least 10 ms.
        if (t.elapsed() >= ms) return cond();
        Gira(10);
    }
    return true;
}

std::vector<RigaEvento> Eventi()
{
    std::vector<RigaEvento> v;
    Recordset rs = dbArchivio.OpenTable(cTabelle[3], QStringLiteral("TAG_A"));
    // An empty table returns at once, before MoveFirst is called; otherwise rows come in the order
    // OpenTable gives for "TAG_A".
    if (rs.RecordCount() == 0) return v;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        RigaEvento r;
        r.codice = rs.Field(QStringLiteral("lCodiceEV")).toInt();
        r.lettera = rs.Field(QStringLiteral("cTipoEventoEV")).toString();
        r.descrizione = rs.Field(QStringLiteral("cDescEventoEV")).toString();
        r.nome = rs.Field(QStringLiteral("cNomeEV")).toString();
        r.extra = rs.Field(QStringLiteral("cExtraDescEV")).toString();
        r.tipoArg = rs.Field(QStringLiteral("cTipoArgEV")).toString();
        r.presenti = rs.Field(QStringLiteral("iPresentiEV")).toInt();
        r.delibera = rs.Field(QStringLiteral("iDeliberaEV")).toInt();
        r.codVoto = rs.Field(QStringLiteral("lCodVotoEV")).toInt();
        r.data = rs.Field(QStringLiteral("dDataOraEV")).toDateTime();
        v.push_back(r);
    }
    return v;
}

void CliccaDurante(QAbstractButton* pulsante, const std::function<bool()>& passo, int ms)
{
    bool finito = false;
    QTimer t;
    t.setInterval(10);
    // The click below does not return until the vote ends, so this timer fires from inside that
    // loop; once passo has returned true, finito keeps it from running again.
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (!finito) finito = passo();
    });
    t.start();
    QTimer fermo;
    fermo.setSingleShot(true);
    // The watchdog drops the vote so that click can return; both timers and the lambdas capture
    // locals by reference, which is why they are stopped before the function leaves.
    QObject::connect(&fermo, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the vote loop did not end";
        ChiudeSpoglio(kAbbandono);
    });
    fermo.start(ms);
    pulsante->click();
    t.stop();
    fermo.stop();
}

void BancoConsole::SetUp()
{
    EnsureQApp();
    servizi = std::make_unique<FakeServices>();
    ui = std::make_unique<ScriptedUI>();

    // An installation with no sitting, voting units wired, one monitor: the
    // default settings and the sitting state of a console just reset, then
    // what the console tests count on beyond them.
    ImpostaConfigurazionePredefinita();
    AzzeraStatoSeduta();
    iPrenotazioni = 0;
    iOpzioniConsole = 0;
    iModoOBX = kCablaggioVotatori;
    iModoVoto = 0;
    iPortaTAB = 0;
    iTipoTAB = 5;
    iModoAttivazione = 0;
    cConsiglio = QStringLiteral("Consiglio Comunale di Valdoria");
    lMonitor[0] = {1, 0, 0, 768, 1024};
    lMonitor[1] = {};
    cArgomentoPendente.clear();
    cNotaArgomento.clear();
    cSegretari = {};
    oTabellone = std::make_unique<Tabellone>();
    FrmVideo::CaricaAnagrafe = nullptr;

    archivio = std::make_unique<ArchivioProva>(Tipo());
    ASSERT_TRUE(archivio->Valido());
    archivio->Consiglieri();
    // Kind 4 gets acts, every other kind gets agenda items.
    if (Tipo() == 4)
        archivio->Atti();
    else
        archivio->Argomenti();
}

void BancoConsole::TearDown()
{
    if (frmCons* f = frmConsAperto()) {
        // Closed without questions: no sitting, no vote.
        iModoVoto = 0;
        f->cmdConsiglio(0)->setText(QStringLiteral("Apertura"));
        f->Chiude();
    }
    // Turning the loop before the board is reset lets pending deletions run while it still exists.
    ScaricaFrmVideo();
    Gira(5);
    oTabellone.reset();
    archivio.reset();
    ui.reset();
    servizi.reset();
}

frmCons* BancoConsole::Apre()
{
    frmCons* f = ApreConsole();
    EXPECT_NE(f, nullptr);
    QElapsedTimer t;
    t.start();
    while (f && (!f->Attiva() || iModoAttivazione == 128) && t.elapsed() < 3000) Gira(5);
    Gira(10);
    EXPECT_TRUE(f && f->Attiva());
    EXPECT_EQ(iModoAttivazione, 0);
    return f;
}

void BancoConsole::ApreSeduta(frmCons* f)
{
    f->cmdConsiglio(0)->click();
    ASSERT_EQ(f->cmdConsiglio(0)->text(), QStringLiteral("Chiusura"));
}

void BancoConsole::TuttiPresentiArgomentoAperto()
{
    // Index 0 is skipped, so a vector of 9 entries gives 8 present; bits 1 and 8 are ORed in and
    // other bits are kept.
    for (size_t i = 1; i < aPosti.size(); ++i) aPosti[i].iStato |= 1 | 8;
    iPresenti = int(aPosti.size()) - 1;
    iDelibera = 1;
    cTipoArg = QStringLiteral("D");
    cTipoVoto = QStringLiteral("P");
}

frmCons* BancoConsole::ApreConSeduta()
{
    frmCons* f = Apre();
    if (f) ApreSeduta(f);
    return f;
}

void BancoConsole::ChiudeConConferma(frmCons* f, const std::function<void()>& prima)
{
    // The answer is queued before the click because the question is asked inside cmdVoto_Click(3).
    if (f->lstVotanti()->ListCount() > 0) (*ui)->AttendiMsg(QStringLiteral("Confermi chiusura votazione ?"), vbOK);
    if (prima) prima();
    f->cmdVoto_Click(3);
}

void BancoConsole::ChiudeOAnnulla(frmCons* f, bool annulla)
{
    if (annulla) {
        f->cmdVoto_Click(1);
        return;
    }
    // Test and roll-call votes ask no question, so none is queued for them.
    if ((oVoto.ModoApertura() & (kVotoProva | kVotoAppello)) == 0 && f->lstVotanti()->ListCount() > 0)
        (*ui)->AttendiMsg(QStringLiteral("Confermi chiusura votazione ?"), vbOK);
    f->cmdVoto_Click(3);
}

void BancoConsole::RichiamaVotoAtto(frmCons* f)
{
    NodoAlbero* n = f->oAlbero().Find(QStringLiteral("B1\\"));
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->Tag().mid(2, 1), QStringLiteral("V"));
    f->oAlbero().SetSelectedItem(n);
    // -1 shows when a recall fills in nothing.
    iFavorevoli = iContrari = iAstenuti = -1;
    f->cmdServizio_Click(5);
}

void BancoConsole::Riattiva(frmCons* f)
{
    f->activateWindow();
    QElapsedTimer t;
    t.start();
    while (!f->Attiva() && t.elapsed() < 3000) Gira(5);
    Gira(10);
}

}  // namespace obx::test
