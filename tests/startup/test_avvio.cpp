/*
 * Drives the program's start-up end to end through its own entry points, with a scripted user
 * interface answering the dialogs and messages each test queues. The fixture supplies the data and
 * program folders, the lock path and the lock holder. Helpers build archives, damage one SQLite
 * index page, read files back whole and, for root, drop the file-override capabilities so
 * permission checks take effect. Process helpers fork children so the single-instance lock is
 * tried from outside this process. Globals set by a start, such as archive paths, the open
 * database and the vote mode, outlive it, so a test closes the database and releases the lock
 * before starting again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <climits>
#include <csignal>
#include <cstring>
#include <functional>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "board/Etichetta.h"
#include "console/Spoglio.h"
#include "console/frmCons.h"
#include "links/Votatori.h"
#include "platform/Database.h"
#include "platform/Testo.h"
#include "shell/Avvio.h"
#include "shell/Configurazione.h"
#include "shell/FileComandi.h"
#include "shell/Globali.h"
#include "shell/IstanzaUnica.h"
#include "shell/Manutenzione.h"
#include "shell/Schema.h"
#include "shell/frmCopia.h"
#include "shell/frmGetFile.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "support/BancoAvvio.h"
#include "support/BancoConsole.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"
#include "support/Simulatore.h"

using namespace obx;
using test::kTitoloArchivio;
using test::Righe;

namespace {

class Avvio : public test::BancoAvvio {
protected:
    // Writes the update list ListaPro.txt into the program folder. QFile's WriteOnly truncates, so
    // each call replaces the whole list rather than appending to it. A failed open records a fatal
    // failure but returns only from this helper.
    void ScriviListaPro(const QByteArray& testo)
    {
        QFile f(prog + QStringLiteral("ListaPro.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }

    // One start of the program on `archivio` that is expected to reach the
    // main window; the program is then ended.
    void AvvioCompleto(const QString& archivio)
    {
        test::FakeServices servizi;
        test::ScriptedUI ui;
        // The third argument says whether the archive's .ini is still absent, so the same helper
        // serves an archive's first start and every later one.
        auto w = Avvia(ui, archivio, !QFileInfo::exists(cFileConfigDi(archivio)));
        ASSERT_TRUE(w);
        // The window goes first, then the database and the lock are released, so a following start
        // in the same test can open the archive and take the lock again.
        w.reset();
        dbArchivio.Close();
        lock.reset();
    }
    static QString cFileConfigDi(const QString& archivio)
    {
        // Derives the configuration path by swapping ".db" for ".ini", so "aula.db" gives
        // "aula.ini". QString::replace changes every occurrence in the path, not only the suffix.
        QString p = archivio;
        return p.replace(QStringLiteral(".db"), QStringLiteral(".ini"));
    }
};

QByteArray Contenuto(const QString& percorso)
{
    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // compare equal.
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A sound archive with some events, made as the program makes it.
void ArchivioConEventi(const QString& percorso, int eventi)
{
    // All inserts run in one transaction committed at the end; each row carries an 80-character
    // description.
    test::ArchivioNuovo(percorso);
    Database db;
    db.Open(percorso);
    db.BeginTrans();
    for (int i = 0; i < eventi; ++i)
        db.Execute(QStringLiteral("INSERT INTO EVENTI (cNomeEV, cExtraDescEV) VALUES (?, ?)"),
                   {QStringLiteral("Evento %1").arg(i), QString(80, u'x')});
    db.CommitTrans();
}

// Damages the page that holds the root of the events' index: the file
// still opens, its check fails.
void DanneggiaIndiceEventi(const QString& percorso)
{
    // The root page of the EVENTI index and the page size are read inside a scope, so the
    // connection is closed before the file is written raw.
    int pagina = 0, dimensione = 0;
    {
        Database db;
        db.Open(percorso);
        QSqlQuery q(db.Connessione());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' "
                                          "AND tbl_name = 'EVENTI'")));
        ASSERT_TRUE(q.next());
        pagina = q.value(0).toInt();
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
        dimensione = q.value(0).toInt();
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Page 1 holds the SQLite header and schema; keeping the damage off it lets the file still
    // open while only its check fails.
    ASSERT_GT(pagina, 1);
    // SQLite numbers pages from 1, so page N starts at (N-1) times the page size: root page 3 with
    // 4096-byte pages starts at byte 8192.
    ASSERT_TRUE(f.seek(qint64(pagina - 1) * dimensione));
    // Overwrites exactly that one page with a constant byte and leaves every other page as it was.
    f.write(QByteArray(dimensione, char(0x5A)));
}

// Takes from the test, for its lifetime, the privileges that let root
// write any file, so that permissions hold for it as for an operator.
class PermessiComeOperatore {
public:
    // For a non-root user nothing needs changing and the guard counts as active. For root it saves
    // the current capability sets, clears three bits from the effective set, and is active only if
    // capset succeeds.
    PermessiComeOperatore()
    {
        if (geteuid() != 0) {
            m_attivo = true;
            return;
        }
        // Version 3 capability sets span two 32-bit words, hence the two-element arrays; pid 0
        // means the calling thread.
        m_testa.version = _LINUX_CAPABILITY_VERSION_3;
        m_testa.pid = 0;
        // A failed capget leaves m_attivo false, so the test that asked for the guard skips
        // instead of running as root.
        if (syscall(SYS_capget, &m_testa, m_salvati) != 0) return;
        __user_cap_data_struct ridotti[2];
        std::memcpy(ridotti, m_salvati, sizeof ridotti);
        // Each capability clears bit cap%32 of word cap/32: CAP_DAC_OVERRIDE (1) is bit 1 of word
        // 0, and CAP_FOWNER (3) is bit 3 of word 0. Only the effective bits change; the permitted
        // ones stay, which is what lets the destructor raise them again.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            ridotti[cap / 32].effective &= ~(1u << (cap % 32));
        // Restoring is armed only when the reduction succeeded, so the destructor never writes
        // sets it did not change.
        m_ripristina = m_attivo = syscall(SYS_capset, &m_testa, ridotti) == 0;
    }
    ~PermessiComeOperatore()
    {
        if (m_ripristina) syscall(SYS_capset, &m_testa, m_salvati);
    }
    bool Attivo() const { return m_attivo; }

private:
    __user_cap_header_struct m_testa{};
    __user_cap_data_struct m_salvati[2]{};
    bool m_attivo = false;
    bool m_ripristina = false;
};

}  // namespace

TEST_F(Avvio, NewArchiveIsCreatedWithItsConfigurationAndTheMainWindowShown)
{
    ScriviListaPro("R:1.0.0\nQ:INSERT INTO DELIBERE (iDeliberaDE, cTitoloDE) VALUES (7, 'Bilancio')\n");
    test::FakeServices servizi;
    test::ScriptedUI ui;
    // The picked name "seduta.2024.db" yields the base "seduta", so the archive and its
    // configuration are sought as seduta.db and seduta.ini in the same folder.
    ui->AttendiApri(kTitoloArchivio, dati + QStringLiteral("seduta.2024.db"));
    // A new archive has no configuration yet, so the start reports it missing before making it.
    ui->AttendiMsg(dati + QStringLiteral("seduta.ini non trovato"), vbOK);

    auto w = EseguiAvvio(lock, lockPath);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(cNomeArchivio, QStringLiteral("seduta"));
    EXPECT_EQ(cPathArchivio, dati + QStringLiteral("seduta.db"));
    EXPECT_TRUE(QFileInfo::exists(cPathArchivio));
    EXPECT_TRUE(QFileInfo::exists(dati + QStringLiteral("seduta.ini")));
    EXPECT_EQ(cFileLog, dati + QStringLiteral("LogFile.txt"));
    ASSERT_TRUE(dbArchivio.IsOpen());
    // Tables 1 to 5 of cTabelle must all exist after creation; the streamed t names the one that
    // is missing.
    for (int t = 1; t <= 5; ++t) EXPECT_TRUE(dbArchivio.TableExists(cTabelle[t])) << t;
    // The update file reached the new archive, which is held open.
    auto rs = dbArchivio.OpenQuery(QStringLiteral("SELECT cTitoloDE FROM DELIBERE WHERE iDeliberaDE = 7"));
    // Row 7 exists only if the Q: statement of the update list ran against the new archive.
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Field(QStringLiteral("cTitoloDE")).toString(), QStringLiteral("Bilancio"));
}

TEST_F(Avvio, OlderArchiveIsBroughtToTheSchemaKeepingItsRows)
{
    {
        // Builds an archive by hand with a narrow ANAGRAFE and one-column tables, so the start has
        // columns to add.
        Database vecchio;
        vecchio.Create(dati + QStringLiteral("vecchio.db"));
        vecchio.CreateTable(QStringLiteral("ANAGRAFE"), {{QStringLiteral("bCodiceAN"), TipoCampo::Byte, 0},
                                                         {QStringLiteral("cNomeAN"), TipoCampo::Text, 30}});
        // The other tables, each with its key only.
        vecchio.CreateTable(QStringLiteral("DELIBERE"), {{QStringLiteral("iDeliberaDE"), TipoCampo::Integer, 0}});
        vecchio.CreateTable(QStringLiteral("EVENTI"), {{QStringLiteral("lCodiceEV"), TipoCampo::Long, 0}});
        vecchio.CreateTable(QStringLiteral("VOTI"), {{QStringLiteral("lCodiceVT"), TipoCampo::Long, 0}});
        vecchio.CreateTable(QStringLiteral("LEGGI"), {{QStringLiteral("iCodLeggeLG"), TipoCampo::Integer, 0}});
        vecchio.Execute(QStringLiteral("INSERT INTO ANAGRAFE (bCodiceAN, cNomeAN) VALUES (3, 'Rossi Mario')"));
        vecchio.Close();
    }
    test::FakeServices servizi;
    test::ScriptedUI ui;
    auto w = Avvia(ui, dati + QStringLiteral("vecchio.db"));
    ASSERT_TRUE(w);
    // The start added the column that the old ANAGRAFE lacked, and row 3 kept its name.
    EXPECT_TRUE(dbArchivio.FieldExists(QStringLiteral("ANAGRAFE"), QStringLiteral("cIrideIdAN")));
    EXPECT_TRUE(dbArchivio.TableExists(QStringLiteral("VOTI")));
    auto rs = dbArchivio.OpenQuery(QStringLiteral("SELECT cNomeAN FROM ANAGRAFE WHERE bCodiceAN = 3"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Field(QStringLiteral("cNomeAN")).toString().trimmed(), QStringLiteral("Rossi Mario"));
}

TEST_F(Avvio, SecondCopyIsRefused)
{
    // Holding the lock in this same process is enough for EseguiAvvio to see a running copy and
    // stop with the queued message.
    IstanzaUnica prima(lockPath);
    ASSERT_TRUE(prima.Acquisita());
    test::ScriptedUI ui;
    ui->AttendiMsg(QString::fromUtf8("O.B.X. già in esecuzione"));
    EXPECT_FALSE(EseguiAvvio(lock, lockPath));
}

namespace {

// Runs lavoro in a child process: its exit code, or minus the signal that
// ended it.
int InUnFiglio(const std::function<int()>& lavoro)
{
    // The child leaves through _exit, so none of this process's exit-time cleanup runs in it.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(lavoro());
    int stato = 0;
    // A failed fork or wait gives INT_MIN, which matches neither an exit status (0 to 255) nor a
    // negated signal number.
    if (pid < 0 || ::waitpid(pid, &stato, 0) != pid) return INT_MIN;
    // A child killed by SIGKILL gives -9; one that exits normally gives its status, cut to 0..255.
    return WIFSIGNALED(stato) ? -WTERMSIG(stato) : WEXITSTATUS(stato);
}

// Whether another process of this program can take the lock at percorso.
bool PresoDaUnAltro(const QString& percorso)
{
    // The child reports 1 when it got the lock. Because it is another process, it sees the lock as
    // another copy of the program would.
    return InUnFiglio([&] { return IstanzaUnica(percorso).Acquisita() ? 1 : 0; }) == 1;
}

// The name of this program, as a lock file records its owner.
QByteArray QuestoProgramma()
{
    // Resolves /proc/self/exe and keeps its last path component as raw bytes, so
    // "/opt/obx/bin/obx" gives "obx".
    return QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).split('/').last();
}

}  // namespace

// A start killed after making its lock file and before writing its owner
// leaves an empty file that no running copy holds: the next start takes it
// over and reaches the main window, and a second copy beside that one, in
// this process or in another, is still refused.
TEST_F(Avvio, AStartKilledWhileTakingTheLockDoesNotLockTheProgramOut)
{
    // The fault hook raises SIGKILL inside the IstanzaUnica constructor, so the child dies with
    // -SIGKILL after the lock file exists and, as the two checks below require, while it is still
    // empty.
    ASSERT_EQ(InUnFiglio([&] {
                  IstanzaUnica::ImpostaGuasto([] { ::raise(SIGKILL); });
                  IstanzaUnica l(lockPath);
                  return 0;
              }),
              -SIGKILL);
    ASSERT_TRUE(QFileInfo(lockPath).isFile());
    ASSERT_EQ(QFileInfo(lockPath).size(), 0);

    test::FakeServices servizi;
    test::ScriptedUI ui;
    auto w = Avvia(ui, dati + QStringLiteral("aula.db"));
    ASSERT_TRUE(w);
    // The new start rewrote the file with this process's id on its first line.
    EXPECT_TRUE(Contenuto(lockPath).startsWith(QByteArray::number(qint64(::getpid())) + '\n'));

    ui->AttendiMsg(QString::fromUtf8("O.B.X. già in esecuzione"));
    std::unique_ptr<IstanzaUnica> seconda;
    // A separate holder leaves the running start's lock in place while the second start is
    // refused.
    EXPECT_FALSE(EseguiAvvio(seconda, lockPath));
    // While this start holds the lock, another process cannot take it either.
    EXPECT_FALSE(PresoDaUnAltro(lockPath));

    w.reset();
    dbArchivio.Close();
    lock.reset();
    // Only after the window, database and lock are released can another process take the lock.
    EXPECT_TRUE(PresoDaUnAltro(lockPath));
}

// What a copy that ended left in the lock file, with no lock held on it,
// is taken over; an owner it names that still runs keeps it, should the
// system not keep the lock.
TEST_F(Avvio, AnUnheldLockIsTakenOverUnlessItsOwnerStillRuns)
{
    // Forks a child that exits at once and is reaped, leaving a process id that names no running
    // process.
    const pid_t finito = ::fork();
    if (finito == 0) ::_exit(0);
    ASSERT_GT(finito, 0);
    ASSERT_EQ(::waitpid(finito, nullptr, 0), finito);
    // A process that runs until the test lets it go, on every way out.
    struct Vivo {
        int tubo[2] = {-1, -1};
        pid_t pid = -1;
        Vivo()
        {
            // The child blocks reading the pipe until every write end is closed. It closes its own
            // copy, so the parent's close in the destructor is what ends it. If the pipe fails,
            // pid stays -1 and the assertion below stops the test.
            if (::pipe(tubo) != 0) return;
            pid = ::fork();
            if (pid == 0) {
                ::close(tubo[1]);
                char c;
                while (::read(tubo[0], &c, 1) > 0) {
                }
                ::_exit(0);
            }
            ::close(tubo[0]);
        }
        ~Vivo()
        {
            // Closing the write end gives the child end-of-file, and waitpid then reaps it, on
            // every way out including a failed assertion.
            if (tubo[1] >= 0) ::close(tubo[1]);
            if (pid > 0) ::waitpid(pid, nullptr, 0);
        }
    } processo;
    const pid_t vivo = processo.pid;
    ASSERT_GT(vivo, 0);
    // Builds the owner record as the lock file holds it: process id, program name and "console",
    // one per line.
    auto proprietario = [](pid_t pid) {
        return QByteArray::number(qint64(pid)) + '\n' + QuestoProgramma() + "\nconsole\n";
    };
    // preso says whether the lock must be taken; qui says where the attempt runs.
    struct Caso {
        const char* nome;
        QByteArray contenuto;
        bool preso;
        bool qui;  // taken by this process, else by another
    };
    const Caso casi[] = {
        {"vuoto", QByteArray(), true, false},
        {"illeggibile", QByteArray("\0\0\0\0", 4), true, false},
        {"proprietario finito", proprietario(finito), true, false},
        {"proprietario vivo", proprietario(vivo), false, false},
        // Its process id since taken by another program.
        {"numero ripreso da un altro programma", QByteArray::number(qint64(vivo)) + "\naltro-programma\nconsole\n",
         true, false},
        // A copy that had the process id of this start (a container starts
        // the program as the same process every time).
        {"proprietario con il numero di chi avvia", proprietario(::getpid()), true, true},
    };
    // Each case writes the lock file afresh, truncating whatever the previous case left.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        {
            QFile f(lockPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(c.contenuto), c.contenuto.size());
        }
        // The case naming this process's own id must be tried here. A child has a different id and
        // would see that owner as another process that still runs.
        EXPECT_EQ(c.qui ? IstanzaUnica(lockPath).Acquisita() : PresoDaUnAltro(lockPath), c.preso);
        // A taken lock leaves no file once its holder ends, whether that is the temporary here or
        // the child there; a refused one leaves the file as written.
        EXPECT_EQ(QFileInfo::exists(lockPath), !c.preso);
    }
}

TEST_F(Avvio, CancelAtTheArchiveDialogEndsWithNoFileWritten)
{
    test::ScriptedUI ui;
    // An empty answer to the archive dialog acts as Cancel: the start ends without making any file
    // in dati or opening a database.
    ui->AttendiApri(kTitoloArchivio, QString());
    EXPECT_FALSE(EseguiAvvio(lock, lockPath));
    EXPECT_TRUE(QDir(dati).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(dbArchivio.IsOpen());
}

TEST_F(Avvio, NameWithoutBaseIsAskedAgain)
{
    test::ScriptedUI ui;
    // ".db" has no base name before its first dot, so it is refused and the dialog comes back.
    ui->AttendiApri(kTitoloArchivio, dati + QStringLiteral(".db"));
    ui->AttendiMsg(QStringLiteral("Nome di archivio non valido"), vbOK, true);
    ui->AttendiApri(kTitoloArchivio, QString());
    EXPECT_FALSE(EseguiAvvio(lock, lockPath));
    // The listing includes hidden files because a file named ".db" would be hidden on Linux.
    EXPECT_TRUE(QDir(dati).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Avvio, WrongPasswordThenCancelEndsTheProgram)
{
    {
        QFile ini(dati + QStringLiteral("p.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // With this configuration the start leads to the login dialog that the timer below
        // handles.
        ini.write("xPassword=1\r\n");
    }
    test::ScriptedUI ui;
    ui->AttendiApri(kTitoloArchivio, dati + QStringLiteral("p.db"));
    ui->AttendiMsg(QStringLiteral("Password non valida. Riprovare"));
    // The zero-delay timer fires once the login dialog's modal loop runs, so the lambda acts on
    // the dialog from inside EseguiAvvio.
    QTimer::singleShot(0, [] {
        auto* l = qobject_cast<frmLogin*>(QApplication::activeModalWidget());
        ASSERT_TRUE(l);
        // A leading space makes the password invalid, as AcceptedPasswords shows. The dialog stays
        // open with the text selected, and Cancel then ends the start.
        l->txtPassword->setText(QStringLiteral(" 3816250974"));
        l->cmdOK_Click();
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(l->txtPassword->selectedText(), QStringLiteral(" 3816250974"));
        l->cmdCancel_Click();
    });
    EXPECT_FALSE(EseguiAvvio(lock, lockPath));
    EXPECT_FALSE(dbArchivio.IsOpen());
}

TEST(Login, AcceptedPasswords)
{
    struct C {
        const char* testo;
        bool ok;
    } casi[] = {
        {"tilvo", true},        {"TILVO", true},   {"Tilvo", true}, {"3816250974", true}, {" 3816250974", false},
        {"3816250974 ", false}, {"tilvo ", false}, {"", false},     {"381625097", false},
    };
    // Only exact texts pass: the word in any letter case, or the digits with no spaces. A leading
    // or trailing space, an empty text or one digit fewer is refused.
    for (const auto& c : casi) EXPECT_EQ(frmLogin::PasswordValida(QString::fromLatin1(c.testo)), c.ok) << c.testo;
}

TEST(Percorsi, BaseNameStopsAtTheFirstDot)
{
    // The base name stops at the first dot, so "sede.2024.db" gives "sede", and the .ini and .db
    // paths are rebuilt from folder and base.
    ASSERT_TRUE(ImpostaPercorsi(QStringLiteral("/srv/aula/sede.2024.db")));
    EXPECT_EQ(cCartella, QStringLiteral("/srv/aula/"));
    EXPECT_EQ(cNomeArchivio, QStringLiteral("sede"));
    EXPECT_EQ(cFileConfig, QStringLiteral("/srv/aula/sede.ini"));
    EXPECT_EQ(cPathArchivio, QStringLiteral("/srv/aula/sede.db"));
    // A name with no base is refused and leaves the earlier globals as they were.
    EXPECT_FALSE(ImpostaPercorsi(QStringLiteral("/srv/aula/.db")));
    EXPECT_EQ(cNomeArchivio, QStringLiteral("sede"));
}

TEST(MainWindow, MonitorWarningAndVersionTexts)
{
    // With the second entry all zero the message speaks only of the primary monitor; with both
    // entries set it opens with the secondary.
    lMonitor[0] = {1, 0, 0, 576, 1024};
    lMonitor[1] = {0, 0, 0, 0, 0};
    const QString m = frmMain::MessaggioMonitor();
    EXPECT_TRUE(m.startsWith(QStringLiteral("Risoluzione Monitor Primario consigliata:\n")));
    EXPECT_FALSE(m.contains(QStringLiteral("Secondario")));
    lMonitor[0] = {1, 0, 0, 768, 1024};
    lMonitor[1] = {2, 0, 1024, 480, 640};
    EXPECT_TRUE(frmMain::MessaggioMonitor().startsWith(QStringLiteral("Risoluzione Monitor Secondario")));
    EXPECT_TRUE(frmMain::TestoInformazioni().startsWith(QStringLiteral("O.B.X.  versione ")));
}

TEST_F(Avvio, EndingIsRefusedWhileAVoteRuns)
{
    test::ScriptedUI ui;
    frmMain w;
    w.show();
    // While iModoVoto is nonzero, ending the work, closing the window and menu items 9, 11 and 15
    // each show the same refusal. It is set back to 0 before the end, so the window can close and
    // later tests do not inherit it.
    iModoVoto = 1;
    ui->AttendiMsg(QString::fromUtf8(kMsgVotoInCorso));
    EXPECT_FALSE(w.FineLavoro());
    ui->AttendiMsg(QString::fromUtf8(kMsgVotoInCorso));
    // close() is refused as well, so the window stays visible.
    w.close();
    EXPECT_TRUE(w.isVisible());
    for (int voce : {9, 11, 15}) {
        ui->AttendiMsg(QString::fromUtf8(kMsgVotoInCorso));
        w.mnuArchivi_Click(voce);
    }
    iModoVoto = 0;
    EXPECT_TRUE(w.FineLavoro());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Avvio, ArchiveCopyToANewFolderReopensTheDatabase)
{
    ScriviListaPro("R:1.0.0\n");
    test::FakeServices servizi;
    test::ScriptedUI ui;
    auto w = Avvia(ui, dati + QStringLiteral("aula.db"));
    ASSERT_TRUE(w);
    const QString dest = dir.path() + QStringLiteral("/copie/");
    QDir().mkpath(dest);

    // This message answers the refused copy onto the archive's own folder.
    ui->AttendiMsg(QStringLiteral("Copia Fallita (archivi aperti)"));
    // The message names the copy it made.
    ui->AttendiMsg(QStringLiteral("Copia Terminata\n") +
                   QDir::toNativeSeparators(dest + QStringLiteral("Copiaaula.db")));
    bool visto = false;
    // Runs inside the copy dialog's modal loop, and while that dialog is open the archive database
    // is closed.
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<frmCopia*>(QApplication::activeModalWidget());
        ASSERT_TRUE(c);
        EXPECT_FALSE(dbArchivio.IsOpen());
        // Onto itself, in another letter case: refused, nothing copied.
        c->ImpostaCartella(dati);
        // "AULA" differs from "aula" only in letter case, so the target is the archive itself and
        // the copy is refused.
        c->getNuovoNome->setText(QStringLiteral("AULA"));
        EXPECT_FALSE(c->cmdCopia_Click());
        c->ImpostaCartella(dest);
        // An empty new name gives "Copia" plus the archive's file name, here Copiaaula.db with
        // Copiaaula.ini beside it.
        c->getNuovoNome->setText(QString());
        EXPECT_TRUE(c->cmdCopia_Click());
        visto = true;
        c->cmdFine_Click();
    });
    w->mnuArchivi_Click(9);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("Copiaaula.db")));
    EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("Copiaaula.ini")));
    // Once the dialog ends, the same archive is open again.
    EXPECT_TRUE(dbArchivio.IsOpen());
    EXPECT_EQ(QFileInfo(dbArchivio.Name()).absoluteFilePath(), QFileInfo(cPathArchivio).absoluteFilePath());
}

TEST(FilePicker, EmptyChoicesGiveAnEmptyResult)
{
    test::EnsureQApp();
    QTemporaryDir d;
    QFile(d.path() + QStringLiteral("/odg.txt")).open(QIODevice::WriteOnly);
    {
        // In list mode, OK with no row selected leaves cFile empty, while selecting the one file
        // yields its full path.
        frmGetFile lista(true);
        lista.ImpostaCartella(d.path());
        ASSERT_EQ(lista.lstFile->count(), 1);
        lista.cmdOK_Click();
        EXPECT_TRUE(lista.cFile.isEmpty());
    }
    {
        frmGetFile lista(true);
        lista.ImpostaCartella(d.path());
        lista.lstFile->setCurrentRow(0);
        lista.cmdOK_Click();
        EXPECT_EQ(lista.cFile, d.path() + QStringLiteral("/odg.txt"));
    }
    {
        frmGetFile nuovo(false);
        nuovo.ImpostaCartella(d.path());
        // In new-name mode, blanks count as no name and trailing spaces are trimmed; Fine clears
        // the result.
        nuovo.getNuovoNome->setText(QStringLiteral("  "));
        nuovo.cmdOK_Click();
        EXPECT_TRUE(nuovo.cFile.isEmpty());
        nuovo.getNuovoNome->setText(QStringLiteral("voti.txt  "));
        nuovo.cmdOK_Click();
        EXPECT_EQ(nuovo.cFile, d.path() + QStringLiteral("/voti.txt"));
        nuovo.cmdFine_Click();
        EXPECT_TRUE(nuovo.cFile.isEmpty());
    }
}

// The folder the picker opens on is in sight once the tree has read it,
// even as the last of many in its parent.
TEST(FilePicker, TheFolderSetIsShownInTheTree)
{
    test::EnsureQApp();
    QTemporaryDir d;
    // Folders a00 to a39 plus "z", so "z" sorts last, at row 40 of 41.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("a%1").arg(i, 2, 10, QChar(u'0'))));
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("z")));
    frmGetFile g(false);
    g.ImpostaCartella(d.path() + QStringLiteral("/z"));
    g.show();
    // Once the tree has read and sorted the 41 folders, "z" is the last.
    const QPersistentModelIndex z = g.dirDestinaz->currentIndex();
    QElapsedTimer t;
    t.start();
    // Waits up to five seconds for the model to read the parent folder and place "z" at row 40.
    while (!(z.parent().isValid() && z.model()->rowCount(z.parent()) == 41 && z.row() == 40) && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(z.model()->rowCount(z.parent()), 41);
    ASSERT_EQ(z.row(), 40);
    // A further 200 ms of events lets the view scroll to the current index before its position is
    // checked.
    t.restart();
    while (t.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
    const QRect r = g.dirDestinaz->visualRect(z);
    EXPECT_TRUE(r.isValid() && g.dirDestinaz->viewport()->rect().contains(r));
    // CartellaScelta returns the folder with a trailing slash.
    EXPECT_EQ(g.CartellaScelta(), d.path() + QStringLiteral("/z/"));
}

TEST_F(Avvio, DamagedArchiveIsNeverWrittenAndTheLastGoodCopyIsNamed)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    const QString old = dati + QStringLiteral("aula.old");
    ArchivioConEventi(archivio, 600);
    ScriviListaPro("R:9.9.9\nQ:INSERT INTO EVENTI (cNomeEV) VALUES ('aggiornamento')\n");
    // One good start keeps the ".old" copy; then the file is damaged.
    AvvioCompleto(archivio);
    // The first good start kept aula.old as the archive it found, before its update added a row,
    // which is why the copy later counts 600 events.
    ASSERT_TRUE(QFileInfo::exists(old));
    DanneggiaIndiceEventi(archivio);
    const QByteArray danneggiato = Contenuto(archivio);
    const QByteArray copia = Contenuto(old);
    const QByteArray ini = Contenuto(dati + QStringLiteral("aula.ini"));
    // A newer group gives the damaged start an update to apply had it gone that far.
    ScriviListaPro("R:9.9.10\nQ:INSERT INTO EVENTI (cNomeEV) VALUES ('ancora')\n");

    test::FakeServices servizi;
    test::ScriptedUI ui;
    ui->AttendiApri(kTitoloArchivio, archivio);
    ui->AttendiMsg(QStringLiteral(" Errore "), vbOK, true);
    ui->AttendiMsg(QStringLiteral("Riorganizzazione Fallita"));
    ui->AttendiMsg(QStringLiteral("Archivio danneggiato: ") + archivio, vbOK, true);
    EXPECT_FALSE(EseguiAvvio(lock, lockPath));
    // The last message shown must name the .old copy, say the program ends, and carry vbCritical
    // in its style once masked with 0x70.
    const auto& fine = ui->Storia().back();
    EXPECT_TRUE(fine.testo.contains(QStringLiteral("L'ultimo archivio integro è la copia ") + old))
        << fine.testo.toStdString();
    EXPECT_TRUE(fine.testo.contains(QStringLiteral("Il programma termina.")));
    EXPECT_EQ(fine.stile & 0x70, int(vbCritical));
    EXPECT_FALSE(dbArchivio.IsOpen());
    // Neither the archive, nor its last good copy, nor the configuration
    // was written; no index, no update reached the damaged file.
    EXPECT_EQ(Contenuto(archivio), danneggiato);
    EXPECT_EQ(Contenuto(old), copia);
    EXPECT_EQ(Contenuto(dati + QStringLiteral("aula.ini")), ini);
    // The copy is the good archive as that start found it.
    EXPECT_EQ(Righe(old, QStringLiteral("EVENTI")), 600);
}

TEST_F(Avvio, DamagedArchiveFromTheMenuEndsTheProgramUntouched)
{
    const QString archivio = dati + QStringLiteral("menu.db");
    ArchivioConEventi(archivio, 600);
    test::FakeServices servizi;
    test::ScriptedUI ui;
    auto w = Avvia(ui, archivio);
    ASSERT_TRUE(w);
    // The archive is closed before the raw write, so the damage lands on a file that no connection
    // holds.
    dbArchivio.Close();
    DanneggiaIndiceEventi(archivio);
    const QByteArray danneggiato = Contenuto(archivio);
    ui->AttendiMsg(QStringLiteral(" Errore "), vbOK, true);
    ui->AttendiMsg(QStringLiteral("Riorganizzazione Fallita"));
    ui->AttendiMsg(QStringLiteral("Archivio danneggiato: ") + archivio, vbOK, true);
    // Menu item 11 on the damaged archive ends the program and leaves its bytes unchanged.
    w->mnuArchivi_Click(11);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(dbArchivio.IsOpen());
    EXPECT_EQ(Contenuto(archivio), danneggiato);
}

TEST_F(Avvio, ArchiveThatCannotBeWrittenStopsTheStartUntouched)
{
    struct Caso {
        const char* nome;
        bool cartella;
    };
    // One case makes the archive file read-only (0444), the other its folder (0555); each uses its
    // own folder, so the first case leaves nothing behind for the second.
    for (const Caso c : {Caso{"archivio in sola lettura", false}, Caso{"cartella in sola lettura", true}}) {
        SCOPED_TRACE(c.nome);
        const QString cartella =
            dir.path() + QStringLiteral("/") + QString::fromLatin1(c.cartella ? "rc" : "rf") + u'/';
        QDir().mkpath(cartella);
        const QString archivio = cartella + QStringLiteral("aula.db");
        ArchivioConEventi(archivio, 10);
        {
            QFile ini(cartella + QStringLiteral("aula.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("cConsiglio=Valdoria\r\n");
        }
        ScriviListaPro("R:9.9.9\nQ:INSERT INTO EVENTI (cNomeEV) VALUES ('aggiornamento')\n");
        const QByteArray prima = Contenuto(archivio);
        const QString bersaglio = c.cartella ? cartella : archivio;
        ASSERT_EQ(::chmod(QFile::encodeName(bersaglio).constData(), c.cartella ? 0555 : 0444), 0);
        {
            // Root would write anyway, so its file-override capabilities are dropped for this
            // start. If that fails, the mode is restored before skipping, so the folder can still
            // be removed.
            PermessiComeOperatore operatore;
            if (!operatore.Attivo()) {
                ::chmod(QFile::encodeName(bersaglio).constData(), 0755);
                GTEST_SKIP() << "the test cannot give up root's privileges on files";
            }
            test::FakeServices servizi;
            test::ScriptedUI ui;
            ui->AttendiApri(kTitoloArchivio, archivio);
            ui->AttendiMsg(QStringLiteral("Apertura di ") + archivio + QStringLiteral(" Fallita\n"), vbOK, true);
            EXPECT_FALSE(EseguiAvvio(lock, lockPath));
            // Releases the lock taken by the failed start before the next case.
            lock.reset();
            const auto& visto = ui->Storia().back();
            EXPECT_TRUE(visto.testo.contains(QStringLiteral("sola lettura"))) << visto.testo.toStdString();
            // The refusal must mention read-only access and be titled "Errore 3027".
            EXPECT_EQ(visto.titolo, QStringLiteral("Errore 3027"));
        }
        ::chmod(QFile::encodeName(bersaglio).constData(), c.cartella ? 0755 : 0644);
        // The writable modes were restored just above, so the file and folder can be removed
        // afterwards.
        EXPECT_FALSE(dbArchivio.IsOpen());
        EXPECT_EQ(Contenuto(archivio), prima);
        // No .old copy and an unchanged configuration show the start stopped before writing
        // anything.
        EXPECT_FALSE(QFileInfo::exists(cartella + QStringLiteral("aula.old")));
        EXPECT_EQ(Contenuto(cartella + QStringLiteral("aula.ini")), QByteArray("cConsiglio=Valdoria\r\n"));
    }
}

TEST_F(Avvio, UpdateGroupsRunOnceOverManyStarts)
{
    // The program's own identifier ("1.." for 1.0.0) sorts before the
    // group named after the same version.
    const QString archivio = dati + QStringLiteral("aggiorna.db");
    ScriviListaPro("' aggiornamenti\n"
                   "R:1.0.0\n"
                   "Q:INSERT INTO EVENTI (cNomeEV) VALUES ('gruppo 1.0.0')\n"
                   "R:9.0.0\n"
                   "Q:INSERT INTO EVENTI (cNomeEV) VALUES ('gruppo 9.0.0')\n"
                   "Q:INSERT INTO NESSUNA (x) VALUES (1)\n");
    // Four starts with the same list: the NESSUNA insert fails, so group 9.0.0 is rolled back
    // whole each time, while 1.0.0 runs at the first start only.
    for (int avvio = 1; avvio <= 4; ++avvio) {
        SCOPED_TRACE(avvio);
        AvvioCompleto(archivio);
        // 1.0.0 once; 9.0.0 fails whole every time and leaves nothing.
        EXPECT_EQ(Righe(archivio, QStringLiteral("EVENTI")), 1);
        // The expected identifier is the greater, by string order, of "1.0.0" and the program's
        // own identifier.
        EXPECT_EQ(cLastIDAgg, QStringLiteral("1.0.0").compare(IdentificativoVersione()) > 0 ? QStringLiteral("1.0.0")
                                                                                            : IdentificativoVersione());
    }
    // Mended: applied at the next start, and only there.
    ScriviListaPro("R:1.0.0\n"
                   "Q:INSERT INTO EVENTI (cNomeEV) VALUES ('gruppo 1.0.0')\n"
                   "R:9.0.0\n"
                   "Q:INSERT INTO EVENTI (cNomeEV) VALUES ('gruppo 9.0.0')\n");
    // Without the failing insert, 9.0.0 applies at the first start and the second adds nothing, so
    // EVENTI stays at 2.
    for (int avvio = 1; avvio <= 2; ++avvio) {
        AvvioCompleto(archivio);
        EXPECT_EQ(Righe(archivio, QStringLiteral("EVENTI")), 2);
        EXPECT_EQ(cLastIDAgg, QStringLiteral("9.0.0"));
    }
}

TEST_F(Avvio, TheUpdateFileIsReadInTheEncodingItWasWrittenIn)
{
    // The mark of UTF-8 before "R:3.0.0" names the encoding and is no part
    // of the identifier: the update runs at the first start, and once.
    const QString titolo = QString::fromUtf8("Città PIÙ… PERCHÉ’ “sì”");
    const QString testo =
        QStringLiteral("R:3.0.0\nQ:INSERT INTO DELIBERE (iDeliberaDE, cTitoloDE) VALUES (1, '%1')\n").arg(titolo);
    struct Caso {
        const char* nome;
        QByteArray dati;
    };
    // The same text in three forms: Windows-1252 bytes, UTF-8, and UTF-8 preceded by its
    // byte-order mark.
    const Caso casi[] = {
        {"Windows-1252", ToCp1252(testo)},
        {"UTF-8", testo.toUtf8()},
        {"UTF-8 col segno", QByteArray("\xEF\xBB\xBF") + testo.toUtf8()},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh archive for each encoding, numbered 1 to 3, so each case starts with no update
        // applied.
        const QString archivio = dati + QStringLiteral("codifica%1.db").arg(++n);
        ScriviListaPro(c.dati);
        // The second start must find 3.0.0 already recorded and insert nothing, leaving one
        // DELIBERE row with its title intact.
        for (int avvio = 1; avvio <= 2; ++avvio) {
            SCOPED_TRACE(avvio);
            AvvioCompleto(archivio);
            EXPECT_EQ(cLastIDAgg, QStringLiteral("3.0.0"));
            Database db;
            db.Open(archivio);
            QSqlQuery q(db.Connessione());
            // Reads the recorded identifier straight from the archive's table, not only from the
            // global.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT cLastIDAgg FROM obx_ultimo_aggiornamento")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("3.0.0"));
            ASSERT_EQ(db.RowCount(QStringLiteral("DELIBERE")), 1);
            auto rs = db.OpenQuery(QStringLiteral("SELECT cTitoloDE FROM DELIBERE"));
            EXPECT_EQ(rs.Field(QStringLiteral("cTitoloDE")).toString(), titolo);
        }
    }
}

TEST_F(Avvio, TheExampleChamberOfTheReadmeWorksOnANewArchive)
{
    // The README's first sitting: a new archive, the example command file
    // run from the menu, the console showing every seat in its area.
    const QString esempio = QStringLiteral(OBX_TEST_DATA "/../../esempi/Aula.txt");
    ASSERT_TRUE(QFileInfo::exists(esempio));
    test::FakeServices servizi;
    test::ScriptedUI ui;
    auto w = Avvia(ui, dati + QStringLiteral("aula.db"));
    ASSERT_TRUE(w);
    ui->AttendiApri(QStringLiteral("File Comandi"), esempio);
    // The first run of the example executes 19 instructions.
    ui->AttendiMsg(QStringLiteral("eseguite 19 istruzioni"));
    w->mnuArchivi_Click(15);
    // Run again it adds nothing: each group fails whole on its first row.
    ui->AttendiApri(QStringLiteral("File Comandi"), esempio);
    ui->AttendiMsg(QStringLiteral("Q:INSERT INTO ANAGRAFE"), vbOK, true);
    ui->AttendiMsg(QStringLiteral("Q:INSERT INTO DELIBERE"), vbOK, true);
    // The second run reports 10 instructions, after both groups fail on their first row.
    ui->AttendiMsg(QStringLiteral("eseguite 10 istruzioni"));
    w->mnuArchivi_Click(15);
    // The counts after both runs equal those of the first run alone.
    EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("ANAGRAFE")), 9);
    EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("DELIBERE")), 2);

    // The simulators as the README starts them, named in "Porte.txt" by
    // their links: the ports the configuration lists, and the central's
    // answer to its test.
    const QString centrale = dir.path() + QStringLiteral("/obx-centrale");
    const QString tabellone = dir.path() + QStringLiteral("/obx-tabellone");
    // Each simulator is started with a link path; an empty Percorso would mean its device cannot
    // be reached.
    test::Simulatore sim4010(test::PercorsoSimulatore(),
                             {QStringLiteral("--device"), QStringLiteral("4010"), QStringLiteral("--link"), centrale});
    test::Simulatore simLED(test::PercorsoSimulatore(),
                            {QStringLiteral("--device"), QStringLiteral("board"), QStringLiteral("--link"), tabellone});
    ASSERT_FALSE(sim4010.Percorso().isEmpty());
    ASSERT_FALSE(simLED.Percorso().isEmpty());
    // Writes the port list naming each link by its port, 1 for the central and 2 for the board,
    // before both are tested.
    test::ScrivePorte(dati, {{1, centrale}, {2, tabellone}});
    EXPECT_TRUE(TestaPorta(1));
    EXPECT_TRUE(TestaPorta(2));
    EXPECT_TRUE(TestaCentralina(1));

    // No voting units configured yet: the console offers its simulation.
    ui->AttendiMsg(QStringLiteral("usa VotiObx.txt"), vbNo);
    // Answering No to the simulation offer lets the console open on the configured links.
    w->mnuConsiglio_Click(0);
    frmCons* f = frmConsAperto();
    ASSERT_NE(f, nullptr);
    // Runs events for a while so the console lays out its seats before geometry is read.
    test::Gira(200);
    const QRect area = f->boxConsiglio(0)->contentsRect();
    std::vector<QRect> posti;
    // Seats 1 to 8 must each be visible, captioned, inside the council box's content area, and
    // clear of every seat placed before them.
    for (int n = 1; n <= 8; ++n) {
        Etichetta* e = f->txtAnag(n);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isVisibleTo(f)) << n;
        EXPECT_FALSE(e->Caption().isEmpty()) << n;
        EXPECT_TRUE(area.contains(e->geometry())) << n;
        for (const QRect& r : posti) EXPECT_FALSE(r.intersects(e->geometry())) << n;
        posti.push_back(e->geometry());
    }
    EXPECT_FALSE(f->txtAnag(9)->isVisibleTo(f));  // the secretary has no seat
    // When OBX_FOTO_CONSOLE is set, a picture of the console is saved to the path it names.
    if (!qEnvironmentVariableIsEmpty("OBX_FOTO_CONSOLE")) f->grab().save(qEnvironmentVariable("OBX_FOTO_CONSOLE"));
    f->Chiude();
    test::Gira(50);
}
