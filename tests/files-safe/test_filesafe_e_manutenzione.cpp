// The start's upkeep of the archive removes only what the program made, by
// the name every writer of the program gives its new file, and a start
// killed anywhere in it costs nothing.
//
// - The compaction writes the new archive under that provisional name: the
//   operator's files beside the archive stay, whatever they are called;
//   what a compaction stopped by a kill left goes at the next start, and a
//   file another start is still compacting into stays.  A compaction that
//   fails at any step leaves nothing of its own behind.
// - A start killed while it copies what lies beside the archive leaves a
//   folder that later starts count as the program's own and remove in turn.
// - A start killed at any step of the compaction or of the copies leaves
//   the archive and its ".old" whole; the next start cleans only its own.
// - An archive whose name is near the longest the system takes is copied
//   and compacted as any other.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Database.h"
#include "platform/Dialoghi.h"
#include "platform/FileNuovo.h"
#include "shell/Avvio.h"
#include "shell/Globali.h"
#include "support/BancoAvvio.h"
#include "support/ProcessoFiglio.h"

namespace obx::test {
namespace {

// The mark of every provisional file the program writes.
const QString kMarchio = QStringLiteral(".obx~parziale");

QByteArray Leggi(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(mancante)");
}

void Scrivi(const QString& percorso, const QByteArray& dati)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << percorso.toStdString();
    ASSERT_EQ(f.write(dati), dati.size());
}

// The file and the journal of a change in progress on `percorso` (many new
// votes past a small cache, so that some already reached the file): what
// an interruption leaves.
std::pair<QByteArray, QByteArray> GiornaleInCorso(const QString& percorso)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(sqlite3_exec(h, "PRAGMA cache_size = 2; BEGIN;", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ(sqlite3_exec(h, "INSERT INTO VOTI (cPaleseVT, cVotiVT) VALUES ('I', hex(randomblob(60)))", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    std::pair<QByteArray, QByteArray> r{Leggi(percorso), Leggi(percorso + QStringLiteral("-journal"))};
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    EXPECT_FALSE(r.second.isEmpty());
    return r;
}

// The votes of a sound archive; -1 when it is not one.
int VotiSani(const QString& percorso)
{
    try {
        Database db;
        db.Open(percorso);
        if (!db.IntegrityCheck().isEmpty()) return -1;
        return int(db.RowCount(QStringLiteral("VOTI")));
    } catch (const Errore&) {
        return -1;
    }
}

// Everything in a folder, one level of folders deep, hidden files and
// links included, with what each holds ("-> target" for a link).
std::map<QString, QByteArray> Contenuto(const QString& cartella)
{
    std::map<QString, QByteArray> m;
    const auto filtro = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QFileInfo& fi : QDir(cartella).entryInfoList(filtro)) {
        if (fi.isSymLink()) {
            m[fi.fileName()] = "-> " + QFile::encodeName(fi.symLinkTarget());
        } else if (fi.isDir()) {
            m[fi.fileName()] = "(cartella)";
            for (const QFileInfo& d : QDir(fi.absoluteFilePath()).entryInfoList(filtro))
                m[fi.fileName() + u'/' + d.fileName()] = d.isFile() ? Leggi(d.absoluteFilePath()) : "(altro)";
        } else {
            m[fi.fileName()] = Leggi(fi.absoluteFilePath());
        }
    }
    return m;
}

// Empties a folder: files, links and folders.
void Svuota(const QString& cartella)
{
    for (const QFileInfo& fi :
         QDir(cartella).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (fi.isDir() && !fi.isSymLink())
            QDir(fi.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(fi.absoluteFilePath());
    }
}

// The folders of copies in `cartella` of the archive named `base`, oldest
// first.
QStringList Cartelle(const QString& cartella, const QString& base)
{
    return QDir(cartella).entryList({base + QStringLiteral(".trovati-*")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                    QDir::Name);
}

// Dialogs that answer every box with its safest answer and keep what they
// showed: a start's messages are looked at afterwards.
class Liberi : public DialoghiScriptati {
public:
    Liberi()
    {
        Fallimento = [](const QString&) {};
        ImpostaUI(this);
    }
    ~Liberi() { ImpostaUI(nullptr); }
    Liberi(const Liberi&) = delete;
    Liberi& operator=(const Liberi&) = delete;
    // The messages that tell a failure.
    QString Fallimenti() const
    {
        QStringList f;
        for (const auto& v : Storia())
            if (v.testo.contains(QStringLiteral("Fallita")) || v.testo.contains(QStringLiteral(" Errore ")))
                f << v.testo + u' ' + v.titolo;
        return f.join(QStringLiteral(" | "));
    }
    QString Tutto() const
    {
        QStringList f;
        for (const auto& v : Storia()) f << v.testo + u' ' + v.titolo;
        return f.join(QStringLiteral(" | "));
    }
};

// ---------------------------------------------------------------------------
// Kills at the steps of a start, in a child process

// Called at every step: each step of a write of the program, and each
// opening, write and sync the engine makes of a file under the
// provisional mark (the compaction's new archive and its journal).
std::function<void(const QString&)> g_passo;

// The engine's own files, seen through a layer that reports those steps.
struct FileSpia {
    sqlite3_file base;
    sqlite3_file* vero;
    const char* nome;
};
sqlite3_vfs* g_vero = nullptr;
sqlite3_vfs g_spia;
sqlite3_io_methods g_metodi;
// The error every write of such a file fails with (0: none).
int g_erroreScrittura = 0;

sqlite3_file* Vero(sqlite3_file* f) { return reinterpret_cast<FileSpia*>(f)->vero; }
void Passo(sqlite3_file* f, const char* cosa)
{
    g_passo(QString::fromLatin1(cosa) + u' ' + QFile::decodeName(reinterpret_cast<FileSpia*>(f)->nome));
}

int SpiaOpen(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flags, int* fuori)
{
    if (!nome || !std::strstr(nome, ".obx~parziale")) return g_vero->xOpen(g_vero, nome, f, flags, fuori);
    auto* s = reinterpret_cast<FileSpia*>(f);
    s->vero = reinterpret_cast<sqlite3_file*>(s + 1);
    s->nome = nome;
    s->base.pMethods = nullptr;
    g_passo(QStringLiteral("apertura ") + QFile::decodeName(nome));
    const int rc = g_vero->xOpen(g_vero, nome, s->vero, flags, fuori);
    if (s->vero->pMethods) s->base.pMethods = &g_metodi;
    return rc;
}

void RegistraSpia()
{
    g_vero = sqlite3_vfs_find(nullptr);
    g_spia = *g_vero;
    g_spia.zName = "obx-spia";
    g_spia.szOsFile = int(sizeof(FileSpia)) + g_vero->szOsFile;
    g_spia.xOpen = &SpiaOpen;
    g_metodi = {};
    g_metodi.iVersion = 3;
    g_metodi.xClose = [](sqlite3_file* f) { return Vero(f)->pMethods->xClose(Vero(f)); };
    g_metodi.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Vero(f)->pMethods->xRead(Vero(f), b, n, o);
    };
    g_metodi.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        Passo(f, "scrittura");
        if (g_erroreScrittura != 0) return g_erroreScrittura;
        return Vero(f)->pMethods->xWrite(Vero(f), b, n, o);
    };
    g_metodi.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Vero(f)->pMethods->xTruncate(Vero(f), n); };
    g_metodi.xSync = [](sqlite3_file* f, int flags) {
        Passo(f, "sincronia");
        return Vero(f)->pMethods->xSync(Vero(f), flags);
    };
    g_metodi.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Vero(f)->pMethods->xFileSize(Vero(f), n); };
    g_metodi.xLock = [](sqlite3_file* f, int l) { return Vero(f)->pMethods->xLock(Vero(f), l); };
    g_metodi.xUnlock = [](sqlite3_file* f, int l) { return Vero(f)->pMethods->xUnlock(Vero(f), l); };
    g_metodi.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return Vero(f)->pMethods->xCheckReservedLock(Vero(f), r);
    };
    g_metodi.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return Vero(f)->pMethods->xFileControl(Vero(f), op, a);
    };
    g_metodi.xSectorSize = [](sqlite3_file* f) { return Vero(f)->pMethods->xSectorSize(Vero(f)); };
    g_metodi.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Vero(f)->pMethods->xDeviceCharacteristics(Vero(f));
    };
    g_metodi.xShmMap = [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
        return Vero(f)->pMethods->xShmMap(Vero(f), i, n, e, p);
    };
    g_metodi.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
        return Vero(f)->pMethods->xShmLock(Vero(f), o, n, fl);
    };
    g_metodi.xShmBarrier = [](sqlite3_file* f) { Vero(f)->pMethods->xShmBarrier(Vero(f)); };
    g_metodi.xShmUnmap = [](sqlite3_file* f, int d) { return Vero(f)->pMethods->xShmUnmap(Vero(f), d); };
    g_metodi.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return Vero(f)->pMethods->xFetch(Vero(f), o, n, p);
    };
    g_metodi.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return Vero(f)->pMethods->xUnfetch(Vero(f), o, p);
    };
    sqlite3_vfs_register(&g_spia, 1);
}

