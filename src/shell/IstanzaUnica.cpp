#include "shell/IstanzaUnica.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace obx {

namespace {

std::function<void()> g_guasto;

// The name of the program that runs as process `pid`, from its
// executable; empty when it cannot be read.
QByteArray NomeProgramma(pid_t pid)
{
    char buf[PATH_MAX];
    const QByteArray proc = "/proc/" + QByteArray::number(qint64(pid)) + "/exe";
    const ssize_t n = ::readlink(proc.constData(), buf, sizeof buf - 1);
    if (n <= 0) return QByteArray();
    QByteArray nome(buf, n);
    // A program replaced on the disk while it runs is still itself.
    if (nome.endsWith(" (deleted)")) nome.chop(10);
    return nome.mid(nome.lastIndexOf('/') + 1);
}

// Whether the owner written in the lock file runs still: a process id
// that can be read, alive, and not taken meanwhile by another program.  An
// owner that cannot be read (an empty file, or not a number) runs nowhere;
// nor does this process, which holds no other lock.
bool ProprietarioVivo(int fd)
{
    char buf[512];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    const QList<QByteArray> righe = QByteArray(buf, n).split('\n');
    bool ok = false;
    const qint64 pid = righe.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || pid > INT_MAX || pid_t(pid) == ::getpid()) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    const QByteArray scritto = righe.value(1).trimmed();
    const QByteArray attuale = NomeProgramma(pid_t(pid));
    return scritto.isEmpty() || attuale.isEmpty() || scritto == attuale;
}

// Whether fd is the file that stands at `nome` now.
bool StessoFile(int fd, const QByteArray& nome)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(nome.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

QString IstanzaUnica::PercorsoPredefinito()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QStringLiteral("/obx-%1.lock").arg(getuid());
}

void IstanzaUnica::ImpostaGuasto(std::function<void()> guasto) { g_guasto = std::move(guasto); }

IstanzaUnica::IstanzaUnica(const QString& nomeFile)
    : m_nome(QFile::encodeName(nomeFile.isEmpty() ? PercorsoPredefinito() : nomeFile))
{
    // A few rounds at most: a copy that ends removes its file, and the file
    // this start opened may be gone from the name once it is locked.
    for (int giro = 0; giro < 5; ++giro) {
        const int fd = ::open(m_nome.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return;
        // Held: a running copy has it.  The system drops the lock of a copy
        // that ended, however it ended.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return;
        }
        if (!StessoFile(fd, m_nome)) {
            ::close(fd);
            continue;
        }
        // Nobody holds it: stale, unless the owner it names still runs (a
        // system that does not keep such locks).
        if (ProprietarioVivo(fd)) {
            ::close(fd);
            return;
        }
        if (g_guasto) g_guasto();
        // The owner, for whoever looks at the file.  The lock itself is the
        // flock held, so a write that fails (a full disk) costs nothing.
        QByteArray nome = NomeProgramma(::getpid());
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        const QByteArray testo = QByteArray::number(qint64(::getpid())) + '\n' + nome + '\n' + host + '\n';
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, testo.constData(), size_t(testo.size()), 0) == testo.size())
            (void)::fdatasync(fd);
        m_fd = fd;
        return;
    }
}

IstanzaUnica::~IstanzaUnica()
{
    if (m_fd < 0) return;
    // Removed while still locked, and only when it is still this file: a
    // start that opened it meanwhile finds it locked, then gone, and makes
    // its own.
    if (StessoFile(m_fd, m_nome)) ::unlink(m_nome.constData());
    ::close(m_fd);
}

}  // namespace obx
