// The start-up meets what lies at the archive's name: only a whole archive
// of the program is upkept and opened; anything else stops the start with
// nothing written, the last good ".old" first of all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Database.h"
#include "platform/FileNuovo.h"
#include "shell/Avvio.h"
#include "shell/Configurazione.h"
#include "shell/FileComandi.h"
#include "shell/Globali.h"
#include "shell/IstanzaUnica.h"
#include "shell/Manutenzione.h"
#include "shell/Schema.h"
#include "shell/frmMain.h"
#include "support/ArchivioProva.h"
#include "support/BancoAvvio.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

#include <sqlite3.h>

using namespace obx;
using obx::test::ArchivioConVoti;
using obx::test::Impronta;
using obx::test::kTitoloArchivio;
using obx::test::Righe;

namespace {

// A folder for the program and one for the data; the start-up is run on a
// chosen archive with the dialogs scripted.
using AvvioFile = test::BancoAvvio;

// What the operator pointed to a folder of copies reads of how long the
// program keeps it.
const QString kDurataCopie = QStringLiteral(
    "Il programma tiene questa cartella finché non ne avrà fatte altre tre più recenti, poi la toglie: per "
    "conservare le copie più a lungo, spostarle altrove.");

// A file with the tables given, each from the schema without the fields
// named in `senza`, and the extra definitions in `altro`.
void FileConTabelle(const QString& percorso, const std::vector<int>& tabelle, const QStringList& senza = {},
                    const QStringList& altro = {})
{
    Database db;
    db.Create(percorso);
    for (int i : tabelle) {
        const tTabella t = DefinisceTabella(i);
        std::vector<DefCampo> campi;
        for (int j = 0; j < t.NumCampi(); ++j)
            if (!senza.contains(t.cNomeCampo[j])) campi.push_back(t.Campo(j));
        db.CreateTable(t.cNomeTabella, campi);
    }
    for (const QString& a : altro) db.Execute(a);
}

}  // namespace

TEST_F(AvvioFile, AFileThatIsNotAWholeArchiveStopsTheStartWithNothingWritten)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> prepara;
        const char* trovato;  // in the message that ends the program
    };
    const std::vector<Caso> casi = {
        {"una sola tabella VOTI (x)",
         [](const QString& p) { FileConTabelle(p, {}, {}, {QStringLiteral("CREATE TABLE VOTI (x TEXT(10))")}); },
         "manca la tabella ANAGRAFE"},
        {"le cinque tabelle ma VOTI (x)",
         [](const QString& p) {
             FileConTabelle(p, {1, 2, 3, 5}, {}, {QStringLiteral("CREATE TABLE VOTI (x TEXT(10))")});
         },
         "la tabella VOTI non ha il campo lCodiceVT"},
        {"EVENTI senza la sua chiave",
         [](const QString& p) {
             FileConTabelle(p, {1, 2, 3, 4, 5}, {"lCodiceEV"});
         },
         "la tabella EVENTI non ha il campo lCodiceEV"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString archivio = dati + QStringLiteral("aula.db");
        const QString old = dati + QStringLiteral("aula.old");
        QFile::remove(archivio);
        QFile::remove(old);
        ArchivioConVoti(old, 332);
        c.prepara(archivio);
        const QByteArray file = Impronta(archivio), copia = Impronta(old);

        test::ScriptedUI ui;
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        ui->AttendiMsg(QStringLiteral(" Errore  3343"), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Riorganizzazione Fallita"));
        ui->AttendiMsg(QStringLiteral("Archivio danneggiato: ") + archivio, vbOK, true);
        EXPECT_FALSE(EseguiAvvio(lock, lockPath));
        lock.reset();
        const QString testo = ui->Storia().empty() ? QString() : ui->Storia().back().testo;
        EXPECT_TRUE(testo.contains(QString::fromUtf8(c.trovato))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("L'ultimo archivio integro è la copia ") + old))
            << testo.toStdString();
        // The file may hold rows of its own: it is to be set aside, never
        // overwritten by the copy.
        EXPECT_TRUE(testo.contains(QStringLiteral("mettere da parte il file ") + archivio +
                                   QStringLiteral(" con un altro nome")))
            << testo.toStdString();
        EXPECT_FALSE(dbArchivio.IsOpen());
        EXPECT_EQ(Impronta(archivio), file);
        EXPECT_EQ(Impronta(old), copia);
        EXPECT_EQ(Righe(old, QStringLiteral("VOTI")), 332);
        EXPECT_FALSE(QFileInfo::exists(archivio + QStringLiteral(".compatta")));
        EXPECT_FALSE(QFileInfo::exists(archivio + QStringLiteral(".obx~parziale")));
    }
}

// An archive of an older program lacks fields that the restructuring adds
// (the vice-secretary of a vote, the sixth level of an act) and the
// indexes: it is still taken, kept as ".old" and brought to the schema.
TEST_F(AvvioFile, AnOlderArchiveLackingFieldsIsStillTakenAndRestructured)
{
    const QString archivio = dati + QStringLiteral("vecchio.db");
    FileConTabelle(archivio, {1, 2, 3, 4, 5}, {"cSegretario2VT", "cIDSubSubSubLG", "cIrideIdAN"},
                   {QStringLiteral("INSERT INTO VOTI (cPaleseVT, iFavorevoliVT) VALUES ('P', 12)")});
    test::ScriptedUI ui;
    auto w = Avvia(ui, archivio);
    ASSERT_TRUE(w);
    EXPECT_TRUE(dbArchivio.FieldExists(QStringLiteral("VOTI"), QStringLiteral("cSegretario2VT")));
    EXPECT_TRUE(dbArchivio.FieldExists(QStringLiteral("LEGGI"), QStringLiteral("cIDSubSubSubLG")));
    EXPECT_TRUE(dbArchivio.FieldExists(QStringLiteral("ANAGRAFE"), QStringLiteral("cIrideIdAN")));
    EXPECT_TRUE(dbArchivio.IndexExists(QStringLiteral("ANAGRAFE"), QStringLiteral("TAG_B")));
    EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 1);
    w.reset();
    dbArchivio.Close();
    EXPECT_EQ(Righe(dati + QStringLiteral("vecchio.old"), QStringLiteral("VOTI")), 1);
}