// The layer in this process, for the life of the object: every write of
// a file under the mark fails with `errore`.
class GuastoMotore {
public:
    explicit GuastoMotore(int errore)
    {
        g_passo = [](const QString&) {};
        g_erroreScrittura = errore;
        RegistraSpia();
    }
    ~GuastoMotore()
    {
        sqlite3_vfs_register(g_vero, 1);
        sqlite3_vfs_unregister(&g_spia);
        g_erroreScrittura = 0;
    }
    GuastoMotore(const GuastoMotore&) = delete;
    GuastoMotore& operator=(const GuastoMotore&) = delete;
};

// Runs the start's upkeep of cPathArchivio in a child process that kills
// itself at the step `quando` picks, given each step's description; true
// when it was killed there, false when it ended by itself.
bool UpkeepUcciso(const std::function<bool(const QString&)>& quando)
{
    ProcessoFiglio figlio([&] {
        DialoghiScriptati ui;
        ui.Fallimento = [](const QString&) {};
        ImpostaUI(&ui);
        g_passo = [quando](const QString& d) {
            if (quando(d)) ::raise(SIGKILL);
        };
        RegistraSpia();
        ImpostaGuastoScrittura([](FaseScrittura fase, const QString& destinazione) {
            g_passo(QStringLiteral("fase %1 di %2").arg(int(fase)).arg(destinazione));
            return 0;
        });
        ::_exit(ManutieneArchivio(true) ? 0 : 1);
    });
    int stato = 0;
    EXPECT_GT(figlio.Pid(), 0);
    if (!figlio.Attende(stato)) return false;
    if (WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    return false;
}

// A start's upkeep here, as the next start makes it: made, with no
// failure told; the votes of the archive it leaves open.
int ProssimoAvvio(QString* detto = nullptr)
{
    Liberi ui;
    const bool fatto = ManutieneArchivio(true);
    EXPECT_TRUE(fatto) << ui.Tutto().toStdString();
    EXPECT_EQ(ui.Fallimenti(), QString());
    if (detto) *detto = ui.Tutto();
    const int voti = fatto && dbArchivio.IsOpen() && dbArchivio.IntegrityCheck().isEmpty()
                         ? int(dbArchivio.RowCount(QStringLiteral("VOTI")))
                         : -1;
    dbArchivio.Close();
    return voti;
}

using Manutenzione = BancoAvvio;

// The operator's files that look like the program's, beside the archive
// and in a folder named as the program names its copies, and what they
// hold.
void LookAlike(const QString& dati, const QString& altrove, const QString& compatta)
{
    ASSERT_TRUE(QDir().mkpath(altrove));
    Scrivi(altrove + QStringLiteral("mio.db"), "il mio archivio altrove");
    const QString p = dati + QStringLiteral("aula.db.compatta");
    if (compatta == u"file") {
        Scrivi(p, "la mia compattazione");
    } else if (compatta == u"cartella") {
        ASSERT_TRUE(QDir().mkdir(p));
        Scrivi(p + QStringLiteral("/dentro.txt"), "dentro la mia cartella");
    } else {
        ASSERT_TRUE(QFile::link(altrove + QStringLiteral("mio.db"), p));
    }
    Scrivi(dati + QStringLiteral("aula.db.tmpcopia"), "la mia copia");
    Scrivi(dati + QStringLiteral("aula.old.tmpcopia"), "la mia copia vecchia");
    Scrivi(dati + QStringLiteral("aula.db.compatta-journal"), "il mio giornale");
    Scrivi(dati + QStringLiteral("aula.db.OBX~PARZIALE"), "maiuscole mie");
    Scrivi(dati + QStringLiteral("aula.db.obx~parziale.mio"), "un nome mio");
    // A folder of his own among the copies' folders: the oldest, which a
    // start that keeps the last few would remove first were it the
    // program's.
    const QString suo = dati + QStringLiteral("aula.trovati-20200101-000000/");
    ASSERT_TRUE(QDir().mkpath(suo));
    Scrivi(suo + QStringLiteral("aula.db"), "una copia mia");
    Scrivi(suo + QStringLiteral("aula.db.tmpcopia"), "una copia mia in corso");
    const QString note = dati + QStringLiteral("aula.trovati-20200101-000001/");
    ASSERT_TRUE(QDir().mkpath(note));
    Scrivi(note + QStringLiteral("note.txt"), "le mie note");
}

}  // namespace

