// The update file of the start-up is applied once, whatever stops it
// between its steps.  A child process (this same program, with the folder
// named in its environment) runs the update file on an archive held as the
// program holds it and kills itself at one step: before a statement of the
// engine (a group's BEGIN, its statements, its COMMIT...) or at a step of
// the configuration's write.  The next start runs the file again: every
// group is in the archive once.  And a start whose configuration cannot be
// written leaves the next start nothing to apply again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/Database.h"
#include "platform/FileNuovo.h"
#include "platform/Testo.h"
#include "shell/Configurazione.h"
#include "shell/FileComandi.h"
#include "shell/Globali.h"
#include "support/BancoAvvio.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

namespace obx::test {
namespace {

const char kCartellaFiglio[] = "OBX_AGGIORNAMENTO_CARTELLA";
const char kPassoFiglio[] = "OBX_AGGIORNAMENTO_PASSO";
const char kFinito[] = "AGGIORNAMENTO FINITO";
const char kUcciso[] = "UCCISO A ";

// Three updates newer than the configuration's; the first has two
// statements, so that a kill can fall between them.
const QByteArray kListaPro = "' aggiornamenti\n"
                             "R:9.7.1\n"
                             "Q:INSERT INTO EVENTI (cNomeEV) VALUES ('uno')\n"
                             "Q:INSERT INTO EVENTI (cNomeEV) VALUES ('due')\n"
                             "R:9.7.2\n"
                             "Q:INSERT INTO DELIBERE (iDeliberaDE) VALUES (1)\n"
                             "R:9.7.3\n"
                             "Q:INSERT INTO EVENTI (cNomeEV) VALUES ('tre')\n";

void Scrivi(const QString& percorso, const QByteArray& dati)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dati), dati.size());
}

int RigheAperte(const QString& tabella) { return int(dbArchivio.RowCount(tabella)); }

// The step the child dies at (from 1), and the steps seen so far.
int g_passo = 0;
int g_visti = 0;

[[noreturn]] void Muori(const QString& dove)
{
    std::printf("%s%s\n", kUcciso, dove.simplified().left(80).toUtf8().constData());
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
    std::_Exit(9);
}

int Traccia(unsigned, void*, void* stmt, void*)
{
    if (++g_visti == g_passo) {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        Muori(QString::fromUtf8(sql ? sql : "?"));
    }
    return 0;
}

// The child: one start's run of the update file, on the archive of the
// folder, killed at step g_passo; the exit code when it was not killed.
int Figlio(const QString& cartella)
{
    EnsureQApp();
    ImpostaConfigurazionePredefinita();
    ImpostaTabelleFisse();
    cPathArchivio = cartella + QStringLiteral("aula.db");
    cFileConfig = cartella + QStringLiteral("aula.ini");
    DialoghiScriptati ui;  // the run is silent: any box is a fault
    ui.Fallimento = [](const QString& testo) {
        std::fprintf(stderr, "%s\n", testo.toUtf8().constData());
        std::_Exit(3);
    };
    ImpostaUI(&ui);
    GestisceConfig(true);
    dbArchivio.Open(cPathArchivio, true);
    sqlite3_trace_v2(dbArchivio.Motore(), SQLITE_TRACE_STMT, &Traccia, nullptr);
    ImpostaGuastoScrittura([](FaseScrittura fase, const QString& destinazione) {
        if (destinazione.endsWith(QStringLiteral(".ini")) && ++g_visti == g_passo)
            Muori(QStringLiteral("scrittura della configurazione, fase %1").arg(int(fase)));
        return 0;
    });
    EsegueFileComandi(cartella + QStringLiteral("ListaPro.txt"), true);
    dbArchivio.Close();
    std::printf("%s\n", kFinito);
    std::fflush(stdout);
    return 0;
}

class AmbienteFiglio : public ::testing::Environment {
public:
    void SetUp() override
    {
        const QString cartella = qEnvironmentVariable(kCartellaFiglio);
        if (cartella.isEmpty()) return;
        g_passo = qEnvironmentVariableIntValue(kPassoFiglio);
        std::_Exit(Figlio(cartella));
    }
};

[[maybe_unused]] ::testing::Environment* const kFiglio = ::testing::AddGlobalTestEnvironment(new AmbienteFiglio);

}  // namespace