// ---------------------------------------------------------------------------
// A journal or WAL beside the archive at start-up

namespace {

// Runs `sql` on the file through the engine directly, as another program.
sqlite3* Apri(const QString& percorso)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    return h;
}
bool Esegui(sqlite3* h, const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

QByteArray Contenuto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Scrivi(const QString& percorso, const QByteArray& b)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(b), b.size());
}

// The WAL of another archive of 35 votes, as it stands while that
// archive is in use.
QByteArray WalDiUnAltro(const QString& cartella)
{
    const QString altro = cartella + QStringLiteral("altro.db");
    ArchivioConVoti(altro, 35);
    sqlite3* h = Apri(altro);
    EXPECT_TRUE(Esegui(h, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; DELETE FROM VOTI;"));
    for (int i = 0; i < 35; ++i) EXPECT_TRUE(Esegui(h, "INSERT INTO VOTI (cPaleseVT, iFavorevoliVT) VALUES ('X', 7)"));
    const QByteArray wal = Contenuto(altro + QStringLiteral("-wal"));
    sqlite3_close(h);
    return wal;
}

// The journal of a change in progress on `percorso` (many new votes past
// a small cache, so that some of them already reached the file), and the
// file as it is then: what an interruption leaves.
std::pair<QByteArray, QByteArray> GiornaleInCorso(const QString& percorso)
{
    sqlite3* h = Apri(percorso);
    EXPECT_TRUE(Esegui(h, "PRAGMA cache_size = 2; BEGIN;"));
    for (int i = 0; i < 400; ++i)
        EXPECT_TRUE(Esegui(h, "INSERT INTO VOTI (cPaleseVT, cVotiVT) VALUES ('I', hex(randomblob(60)))"));
    std::pair<QByteArray, QByteArray> r{Contenuto(percorso), Contenuto(percorso + QStringLiteral("-journal"))};
    Esegui(h, "ROLLBACK");
    sqlite3_close(h);
    EXPECT_FALSE(r.second.isEmpty());
    return r;
}

// The one folder of copies made beside the archive, or empty.
QString CartellaTrovati(const QString& dati)
{
    const QStringList c = QDir(dati).entryList({QStringLiteral("aula.trovati-*")}, QDir::Dirs);
    return c.size() == 1 ? dati + c.front() + u'/' : QString();
}

}  // namespace

TEST_F(AvvioFile, AWalOfAnotherArchiveIsKeptAsideUnappliedAndTold)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    ArchivioConVoti(archivio, 332);
    const QByteArray wal = WalDiUnAltro(dir.path() + u'/');
    ASSERT_FALSE(wal.isEmpty());
    Scrivi(archivio + QStringLiteral("-wal"), wal);
    const QByteArray prima = Contenuto(archivio);

    test::ScriptedUI ui;
    ui->AttendiApri(kTitoloArchivio, archivio);
    ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
    ui->AttendiMsg(QStringLiteral("Accanto all'archivio ") + archivio + QStringLiteral(" c'era ") + archivio +
                       QStringLiteral("-wal"),
                   vbOK, true);
    auto w = EseguiAvvio(lock, lockPath);
    ASSERT_TRUE(w);
    const QString cartella = CartellaTrovati(dati);
    ASSERT_FALSE(cartella.isEmpty());
    const QString testo = ui->Storia().back().testo;
    EXPECT_TRUE(testo.contains(QStringLiteral("copiati nella cartella ") + cartella.chopped(1))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("tolto senza applicarlo"))) << testo.toStdString();
    // The sitting's votes are all there, sound; the WAL and the archive as
    // they were are in the folder.
    EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 332);
    EXPECT_TRUE(dbArchivio.IntegrityCheck().isEmpty());
    EXPECT_EQ(Contenuto(cartella + QStringLiteral("aula.db")), prima);
    EXPECT_EQ(Contenuto(cartella + QStringLiteral("aula.db-wal")), wal);
    EXPECT_FALSE(QFileInfo::exists(archivio + QStringLiteral("-wal")));
}

// A journal is what an interruption of the program leaves: the engine
// applies it at the first opening.  Whether it was the archive's own or
// another's, the operator is told that the archive changed and where it is
// as it was; a damaged result is never called untouched.
TEST_F(AvvioFile, AJournalBesideTheArchiveIsAppliedOnlyAfterACopyAndTheChangeIsTold)
{
    struct Caso {
        const char* nome;
        bool proprio;  // the archive's own journal, else another archive's
    };
    for (const Caso c : {Caso{"giornale dell'archivio", true}, Caso{"giornale di un altro archivio", false}}) {
        SCOPED_TRACE(c.nome);
        const QString archivio = dati + QStringLiteral("aula.db");
        const QString old = dati + QStringLiteral("aula.old");
        for (const QString& f : QDir(dati).entryList(QDir::Files)) QFile::remove(dati + f);
        for (const QString& d : QDir(dati).entryList({QStringLiteral("aula.trovati-*")}, QDir::Dirs))
            QDir(dati + d).removeRecursively();
        ArchivioConVoti(old, 332);
        QByteArray file, giornale;
        if (c.proprio) {
            ArchivioConVoti(archivio, 332);
            std::tie(file, giornale) = GiornaleInCorso(archivio);
        } else {
            const QString altro = dir.path() + QStringLiteral("/altro.db");
            QFile::remove(altro);
            ArchivioConVoti(altro, 35);
            giornale = GiornaleInCorso(altro).second;
            ArchivioConVoti(archivio, 332);
            file = Contenuto(archivio);
        }
        Scrivi(archivio, file);
        Scrivi(archivio + QStringLiteral("-journal"), giornale);
        const QByteArray copiaOld = Contenuto(old);

        test::ScriptedUI ui;
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Accanto all'archivio ") + archivio + QStringLiteral(" c'era ") + archivio +
                           QStringLiteral("-journal"),
                       vbOK, true);
        if (!c.proprio) {
            ui->AttendiMsg(QStringLiteral(" Errore  3343"), vbOK, true);
            ui->AttendiMsg(QStringLiteral("Riorganizzazione Fallita"));
            ui->AttendiMsg(QStringLiteral("Archivio danneggiato: ") + archivio, vbOK, true);
        }
        auto w = EseguiAvvio(lock, lockPath);
        EXPECT_EQ(bool(w), c.proprio);
        const QString cartella = CartellaTrovati(dati);
        ASSERT_FALSE(cartella.isEmpty());
        const auto& storia = ui->Storia();
        ASSERT_GE(storia.size(), 3u);
        const QString avviso = storia[2].testo;
        EXPECT_TRUE(avviso.contains(QStringLiteral("copiati nella cartella ") + cartella.chopped(1)))
            << avviso.toStdString();
        EXPECT_TRUE(avviso.contains(QStringLiteral("l'archivio è cambiato"))) << avviso.toStdString();
        // The operator pointed to the copy reads how long it stays there.
        EXPECT_TRUE(avviso.contains(kDurataCopie)) << avviso.toStdString();
        EXPECT_EQ(Contenuto(cartella + QStringLiteral("aula.db")), file);
        EXPECT_EQ(Contenuto(cartella + QStringLiteral("aula.db-journal")), giornale);
        if (c.proprio) {
            // The interrupted change undone: the votes before it, sound.
            EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 332);
            EXPECT_TRUE(dbArchivio.IntegrityCheck().isEmpty());
        } else {
            const QString fine = storia.back().testo;
            EXPECT_FALSE(fine.contains(QStringLiteral("lasciato com'era"))) << fine.toStdString();
            EXPECT_TRUE(fine.contains(QStringLiteral("cambiato all'apertura"))) << fine.toStdString();
            EXPECT_TRUE(fine.contains(cartella + QStringLiteral("aula.db: per riprendere il lavoro da quella")))
                << fine.toStdString();
            EXPECT_TRUE(fine.contains(kDurataCopie)) << fine.toStdString();
            EXPECT_EQ(Contenuto(old), copiaOld);
        }
        w.reset();
        dbArchivio.Close();
        lock.reset();
    }
}

