#include "shell/Manutenzione.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/Database.h"
#include "platform/Dialoghi.h"
#include "platform/FileNuovo.h"
#include "platform/Servizi.h"
#include "platform/Testo.h"
#include "shell/Globali.h"
#include "shell/Schema.h"

namespace obx {

namespace {

// File errors, with the numbers the program has always shown for them.
constexpr int kErrFileAccesso = 75;
constexpr int kErrArchivioDanneggiato = errdb::kFormatoNonRiconosciuto;

// The state of one run: the operation's name, the table being processed,
// whether a failure was reported and what damage the file showed.
struct Giro {
    QString operazione;
    int tabella = 0;
    bool fallito = false;
    QString guasto;

    void Segnala(int numero, const QString& descrizione)
    {
        QString testo;
        if (tabella >= 1 && tabella <= 5) testo = cTabelle[tabella] + u':';
        testo += QStringLiteral(" Errore ") + Str(numero);
        UI().MsgBox(testo, vbCritical + vbOKOnly, descrizione);
        fallito = true;
    }
    void Segnala(const Errore& e) { Segnala(e.Numero(), e.Descrizione()); }

    // Runs one step; a failure is reported and the run goes on.
    template <class F>
    bool Passo(F&& f)
    {
        try {
            f();
            return true;
        } catch (const Errore& e) {
            Segnala(e);
        } catch (const std::exception& e) {
            Segnala(errdb::kErroreMotore, QString::fromLocal8Bit(e.what()));
        }
        return false;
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

// How many of the five tables the open file holds.
int TabelleArchivio(const Database& db)
{
    int n = 0;
    for (int i = 1; i <= 5; ++i)
        if (db.TableExists(cTabelle[i])) ++n;
    return n;
}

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

// What keeps an open file from being a whole archive of the program, empty
// when it is one: each of the five tables, each with the field of its key.
// An archive of an older program may lack fields, which the restructuring
// adds; a file that lacks a table or a key is something else, and made
// into an archive it would take the place of the last good ".old".
QString NonArchivio(const Database& db)
{
    if (TabelleArchivio(db) == 0) return NessunaTabella();
    QStringList manca;
    for (int i = 1; i <= 5; ++i) {
        const tTabella t = DefinisceTabella(i);
        if (!db.TableExists(t.cNomeTabella)) {
            manca << QStringLiteral("manca la tabella %1").arg(t.cNomeTabella);
            continue;
        }
        const QString chiave = t.Indice(1).campi.value(0);
        if (!db.FieldExists(t.cNomeTabella, chiave))
            manca << QStringLiteral("la tabella %1 non ha il campo %2").arg(t.cNomeTabella, chiave);
    }
    if (manca.isEmpty()) return QString();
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
// "I": the file is checked, compacted into a temporary file beside it, the
// original is copied to ".old", and only then the compacted file takes the
// archive's place in one rename.  At every moment the archive's path holds
// a complete archive; a failure at any step leaves it and its ".old" as
// they were.

void Riorganizza(Giro& g)
{
    dbArchivio.Close();
    const QString archivio = cPathArchivio;
    const QString old = PercorsoCopiaOld(archivio);
    const QString temp = archivio + QStringLiteral(".compatta");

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
    const bool letto = g.Passo([&] {
        try {
            db.Open(archivio);
            g.guasto = NonArchivio(db);
            if (!g.guasto.isEmpty()) throw Errore(kErrArchivioDanneggiato, g.guasto);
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
    // Compaction into the temporary file.
    if (QFileInfo::exists(temp) && !QFile::remove(temp)) {
        g.Segnala(kErrFileAccesso, QStringLiteral("Impossibile rimuovere il file temporaneo %1").arg(temp));
        return;
    }
    const bool compattato = g.Passo([&] { db.CompactInto(temp); });
    db.Close();
    if (!compattato) {
        QFile::remove(temp);
        return;
    }
    // The compacted file must be a sound archive before it replaces anything.
    {
        Database verifica;
        QString esito;
        const bool ok = g.Passo([&] {
            verifica.Open(temp);
            esito = verifica.IntegrityCheck();
        });
        verifica.Close();
        if (!ok || !esito.isEmpty() || !Sincronizza(temp)) {
            if (ok)
                g.Segnala(kErrArchivioDanneggiato, QStringLiteral("Compattazione non riuscita: ") + esito.left(300));
            QFile::remove(temp);
            return;
        }
    }
    // The copy kept of the archive as it was; a ".old" that is a whole
    // archive is never replaced by a file that holds none of its tables.
    if (QFileInfo::exists(old) && TabelleArchivio(old) == 5 && TabelleArchivio(temp) == 0) {
        g.guasto = NessunaTabella();
        g.Segnala(kErrArchivioDanneggiato, g.guasto);
        QFile::remove(temp);
        return;
    }
    QString errore;
    if (!CopiaFile(archivio, old, false, &errore) || !QFileInfo::exists(old)) {
        g.Segnala(kErrFileAccesso, errore.isEmpty() ? QStringLiteral("Copia di %1 fallita").arg(archivio) : errore);
        QFile::remove(temp);
        return;
    }
    Sincronizza(old);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temp).constData(), QFile::encodeName(archivio).constData(), ec);
    if (ec) {
        g.Segnala(kErrFileAccesso, QStringLiteral("Impossibile sostituire %1: %2")
                                       .arg(archivio, QString::fromLocal8Bit(ec.message().c_str())));
        QFile::remove(temp);
        return;
    }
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

// A new folder beside the archive for the files as they were found.
QString CartellaTrovati(const QString& archivio)
{
    const QFileInfo fi(archivio);
    const QString base = fi.absolutePath() + u'/' + fi.completeBaseName() + QStringLiteral(".trovati-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QDir d;
    for (int n = 1; n < 100; ++n) {
        const QString c = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        if (!QFileInfo::exists(c) && d.mkdir(c)) return c;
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

bool CompagniArchivio(QString* cNota)
{
    if (cNota) cNota->clear();
    const QString archivio = cPathArchivio;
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

    // The archive and what lies beside it, copied as they are before
    // anything opens them.
    const QString cartella = CartellaTrovati(archivio);
    if (cartella.isEmpty())
        return fine(QStringLiteral("Accanto all'archivio %1 ci sono file del motore dell'archivio, ma non è stato "
                                   "possibile creare una cartella per copiarli com'erano.\n"
                                   "L'archivio non è stato aperto né scritto.")
                        .arg(archivio));
    // What was found beside it, named whichever copy fails.
    QStringList trovati;
    for (const QString& p : {giornale, wal, shm})
        if (presente(p) && (p != giornale || conGiornale)) trovati << p;
    for (const QString& p : {archivio, giornale, wal, shm}) {
        if (!presente(p) || (p == giornale && !conGiornale)) continue;
        const QString copia = cartella + u'/' + QFileInfo(p).fileName();
        const QByteArray prima = Impronta(p);
        QString errore;
        if (prima.isEmpty() || !CopiaFile(p, copia, true, &errore) || !Sincronizza(copia) || Impronta(copia) != prima) {
            return fine(QStringLiteral("Accanto all'archivio %1 c'è %2, che il motore dell'archivio applicherebbe "
                                       "all'archivio all'apertura; non è stato possibile copiare %3 nella cartella "
                                       "%4 per tenerlo com'era%5.\n"
                                       "L'archivio non è stato aperto né scritto.")
                            .arg(archivio, trovati.join(QStringLiteral(" e ")), p, cartella,
                                 errore.isEmpty() ? QString() : QStringLiteral(" (") + errore + u')'));
        }
    }
    SincronizzaCartella(cartella + u'/');

    QString testo = QStringLiteral("Accanto all'archivio %1 c'era %2: il segno di un lavoro interrotto, o "
                                   "file di un altro archivio.\n"
                                   "L'archivio e i file accanto, com'erano, sono stati copiati nella cartella %3.\n")
                        .arg(archivio, trovati.join(QStringLiteral(" e ")), cartella);
    // A WAL beside an archive that keeps none is not the archive's own:
    // applied, it would put another file's pages in it.  It is taken away,
    // unapplied (its copy stays).
    if (conWal && !ArchivioInModoWal(archivio)) {
        for (const QString& p : {wal, shm}) {
            if (presente(p) && !QFile::remove(p))
                return fine(testo + QStringLiteral("Non è stato possibile togliere %1 da accanto all'archivio.\n"
                                                   "L'archivio non è stato aperto né scritto.")
                                        .arg(p));
        }
        SincronizzaCartella(archivio);
        testo += QStringLiteral("%1 non può essere dell'archivio, che non tiene le sue modifiche in un file di quel "
                                "tipo: è stato tolto senza applicarlo.\n")
                     .arg(wal);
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
        if (cambiato) {
            const QString copia = cartella + u'/' + QFileInfo(archivio).fileName();
            testo += QStringLiteral("All'apertura il motore dell'archivio gli ha applicato quanto c'era accanto: "
                                    "l'archivio è cambiato. Se non è quello atteso, l'archivio di prima dell'avvio "
                                    "è la copia %1 (da riprendere senza i file accanto).\n")
                         .arg(copia);
            if (cNota)
                *cNota = QStringLiteral("L'archivio è stato cambiato all'apertura da quanto c'era accanto. Com'era "
                                        "prima dell'avvio è la copia %1: per riprendere il lavoro da quella, "
                                        "copiarla con il nome %2, senza i file accanto.\n")
                             .arg(copia, QFileInfo(archivio).fileName());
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
