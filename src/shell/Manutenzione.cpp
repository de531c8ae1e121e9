#include "shell/Manutenzione.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Database.h"
#include "platform/Dialoghi.h"
#include "platform/FileNuovo.h"
#include "platform/Servizi.h"
#include "platform/Testo.h"
#include "shell/Globali.h"
#include "shell/Schema.h"

namespace obx {

namespace {

GuastoCompattazione g_guastoCompattazione;

// File errors, with the numbers the program has always shown for them.
constexpr int kErrFileAccesso = 75;
constexpr int kErrArchivioDanneggiato = errdb::kFormatoNonRiconosciuto;

// Runs one step and gives back its failure, an engine's exception as the
// engine's error; nothing when it went through.  Nothing is reported.
template <class F>
std::optional<Errore> Prova(F&& f)
{
    try {
        f();
        return std::nullopt;
    } catch (const Errore& e) {
        return e;
    } catch (const std::exception& e) {
        return Errore(errdb::kErroreMotore, QString::fromLocal8Bit(e.what()));
    }
}

// The state of one run: the operation's name, the table being processed,
// whether a failure was reported and what damage the file showed.
struct Giro {
    QString operazione;
    int tabella = 0;
    bool fallito = false;
    QString guasto;

    // dettaglio: what the operator can do about it, under the error's number.
    void Segnala(int numero, const QString& descrizione, const QString& dettaglio = QString())
    {
        QString testo;
        if (tabella >= 1 && tabella <= 5) testo = cTabelle[tabella] + u':';
        testo += QStringLiteral(" Errore ") + Str(numero);
        if (!dettaglio.isEmpty()) testo += QStringLiteral("\n\n") + dettaglio;
        UI().MsgBox(testo, vbCritical + vbOKOnly, descrizione);
        fallito = true;
    }
    void Segnala(const Errore& e) { Segnala(e.Numero(), e.Descrizione()); }

    // Runs one step; a failure is reported and the run goes on.
    template <class F>
    bool Passo(F&& f)
    {
        const std::optional<Errore> e = Prova(std::forward<F>(f));
        if (e) Segnala(*e);
        return !e;
    }