// A journal or WAL that is a folder keeps the engine from opening a sound
// archive: the start stops and says so, and names no damage nor a copy to
// take its place.
TEST_F(AvvioFile, AJournalThatIsAFolderStopsTheStartAndTheArchiveIsNotCalledDamaged)
{
    for (const char* suffisso : {"-journal", "-wal"}) {
        SCOPED_TRACE(suffisso);
        const QString archivio = dati + QStringLiteral("aula.db");
        const QString old = dati + QStringLiteral("aula.old");
        QFile::remove(archivio);
        QFile::remove(old);
        ArchivioConVoti(old, 332);
        ArchivioConVoti(archivio, 340);
        const QString compagno = archivio + QLatin1String(suffisso);
        ASSERT_TRUE(QDir().mkdir(compagno));
        const QByteArray prima = Contenuto(archivio), copia = Contenuto(old);

        test::ScriptedUI ui;
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Accanto all'archivio ") + archivio + QStringLiteral(" c'è ") + compagno +
                           QStringLiteral(", che non è un file ma una cartella"),
                       vbOK, true);
        EXPECT_FALSE(EseguiAvvio(lock, lockPath));
        lock.reset();
        const QString testo = ui->Storia().back().testo;
        EXPECT_EQ(ui->Storia().back().stile & 0x70, int(vbCritical));
        EXPECT_TRUE(testo.contains(QStringLiteral("non è stato aperto né scritto"))) << testo.toStdString();
        EXPECT_FALSE(testo.contains(QStringLiteral("danneggiato"))) << testo.toStdString();
        EXPECT_FALSE(testo.contains(old)) << testo.toStdString();
        EXPECT_EQ(Contenuto(archivio), prima);
        EXPECT_EQ(Contenuto(old), copia);
        EXPECT_TRUE(QFileInfo(compagno).isDir());
        EXPECT_TRUE(CartellaTrovati(dati).isEmpty());
        // Once the folder is moved, the same archive starts whole.
        ASSERT_TRUE(QDir().rmdir(compagno));
        test::ScriptedUI ui2;
        ui2->AttendiApri(kTitoloArchivio, archivio);
        ui2->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        auto w = EseguiAvvio(lock, lockPath);
        ASSERT_TRUE(w);
        EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 340);
        w.reset();
        dbArchivio.Close();
        lock.reset();
        QFile::remove(dati + QStringLiteral("aula.ini"));
    }
}

// The program ended while it held the archive (killed, or the power gone
// between two changes) leaves a journal with its header cleared, which the
// engine never applies: the next start goes on as usual, with no copy and
// no question.
TEST_F(AvvioFile, TheClearedJournalLeftByAnEndedProgramIsNoConcern)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    ArchivioConVoti(archivio, 20);
    {
        // Held as the program holds it, and left without closing.
        sqlite3* h = Apri(archivio);
        ASSERT_TRUE(Esegui(h, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"
                              "INSERT INTO VOTI (cPaleseVT) VALUES ('P');"));
        const QByteArray giornale = Contenuto(archivio + QStringLiteral("-journal"));
        const QByteArray file = Contenuto(archivio);
        sqlite3_close(h);
        ASSERT_FALSE(giornale.isEmpty());
        ASSERT_EQ(giornale.at(0), 0);
        Scrivi(archivio, file);
        Scrivi(archivio + QStringLiteral("-journal"), giornale);
    }
    test::ScriptedUI ui;
    auto w = Avvia(ui, archivio);
    ASSERT_TRUE(w);
    EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 21);
    EXPECT_TRUE(CartellaTrovati(dati).isEmpty());
}

// ---------------------------------------------------------------------------
// A missing table

namespace {

// The table as the schema wants it: its fields and its indexes.
void TabellaComeLoSchema(const tTabella& t)
{
    SCOPED_TRACE(t.cNomeTabella.toStdString());
    ASSERT_TRUE(dbArchivio.TableExists(t.cNomeTabella));
    EXPECT_EQ(int(dbArchivio.Fields(t.cNomeTabella).size()), t.NumCampi());
    for (int k = 1; k <= t.bNumIndici; ++k) EXPECT_TRUE(dbArchivio.IndexExists(t.cNomeTabella, NomeIndice(k)));
}

}  // namespace

