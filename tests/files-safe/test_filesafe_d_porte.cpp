// "Porte.txt" never points a device at a file the program holds.  A "PRN="
// line naming the open archive, its journal, its ".old" or the board's log
// (in any spelling) is refused by its name: the board's frames do not
// truncate it, the operator is told once.  A serial port mapped to such a
// file, or to any file that is no device, is refused without the file being
// opened: closing a descriptor of the archive would drop the program's lock
// on it, and another program could then write it.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/BancoScambio.h"
#include "links/ComSeriali.h"
#include "links/Tabellone.h"

using namespace obx;
using namespace obx::test;

namespace {

// Whether another process would find the archive locked (the engine's
// exclusive lock, held for the life of the program).  Asked from a child
// process: a lock test of the program's own would find its own locks
// compatible, and closing its descriptor would drop them.
bool BloccoAltrui(const QString& percorso)
{
    const QByteArray nome = QFile::encodeName(percorso);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(nome.constData(), O_RDWR);
        if (fd < 0) ::_exit(2);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_GETLK, &fl) != 0) ::_exit(3);
        ::_exit(fl.l_type == F_UNLCK ? 1 : 0);
    }
    int stato = 0;
    if (pid < 0 || ::waitpid(pid, &stato, 0) != pid) return false;
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

// What a file holds, read by a child process (plain system calls only): the
// program's own reading of the archive would drop its locks when it closes
// the file.
QByteArray ContenutoAltrui(const QString& percorso)
{
    const QByteArray nome = QFile::encodeName(percorso);
    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        const int fd = ::open(nome.constData(), O_RDONLY);
        if (fd < 0) ::_exit(1);
        char b[4096];
        for (ssize_t n; (n = ::read(fd, b, sizeof b)) > 0;)
            if (::write(tubo[1], b, size_t(n)) != n) ::_exit(1);
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray d;
    char b[4096];
    for (ssize_t n; (n = ::read(tubo[0], b, sizeof b)) > 0;) d.append(b, n);
    ::close(tubo[0]);
    int stato = 0;
    if (pid > 0) ::waitpid(pid, &stato, 0);
    return d;
}

class Porte : public BancoScambio {
protected:
    void SetUp() override
    {
        BancoScambio::SetUp();
        if (HasFatalFailure()) return;
        // The archive held as the program holds it.
        dbArchivio.Open(cPathArchivio, true);
        ASSERT_TRUE(BloccoAltrui(cPathArchivio)) << "the fixture's archive is not locked";
        File(QStringLiteral("prova.old"), "copia di sicurezza\r\n");
        File(QStringLiteral("LogFile.txt"), "Porta PRN: (01-15-2026 09:00:00)\r\n");
        File(QStringLiteral("prova.db-journal"), "");
        ASSERT_TRUE(QFile::link(QStringLiteral("prova.db"), Percorso(QStringLiteral("alias.db"))));
        QString dopo = QStringLiteral("prova.db");
        for (int i = 44; i >= 0; --i) {
            const QString anello = QStringLiteral("catena") + QString::number(i);
            ASSERT_TRUE(QFile::link(dopo, Percorso(anello)));
            dopo = anello;
        }
        salvati.iModoOBX = iModoOBX;
        salvati.iTraccia = iTraccia;
        salvati.iPortaRAD = iPortaRAD;
        iTraccia = 0;  // the board's own log stays out of the way
        iPortaRAD = 0;
        tabellone = std::make_unique<Tabellone>();
    }
    void TearDown() override
    {
        tabellone.reset();
        if (oComTAB.PortOpen()) oComTAB.SetPortOpen(false);
        iModoOBX = salvati.iModoOBX;
        iTraccia = salvati.iTraccia;
        iPortaRAD = salvati.iPortaRAD;
        BancoScambio::TearDown();
    }

    void ScrivePorte(const QByteArray& riga) { File(QStringLiteral("Porte.txt"), riga + "\r\n"); }