    void Fine(bool silenzioso) const
    {
        if (fallito)
            UI().MsgBox(operazione + QStringLiteral(" Fallita"), vbInformation, kTitoloOBX);
        else if (!silenzioso)
            UI().MsgBox(operazione + QStringLiteral(" Completata"), vbInformation, kTitoloOBX);
    }
};

bool Sincronizza(const QString& percorso)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void CreaTabella(Database& db, const tTabella& t)
{
    std::vector<DefCampo> campi;
    for (int j = 0; j < t.NumCampi(); ++j) campi.push_back(t.Campo(j));
    db.CreateTable(t.cNomeTabella, campi);
}

bool StessoIndice(const DefIndice& a, const DefIndice& b)
{
    if (a.unico != b.unico || a.primario != b.primario || a.campi.size() != b.campi.size()) return false;
    for (int i = 0; i < a.campi.size(); ++i)
        if (a.campi[i].compare(b.campi[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

// Which of the five tables the open file holds: bit i for table i.
int TabelleArchivio(const Database& db)
{
    int bit = 0;
    for (int i = 1; i <= 5; ++i)
        if (db.TableExists(cTabelle[i])) bit |= 1 << i;
    return bit;
}

// All five of them.
constexpr int kTutteLeTabelle = 0b111110;

// The same of a file on disk; 0 when it cannot be read as a database.
int TabelleArchivio(const QString& percorso)
{
    try {
        Database db;
        db.Open(percorso);
        return TabelleArchivio(db);
    } catch (const Errore&) {
        return 0;
    }
}

// The finding of a file that holds none of them.
QString NessunaTabella()
{
    QStringList n;
    for (int i = 1; i <= 5; ++i) n << cTabelle[i];
    return QStringLiteral("Il file non contiene nessuna delle tabelle dell'archivio (%1).")
        .arg(n.join(QStringLiteral(", ")));
}

// What keeps an open file from being an archive of the program, empty when
// it is one: some of the five tables, each with the field of its key.  A
// table or a field that is missing from an archive of the program (an
// older one, or one whose table a command file dropped) is made by the
// restructuring; a file with none of the tables, or with one that lacks
// its key, is something else, and made into an archive it would take the
// place of the last good ".old".  The finding names everything that is
// missing.
QString NonArchivio(const Database& db)
{
    if (TabelleArchivio(db) == 0) return NessunaTabella();
    QStringList manca;
    bool senzaChiave = false;
    for (int i = 1; i <= 5; ++i) {
        const tTabella t = DefinisceTabella(i);
        if (!db.TableExists(t.cNomeTabella)) {
            manca << QStringLiteral("manca la tabella %1").arg(t.cNomeTabella);
            continue;
        }
        const QString chiave = t.Indice(1).campi.value(0);
        if (!db.FieldExists(t.cNomeTabella, chiave)) {
            manca << QStringLiteral("la tabella %1 non ha il campo %2").arg(t.cNomeTabella, chiave);
            senzaChiave = true;
        }
    }
    if (!senzaChiave) return QString();
    return QStringLiteral("Il file non è un archivio completo del programma: %1.")
        .arg(manca.join(QStringLiteral("; ")));
}

// The program's own indexes, made where missing (an older archive has
// none; one that has them is not written).
void CreaIndiciInterni(Giro& g)
{
    for (const IndiceInterno& i : IndiciInterni()) {
        g.tabella = i.tabella;
        g.Passo([&] {
            QSqlQuery q(dbArchivio.Connessione());
            if (!q.exec(IstruzioneIndiceInterno(i)))
                throw Errore(errdb::kErroreMotore,
                             QStringLiteral("Impossibile creare l'indice %1: %2").arg(i.nome, q.lastError().text()));
        });
    }
    g.tabella = 0;
}

// ---------------------------------------------------------------------------
// "C"

void Crea(Giro& g)
{
    if (!g.Passo([] { dbArchivio.Create(cPathArchivio); })) return;
    for (int i = 1; i <= 5; ++i) {
        g.tabella = i;
        const tTabella t = DefinisceTabella(i);
        if (!g.Passo([&] { CreaTabella(dbArchivio, t); })) continue;
        for (int k = 1; k <= t.bNumIndici; ++k) g.Passo([&] { dbArchivio.CreateIndex(t.cNomeTabella, t.Indice(k)); });
    }
    g.tabella = 0;
    if (dbArchivio.IsOpen()) CreaIndiciInterni(g);
    dbArchivio.Close();
}

// ---------------------------------------------------------------------------
// "I": the file is checked, compacted into a provisional file beside it,
// the original is copied to ".old", and only then the compacted file takes
// the archive's place in one rename.  At every moment the archive's path
// holds a complete archive; a failure at any step leaves it and its ".old"
// as they were.
//
// The provisional file has the name every writer of the program gives its
// new file, a mark no operator gives a file of his own: what stands there
// can only be left by a compaction stopped by the end of the program, and
// nothing at any other name is ever removed.

// The engine keeps its journal beside a file it writes, at the file's name
// and "-journal": the provisional file's name leaves it room.
constexpr int kCodaGiornale = 8;

QString ProvvisorioCompattazione(const QString& archivio) { return PercorsoProvvisorio(archivio, kCodaGiornale); }

// Bytes free for this program on the disk that holds `cartella`; -1 when
// the system cannot tell.
qint64 SpazioLibero(const QString& cartella)
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(cartella).constData(), &s) != 0) return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

QString Misura(qint64 byte)
{
    if (byte < 1024 * 1024) return QStringLiteral("%1 kB").arg((byte + 1023) / 1024);
    return QString::number(double(byte) / (1024.0 * 1024.0), 'f', 1).replace(u'.', u',') + QStringLiteral(" MB");
}

// The engine's journal of the provisional file, at its name and
// "-journal": only a compaction makes it, and it means nothing once the
// provisional file is gone, so it goes then (a file or a link, never
// followed), and only then.  False when it stays.
bool TogliGiornaleCompattazione(const QString& temp)
{
    const QByteArray provvisorio = QFile::encodeName(temp);
    const QByteArray giornale = provvisorio + "-journal";
    struct stat st {};
    if (::lstat(provvisorio.constData(), &st) == 0) return ::lstat(giornale.constData(), &st) != 0;
    if (::lstat(giornale.constData(), &st) != 0) return true;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
    return ::unlink(giornale.constData()) == 0 || errno == ENOENT;
}

// Removes what a compaction of `archivio` stopped before its end left at
// its provisional name, and the engine's journal of it: a file or a link
// (never followed).  A file another start is still compacting into stays
// (the engine's lock on it while it writes, that start's hold after), and
// so does anything else at that name (a folder...).  Empty when nothing is
// left there, else why.
QString TogliCompattazioneInterrotta(const QString& archivio)
{
    const QString temp = ProvvisorioCompattazione(archivio);
    const QFileInfo fi(temp);
    if (fi.isFile() && !fi.isSymLink() && Database::InUsoDaAltri(temp))
        return QStringLiteral("il file provvisorio %1 è in uso da un'altra compattazione in corso")
            .arg(QDir::toNativeSeparators(temp));
    QString perche;
    if (!RimuoveProvvisorio(archivio, kCodaGiornale, &perche)) return perche;
    if (!TogliGiornaleCompattazione(temp))
        return QStringLiteral("non è stato possibile togliere %1-journal, il giornale del motore dell'archivio per il "
                              "file provvisorio")
            .arg(QDir::toNativeSeparators(temp));
    return QString();
}

// The room the upkeep of `archivio` needs on its disk: the compacted file
// and the copy kept as ".old", each at most as large as the archive.  When
// the disk has less free than that, the sentence that says so and what to
// free; else empty (the failure had another cause).
QString SpazioPerCompattare(const QString& archivio)
{
    const qint64 serve = 2 * QFileInfo(archivio).size();
    const qint64 libero = SpazioLibero(QFileInfo(archivio).absolutePath());
    if (libero < 0 || libero >= serve) return QString();
    return QStringLiteral("Spazio esaurito sul disco dell'archivio: la riorganizzazione ha bisogno di %1 liberi (il "
                          "file compattato e la copia .old, ciascuno grande al più quanto l'archivio), sul disco ne "
                          "restano %2.\nL'archivio è rimasto com'era. Perché la riorganizzazione si possa fare, "
                          "liberare almeno %3 sul disco dell'archivio.")
        .arg(Misura(serve), Misura(libero), Misura(serve - libero));
}

// The compacted file the engine made, held from the end of its writing to
// its rename over the archive: another start does not take it for a
// leftover, and a failure removes this very file and nothing else.
class Compattato {
public:
    explicit Compattato(const QString& percorso) : m_nome(QFile::encodeName(percorso)) {}
    ~Compattato() { Scarta(); }
    Compattato(const Compattato&) = delete;
    Compattato& operator=(const Compattato&) = delete;

    // Takes the file now at the name; false when none is there to take,
    // or another holds it.
    bool Prende()
    {
        m_fd = ::open(m_nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            Chiude();
            return false;
        }
        m_dev = st.st_dev;
        m_ino = st.st_ino;
        return true;
    }
    // Renamed over the archive: it is the archive now.
    void Posto() { Chiude(); }
    // Removed, when the file taken still stands at the name.
    void Scarta()
    {
        struct stat st {};
        if (m_fd >= 0 && ::lstat(m_nome.constData(), &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino)
            ::unlink(m_nome.constData());
        Chiude();
    }

private:
    void Chiude()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    QByteArray m_nome;
    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};

void Riorganizza(Giro& g)
{
    dbArchivio.Close();
    // Through a link, the file it leads to: compacted beside it, copied to
    // its own ".old" and replaced there; the link stays.
    QString archivio = ArchivioReale(cPathArchivio);
    if (archivio.isEmpty()) archivio = cPathArchivio;
    const QString old = PercorsoCopiaOld(archivio);
    const QString temp = ProvvisorioCompattazione(archivio);

    // An empty file, or a database that is not a whole archive of the
    // program, is no archive either: made into one it would be copied over
    // the last good ".old".
    if (QFileInfo(archivio).size() == 0) {
        g.guasto = QStringLiteral("Il file è vuoto (0 byte): non contiene alcun archivio.");
        g.Segnala(kErrArchivioDanneggiato, g.guasto);
        return;
    }
    // Repair: the engine's own check of the file, which is only read.  A
    // file that is no archive, or fails the check, is damaged: it is left
    // exactly as it is.
    Database db;
    QString guasti;
    int presenti = 0;  // the tables the archive holds, bit i for table i
    const bool letto = g.Passo([&] {
        try {
            db.Open(archivio);
            g.guasto = NonArchivio(db);
            if (!g.guasto.isEmpty()) throw Errore(kErrArchivioDanneggiato, g.guasto);
            presenti = TabelleArchivio(db);
            guasti = db.IntegrityCheck();
        } catch (const Errore& e) {
            if (e.Numero() == kErrArchivioDanneggiato) g.guasto = e.Descrizione();
            throw;
        }
    });
    if (!letto) return;
    if (!guasti.isEmpty()) {
        g.guasto = guasti;
        g.Segnala(kErrArchivioDanneggiato, QStringLiteral("Archivio danneggiato: ") + guasti.left(300));
        return;
    }
    // An archive that lacks a table its ".old" holds (dropped by a command
    // file) would take with the copy the only rows left of it: this start
    // leaves both as they are, and the restructuring makes the table anew.
    if (QFileInfo::exists(old) && (TabelleArchivio(old) & ~presenti) != 0) return;
    // Compaction into the provisional file, once what an earlier one left
    // there is gone.
    if (const QString perche = TogliCompattazioneInterrotta(archivio); !perche.isEmpty()) {
        g.Segnala(kErrFileAccesso, QStringLiteral("Compattazione non eseguita: ") + perche);
        return;
    }
    const std::optional<Errore> fallita = Prova([&] { db.CompactInto(temp); });
    Compattato nuovo(temp);
    const bool preso = !fallita && nuovo.Prende();
    db.Close();
    if (fallita) {
        // What the engine began there goes, its journal too; another
        // start's file stays.  Then the room is measured as it is again.
        (void)TogliCompattazioneInterrotta(archivio);
        g.Segnala(fallita->Numero(), fallita->Descrizione(), SpazioPerCompattare(archivio));
        return;
    }
    if (!preso) {
        g.Segnala(kErrFileAccesso, QStringLiteral("Compattazione non riuscita: il file provvisorio %1 non è più "
                                                  "quello scritto dalla compattazione")
                                       .arg(QDir::toNativeSeparators(temp)));
        return;
    }
    if (g_guastoCompattazione) g_guastoCompattazione(temp);
    // The compacted file must be a sound archive before it replaces anything.
    // A file the engine cannot even open is as unsound as one its check
    // finds damaged: either way the operator reads that the compaction failed.
    {
        Database verifica;
        QString esito;
        int numero = kErrArchivioDanneggiato;
        if (const auto e = Prova([&] {
                verifica.Open(temp);
                esito = verifica.IntegrityCheck();
            })) {
            numero = e->Numero();
            esito = e->Descrizione();
        }
        verifica.Close();
        if (esito.isEmpty() && !Sincronizza(temp))
            esito = QStringLiteral("registrazione sul disco del file compattato non riuscita");
        if (!esito.isEmpty()) {
            g.Segnala(numero, QStringLiteral("Compattazione non riuscita: ") + esito.left(300));
            return;
        }
    }
    // The copy kept of the archive as it was; a ".old" that is a whole
    // archive is never replaced by a file that holds none of its tables.
    if (QFileInfo::exists(old) && TabelleArchivio(old) == kTutteLeTabelle && TabelleArchivio(temp) == 0) {
        g.guasto = NessunaTabella();
        g.Segnala(kErrArchivioDanneggiato, g.guasto);
        return;
    }
    QString errore;
    if (!CopiaFile(archivio, old, false, &errore) || !QFileInfo::exists(old)) {
        // The compacted file goes first: the room is told as it is after.
        nuovo.Scarta();
        g.Segnala(kErrFileAccesso, errore.isEmpty() ? QStringLiteral("Copia di %1 fallita").arg(archivio) : errore,
                  SpazioPerCompattare(archivio));
        return;
    }
    Sincronizza(old);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temp).constData(), QFile::encodeName(archivio).constData(), ec);
    if (ec) {
        g.Segnala(kErrFileAccesso,
                  QStringLiteral("Impossibile sostituire %1: %2").arg(archivio, DescrizioneErrore(ec.value())));
        return;
    }
    nuovo.Posto();
    SincronizzaCartella(archivio);
}

// ---------------------------------------------------------------------------
// "R"

void Ristruttura(Giro& g)
{
    if (!g.Passo([] { dbArchivio.Open(cPathArchivio); })) return;
    for (int i = 1; i <= 5; ++i) {
        g.tabella = i;
        const tTabella t = DefinisceTabella(i);
        const QString& nome = t.cNomeTabella;
        bool esiste = false;
        if (!g.Passo([&] { esiste = dbArchivio.TableExists(nome); })) continue;
        if (!esiste) {
            if (!g.Passo([&] { CreaTabella(dbArchivio, t); })) continue;
        } else {
            std::vector<DefCampo> presenti;
            if (!g.Passo([&] { presenti = dbArchivio.Fields(nome); })) continue;
            // Fields are looked at only when the count tells that some differ.
            if (int(presenti.size()) != t.NumCampi()) {
                for (int j = 0; j < t.NumCampi(); ++j) {
                    bool c = false;
                    if (!g.Passo([&] { c = dbArchivio.FieldExists(nome, t.cNomeCampo[j]); })) continue;
                    if (!c) g.Passo([&] { dbArchivio.AddField(nome, t.Campo(j)); });
                }
            }
        }
        // Indexes TAG_A, TAG_B, ... as many as the table has: those that
        // already are as the schema wants stay, the others are dropped and
        // rebuilt.  A rebuild that fails (repeated keys) keeps the index
        // the table had.
        std::vector<DefIndice> indici;
        if (!g.Passo([&] { indici = dbArchivio.Indexes(nome); })) continue;
        auto cerca = [&](const QString& n) -> const DefIndice* {
            for (const DefIndice& x : indici)
                if (x.nome.compare(n, Qt::CaseInsensitive) == 0) return &x;
            return nullptr;
        };
        for (int k = t.bNumIndici + 1; k <= int(indici.size()); ++k) {
            const QString n = NomeIndice(k);
            if (cerca(n)) g.Passo([&] { dbArchivio.DropIndex(nome, n); });
        }
        for (int k = 1; k <= t.bNumIndici; ++k) {
            const QString n = NomeIndice(k);
            const DefIndice voluto = t.Indice(k);
            const DefIndice* attuale = cerca(n);
            if (attuale && StessoIndice(*attuale, voluto)) continue;
            const bool togliere = attuale != nullptr;
            g.Passo([&] {
                Transazione transazione;
                if (togliere) dbArchivio.DropIndex(nome, n);
                dbArchivio.CreateIndex(nome, voluto);
                transazione.Commit();
            });
        }
    }
    CreaIndiciInterni(g);
    // The file's own widths and ranges, checked by the engine on every
    // table (those of an older archive too).
    g.tabella = 0;
    QStringList tabelle;
    if (!g.Passo([&] { tabelle = dbArchivio.TableNames(); })) return;
    for (const QString& nome : tabelle) {
        g.tabella = 0;
        for (int i = 1; i <= 5; ++i)
            if (cTabelle[i].compare(nome, Qt::CaseInsensitive) == 0) g.tabella = i;
        g.Passo([&] { dbArchivio.ImponeLimiti(nome); });
    }
    g.tabella = 0;
}

// ---------------------------------------------------------------------------
// What lies beside the archive before its first opening

// A digest of a file's bytes; empty when it cannot be read.
QByteArray Impronta(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return QByteArray();
    return h.result();
}

// Whether the file's header says that it keeps its changes in a WAL (the
// program's archives never do).
bool ArchivioInModoWal(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray testa = f.read(20);
    return testa.size() == 20 && testa.startsWith("SQLite format 3") && testa.at(18) == 2 && testa.at(19) == 2;
}

QString Istante() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// What follows the archive's name in the name of a folder of copies:
// ".trovati-", the date and time, and a number of up to two digits.
const QString kTrovati = QStringLiteral(".trovati-");
constexpr int kCodaTrovati = 9 + 15 + 3;
// And after a WAL's name, when it is moved aside: ".trovato-" and the time.
constexpr int kCodaTrovato = 9 + 15;

// The beginning of the names of the folders of copies of `archivio`: its
// name without the extension, shortened when the folders' names would be
// longer than its folder takes.
QString InizioCartelle(const QString& archivio)
{
    const QFileInfo fi(archivio);
    return Accorciato(fi.absolutePath(), fi.completeBaseName(), kCodaTrovati);
}

// A new folder beside the archive for the files as they were found.  In
// the same second as others, it takes a number after theirs: the names
// sort in the order the folders were made.
QString CartellaTrovati(const QString& archivio)
{
    const QFileInfo fi(archivio);
    const QString nome = InizioCartelle(archivio) + kTrovati + Istante();
    const QString base = fi.absolutePath() + u'/' + nome;
    int n = 0;
    for (const QString& e : QDir(fi.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (e == nome)
            n = std::max(n, 1);
        else if (e.startsWith(nome + u'-'))
            n = std::max(n, e.mid(nome.size() + 1).toInt());
    }
    QDir d;
    for (++n; n < 100; ++n) {
        const QString c = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        if (!QFileInfo::exists(c) && d.mkdir(c)) return c;
    }
    return QString();
}

// The folders of copies kept beside one archive: those of the last starts
// that found something new beside it.
constexpr int kCopieTenute = 3;

// How long a folder of copies stays, for the operator who is pointed to
// it: the program removes it by itself when it makes the third newer one.
QString DurataCopie()
{
    return QStringLiteral("Il programma tiene questa cartella finché non ne avrà fatte altre tre più recenti, "
                          "poi la toglie: per conservare le copie più a lungo, spostarle altrove.\n");
}

// The names the copies of `archivio` take in their folder.
QStringList NomiCopie(const QString& archivio)
{
    const QString n = QFileInfo(archivio).fileName();
    return {n, n + QStringLiteral("-journal"), n + QStringLiteral("-wal"), n + QStringLiteral("-shm")};
}

// The folders of copies this program made beside `archivio`, oldest first:
// a folder, not a link, named as the program names them, that holds
// nothing but files under the names of the copies, or the provisional
// file of a copy cut short (its writer's, by the name every writer of the
// program gives its new file).  Anything else, a folder the operator has
// put a file of his own in included, is the operator's: never counted,
// compared or removed.
QStringList CartelleDiCopie(const QString& archivio)
{
    const QFileInfo fi(archivio);
    const QRegularExpression modello(QStringLiteral("^") + QRegularExpression::escape(InizioCartelle(archivio)) +
                                     QRegularExpression::escape(kTrovati) +
                                     QStringLiteral("(\\d{8}-\\d{6})(?:-(\\d{1,2}))?$"));
    std::vector<std::tuple<QString, int, QString>> trovate;
    const auto filtro = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo& c : QDir(fi.absolutePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QRegularExpressionMatch m = modello.match(c.fileName());
        if (!m.hasMatch() || c.isSymLink() || !c.isDir()) continue;
        QStringList ammessi;
        for (const QString& n : NomiCopie(archivio))
            ammessi << n << QFileInfo(PercorsoProvvisorio(c.absoluteFilePath() + u'/' + n)).fileName();
        bool nostra = true;
        for (const QFileInfo& f : QDir(c.absoluteFilePath()).entryInfoList(filtro))
            nostra = nostra && !f.isSymLink() && f.isFile() && ammessi.contains(f.fileName());
        if (nostra) trovate.emplace_back(m.captured(1), m.captured(2).toInt(), c.absoluteFilePath());
    }
    std::sort(trovate.begin(), trovate.end());
    QStringList out;
    for (const auto& t : trovate) out << std::get<2>(t);
    return out;
}

// Removes a folder of copies: the copies in it and what a copy cut short
// left there, then the folder.
void TogliCartellaDiCopie(const QString& cartella, const QString& archivio)
{
    for (const QString& n : NomiCopie(archivio)) {
        QFile::remove(cartella + u'/' + n);
        RimuoveProvvisorio(cartella + u'/' + n);
    }
    QDir().rmdir(cartella);
}

// The folder that already holds these very files (name and digest of each,
// no other), or empty.
QString CopiaUguale(const QString& archivio, const QMap<QString, QByteArray>& impronte)
{
    const QStringList cartelle = CartelleDiCopie(archivio);
    for (auto c = cartelle.crbegin(); c != cartelle.crend(); ++c) {
        const QStringList dentro = QDir(*c).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        if (dentro.size() != impronte.size()) continue;
        bool uguale = true;
        for (auto i = impronte.cbegin(); uguale && i != impronte.cend(); ++i)
            uguale = dentro.contains(i.key()) && Impronta(*c + u'/' + i.key()) == i.value();
        if (uguale) return *c;
    }
    return QString();
}

// What a file is, for a message: "la cartella", "il collegamento"...
QString Genere(const QFileInfo& fi)
{
    if (fi.isSymLink()) return QStringLiteral("un collegamento ad altro");
    if (fi.isDir()) return QStringLiteral("una cartella");
    return QStringLiteral("un file speciale");
}

}  // namespace

QString ArchivioReale(const QString& percorso)
{
    QString reale;
    return PercorsoDiScrittura(percorso, reale) ? reale : QString();
}

bool CompagniArchivio(QString* cNota)
{
    if (cNota) cNota->clear();
    // The engine keeps the journal beside the file it opens: through a
    // link, beside the file the link leads to.
    QString archivio = ArchivioReale(cPathArchivio);
    if (archivio.isEmpty()) archivio = cPathArchivio;
    const QString giornale = archivio + QStringLiteral("-journal");
    const QString wal = archivio + QStringLiteral("-wal");
    const QString shm = archivio + QStringLiteral("-shm");
    auto presente = [](const QString& p) {
        const QFileInfo fi(p);
        return fi.exists() || fi.isSymLink();
    };
    // The journal the program leaves when it is ended while it holds the
    // archive has its header cleared: the engine applies nothing from it.
    auto giornaleVuoto = [&] {
        const QFileInfo fi(giornale);
        if (!fi.isFile() || fi.isSymLink()) return false;
        QFile f(giornale);
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray primo = f.read(1);
        return primo.isEmpty() || primo.at(0) == 0;
    };
    const bool conGiornale = presente(giornale) && !giornaleVuoto(), conWal = presente(wal);
    if (!conGiornale && !conWal) return true;
    auto fine = [&](const QString& testo) {
        UI().MsgBox(testo + QStringLiteral("\nIl programma termina."), vbCritical, kTitoloOBX);
        return false;
    };

    // Something that is not a plain file stands where the engine keeps the
    // journal: it could not open the archive, which is not damaged.
    for (const QString& p : {giornale, wal}) {
        const QFileInfo fi(p);
        if (!presente(p) || (fi.isFile() && !fi.isSymLink())) continue;
        return fine(QStringLiteral("Accanto all'archivio %1 c'è %2, che non è un file ma %3: il motore "
                                   "dell'archivio lo prende per il giornale delle modifiche dell'archivio e "
                                   "non può aprire l'archivio finché c'è.\n"
                                   "L'archivio non è stato aperto né scritto: è come era prima dell'avvio.\n"
                                   "Spostare o rinominare %2, poi riavviare il programma.")
                        .arg(archivio, p, Genere(fi)));
    }

    // The archive and what lies beside it, kept as they are before anything
    // opens them: once for the same files (a start cut short finds them
    // again), in a new folder for new ones, the oldest folders going beyond
    // the last few.  A copy that cannot be made is told, and the start goes
    // on: the engine applies a journal as after any interruption.
    QStringList trovati, daCopiare;
    for (const QString& p : {archivio, giornale, wal, shm}) {
        if (!presente(p) || (p == giornale && !conGiornale)) continue;
        if (p != archivio) trovati << p;
        daCopiare << p;
    }
    QMap<QString, QByteArray> impronte;
    qint64 totale = 0;
    bool leggibili = true;
    for (const QString& p : daCopiare) {
        const QByteArray h = Impronta(p);
        leggibili = leggibili && !h.isEmpty();
        impronte.insert(QFileInfo(p).fileName(), h);
        totale += QFileInfo(p).size();
    }
    QString cartella, perche, rimedio;
    bool gia = false;
    if (!leggibili) {
        perche = QStringLiteral("non è stato possibile leggerli");
    } else if (cartella = CopiaUguale(archivio, impronte); !cartella.isEmpty()) {
        gia = true;
    } else {
        for (QStringList vecchie = CartelleDiCopie(archivio); vecchie.size() >= kCopieTenute; vecchie.removeFirst())
            TogliCartellaDiCopie(vecchie.front(), archivio);
        // The copy leaves room for the start's own upkeep (the compacted
        // archive and its ".old" are written beside it) and for the sitting.
        const qint64 riserva = 2 * QFileInfo(archivio).size() + (qint64(1) << 20);
        const qint64 libero = SpazioLibero(QFileInfo(archivio).absolutePath());
        if (libero >= 0 && libero < totale + riserva) {
            perche = QStringLiteral("sul disco restano %1 liberi, la copia ne occuperebbe %2 e l'avvio ha bisogno "
                                    "di altri %3")
                         .arg(Misura(libero), Misura(totale), Misura(riserva));
            rimedio = QStringLiteral("Perché la copia si possa fare un'altra volta, liberare almeno %1 sul disco "
                                     "dell'archivio.\n")
                          .arg(Misura(totale + riserva - libero));
        } else if (cartella = CartellaTrovati(archivio); cartella.isEmpty()) {
            perche = QStringLiteral("non è stato possibile creare una cartella per le copie accanto all'archivio");
        } else {
            for (const QString& p : daCopiare) {
                const QString copia = cartella + u'/' + QFileInfo(p).fileName();
                QString errore;
                if (!CopiaFile(p, copia, true, &errore) || !Sincronizza(copia) ||
                    Impronta(copia) != impronte.value(QFileInfo(p).fileName())) {
                    perche = QStringLiteral("non è stato possibile copiare %1 nella cartella %2%3")
                                 .arg(p, cartella, errore.isEmpty() ? QString() : QStringLiteral(" (") + errore + u')');
                    TogliCartellaDiCopie(cartella, archivio);
                    cartella.clear();
                    break;
                }
            }
        }
        SincronizzaCartella(archivio);
        if (!cartella.isEmpty()) SincronizzaCartella(cartella + u'/');
    }

    QString testo = QStringLiteral("Accanto all'archivio %1 c'era %2: il segno di un lavoro interrotto, o "
                                   "file di un altro archivio.\n")
                        .arg(archivio, trovati.join(QStringLiteral(" e ")));
    if (gia)
        testo += QStringLiteral("L'archivio e i file accanto, com'erano, sono già nella cartella %1, copiati da un "
                                "avvio precedente che li aveva trovati uguali: non sono stati copiati di nuovo.\n")
                     .arg(cartella) +
                 DurataCopie();
    else if (!cartella.isEmpty())
        testo += QStringLiteral("L'archivio e i file accanto, com'erano, sono stati copiati nella cartella %1.\n")
                     .arg(cartella) +
                 DurataCopie();
    else
        testo += QStringLiteral("L'archivio e i file accanto non sono stati copiati com'erano: %1. L'avvio "
                                "prosegue senza la copia.\n")
                     .arg(perche) +
                 rimedio;
    // A WAL beside an archive that keeps none is not the archive's own:
    // applied, it would put another file's pages in it.  It is taken away,
    // unapplied: removed once its copy is kept, else moved aside whole.
    if (conWal && !ArchivioInModoWal(archivio)) {
        if (!cartella.isEmpty()) {
            for (const QString& p : {wal, shm}) {
                if (presente(p) && !QFile::remove(p))
                    return fine(testo + QStringLiteral("Non è stato possibile togliere %1 da accanto all'archivio.\n"
                                                       "L'archivio non è stato aperto né scritto.")
                                            .arg(p));
            }
            testo += QStringLiteral("%1 non può essere dell'archivio, che non tiene le sue modifiche in un file di "
                                    "quel tipo: è stato tolto senza applicarlo.\n")
                         .arg(wal);
        } else {
            // Its name and the time, shortened as the folders' names are.
            const QFileInfo w(wal);
            const QString accanto = w.absolutePath() + u'/' + Accorciato(w.absolutePath(), w.fileName(), kCodaTrovato) +
                                    QStringLiteral(".trovato-") + Istante();
            if (QFileInfo::exists(accanto) || !QFile::rename(wal, accanto) || (presente(shm) && !QFile::remove(shm)))
                return fine(testo + QStringLiteral("Non è stato possibile togliere %1 da accanto all'archivio.\n"
                                                   "L'archivio non è stato aperto né scritto.")
                                        .arg(presente(wal) ? wal : shm));
            testo += QStringLiteral("%1 non può essere dell'archivio, che non tiene le sue modifiche in un file di "
                                    "quel tipo: è stato spostato, senza applicarlo, in %2.\n")
                         .arg(wal, accanto);
        }
        SincronizzaCartella(archivio);
    }
    if (conGiornale || presente(wal)) {
        // The engine's first opening applies what is left, as after an
        // interruption; whether the archive changed is told as it is.
        const QByteArray prima = Impronta(archivio);
        QString errore;
        {
            Database db;
            try {
                db.Open(archivio);
            } catch (const Errore& e) {
                errore = e.Descrizione();
            }
        }
        const bool cambiato = Impronta(archivio) != prima;
        if (cambiato && !cartella.isEmpty()) {
            const QString copia = cartella + u'/' + QFileInfo(archivio).fileName();
            testo += QStringLiteral("All'apertura il motore dell'archivio gli ha applicato quanto c'era accanto: "
                                    "l'archivio è cambiato. Se non è quello atteso, l'archivio di prima dell'avvio "
                                    "è la copia %1 (da riprendere senza i file accanto).\n")
                         .arg(copia);
            if (cNota)
                *cNota = QStringLiteral("L'archivio è stato cambiato all'apertura da quanto c'era accanto. Com'era "
                                        "prima dell'avvio è la copia %1: per riprendere il lavoro da quella, "
                                        "copiarla con il nome %2, senza i file accanto.\n")
                             .arg(copia, QFileInfo(archivio).fileName()) +
                         DurataCopie();
        } else if (cambiato) {
            testo += QStringLiteral("All'apertura il motore dell'archivio gli ha applicato quanto c'era accanto, "
                                    "come dopo ogni interruzione: l'archivio è cambiato.\n");
            if (cNota)
                *cNota = QStringLiteral("L'archivio è stato cambiato all'apertura da quanto c'era accanto, che non "
                                        "era stato possibile copiare prima (%1).\n")
                             .arg(perche);
        } else {
            testo += QStringLiteral("All'apertura l'archivio non è cambiato.\n");
        }
        if (!errore.isEmpty()) testo += QStringLiteral("L'apertura è fallita: %1\n").arg(errore);
    } else {
        testo += QStringLiteral("L'archivio non è cambiato.\n");
    }
    UI().MsgBox(testo.trimmed(), vbExclamation, kTitoloOBX);
    return true;
}

QString PercorsoCopiaOld(const QString& percorsoArchivio)
{
    const QFileInfo fi(percorsoArchivio);
    const QString nome = fi.fileName();
    const int punto = int(nome.lastIndexOf(u'.'));
    const QString base = punto > 0 ? nome.left(punto) : nome;
    const QString cartella = percorsoArchivio.left(percorsoArchivio.size() - nome.size());
    return cartella + base + QStringLiteral(".old");
}

void ImpostaGuastoCompattazione(GuastoCompattazione guasto) { g_guastoCompattazione = std::move(guasto); }

bool GestisceArchivi(const QString& cModo, bool xSilenzioso, QString* cGuasto)
{
    Giro g;
    const QString modo = cModo.trimmed().toUpper();
    if (modo == u"C") {
        g.operazione = QStringLiteral("Creazione");
        Crea(g);
    } else if (modo == u"I") {
        g.operazione = QStringLiteral("Riorganizzazione");
        Riorganizza(g);
    } else if (modo == u"R") {
        g.operazione = QStringLiteral("Ristrutturazione");
        Ristruttura(g);
    } else {
        return false;
    }
    g.Fine(xSilenzioso);
    if (cGuasto) *cGuasto = g.guasto;
    return !g.fallito;
}

}  // namespace obx