// An archive of the program that lacks a table (dropped by a command file)
// is still the sitting's archive: the start is made, the table made anew,
// every row kept; the ".old", which still holds the dropped table's rows,
// is kept as it was.
TEST_F(AvvioFile, AnArchiveLackingATableIsStartedAndTheTableMadeAnew)
{
    struct Caso {
        const char* nome;
        std::vector<int> mancanti;
        bool comandi;  // dropped by a command file of the operator's, else made so
    };
    const Caso casi[] = {
        {"LEGGI tolta da un file comandi", {5}, true},
        {"la sola ANAGRAFE", {2, 3, 4, 5}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString archivio = dati + QStringLiteral("aula.db");
        const QString old = dati + QStringLiteral("aula.old");
        for (const QString& f : QDir(dati).entryList(QDir::Files)) QFile::remove(dati + f);
        ArchivioConVoti(old, 332);
        {
            Database db;
            db.Open(old);
            db.Execute(QStringLiteral("INSERT INTO LEGGI (iCodLeggeLG, cDescLeggeLG) VALUES (7, 'Bilancio')"));
        }
        int voti = 0;
        if (c.comandi) {
            ASSERT_TRUE(QFile::copy(old, archivio));
            test::ScriptedUI ui;
            auto w = Avvia(ui, archivio);
            ASSERT_TRUE(w);
            const QString file = dir.path() + QStringLiteral("/togli.txt");
            Scrivi(file, "R:1\r\nQ:DROP TABLE LEGGI\r\n");
            ui->AttendiMsg(QStringLiteral("eseguite 1 istruzioni"));
            EsegueFileComandi(file, false);
            // A vote of the sitting after it.
            dbArchivio.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, iFavorevoliVT) VALUES ('P', 9)"));
            voti = 333;
            w.reset();
            dbArchivio.Close();
            lock.reset();
        } else {
            FileConTabelle(archivio, {1}, {},
                           {QStringLiteral("INSERT INTO ANAGRAFE (bCodiceAN, cNomeAN) VALUES (3, 'Rossi Mario')")});
        }
        const QByteArray copia = Impronta(old);

        test::ScriptedUI ui;
        auto w = Avvia(ui, archivio);
        ASSERT_TRUE(w);
        for (int i = 1; i <= 5; ++i) TabellaComeLoSchema(DefinisceTabella(i));
        EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), voti);
        EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("ANAGRAFE")), c.comandi ? 0 : 1);
        for (int i : c.mancanti) EXPECT_EQ(dbArchivio.RowCount(cTabelle[i]), 0) << i;
        w.reset();
        dbArchivio.Close();
        lock.reset();
        // The last copy that still holds the dropped rows is not replaced.
        EXPECT_EQ(Impronta(old), copia);
        EXPECT_EQ(Righe(old, QStringLiteral("LEGGI")), 1);
        EXPECT_EQ(Righe(old, QStringLiteral("VOTI")), 332);
    }
}

// ---------------------------------------------------------------------------
// An archive reached through a symbolic link

// The link is the operator's way to the archive: the start's compaction
// replaces the file it leads to, with its ".old" beside it, the companions
// are looked for there, and the votes of the sitting land in that file.
TEST_F(AvvioFile, ALinkedArchiveIsUpkeptWhereTheLinkLeadsAndStaysALink)
{
    const QString altrove = dir.path() + QStringLiteral("/altrove/");
    ASSERT_TRUE(QDir().mkpath(altrove));
    const QString reale = altrove + QStringLiteral("reale.db");
    const QString archivio = dati + QStringLiteral("aula.db");
    ArchivioConVoti(reale, 332);
    ASSERT_TRUE(QFile::link(reale, archivio));

    // An interrupted change left its journal beside the real file.
    QByteArray file, giornale;
    std::tie(file, giornale) = GiornaleInCorso(reale);
    Scrivi(reale, file);
    Scrivi(reale + QStringLiteral("-journal"), giornale);
    {
        test::ScriptedUI ui;
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Accanto all'archivio ") + reale + QStringLiteral(" c'era ") + reale +
                           QStringLiteral("-journal"),
                       vbOK, true);
        auto w = EseguiAvvio(lock, lockPath);
        ASSERT_TRUE(w);
        EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 332);
        dbArchivio.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, iFavorevoliVT) VALUES ('P', 9)"));
        w.reset();
        dbArchivio.Close();
        lock.reset();
    }
    // The copies of what was found are beside the real file.
    EXPECT_EQ(QDir(altrove).entryList({QStringLiteral("reale.trovati-*")}, QDir::Dirs).size(), 1);
    // A second start compacts again: still through the link.
    {
        test::ScriptedUI ui;
        auto w = Avvia(ui, archivio);
        ASSERT_TRUE(w);
        dbArchivio.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, iFavorevoliVT) VALUES ('P', 10)"));
        w.reset();
        dbArchivio.Close();
        lock.reset();
    }
    const QFileInfo link(archivio);
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), reale);
    EXPECT_EQ(Righe(reale, QStringLiteral("VOTI")), 334);
    // The ".old" follows the real file: the archive as the second start found it.
    EXPECT_EQ(Righe(altrove + QStringLiteral("reale.old"), QStringLiteral("VOTI")), 333);
    EXPECT_FALSE(QFileInfo::exists(dati + QStringLiteral("aula.old")));
    EXPECT_TRUE(
        QDir(dati).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral("aula.db.")).isEmpty());
    EXPECT_TRUE(QDir(altrove)
                    .entryList(QDir::Files | QDir::Hidden | QDir::System)
                    .filter(QStringLiteral(".compatta"))
                    .isEmpty());
    EXPECT_TRUE(QDir(altrove)
                    .entryList(QDir::Files | QDir::Hidden | QDir::System)
                    .filter(QStringLiteral(".obx~parziale"))
                    .isEmpty());
}

// ---------------------------------------------------------------------------
// The copies of what a start finds beside the archive

