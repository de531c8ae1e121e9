// Command files change the archive's data and tables, never the connection
// the program holds on it: what a statement would run is what counts, not
// the word it starts with.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "platform/Database.h"
#include "shell/FileComandi.h"
#include "shell/Globali.h"
#include "support/ArchivioProva.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

using namespace obx;

namespace {

QString Pragma(const QString& nome)
{
    QSqlQuery q(dbArchivio.Connessione());
    if (!q.exec(QStringLiteral("PRAGMA ") + nome) || !q.next()) return QStringLiteral("?");
    return q.value(0).toString().toLower();
}

QString SchemaVoti()
{
    QSqlQuery q(dbArchivio.Connessione());
    if (!q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'VOTI'")) || !q.next()) return QString();
    return q.value(0).toString();
}

int Basi()
{
    QSqlQuery q(dbArchivio.Connessione());
    int n = 0;
    if (q.exec(QStringLiteral("PRAGMA database_list")))
        while (q.next()) ++n;
    return n;
}

}  // namespace

TEST(FileComandiSpiegati, AStatementIsJudgedByWhatTheEngineWouldRunNotByItsFirstWord)
{
    test::EnsureQApp();
    const char* righe[] = {
        "Q:EXPLAIN PRAGMA writable_schema = 1",
        "Q:explain pragma locking_mode = NORMAL",
        "Q:/* s */ EXPLAIN PRAGMA query_only = 1",
        "Q:EXPLAIN QUERY PLAN PRAGMA writable_schema = ON",
        "Q:EXPLAIN PRAGMA journal_mode = OFF",
        "Q:EXPLAIN ATTACH DATABASE 'altro.db' AS altro",
        "Q:EXPLAIN BEGIN",
        "Q:EXPLAIN SAVEPOINT x",
        "Q:ATTACH DATABASE 'altro.db' AS altro",
    };
    for (const char* r : righe) {
        const QString riga = QString::fromLatin1(r);
        SCOPED_TRACE(r);
        test::ArchivioProva archivio;
        ASSERT_TRUE(archivio.Valido());
        // Held as the program holds it.
        dbArchivio.Open(cPathArchivio, true);
        const QString schema = SchemaVoti();
        const QString giornale = Pragma(QStringLiteral("journal_mode"));
        ASSERT_EQ(Pragma(QStringLiteral("locking_mode")), QStringLiteral("exclusive"));
        const QString file = archivio.Cartella() + QStringLiteral("comandi.txt");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // What the session change would open the way to, in a group of
            // its own after the one that carries the statement.
            f.write("R:1\nQ:INSERT INTO EVENTI (cNomeEV) VALUES ('prima')\n" + riga.toLatin1() +
                    "\nR:2\nQ:UPDATE sqlite_master SET sql = 'CREATE TABLE VOTI (x)' WHERE name = 'VOTI'\n");
        }
        test::ScriptedUI ui;
        ui->AttendiMsg(riga + QStringLiteral("\nIstruzione non ammessa in un file comandi"), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Q:UPDATE sqlite_master"), vbOK, true);
        ui->AttendiMsg(QStringLiteral("eseguite 3 istruzioni"));
        EsegueFileComandi(file, false);

        EXPECT_EQ(test::ArchivioProva::Righe(QStringLiteral("EVENTI")), 0);
        EXPECT_EQ(SchemaVoti(), schema);
        EXPECT_EQ(Pragma(QStringLiteral("writable_schema")), QStringLiteral("0"));
        EXPECT_EQ(Pragma(QStringLiteral("query_only")), QStringLiteral("0"));
        EXPECT_EQ(Pragma(QStringLiteral("locking_mode")), QStringLiteral("exclusive"));
        EXPECT_EQ(Pragma(QStringLiteral("journal_mode")), giornale);
        EXPECT_EQ(Basi(), 1);
        {
            QSqlQuery q(dbArchivio.Connessione());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), 0);
        }
        EXPECT_FALSE(QFileInfo::exists(archivio.Cartella() + QStringLiteral("altro.db")));
        // The next group is one transaction again and is stored.
        EXPECT_NO_THROW({
            Transazione t;
            dbArchivio.Execute(QStringLiteral("INSERT INTO EVENTI (cNomeEV) VALUES ('poi')"));
            t.Commit();
        });
        EXPECT_EQ(test::ArchivioProva::Righe(QStringLiteral("EVENTI")), 1);
        dbArchivio.Close();
    }
}

// The check is on the file's statements only: the definitions and data
// changes a command file is for still run, the layer's own work around
// them (checks of widths and ranges put back after a definition) included,
// and an EXPLAIN of an ordinary statement changes nothing.
TEST(FileComandiSpiegati, DefinitionsAndDataChangesStillRun)
{
    test::EnsureQApp();
    test::ArchivioProva archivio;
    ASSERT_TRUE(archivio.Valido());
    dbArchivio.Open(cPathArchivio, true);
    const QString file = archivio.Cartella() + QStringLiteral("comandi.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("R:1\n"
                "Q:CREATE TABLE NOTE (nTesto TEXT(10))\n"
                "Q:ALTER TABLE NOTE ADD COLUMN nAltro TEXT(4)\n"
                "Q:INSERT INTO NOTE (nTesto) VALUES ('uno')\n"
                "Q:INSERT INTO EVENTI (cNomeEV) SELECT nTesto FROM NOTE\n"
                "Q:EXPLAIN DELETE FROM EVENTI\n"
                "Q:CREATE INDEX NOTE_X ON NOTE (nTesto)\n");
    }
    test::ScriptedUI ui;
    ui->AttendiMsg(QStringLiteral("eseguite 6 istruzioni"));
    EsegueFileComandi(file, false);
    EXPECT_EQ(test::ArchivioProva::Righe(QStringLiteral("EVENTI")), 1);
    EXPECT_TRUE(dbArchivio.FieldExists(QStringLiteral("NOTE"), QStringLiteral("nAltro")));
    // The width of the new field holds on the connection after the run.
    EXPECT_THROW(dbArchivio.Execute(QStringLiteral("INSERT INTO NOTE (nAltro) VALUES ('troppo')")), Errore);
    EXPECT_EQ(Pragma(QStringLiteral("locking_mode")), QStringLiteral("exclusive"));
    dbArchivio.Close();
}