    std::map<QString, QByteArray> Tenuti() const
    {
        std::map<QString, QByteArray> m;
        // Read by another process, the archive as well.
        for (const char* n : {"prova.db", "prova.old", "LogFile.txt", "prova.db-journal"})
            m[QString::fromLatin1(n)] =
                QCryptographicHash::hash(ContenutoAltrui(Percorso(QString::fromLatin1(n))), QCryptographicHash::Sha256)
                    .toHex();
        return m;
    }

    struct {
        int iModoOBX, iTraccia, iPortaRAD;
    } salvati{};
    std::unique_ptr<Tabellone> tabellone;
};

TEST_F(Porte, AParallelLineNamingAHeldFileIsRefusedAndToldOnce)
{
    struct Caso {
        const char* nome;  // after "PRN=", in the archive's folder
        const char* cosa;
    };
    const Caso casi[] = {
        {"prova.db", "l'archivio aperto"},
        {"prova.old", "la copia di sicurezza (.old) dell'archivio aperto"},
        {"LogFile.txt", "il LogFile del tabellone"},
        {"prova.db-journal", "il giornale delle transazioni (-journal) dell'archivio aperto"},
        {"prova.db-wal", "il registro delle scritture (-wal) dell'archivio aperto"},
        {"alias.db", "l'archivio aperto"},
        {"catena0", "un nome i cui collegamenti simbolici non si risolvono"},
    };
    iModoOBX = kCablaggioTabellone | kCablaggioParallela;
    const auto prima = Tenuti();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString disp = Percorso(QString::fromLatin1(c.nome));
        ScrivePorte("PRN=" + QFile::encodeName(disp));
        ui.reset();
        ui = std::make_unique<ScriptedUI>();
        (*ui)->AttendiMsg(QStringLiteral("Il dispositivo ") + disp +
                          QString::fromUtf8(" indicato per la porta parallela (PRN=) in Porte.txt è ") +
                          QString::fromUtf8(c.cosa) +
                          QStringLiteral(": il tabellone non vi scrive.\nCorreggere Porte.txt."));
        // Two frames: one message.
        tabellone->DettaglioLed(QString(48, u'1'));
        tabellone->DettaglioLed(QString(48, u'2'));
        ASSERT_EQ((*ui)->Storia().size(), 1u);
        EXPECT_EQ((*ui)->Storia().front().stile, vbCritical);
        EXPECT_EQ(Tenuti(), prima);
        EXPECT_FALSE(QFileInfo::exists(Percorso(QStringLiteral("prova.db-wal"))));
        EXPECT_TRUE(BloccoAltrui(cPathArchivio));
    }
}

TEST_F(Porte, ASerialLineNamingAFileIsRefusedWithoutOpeningIt)
{
    const char* const casi[] = {"prova.db", "alias.db", "prova.old", "prova.db-journal", "LogFile.txt"};
    iModoOBX = kCablaggioTabellone;
    tabellone->iPorta = 2;
    const auto prima = Tenuti();
    for (const char* n : casi) {
        SCOPED_TRACE(n);
        const QString disp = Percorso(QString::fromLatin1(n));
        ScrivePorte("2=" + QFile::encodeName(disp));
        ui.reset();
        ui = std::make_unique<ScriptedUI>();
        // Each case as a new sitting: the board's failure is told once a
        // sitting.
        tabellone->NuovaSeduta();
        (*ui)->AttendiMsg(QStringLiteral("errore su COM2 9600,n,8,1"), vbOK, true);
        tabellone->DettaglioLed(QString(48, u'1'));
        ASSERT_EQ((*ui)->Storia().size(), 1u);
        EXPECT_EQ((*ui)->Storia().front().titolo, QStringLiteral("O.B.X."));
        EXPECT_TRUE((*ui)->Storia().front().testo.contains(disp + QString::fromUtf8(" non è una porta seriale")))
            << (*ui)->Storia().front().testo.toStdString();
        EXPECT_FALSE(oComTAB.PortOpen());
        EXPECT_EQ(Tenuti(), prima);
        // The archive's lock is still the program's: nobody else may write it.
        EXPECT_TRUE(BloccoAltrui(cPathArchivio));
    }
    // The archive is still the program's to write.
    dbArchivio.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, iDeliberaVT) VALUES ('P', 1);"));
}

}  // namespace