namespace {

// The folders of copies beside `dati`'s "aula.db" that the program made
// (those holding only copies), oldest first.
QStringList CopieDelProgramma(const QString& dati)
{
    QStringList out;
    for (const QString& c : QDir(dati).entryList({QStringLiteral("aula.trovati-*")}, QDir::Dirs, QDir::Name))
        if (!QFileInfo::exists(dati + c + QStringLiteral("/note.txt"))) out << dati + c;
    return out;
}

// A start on `archivio` that finds its journal beside it: made, the
// interrupted change undone.  The operator's message about the journal.
QString AvvioConGiornale(test::BancoAvvio& b, std::unique_ptr<IstanzaUnica>& lock, const QString& lockPath,
                         const QString& archivio)
{
    (void)b;
    test::ScriptedUI ui;
    ui->AttendiApri(kTitoloArchivio, archivio);
    ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
    ui->AttendiMsg(QStringLiteral("Accanto all'archivio ") + archivio + QStringLiteral(" c'era ") + archivio +
                       QStringLiteral("-journal"),
                   vbOK, true);
    auto w = EseguiAvvio(lock, lockPath);
    EXPECT_TRUE(w);
    EXPECT_EQ(w ? dbArchivio.RowCount(QStringLiteral("VOTI")) : -1, 332);
    w.reset();
    dbArchivio.Close();
    lock.reset();
    return ui->Storia().size() >= 3 ? ui->Storia()[2].testo : QString();
}

}  // namespace

// A start cut short before the engine applied the journal finds the same
// files again: they are copied once.  New interruptions each leave other
// files: the copies of the last three are kept, the older ones of the
// program go, a folder the operator put a file of his own in stays.
TEST_F(AvvioFile, RepeatedInterruptedStartsKeepOneCopyOfTheSameFilesAndOnlyTheLastFew)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    ArchivioConVoti(archivio, 332);
    const QString suo = dati + QStringLiteral("aula.trovati-20200101-000000/");
    ASSERT_TRUE(QDir().mkpath(suo));
    Scrivi(suo + QStringLiteral("note.txt"), "le mie note");
    Scrivi(suo + QStringLiteral("aula.db"), "una copia mia");

    const auto [file, giornale] = GiornaleInCorso(archivio);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Scrivi(archivio, file);
        Scrivi(archivio + QStringLiteral("-journal"), giornale);
        const QString testo = AvvioConGiornale(*this, lock, lockPath, archivio);
        const QStringList copie = CopieDelProgramma(dati);
        ASSERT_EQ(copie.size(), 1);
        EXPECT_TRUE(testo.contains(
            (i == 0 ? QStringLiteral("copiati nella cartella ") : QStringLiteral("sono già nella cartella ")) +
            copie.front()))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(kDurataCopie)) << testo.toStdString();
    }
    const QString prima = CopieDelProgramma(dati).front();

    QByteArray ultimo;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto [f, g] = GiornaleInCorso(archivio);
        Scrivi(archivio, f);
        Scrivi(archivio + QStringLiteral("-journal"), g);
        ultimo = g;
        const QString testo = AvvioConGiornale(*this, lock, lockPath, archivio);
        EXPECT_TRUE(testo.contains(QStringLiteral("copiati nella cartella ") + CopieDelProgramma(dati).back()))
            << testo.toStdString();
    }
    const QStringList copie = CopieDelProgramma(dati);
    EXPECT_EQ(copie.size(), 3);
    EXPECT_FALSE(copie.contains(prima));
    EXPECT_EQ(Contenuto(copie.back() + QStringLiteral("/aula.db-journal")), ultimo);
    EXPECT_EQ(Contenuto(suo + QStringLiteral("note.txt")), "le mie note");
    EXPECT_EQ(Contenuto(suo + QStringLiteral("aula.db")), "una copia mia");
}

namespace {

// A small disk: a tmpfs of `kb` kilobytes mounted for the test, when this
// machine lets the test mount one.
class DiscoPiccolo {
public:
    explicit DiscoPiccolo(int kb)
    {
        const QByteArray opzioni = "size=" + QByteArray::number(kb) + "k";
        m_montato = m_dir.isValid() &&
                    ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, opzioni.constData()) == 0;
    }
    ~DiscoPiccolo()
    {
        if (m_montato) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool Montato() const { return m_montato; }
    QString Cartella() const { return m_dir.path() + u'/'; }
    // Fills the disk but for about `libero` bytes.
    void Riempie(qint64 libero) const
    {
        QFile f(Cartella() + QStringLiteral("riempitivo"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray blocco(4096, 'x');
        while (f.write(blocco) == blocco.size()) {
        }
        f.close();
        ASSERT_TRUE(f.resize(std::max<qint64>(0, f.size() - libero)));
    }

private:
    QTemporaryDir m_dir;
    bool m_montato = false;
};

}  // namespace

// On a disk with less free room than the archive a copy of what lies
// beside it cannot be made: the start is made all the same, and the
// operator reads why there is no copy and what to free.  A WAL of another
// archive is moved aside whole, never applied nor removed.
TEST_F(AvvioFile, OnASmallDiskTheStartIsMadeWithoutTheCopyAndSaysWhy)
{
    struct Caso {
        const char* nome;
        bool wal;  // a WAL of another archive, else the archive's own journal
    };
    for (const Caso c : {Caso{"giornale dell'archivio", false}, Caso{"WAL di un altro archivio", true}}) {
        SCOPED_TRACE(c.nome);
        const DiscoPiccolo disco(2048);
        if (!disco.Montato()) GTEST_SKIP() << "tmpfs non montabile qui";
        const QString archivio = disco.Cartella() + QStringLiteral("aula.db");
        ArchivioConVoti(archivio, 332);
        const QString compagno = archivio + QLatin1String(c.wal ? "-wal" : "-journal");
        QByteArray file = Contenuto(archivio), accanto;
        if (c.wal) {
            accanto = WalDiUnAltro(dir.path() + u'/');
        } else {
            std::tie(file, accanto) = GiornaleInCorso(archivio);
            Scrivi(archivio, file);
        }
        Scrivi(compagno, accanto);
        disco.Riempie(QFileInfo(archivio).size() / 2);
        if (HasFatalFailure()) return;

        test::ScriptedUI ui;
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Accanto all'archivio ") + archivio + QStringLiteral(" c'era ") + compagno, vbOK,
                       true);
        // Nor is there room for the compacted archive: the upkeep says so
        // and the start goes on.
        ui->AttendiMsg(QStringLiteral(" Errore "), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Riorganizzazione Fallita"));
        auto w = EseguiAvvio(lock, lockPath);
        ASSERT_TRUE(w);
        const QString testo = ui->Storia().at(2).testo;
        EXPECT_TRUE(testo.contains(QStringLiteral("non sono stati copiati com'erano: sul disco restano ")))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("L'avvio prosegue senza la copia.\nPerché la copia si possa fare "
                                                  "un'altra volta, liberare almeno ")))
            << testo.toStdString();
        EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 332);
        EXPECT_TRUE(dbArchivio.IntegrityCheck().isEmpty());
        w.reset();
        dbArchivio.Close();
        lock.reset();
        EXPECT_TRUE(QDir(disco.Cartella()).entryList({QStringLiteral("aula.trovati-*")}, QDir::Dirs).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(compagno));
        if (c.wal) {
            // Taken away unapplied, kept whole where the operator is told.
            const QStringList via = QDir(disco.Cartella()).entryList({QStringLiteral("aula.db-wal.trovato-*")});
            ASSERT_EQ(via.size(), 1);
            EXPECT_TRUE(testo.contains(QStringLiteral("è stato spostato, senza applicarlo, in ") + disco.Cartella() +
                                       via.front()))
                << testo.toStdString();
            EXPECT_EQ(Contenuto(disco.Cartella() + via.front()), accanto);
            EXPECT_EQ(Contenuto(archivio), file);
        }
    }
}

