// A device test program ended by force while its simulator runs (as CTest
// ends one past its time, with SIGKILL: no destructor runs) leaves no
// simulator running: the simulator ends by itself once the program that
// started it is gone.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Simulatore.h"

namespace obx::test {

namespace {

constexpr const char* kFiglio = "OBX_PROVA_FIGLIO_CON_SIMULATORE";
constexpr const char* kAnnuncio = "simulatore ";

// The child: a test program with its simulator up, waiting to be killed.
// It runs before any test of the program (a test environment) when asked
// to, and never returns.
class AmbienteFiglio : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kFiglio)) return;
        AppTest();
        Simulatore sim(PercorsoSimulatore(), {QStringLiteral("--device"), QStringLiteral("4010")});
        std::printf("%s%lld\n", kAnnuncio, sim.Percorso().isEmpty() ? 0LL : static_cast<long long>(sim.Pid()));
        std::fflush(stdout);
        for (;;) ::pause();
    }
};

[[maybe_unused]] ::testing::Environment* const kAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteFiglio);

// While it stands, this program takes in the processes orphaned below it,
// so that a simulator left behind is seen (and reaped) here, not by a
// system that may never reap it.
struct Raccoglitore {
    Raccoglitore() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Raccoglitore() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

// Whether the process has ended: reaped here, or gone from the system, or
// a zombie that another process has yet to reap.
bool Finito(pid_t pid)
{
    int stato = 0;
    const pid_t r = ::waitpid(pid, &stato, WNOHANG);
    if (r == pid) return true;
    if (r == 0) return false;  // a child of ours, still running
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return true;
    const QByteArray s = f.readAll();
    const qsizetype i = s.lastIndexOf(')');
    return i >= 0 && s.mid(i + 2, 1) == "Z";
}

}  // namespace

TEST(SimulatoreOrfano, ATestProgramKilledWhileItsSimulatorRunsLeavesNoSimulator)
{
    AppTest();
    const Raccoglitore raccoglitore;
    const QString programma = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    ASSERT_FALSE(programma.isEmpty());
    QProcess figlio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFiglio), QStringLiteral("1"));
    figlio.setProcessEnvironment(env);
    figlio.start(programma, {QStringLiteral("--gtest_filter=SimulatoreOrfano.*")});
    ASSERT_TRUE(figlio.waitForStarted(10000));
    // Its announcement, after what the test framework prints first.
    QByteArray uscita, riga;
    auto annuncio = [&] {
        const qsizetype i = uscita.indexOf(kAnnuncio);
        const qsizetype fine = i < 0 ? -1 : uscita.indexOf('\n', i);
        const qsizetype da = i + qsizetype(std::strlen(kAnnuncio));
        if (fine >= 0) riga = uscita.mid(da, fine - da);
        return fine >= 0;
    };
    while (!annuncio() && figlio.state() == QProcess::Running && figlio.waitForReadyRead(20000))
        uscita += figlio.readAllStandardOutput();
    ASSERT_FALSE(riga.isEmpty()) << uscita.constData() << figlio.readAllStandardError().constData();
    const pid_t sim = pid_t(riga.trimmed().toLongLong());
    ASSERT_GT(sim, 0) << "the child's simulator did not start";
    ASSERT_FALSE(Finito(sim));

    figlio.kill();
    ASSERT_TRUE(figlio.waitForFinished(10000));
    EXPECT_EQ(figlio.exitStatus(), QProcess::CrashExit);

    // It ends within a few seconds, whatever the load of the machine.
    const bool finito = Finche([&] { return Finito(sim); }, 15000);
    if (!finito) {
        ::kill(sim, SIGKILL);
        ::waitpid(sim, nullptr, 0);
    }
    EXPECT_TRUE(finito) << "the simulator " << sim << " still ran after its program was killed";
}

}  // namespace obx::test
