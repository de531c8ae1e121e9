// The start-up meets what lies at the archive's name: only a whole archive
// of the program is upkept and opened; anything else stops the start with
// nothing written, the last good ".old" first of all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

#include "platform/Database.h"
#include "shell/Avvio.h"
#include "shell/Configurazione.h"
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
using obx::test::Impronta;
using obx::test::kTitoloArchivio;
using obx::test::Righe;

namespace {

// A folder for the program and one for the data; the start-up is run on a
// chosen archive with the dialogs scripted.
using AvvioFile = test::BancoAvvio;

// A whole archive at `percorso` with `voti` vote rows.
void ArchivioConVoti(const QString& percorso, int voti)
{
    test::ArchivioNuovo(percorso);
    Database db;
    db.Open(percorso);
    db.BeginTrans();
    for (int i = 0; i < voti; ++i)
        db.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, iFavorevoliVT) VALUES ('P', ?)"), {i});
    db.CommitTrans();
}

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
        {"la sola ANAGRAFE intera", [](const QString& p) { FileConTabelle(p, {1}); }, "manca la tabella DELIBERE"},
        {"quattro tabelle, senza LEGGI",
         [](const QString& p) {
             FileConTabelle(p, {1, 2, 3, 4});
         },
         "manca la tabella LEGGI"},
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
        EXPECT_FALSE(dbArchivio.IsOpen());
        EXPECT_EQ(Impronta(archivio), file);
        EXPECT_EQ(Impronta(old), copia);
        EXPECT_EQ(Righe(old, QStringLiteral("VOTI")), 332);
        EXPECT_FALSE(QFileInfo::exists(archivio + QStringLiteral(".compatta")));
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