// A start that finds a journal beside the archive copies what it found
// and compacts the archive: every file of the operator's beside it, under
// any name like the ones the program used or uses, stays as it was.
TEST_F(Manutenzione, TheOperatorsLookAlikesSurviveAStartThatCompactsAndCopies)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    const QString old = dati + QStringLiteral("aula.old");
    const QString altrove = dir.path() + QStringLiteral("/altrove/");
    for (const char* compatta : {"file", "cartella", "collegamento"}) {
        SCOPED_TRACE(compatta);
        Svuota(dati);
        ArchivioConVoti(old, 300);
        ArchivioConVoti(archivio, 332);
        const auto [file, giornale] = GiornaleInCorso(archivio);
        Scrivi(archivio, file);
        Scrivi(archivio + QStringLiteral("-journal"), giornale);
        LookAlike(dati, altrove, QString::fromLatin1(compatta));
        // Two folders of copies the program made before.
        for (const char* c : {"aula.trovati-20200102-000000/", "aula.trovati-20200103-000000/"}) {
            ASSERT_TRUE(QDir().mkpath(dati + QLatin1String(c)));
            Scrivi(dati + QLatin1String(c) + QStringLiteral("aula.db"), "copia del programma");
        }
        if (HasFatalFailure()) return;
        std::map<QString, QByteArray> suoi = Contenuto(dati);
        for (const QString& n :
             {QStringLiteral("aula.db"), QStringLiteral("aula.db-journal"), QStringLiteral("aula.old"),
              QStringLiteral("aula.trovati-20200102-000000"), QStringLiteral("aula.trovati-20200102-000000/aula.db"),
              QStringLiteral("aula.trovati-20200103-000000"), QStringLiteral("aula.trovati-20200103-000000/aula.db")})
            suoi.erase(n);
        ASSERT_TRUE(ImpostaPercorsi(archivio));

        QString detto;
        EXPECT_EQ(ProssimoAvvio(&detto), 332);
        EXPECT_TRUE(detto.contains(QStringLiteral("copiati nella cartella "))) << detto.toStdString();
        // Compacted: the ".old" is the archive as the start found it.
        EXPECT_EQ(VotiSani(old), 332);
        const std::map<QString, QByteArray> dopo = Contenuto(dati);
        for (const auto& [nome, contenuto] : suoi) {
            const auto i = dopo.find(nome);
            EXPECT_TRUE(i != dopo.end() && i->second == contenuto) << nome.toStdString();
        }
        EXPECT_EQ(Leggi(altrove + QStringLiteral("mio.db")), "il mio archivio altrove");
        for (const auto& [nome, contenuto] : dopo)
            EXPECT_FALSE(nome.endsWith(kMarchio) || nome.contains(kMarchio + u'-')) << nome.toStdString();
        // The program's folders: the two before and the new one.
        EXPECT_EQ(Cartelle(dati, QStringLiteral("aula")).size(), 5);
    }
}