// The same with an archive whose name is near the longest its folder
// takes: the WAL of another archive is moved aside under a shortened name
// that the folder takes, and the start is made.
TEST_F(AvvioFile, OnASmallDiskAWalBesideAnArchiveWithALongNameIsMovedAsideUnapplied)
{
    const DiscoPiccolo disco(2048);
    if (!disco.Montato()) GTEST_SKIP() << "tmpfs non montabile qui";
    const QString archivio = disco.Cartella() + QString(236, u'a') + QStringLiteral(".db");
    ArchivioConVoti(archivio, 332);
    const QString compagno = archivio + QStringLiteral("-wal");
    const QByteArray accanto = WalDiUnAltro(dir.path() + u'/');
    Scrivi(compagno, accanto);
    const QByteArray file = Contenuto(archivio);
    disco.Riempie(QFileInfo(archivio).size() / 2);
    if (HasFatalFailure()) return;

    test::ScriptedUI ui;
    ui->AttendiApri(kTitoloArchivio, archivio);
    ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
    ui->AttendiMsg(QStringLiteral("Accanto all'archivio ") + archivio + QStringLiteral(" c'era ") + compagno, vbOK,
                   true);
    ui->AttendiMsg(QStringLiteral(" Errore "), vbOK, true);
    ui->AttendiMsg(QStringLiteral("Riorganizzazione Fallita"));
    auto w = EseguiAvvio(lock, lockPath);
    ASSERT_TRUE(w);
    const QString testo = ui->Storia().at(2).testo;
    EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 332);
    w.reset();
    dbArchivio.Close();
    lock.reset();
    const QStringList via = QDir(disco.Cartella()).entryList({QStringLiteral("*.trovato-*")});
    ASSERT_EQ(via.size(), 1);
    EXPECT_LE(QFile::encodeName(via.front()).size(), 255);
    EXPECT_TRUE(
        testo.contains(QStringLiteral("è stato spostato, senza applicarlo, in ") + disco.Cartella() + via.front()))
        << testo.toStdString();
    EXPECT_EQ(Contenuto(disco.Cartella() + via.front()), accanto);
    EXPECT_EQ(Contenuto(archivio), file);
    EXPECT_FALSE(QFileInfo::exists(compagno));
}

// A disk with room for the archive but not for its compacted copy, or
// not for the ".old" beside that: the upkeep fails, and neither the
// compaction's provisional file nor the engine's journal of it stays beside
// the archive, those an earlier compaction left included; the operator
// reads that the disk is full and how much room the upkeep needs.  The
// start goes on with the archive as it was.
TEST_F(AvvioFile, ACompactionOutOfRoomLeavesNothingBesideTheArchiveAndSaysTheDiskIsFull)
{
    struct Caso {
        const char* nome;
        bool provvisorio, giornale;  // left beside the archive by an earlier compaction
        int liberoMezzi;             // the room left, in halves of the archive's size
        const char* errore;
    };
    for (const Caso c : {Caso{"nulla accanto", false, false, 1, " Errore  3000"},
                         Caso{"giornale di una compattazione", false, true, 1, " Errore  3000"},
                         Caso{"file provvisorio e giornale", true, true, 1, " Errore  3000"},
                         Caso{"posto per la compattazione, non per la copia", false, false, 3, " Errore  75"}}) {
        SCOPED_TRACE(c.nome);
        const DiscoPiccolo disco(2048);
        if (!disco.Montato()) GTEST_SKIP() << "tmpfs non montabile qui";
        const QString archivio = disco.Cartella() + QStringLiteral("aula.db");
        ArchivioConVoti(archivio, 332);
        const QString temp = archivio + QStringLiteral(".obx~parziale");
        if (c.provvisorio) Scrivi(temp, QByteArray(8192, 'p'));
        if (c.giornale) Scrivi(temp + QStringLiteral("-journal"), QByteArray(4096, 'g'));
        const QByteArray file = Contenuto(archivio);
        disco.Riempie(QFileInfo(archivio).size() * c.liberoMezzi / 2);
        if (HasFatalFailure()) return;

        test::ScriptedUI ui;
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        ui->AttendiMsg(QString::fromUtf8(c.errore), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Riorganizzazione Fallita"));
        auto w = EseguiAvvio(lock, lockPath);
        ASSERT_TRUE(w);
        EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 332);
        w.reset();
        dbArchivio.Close();
        lock.reset();
        EXPECT_EQ(Contenuto(archivio), file);
        EXPECT_EQ(
            QDir(disco.Cartella()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("aula.db"), QStringLiteral("riempitivo")}));
        const QString detto = ui->Storia().at(2).testo;
        const qint64 serve = 2 * QFileInfo(archivio).size();
        EXPECT_TRUE(detto.contains(QStringLiteral("Spazio esaurito sul disco dell'archivio"))) << detto.toStdString();
        EXPECT_TRUE(
            detto.contains(QStringLiteral("la riorganizzazione ha bisogno di %1 kB liberi").arg((serve + 1023) / 1024)))
            << detto.toStdString();
    }
}