TEST(AggiornamentoUnaVolta, AKillAtAnyStepOfTheUpdateLeavesEveryGroupAppliedOnceAfterTheNextStart)
{
    EnsureQApp();
    const QString programma = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    ASSERT_FALSE(programma.isEmpty());
    QTemporaryDir radice;
    ASSERT_TRUE(radice.isValid());
    std::set<QString> punti;  // where the kills fell
    bool finito = false;
    for (int passo = 1; !finito; ++passo) {
        SCOPED_TRACE(passo);
        ASSERT_LT(passo, 400) << "the child is never left to finish";
        // A new archive whose configuration is behind the update file.
        const QString cartella = radice.path() + QStringLiteral("/%1/").arg(passo);
        ASSERT_TRUE(QDir().mkpath(cartella));
        const QString archivio = cartella + QStringLiteral("aula.db");
        ArchivioNuovo(archivio);
        ImpostaConfigurazionePredefinita();
        cFileConfig = cartella + QStringLiteral("aula.ini");
        cLastIDAgg = QStringLiteral("9.7.0");
        {
            ScriptedUI ui;
            GestisceConfig(false);
        }
        Scrivi(cartella + QStringLiteral("ListaPro.txt"), kListaPro);

        QProcess figlio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kCartellaFiglio), cartella);
        env.insert(QString::fromLatin1(kPassoFiglio), QString::number(passo));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        figlio.setProcessEnvironment(env);
        // A test must be chosen for the environment that runs the child to run.
        figlio.start(programma,
                     {QStringLiteral("--gtest_filter=AggiornamentoUnaVolta."
                                     "AKillAtAnyStepOfTheUpdateLeavesEveryGroupAppliedOnceAfterTheNextStart")});
        ASSERT_TRUE(figlio.waitForStarted(10000));
        ASSERT_TRUE(figlio.waitForFinished(60000));
        const QByteArray uscita = figlio.readAllStandardOutput();
        QString punto;
        if (uscita.contains(kFinito)) {
            EXPECT_EQ(figlio.exitCode(), 0);
            finito = true;
        } else {
            ASSERT_TRUE(uscita.contains(kUcciso)) << uscita.constData() << figlio.readAllStandardError().constData();
            ASSERT_EQ(figlio.exitStatus(), QProcess::CrashExit);
            punto = QString::fromUtf8(uscita.mid(uscita.indexOf(kUcciso) + qsizetype(std::strlen(kUcciso)))).trimmed();
            punti.insert(punto);
        }

        // The next start: the archive opened (the engine undoes what the
        // kill left halfway), the configuration read, the file run again.
        ImpostaConfigurazionePredefinita();
        cPathArchivio = archivio;
        {
            ScriptedUI ui;
            GestisceConfig(true);
            dbArchivio.Open(archivio, true);
            EsegueFileComandi(cartella + QStringLiteral("ListaPro.txt"), true);
        }
        EXPECT_EQ(RigheAperte(QStringLiteral("EVENTI")), 3) << "ucciso a " << punto.toStdString();
        EXPECT_EQ(RigheAperte(QStringLiteral("DELIBERE")), 1) << "ucciso a " << punto.toStdString();
        dbArchivio.Close();
    }
    // The kills fell where the archive and the configuration part: after a
    // group's commit and inside the configuration's write.
    bool dopoCommit = false, inScrittura = false;
    for (const QString& p : punti) {
        dopoCommit = dopoCommit || p.startsWith(QStringLiteral("BEGIN"));
        inScrittura = inScrittura || p.startsWith(QStringLiteral("scrittura della configurazione"));
    }
    EXPECT_TRUE(dopoCommit);
    EXPECT_TRUE(inScrittura);
}

// A start whose configuration cannot be written keeps the update's word in
// the archive: the next start, which compacts and restructures the archive
// before it runs the file, applies nothing again.
class AggiornamentoAvvio : public BancoAvvio {};

TEST_F(AggiornamentoAvvio, AStartWhoseConfigurationCannotBeWrittenLeavesNothingToApplyAgain)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    const QString ini = dati + QStringLiteral("aula.ini");
    auto avvio = [&](bool senzaConfigurazione, bool guasto) {
        FakeServices servizi;
        ScriptedUI ui;
        if (guasto) {
            ImpostaGuastoScrittura([](FaseScrittura fase, const QString& destinazione) {
                return fase == FaseScrittura::Scrittura && destinazione.endsWith(QStringLiteral(".ini")) ? ENOSPC : 0;
            });
        }
        ui->AttendiApri(kTitoloArchivio, archivio);
        if (senzaConfigurazione) ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        if (guasto) ui->AttendiMsg(QStringLiteral("aula.ini"), vbOK, true);
        auto w = EseguiAvvio(lock, lockPath);
        ImpostaGuastoScrittura({});
        EXPECT_TRUE(w);
        w.reset();
        dbArchivio.Close();
        lock.reset();
    };
    Scrivi(prog + QStringLiteral("ListaPro.txt"), "R:9.8.1\nQ:INSERT INTO EVENTI (cNomeEV) VALUES ('uno')\n");
    avvio(true, false);
    EXPECT_EQ(Righe(archivio, QStringLiteral("EVENTI")), 1);

    // A new update arrives; the start that applies it cannot save its
    // configuration, which keeps the earlier update as the last one.
    Scrivi(prog + QStringLiteral("ListaPro.txt"), "R:9.8.1\nQ:INSERT INTO EVENTI (cNomeEV) VALUES ('uno')\n"
                                                  "R:9.8.2\nQ:INSERT INTO DELIBERE (iDeliberaDE) VALUES (1)\n"
                                                  "Q:INSERT INTO EVENTI (cNomeEV) VALUES ('due')\n");
    avvio(false, true);
    EXPECT_EQ(Righe(archivio, QStringLiteral("EVENTI")), 2);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString scritto = FromCp1252(f.readAll());
    f.close();
    ASSERT_FALSE(scritto.contains(QStringLiteral("cLastIDAgg=9.8.2")));

    for (int volta = 0; volta < 2; ++volta) {
        avvio(false, false);
        EXPECT_EQ(Righe(archivio, QStringLiteral("EVENTI")), 2);
        EXPECT_EQ(Righe(archivio, QStringLiteral("DELIBERE")), 1);
        EXPECT_EQ(cLastIDAgg.compare(QStringLiteral("9.8.2")) >= 0, true) << cLastIDAgg.toStdString();
    }
}

}  // namespace obx::test