// What stands at the compaction's provisional name is removed only when a
// compaction stopped by the end of the program can have left it: a file
// or a link (never followed).  A folder stays, and so does a file another
// start is still compacting into; the start says why it does not compact
// and goes on, the archive and its ".old" untouched.
TEST_F(Manutenzione, OnlyWhatAStoppedCompactionLeftIsRemovedFromItsName)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    const QString old = dati + QStringLiteral("aula.old");
    const QString temp = archivio + kMarchio;
    const QString mio = dir.path() + QStringLiteral("/altrove/mio.db");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(mio).absolutePath()));
    Scrivi(mio, "il mio archivio altrove");
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<void()> dopo;  // the other start ends
        const char* perche;          // nullptr: removed, the archive compacted
    };
    int fdTenuto = -1;
    int tubo[2] = {-1, -1};
    std::unique_ptr<ProcessoFiglio> altro;
    const std::vector<Caso> casi = {
        {"file rimasto", [&] { Scrivi(temp, QByteArray(5000, 'x')); }, [] {}, nullptr},
        {"collegamento rimasto", [&] { ASSERT_TRUE(QFile::link(mio, temp)); }, [] {}, nullptr},
        {"cartella",
         [&] {
             ASSERT_TRUE(QDir().mkdir(temp));
             Scrivi(temp + QStringLiteral("/dentro.txt"), "dentro");
         },
         [] {}, "al suo posto c'è una cartella"},
        {"tenuto da un altro avvio",
         [&] {
             Scrivi(temp, "in corso");
             fdTenuto = ::open(QFile::encodeName(temp).constData(), O_RDONLY | O_CLOEXEC);
             ASSERT_EQ(::flock(fdTenuto, LOCK_EX | LOCK_NB), 0);
         },
         [&] { ::close(fdTenuto); }, "è in uso da un'altra scrittura in corso"},
        {"scritto dal motore di un altro avvio",
         [&] {
             ASSERT_EQ(::pipe(tubo), 0);
             int pronto[2];
             ASSERT_EQ(::pipe(pronto), 0);
             altro = std::make_unique<ProcessoFiglio>([&] {
                 ::close(tubo[1]);
                 sqlite3* h = nullptr;
                 sqlite3_open_v2(QFile::encodeName(temp).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
                 const bool ok =
                     sqlite3_exec(h, "BEGIN EXCLUSIVE; CREATE TABLE t(x);", nullptr, nullptr, nullptr) == SQLITE_OK;
                 char c = ok ? 'k' : 'n';
                 if (::write(pronto[1], &c, 1) != 1) ::_exit(2);
                 while (::read(tubo[0], &c, 1) > 0) {
                 }
             });
             ::close(pronto[1]);
             ::close(tubo[0]);
             char c = 0;
             ASSERT_EQ(::read(pronto[0], &c, 1), 1);
             ::close(pronto[0]);
             ASSERT_EQ(c, 'k');
         },
         [&] {
             ::close(tubo[1]);
             int stato = 0;
             ASSERT_TRUE(altro->Attende(stato));
         },
         "è in uso da un'altra compattazione in corso"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Svuota(dati);
        ArchivioConVoti(old, 300);
        ArchivioConVoti(archivio, 332);
        c.prepara();
        if (HasFatalFailure()) return;
        const QByteArray primaArchivio = Leggi(archivio), primaOld = Leggi(old);
        const QFileInfo prima(temp);
        const bool cartella = prima.isDir();
        const QByteArray contenuto = cartella ? QByteArray() : Leggi(temp);
        ASSERT_TRUE(ImpostaPercorsi(archivio));
        {
            Liberi ui;
            EXPECT_TRUE(ManutieneArchivio(true));
            EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 332);
            dbArchivio.Close();
            if (!c.perche) {
                EXPECT_EQ(ui.Fallimenti(), QString());
            } else {
                const QString f = ui.Fallimenti();
                EXPECT_TRUE(f.contains(QStringLiteral("Compattazione non eseguita: ")) &&
                            f.contains(QDir::toNativeSeparators(temp)) && f.contains(QString::fromUtf8(c.perche)))
                    << f.toStdString();
                EXPECT_TRUE(f.contains(QStringLiteral("Riorganizzazione Fallita"))) << f.toStdString();
            }
        }
        c.dopo();
        if (!c.perche) {
            EXPECT_FALSE(QFileInfo::exists(temp) || QFileInfo(temp).isSymLink());
            EXPECT_EQ(VotiSani(old), 332);
            EXPECT_EQ(Leggi(mio), "il mio archivio altrove");
        } else {
            // Left as it stood; nothing replaced.
            EXPECT_EQ(QFileInfo(temp).isDir(), cartella);
            if (cartella)
                EXPECT_EQ(Leggi(temp + QStringLiteral("/dentro.txt")), "dentro");
            else
                EXPECT_EQ(Leggi(temp), contenuto);
            EXPECT_EQ(Leggi(archivio), primaArchivio);
            EXPECT_EQ(Leggi(old), primaOld);
        }
    }
}