// The compacted archive is checked by the engine before it replaces
// anything: damaged between its writing and its check, it never takes the
// archive's place nor touches the ".old", and the start says that the
// compaction failed and goes on with the archive as it was.
TEST_F(AvvioFile, ACompactedFileThatFailsItsCheckNeverReplacesTheArchive)
{
    struct Caso {
        const char* nome;
        std::function<void(QFile&)> guasto;
    };
    const Caso casi[] = {
        {"pagine sovrascritte",
         [](QFile& f) {
             ASSERT_TRUE(f.seek(3 * 4096 + 8));
             ASSERT_EQ(f.write(QByteArray(3 * 4096, '\xA5')), 3 * 4096);
         }},
        {"file tagliato a metà", [](QFile& f) { ASSERT_TRUE(f.resize(f.size() / 2)); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : QDir(dati).entryList(QDir::Files | QDir::Hidden)) QFile::remove(dati + f);
        const QString archivio = dati + QStringLiteral("aula.db");
        const QString old = dati + QStringLiteral("aula.old");
        ArchivioConVoti(old, 300);
        ArchivioConVoti(archivio, 332);
        const QByteArray file = Contenuto(archivio), copia = Contenuto(old);
        struct Rimosso {
            ~Rimosso() { ImpostaGuastoCompattazione({}); }
        } rimosso;
        int danneggiati = 0;
        ImpostaGuastoCompattazione([&](const QString& provvisorio) {
            QFile f(provvisorio);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_GT(f.size(), 8 * 4096);
            c.guasto(f);
            ++danneggiati;
        });
        test::ScriptedUI ui;
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        ui->AttendiMsg(QStringLiteral(" Errore "), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Riorganizzazione Fallita"));
        auto w = EseguiAvvio(lock, lockPath);
        EXPECT_EQ(danneggiati, 1);
        const QString detto = ui->Storia().size() >= 3 ? ui->Storia()[2].titolo : QString();
        EXPECT_TRUE(detto.startsWith(QStringLiteral("Compattazione non riuscita: "))) << detto.toStdString();
        EXPECT_TRUE(w);
        EXPECT_EQ(w ? dbArchivio.RowCount(QStringLiteral("VOTI")) : -1, 332);
        w.reset();
        dbArchivio.Close();
        lock.reset();
        EXPECT_EQ(Contenuto(archivio), file);
        EXPECT_EQ(Contenuto(old), copia);
        EXPECT_EQ(QDir(dati).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("aula.db"), QStringLiteral("aula.old")}));
    }
}

// ---------------------------------------------------------------------------
// A second copy of the program beside one at work

namespace {

// This test program run again with an archive's path in kTiene is a copy
// of the program at work on that archive: it holds it as the program does
// (exclusive, a change in progress, so its journal is live beside it) until
// its standard input ends.
constexpr char kTiene[] = "OBX_PROVA_ARCHIVIO_TENUTO";
constexpr char kTenuto[] = "ARCHIVIO TENUTO";

class AmbienteTiene : public ::testing::Environment {
public:
    void SetUp() override
    {
        const QString percorso = qEnvironmentVariable(kTiene);
        if (percorso.isEmpty()) return;
        test::EnsureQApp();
        Database db;
        db.Open(percorso, true);
        // A change larger than the engine's cache: its journal is synced
        // and marked live before the archive is written.
        QSqlQuery(db.Connessione()).exec(QStringLiteral("PRAGMA cache_size = 2"));
        db.BeginTrans();
        for (int i = 0; i < 400; ++i)
            db.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, cVotiVT) VALUES ('P', ?)"), {QString(100, u'x')});
        std::printf("%s\n", kTenuto);
        std::fflush(stdout);
        char c;
        while (::read(0, &c, 1) > 0) {
        }
        db.Rollback();
        db.Close();
        std::_Exit(0);
    }
};

[[maybe_unused]] ::testing::Environment* const kAmbienteTiene = ::testing::AddGlobalTestEnvironment(new AmbienteTiene);

}  // namespace

// The other copy runs for another user, or on another computer, so the
// per-user lock does not meet it: the archive's own lock tells that it is
// at work, before anything beside the archive is copied or called the sign
// of an interruption; nothing is written.  Once it has ended, the archive
// starts as usual.
TEST_F(AvvioFile, ASecondCopyFindsTheArchiveInUseBeforeCopyingAnything)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    ArchivioConVoti(archivio, 332);

    QProcess altra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kTiene), archivio);
    altra.setProcessEnvironment(env);
    altra.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=AvvioFile.ASecondCopyFindsTheArchiveInUseBeforeCopyingAnything")});
    ASSERT_TRUE(altra.waitForStarted(10000));
    QByteArray uscita;
    while (!uscita.contains(kTenuto) && altra.state() == QProcess::Running && altra.waitForReadyRead(20000))
        uscita += altra.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains(kTenuto)) << uscita.constData() << altra.readAllStandardError().constData();
    // Its journal looks like the one an interruption leaves.
    const QByteArray giornale = Contenuto(archivio + QStringLiteral("-journal"));
    ASSERT_FALSE(giornale.isEmpty());
    ASSERT_NE(giornale.at(0), 0);
    const QByteArray file = Contenuto(archivio);

    {
        test::ScriptedUI ui;
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        ui->AttendiMsg(QStringLiteral("L'archivio ") + archivio + QStringLiteral(" è in uso da un altro programma"),
                       vbOK, true);
        EXPECT_FALSE(EseguiAvvio(lock, lockPath));
        lock.reset();
        for (const auto& v : ui->Storia()) EXPECT_FALSE(v.testo.contains(QStringLiteral("lavoro interrotto")));
        EXPECT_TRUE(ui->Storia().back().testo.contains(QStringLiteral("non è stato aperto né scritto")));
    }
    EXPECT_TRUE(QDir(dati).entryList({QStringLiteral("aula.trovati-*")}, QDir::Dirs).isEmpty());
    EXPECT_EQ(Contenuto(archivio), file);
    EXPECT_EQ(Contenuto(archivio + QStringLiteral("-journal")), giornale);
    EXPECT_EQ(QDir(dati).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("aula.db"), QStringLiteral("aula.db-journal")}));

    altra.closeWriteChannel();
    ASSERT_TRUE(altra.waitForFinished(20000));
    EXPECT_EQ(altra.exitCode(), 0);
    test::ScriptedUI ui;
    auto w = Avvia(ui, archivio);
    ASSERT_TRUE(w);
    EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 332);
    EXPECT_TRUE(QDir(dati).entryList({QStringLiteral("aula.trovati-*")}, QDir::Dirs).isEmpty());
}

namespace {

// Another program at work on an archive: a child process that holds it
// through the engine at one step of a transaction until the object ends.
class AltroProgramma {
public:
    AltroProgramma(const QString& archivio, const char* sql)
    {
        int pronto[2], fine[2];
        if (::pipe(pronto) != 0 || ::pipe(fine) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pronto[0]);
            ::close(fine[1]);
            sqlite3* h = Apri(archivio);
            const char esito = h && Esegui(h, sql) ? '1' : '0';
            (void)!::write(pronto[1], &esito, 1);
            char c;
            while (::read(fine[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(pronto[1]);
        ::close(fine[0]);
        m_fine = fine[1];
        char c = '0';
        m_pronto = m_pid > 0 && ::read(pronto[0], &c, 1) == 1 && c == '1';
        ::close(pronto[0]);
    }
    ~AltroProgramma()
    {
        if (m_fine >= 0) ::close(m_fine);
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    }
    AltroProgramma(const AltroProgramma&) = delete;
    AltroProgramma& operator=(const AltroProgramma&) = delete;
    // Whether it holds the archive as asked.
    bool Pronto() const { return m_pronto; }

private:
    pid_t m_pid = -1;
    int m_fine = -1;
    bool m_pronto = false;
};

}  // namespace

// Whatever another program holds of the archive through the engine, a read
// left open, a write reserved and not yet made, or a write already spilled
// into the file, the start sees the archive in use and stops before
// anything beside it is copied or the archive compacted: nothing written.
TEST_F(AvvioFile, EveryHoldOfAnotherProgramStopsTheStartBeforeAnythingIsCopiedOrCompacted)
{
    struct Caso {
        const char* nome;
        const char* sql;
        bool scritto;  // the other program's change already reached the file
    };
    const Caso casi[] = {
        {"lettura aperta", "BEGIN; SELECT count(*) FROM VOTI;", false},
        {"BEGIN IMMEDIATE senza scrittura", "BEGIN IMMEDIATE;", false},
        {"scrittura già nel file",
         "PRAGMA cache_size = 2; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
         "INSERT INTO VOTI (cPaleseVT, cVotiVT) SELECT 'I', hex(randomblob(60)) FROM n;",
         true},
    };
    const QString archivio = dati + QStringLiteral("aula.db");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : QDir(dati).entryList(QDir::Files | QDir::Hidden)) QFile::remove(dati + f);
        ArchivioConVoti(archivio, 332);
        const QByteArray prima = Contenuto(archivio);
        AltroProgramma altro(archivio, c.sql);
        ASSERT_TRUE(altro.Pronto());
        const QByteArray file = Contenuto(archivio);
        EXPECT_EQ(file != prima, c.scritto);
        const QStringList accanto = QDir(dati).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                        QDir::NoDotAndDotDot);
        EXPECT_EQ(accanto.contains(QStringLiteral("aula.db-journal")), c.scritto);
        const QByteArray giornale = Contenuto(archivio + QStringLiteral("-journal"));
        {
            test::ScriptedUI ui;
            ui->AttendiApri(kTitoloArchivio, archivio);
            ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
            ui->AttendiMsg(QStringLiteral("L'archivio ") + archivio +
                               QStringLiteral(" è in uso da un altro programma"),
                           vbOK, true);
            EXPECT_FALSE(EseguiAvvio(lock, lockPath));
            lock.reset();
        }
        EXPECT_EQ(Contenuto(archivio), file);
        EXPECT_EQ(Contenuto(archivio + QStringLiteral("-journal")), giornale);
        EXPECT_EQ(QDir(dati).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  accanto);
    }
}

// A copy that fails halfway (here the journal's, cut short by the disk)
// leaves no half folder behind and does not stop the start: the operator
// reads which file could not be copied, and the engine undoes the
// interrupted change as after any interruption.
TEST_F(AvvioFile, ACopyThatFailsLeavesNoHalfFolderAndTheStartGoesOn)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    ArchivioConVoti(archivio, 332);
    const auto [file, giornale] = GiornaleInCorso(archivio);
    Scrivi(archivio, file);
    Scrivi(archivio + QStringLiteral("-journal"), giornale);
    ImpostaGuastoScrittura([](FaseScrittura fase, const QString& destinazione) {
        return fase == FaseScrittura::Scrittura && destinazione.endsWith(QStringLiteral("/aula.db-journal")) ? ENOSPC
                                                                                                             : 0;
    });
    test::ScriptedUI ui;
    ui->AttendiApri(kTitoloArchivio, archivio);
    ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
    ui->AttendiMsg(QStringLiteral("Accanto all'archivio ") + archivio + QStringLiteral(" c'era ") + archivio +
                       QStringLiteral("-journal"),
                   vbOK, true);
    auto w = EseguiAvvio(lock, lockPath);
    ImpostaGuastoScrittura({});
    ASSERT_TRUE(w);
    const QString testo = ui->Storia().at(2).testo;
    EXPECT_TRUE(testo.contains(QStringLiteral("non sono stati copiati com'erano: non è stato possibile copiare ") +
                               archivio + QStringLiteral("-journal")))
        << testo.toStdString();
    EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 332);
    EXPECT_TRUE(QDir(dati).entryList({QStringLiteral("aula.trovati-*")}, QDir::Dirs).isEmpty());
}