// A start killed at any step of its copies of what it found beside the
// archive and of its compaction leaves the archive and its ".old" whole,
// and beside the archive only the program's own provisional files; the
// next start removes them, copies and compacts, and leaves every file of
// the operator's as it was.  Each kill is one child process, killed at the
// n-th step, for n from 1 until the child ends by itself.
TEST_F(Manutenzione, AStartKilledAtAnyStepOfItsCopiesOrCompactionCostsNothing)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    const QString old = dati + QStringLiteral("aula.old");
    const QString altrove = dir.path() + QStringLiteral("/altrove/");
    ArchivioConVoti(old, 300);
    ArchivioConVoti(archivio, 332);
    const auto [file, giornale] = GiornaleInCorso(archivio);
    const QByteArray vecchio = Leggi(old);
    ASSERT_TRUE(ImpostaPercorsi(archivio));

    bool finito = false;
    std::set<QString> rimasti;  // which leftovers the kills left
    for (int n = 1; !finito; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 400) << "the child is never left to end";
        Svuota(dati);
        Scrivi(old, vecchio);
        Scrivi(archivio, file);
        Scrivi(archivio + QStringLiteral("-journal"), giornale);
        LookAlike(dati, altrove, QStringLiteral("file"));
        if (HasFatalFailure()) return;
        std::map<QString, QByteArray> suoi = Contenuto(dati);
        for (const QString& x :
             {QStringLiteral("aula.db"), QStringLiteral("aula.db-journal"), QStringLiteral("aula.old")})
            suoi.erase(x);

        const QString traccia = dir.path() + QStringLiteral("/ucciso.txt");
        QFile::remove(traccia);
        finito = !UpkeepUcciso([n, k = 0, traccia](const QString& passo) mutable {
            if (++k != n) return false;
            QFile t(traccia);
            if (t.open(QIODevice::WriteOnly)) t.write(passo.toUtf8());
            return true;
        });
        const QString dove = finito ? QStringLiteral("(nessun passo)") : QString::fromUtf8(Leggi(traccia));
        // Whole: the ".old" as it was or the archive as the start found it.
        const QByteArray oldOra = Leggi(old);
        EXPECT_TRUE(oldOra == vecchio || VotiSani(old) == 332);
        // What the kill left beside the archive is the program's own.
        for (const auto& [nome, contenuto] : Contenuto(dati)) {
            if (suoi.count(nome) || nome.startsWith(QStringLiteral("aula.trovati-")) || nome == u"aula.db" ||
                nome == u"aula.db-journal" || nome == u"aula.old")
                continue;
            EXPECT_TRUE(nome.contains(kMarchio)) << nome.toStdString();
            rimasti.insert(nome);
        }
        for (const QString& c : Cartelle(dati, QStringLiteral("aula")))
            for (const QString& x : QDir(dati + c).entryList(QDir::Files))
                if (x.contains(kMarchio)) rimasti.insert(QStringLiteral("copia/") + x);

        // The next start: made, every vote there, the ".old" the archive.
        EXPECT_EQ(ProssimoAvvio(), 332);
        EXPECT_EQ(VotiSani(old), 332);
        const std::map<QString, QByteArray> dopo = Contenuto(dati);
        for (const auto& [nome, contenuto] : suoi) {
            const auto i = dopo.find(nome);
            EXPECT_TRUE(i != dopo.end() && i->second == contenuto) << nome.toStdString();
        }
        for (const auto& [nome, contenuto] : dopo)
            EXPECT_TRUE(!nome.contains(kMarchio) || nome.startsWith(QStringLiteral("aula.trovati-")) ||
                        suoi.count(nome))
                << nome.toStdString() << " after a kill at " << dove.toStdString();
        EXPECT_LE(Cartelle(dati, QStringLiteral("aula")).size(), 3 + 2);
        if (HasFailure()) {
            ADD_FAILURE() << "killed at " << dove.toStdString();
            return;
        }
    }
    // The kills fell inside the compaction (its new archive and journal),
    // the ".old"'s copy and the copies of what was found.
    for (const QString& atteso :
         {QStringLiteral("aula.db") + kMarchio, QStringLiteral("aula.db") + kMarchio + QStringLiteral("-journal"),
          QStringLiteral("aula.old") + kMarchio, QStringLiteral("copia/aula.db") + kMarchio,
          QStringLiteral("copia/aula.db-journal") + kMarchio})
        EXPECT_TRUE(rimasti.count(atteso)) << atteso.toStdString();
}

// A start killed while it copies the journal it found leaves a folder
// that holds the archive's copy and the provisional file of the journal's:
// the program's own.  Later starts make a whole copy of their own, and,
// keeping the copies of the last three, remove that folder in its turn.
TEST_F(Manutenzione, AFolderOfCopiesCutShortIsStillTheProgramsAndGoesInTurn)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    ArchivioConVoti(archivio, 332);
    {
        const auto [f, g] = GiornaleInCorso(archivio);
        Scrivi(archivio, f);
        Scrivi(archivio + QStringLiteral("-journal"), g);
    }
    ASSERT_TRUE(ImpostaPercorsi(archivio));
    for (FaseScrittura fase : {FaseScrittura::Scrittura, FaseScrittura::Sostituzione}) {
        SCOPED_TRACE(int(fase));
        const QString cercato = QStringLiteral("fase %1 di ").arg(int(fase));
        ASSERT_TRUE(UpkeepUcciso([cercato](const QString& passo) {
            return passo.startsWith(cercato) && passo.contains(QStringLiteral(".trovati-")) &&
                   passo.endsWith(QStringLiteral("/aula.db-journal"));
        }));
    }
    const QStringList tagliate = Cartelle(dati, QStringLiteral("aula"));
    ASSERT_EQ(tagliate.size(), 2);
    for (const QString& c : tagliate)
        EXPECT_EQ(QDir(dati + c).entryList(QDir::Files),
                  (QStringList{QStringLiteral("aula.db"), QStringLiteral("aula.db-journal") + kMarchio}));

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            const auto [f, g] = GiornaleInCorso(archivio);
            Scrivi(archivio, f);
            Scrivi(archivio + QStringLiteral("-journal"), g);
        }
        QString detto;
        EXPECT_EQ(ProssimoAvvio(&detto), 332);
        EXPECT_TRUE(detto.contains(QStringLiteral("copiati nella cartella ") + dati +
                                   Cartelle(dati, QStringLiteral("aula")).back()))
            << detto.toStdString();
    }
    const QStringList copie = Cartelle(dati, QStringLiteral("aula"));
    EXPECT_EQ(copie.size(), 3);
    for (const QString& c : tagliate) EXPECT_FALSE(copie.contains(c)) << c.toStdString();
    for (const QString& c : copie)
        EXPECT_EQ(QDir(dati + c).entryList(QDir::Files),
                  (QStringList{QStringLiteral("aula.db"), QStringLiteral("aula.db-journal")}));
}

// An archive whose name is near the longest its folder takes is copied
// with what lies beside it and compacted, as any other: the folder of the
// copies and the compaction's provisional file take shortened names, and
// a later start that finds the same files again recognises its folder.
TEST_F(Manutenzione, AnArchiveWithANameNearTheLimitIsCopiedAndCompacted)
{
    for (const int byte : {233, 236, 240, 243, 247}) {
        SCOPED_TRACE(byte);
        Svuota(dati);
        // The name in letters of two bytes and one, and ".db".
        QString nome;
        while ((nome + QStringLiteral("à.db")).toUtf8().size() <= byte) nome += QStringLiteral("à");
        while ((nome + QStringLiteral(".db")).toUtf8().size() < byte) nome += u'a';
        nome += QStringLiteral(".db");
        ASSERT_EQ(nome.toUtf8().size(), byte);
        const QString archivio = dati + nome;
        const QString old = dati + nome.chopped(3) + QStringLiteral(".old");
        ArchivioConVoti(archivio, 332);
        const auto [file, giornale] = GiornaleInCorso(archivio);
        ASSERT_TRUE(ImpostaPercorsi(archivio));
        ASSERT_EQ(cPathArchivio, archivio);
        for (int volta = 0; volta < 2; ++volta) {
            SCOPED_TRACE(volta);
            Scrivi(archivio, file);
            Scrivi(archivio + QStringLiteral("-journal"), giornale);
            QString detto;
            EXPECT_EQ(ProssimoAvvio(&detto), 332);
            const QStringList copie = QDir(dati).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            ASSERT_EQ(copie.size(), 1);
            EXPECT_LE(QFile::encodeName(copie.front()).size(), 255);
            EXPECT_TRUE(detto.contains(
                (volta == 0 ? QStringLiteral("copiati nella cartella ") : QStringLiteral("sono già nella cartella ")) +
                dati + copie.front()))
                << detto.toStdString();
            EXPECT_EQ(Leggi(dati + copie.front() + u'/' + nome + QStringLiteral("-journal")), giornale);
            EXPECT_EQ(VotiSani(old), 332);
            for (const QString& x : QDir(dati).entryList(QDir::Files | QDir::Hidden))
                EXPECT_FALSE(x.contains(kMarchio)) << x.toStdString();
        }
    }
}

// A failure at any step after the engine began the compacted archive (its
// writing, the copy of the ".old" at each step of its write) is told with
// its reason, leaves the archive and its ".old" as they were and removes
// the compaction's own file: nothing of it is left beside the archive.
TEST_F(Manutenzione, AFailureAtAnyStepOfTheCompactionLeavesArchiveAndOldAsTheyWereAndNothingBehind)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    const QString old = dati + QStringLiteral("aula.old");
    struct Caso {
        const char* nome;
        int motore;  // the engine's writes of the new archive fail so
        int fase;    // the ".old"'s write fails at this step (-1: none)
        const char* perche;
    };
    const Caso casi[] = {
        {"disco pieno per il motore", SQLITE_FULL, -1, "disk is full"},
        {"creazione della copia", 0, int(FaseScrittura::Creazione), "permesso negato"},
        {"scrittura della copia", 0, int(FaseScrittura::Scrittura), "spazio esaurito sul disco"},
        {"sincronia della copia", 0, int(FaseScrittura::Sincronia), "errore di lettura/scrittura del disco"},
        {"chiusura della copia", 0, int(FaseScrittura::Chiusura), "quota del disco esaurita"},
        {"sostituzione della copia", 0, int(FaseScrittura::Sostituzione), "disco di sola lettura"},
    };
    const int errori[] = {EACCES, ENOSPC, EIO, EDQUOT, EROFS};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Svuota(dati);
        ArchivioConVoti(old, 300);
        ArchivioConVoti(archivio, 332);
        const QByteArray primaArchivio = Leggi(archivio), primaOld = Leggi(old);
        ASSERT_TRUE(ImpostaPercorsi(archivio));
        if (c.fase >= 0)
            ImpostaGuastoScrittura([&c, &errori](FaseScrittura fase, const QString& destinazione) {
                return int(fase) == c.fase && destinazione.endsWith(QStringLiteral("/aula.old")) ? errori[c.fase] : 0;
            });
        {
            std::unique_ptr<GuastoMotore> guasto;
            if (c.motore) guasto = std::make_unique<GuastoMotore>(c.motore);
            Liberi ui;
            EXPECT_TRUE(ManutieneArchivio(true));
            dbArchivio.Close();
            const QString f = ui.Fallimenti();
            EXPECT_TRUE(f.contains(QString::fromUtf8(c.perche)) &&
                        f.contains(QStringLiteral("Riorganizzazione Fallita")))
                << f.toStdString();
        }
        ImpostaGuastoScrittura({});
        EXPECT_EQ(Leggi(archivio), primaArchivio);
        EXPECT_EQ(Leggi(old), primaOld);
        for (const QString& x : QDir(dati).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
            EXPECT_FALSE(x.contains(kMarchio)) << x.toStdString();
    }
}

// A second start, from another computer, that comes while the first has
// its compacted archive in hand (the engine has let go of both files) does
// not take that file for a leftover: it leaves it, says why it does not
// compact, and the first start puts it in place.
TEST_F(Manutenzione, AStartBesideACompactionInProgressLeavesItsNewArchiveToIt)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    const QString old = dati + QStringLiteral("aula.old");
    ArchivioConVoti(old, 300);
    ArchivioConVoti(archivio, 332);
    ASSERT_TRUE(ImpostaPercorsi(archivio));
    // The first start, stopped as it begins the ".old"'s copy.
    ProcessoFiglio primo([&] {
        DialoghiScriptati ui;
        ui.Fallimento = [](const QString&) {};
        ImpostaUI(&ui);
        ImpostaGuastoScrittura([](FaseScrittura fase, const QString& destinazione) {
            if (fase == FaseScrittura::Creazione && destinazione.endsWith(QStringLiteral("/aula.old")))
                ::raise(SIGSTOP);
            return 0;
        });
        const bool fatto = ManutieneArchivio(true);
        bool fallita = false;
        for (const auto& v : ui.Storia()) fallita = fallita || v.testo.contains(QStringLiteral("Fallita"));
        ::_exit(fatto && !fallita ? 0 : 1);
    });
    ASSERT_GT(primo.Pid(), 0);
    int stato = 0;
    ASSERT_TRUE(primo.Attende(stato, WUNTRACED));
    ASSERT_TRUE(WIFSTOPPED(stato));
    const QString temp = archivio + kMarchio;
    ASSERT_TRUE(QFileInfo(temp).isFile());
    const QByteArray nuovo = Leggi(temp);
    {
        Liberi ui;
        EXPECT_TRUE(ManutieneArchivio(true));
        dbArchivio.Close();
        const QString f = ui.Fallimenti();
        EXPECT_TRUE(f.contains(QStringLiteral("Compattazione non eseguita: il file provvisorio ") + temp +
                               QStringLiteral(" è in uso")))
            << f.toStdString();
    }
    EXPECT_EQ(Leggi(temp), nuovo);
    ::kill(primo.Pid(), SIGCONT);
    ASSERT_TRUE(primo.Attende(stato));
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(VotiSani(archivio), 332);
    EXPECT_EQ(VotiSani(old), 332);
}

}  // namespace obx::test
