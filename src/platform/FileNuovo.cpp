#include "platform/FileNuovo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace obx {

namespace {

// As many links as the system follows in one name: a longer chain is one
// the system would not open either.
constexpr int kMaxCollegamenti = 40;

GuastoScrittura& Guasto()
{
    static GuastoScrittura g;
    return g;
}

int Iniettato(FaseScrittura fase, const QString& destinazione)
{
    const GuastoScrittura& g = Guasto();
    return g ? g(fase, destinazione) : 0;
}

QByteArray Nome(const QString& percorso) { return QFile::encodeName(percorso); }

// The folder of a path and its last name, split at the last separator
// without touching "." or "..": the system resolves them after the links.
void Dividi(const QString& percorso, QString& cartella, QString& nome)
{
    const qsizetype i = percorso.lastIndexOf(u'/');
    cartella = i <= 0 ? QStringLiteral("/") : percorso.left(i);
    nome = percorso.mid(i + 1);
}

// The mark of the program's provisional files: a name no operator gives a
// file of his own, so that what stands at it can only be a leftover of a
// write of the program.
const QLatin1String kSuffisso(".obx~parziale");

// Whether another writer has the file at p in hand: a provisional file is
// held locked by its writer from its making to its end, so one found
// locked belongs to a write still running (another instance writing the
// same file), not to one that was stopped.
bool InScrittura(const QByteArray& p)
{
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool tenuto = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return tenuto;
}

// What stands at p, a provisional file's name, that is not removed.
enum class Residuo { Rimosso, InUso, Cartella, Altro, Errore };

// Removes the leftover of a stopped write at p: a file or a link (never
// followed).  A file another writer holds stays, and so does anything
// else at that name (a folder, a device...): the program makes none.
// With Residuo::Errore, errore holds the error number.
Residuo RimuoveResiduo(const QByteArray& p, int& errore)
{
    errore = 0;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) {
        if (errno == ENOENT) return Residuo::Rimosso;
        errore = errno;
        return Residuo::Errore;
    }
    if (S_ISDIR(st.st_mode)) return Residuo::Cartella;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return Residuo::Altro;
    if (InScrittura(p)) return Residuo::InUso;
    if (::unlink(p.constData()) != 0 && errno != ENOENT) {
        errore = errno;
        return Residuo::Errore;
    }
    return Residuo::Rimosso;
}

// Why what stands at the provisional file's name p (as the operator
// reads it) was not removed.
QString PercheResta(Residuo r, int errore, const QString& p)
{
    switch (r) {
    case Residuo::Rimosso: break;
    case Residuo::InUso: return QStringLiteral("il file provvisorio %1 è in uso da un'altra scrittura in corso").arg(p);
    case Residuo::Cartella:
        return QStringLiteral("impossibile rimuovere il file provvisorio %1: %2").arg(p, DescrizioneErrore(EISDIR));
    case Residuo::Altro:
        return QStringLiteral("al nome del file provvisorio %1 c'è un file speciale, che non viene rimosso").arg(p);
    case Residuo::Errore:
        return QStringLiteral("impossibile rimuovere il file provvisorio %1: %2").arg(p, DescrizioneErrore(errore));
    }
    return QString();
}

}  // namespace

qsizetype LimiteNome(const QString& cartella)
{
    const long n = ::pathconf(Nome(cartella).constData(), _PC_NAME_MAX);
    return n > 0 && n < NAME_MAX ? qsizetype(n) : qsizetype(NAME_MAX);
}

QString Accorciato(const QString& cartella, const QString& nome, qsizetype coda, const QString& intero)
{
    const qsizetype limite = LimiteNome(cartella) - std::max<qsizetype>(coda, 0);
    if (Nome(nome).size() <= limite) return nome;
    // The digest keeps two long names that begin alike apart, and gives one
    // name the same short form at every start.
    quint32 h = 2166136261u;
    for (const char c : Nome(intero.isNull() ? nome : intero)) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    const QString digest = QStringLiteral("~%1").arg(h, 8, 16, QLatin1Char('0'));
    QString testa = nome;
    while (!testa.isEmpty() && Nome(testa + digest).size() > limite)
        testa.chop(testa.size() >= 2 && testa.back().isLowSurrogate() ? 2 : 1);
    return testa + digest;
}

QString PercorsoProvvisorio(const QString& reale, int riserva)
{
    const QString suffisso = kSuffisso;
    QString cartella, nome;
    Dividi(reale, cartella, nome);
    if (Nome(nome + suffisso).size() <= LimiteNome(cartella) - std::max(riserva, 0)) return reale + suffisso;
    // Too long for the folder: the name's beginning and a digest of the
    // whole name, then its extension and the suffix.
    const qsizetype punto = nome.lastIndexOf(u'.');
    const QString estensione = punto > 0 && Nome(nome.mid(punto)).size() <= 16 ? nome.mid(punto) : QString();
    const QString coda = estensione + suffisso;
    const QString testa = Accorciato(cartella, nome.left(nome.size() - estensione.size()),
                                     Nome(coda).size() + std::max(riserva, 0), nome);
    return (cartella.endsWith(u'/') ? cartella : cartella + u'/') + testa + coda;
}

void SincronizzaCartella(const QString& percorso)
{
    const int fd = ::open(Nome(QFileInfo(percorso).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // What was made or renamed in it is there: a folder that cannot be
    // synced still holds either the old or the new whole file after a crash.
    (void)::fsync(fd);
    ::close(fd);
}

QString DescrizioneErrore(int numero)
{
    switch (numero) {
    case ENOSPC: return QStringLiteral("spazio esaurito sul disco");
    case EDQUOT: return QStringLiteral("quota del disco esaurita");
    case EFBIG: return QStringLiteral("file troppo grande per il disco");
    case EIO: return QStringLiteral("errore di lettura/scrittura del disco");
    case EROFS: return QStringLiteral("disco di sola lettura");
    case EACCES:
    case EPERM: return QStringLiteral("permesso negato");
    case ENOENT: return QStringLiteral("cartella inesistente");
    case ENOTDIR: return QStringLiteral("percorso non valido");
    case EISDIR: return QStringLiteral("al suo posto c'è una cartella");
    case ELOOP: return QStringLiteral("collegamenti simbolici che non si risolvono");
    case ENAMETOOLONG: return QStringLiteral("nome troppo lungo");
    case EEXIST: return QStringLiteral("c'è già un file con quel nome");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("file in uso");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    case ENXIO:
    case ENODEV: return QStringLiteral("dispositivo non disponibile");
    default: return QString::fromLocal8Bit(std::strerror(numero));
    }
}

bool PercorsoDiScrittura(const QString& percorso, QString& reale)
{
    reale.clear();
    if (percorso.isEmpty()) return false;
    QString p = percorso.startsWith(u'/') ? percorso : QDir::currentPath() + u'/' + percorso;
    QString cartella, nome;
    for (int salti = 0;; ++salti) {
        struct stat st {};
        if (::lstat(Nome(p).constData(), &st) != 0) {
            // Nothing there yet: written, the name is created here.
            if (errno == ENOENT || errno == ENOTDIR) break;
            return false;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (salti >= kMaxCollegamenti) return false;
        QByteArray bersaglio(PATH_MAX + 1, '\0');
        const ssize_t n = ::readlink(Nome(p).constData(), bersaglio.data(), size_t(bersaglio.size()));
        if (n <= 0 || n >= bersaglio.size()) return false;
        const QString t = QFile::decodeName(bersaglio.left(n));
        Dividi(p, cartella, nome);
        p = t.startsWith(u'/') ? t : cartella + u'/' + t;
    }
    Dividi(p, cartella, nome);
    if (nome.isEmpty() || nome == u"." || nome == u"..") return false;
    if (char* c = ::realpath(Nome(cartella).constData(), nullptr)) {
        cartella = QFile::decodeName(c);
        std::free(c);
    } else if (errno == ENOENT || errno == ENOTDIR) {
        // A folder that is not there: nothing can be written in it; the
        // name is compared as written.
        cartella = QDir::cleanPath(cartella);
    } else {
        return false;
    }
    reale = (cartella.endsWith(u'/') ? cartella : cartella + u'/') + nome;
    return true;
}

void ImpostaGuastoScrittura(GuastoScrittura guasto) { Guasto() = std::move(guasto); }

bool RimuoveProvvisorio(const QString& destinazione, int riserva, QString* perche)
{
    if (perche) perche->clear();
    QString reale;
    if (!PercorsoDiScrittura(destinazione, reale)) {
        if (perche) *perche = QStringLiteral("il nome passa per collegamenti simbolici che non si risolvono");
        return false;
    }
    const QString provvisorio = PercorsoProvvisorio(reale, riserva);
    int errore = 0;
    const Residuo r = RimuoveResiduo(Nome(provvisorio), errore);
    if (perche) *perche = PercheResta(r, errore, QDir::toNativeSeparators(provvisorio));
    return r == Residuo::Rimosso;
}

void RimuoveProvvisoriNellaCartella(const QString& cartella, const QString& estensione)
{
    const QDir d(cartella);
    // Matched here, not by the folder's own filter, which takes no account
    // of the letter case: the mark is only ever written as it is.
    for (const QString& nome : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!nome.endsWith(kSuffisso, Qt::CaseSensitive)) continue;
        const QString file = nome.chopped(kSuffisso.size());
        if (file.size() <= estensione.size() || !file.endsWith(estensione, Qt::CaseInsensitive)) continue;
        int errore = 0;
        (void)RimuoveResiduo(Nome(d.filePath(nome)), errore);
    }
}

FileNuovo::FileNuovo(const QString& destinazione, bool seguiCollegamenti)
    : m_destinazione(destinazione), m_segui(seguiCollegamenti)
{}

FileNuovo::~FileNuovo() { cancelWriting(); }

bool FileNuovo::Fallisce(const QString& perche)
{
    setErrorString(perche);
    m_guasto = true;
    return false;
}

void FileNuovo::Chiude()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (m_blocco >= 0) ::close(m_blocco);
    m_blocco = -1;
    if (isOpen()) QIODevice::close();
}

bool FileNuovo::open(OpenMode modo)
{
    if (isOpen() || m_fd >= 0) return Fallisce(QStringLiteral("file già aperto"));
    m_guasto = false;
    if (!PercorsoDiScrittura(m_destinazione, m_reale))
        return Fallisce(QStringLiteral("il nome passa per collegamenti simbolici che non si risolvono"));
    if (!m_segui) {
        // The name itself, in its folder as the system finds it.
        QString cartella, nome;
        Dividi(m_destinazione.startsWith(u'/') ? m_destinazione : QDir::currentPath() + u'/' + m_destinazione, cartella,
               nome);
        if (char* c = ::realpath(Nome(cartella).constData(), nullptr)) {
            cartella = QFile::decodeName(c);
            std::free(c);
        }
        m_reale = (cartella.endsWith(u'/') ? cartella : cartella + u'/') + nome;
    }
    m_provvisorio = PercorsoProvvisorio(m_reale);
    const QByteArray p = Nome(m_provvisorio);
    const QString provvisorio = QDir::toNativeSeparators(m_provvisorio);
    // A provisional file left by a writer stopped in the middle goes: what
    // stands at its name is removed, never written through.
    int errore = 0;
    if (const Residuo r = RimuoveResiduo(p, errore); r != Residuo::Rimosso)
        return Fallisce(PercheResta(r, errore, provvisorio));
    int fd = -1;
    int e = Iniettato(FaseScrittura::Creazione, m_destinazione);
    if (e == 0) {
        fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) e = errno;
    }
    if (fd < 0)
        return Fallisce(
            QStringLiteral("impossibile creare il file provvisorio %1: %2").arg(provvisorio, DescrizioneErrore(e)));
    // Held locked from its making to the end of the write, its rename
    // included (a second descriptor of the same opening keeps the lock
    // once the file is closed): a second writer of the same file, or a
    // clean-up of leftovers, does not take it for one that was stopped.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) m_blocco = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // The new file keeps the permissions of the one it replaces.
    struct stat st {};
    if (::stat(Nome(m_reale).constData(), &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(fd, st.st_mode & 07777);
    if (::fstat(fd, &st) == 0) {
        m_dev = st.st_dev;
        m_ino = st.st_ino;
    }
    m_creato = true;
    m_fd = fd;
    QIODevice::open((modo & ~QIODevice::Truncate) | QIODevice::Unbuffered);
    return true;
}

qint64 FileNuovo::readData(char*, qint64) { return -1; }

qint64 FileNuovo::writeData(const char* dati, qint64 lunghezza)
{
    if (m_fd < 0 || m_guasto) return -1;
    if (const int e = Iniettato(FaseScrittura::Scrittura, m_destinazione); e != 0) {
        Fallisce(QStringLiteral("scrittura interrotta: ") + DescrizioneErrore(e));
        return -1;
    }
    qint64 fatto = 0;
    while (fatto < lunghezza) {
        const ssize_t n = ::write(m_fd, dati + fatto, size_t(lunghezza - fatto));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fallisce(QStringLiteral("scrittura interrotta: ") + DescrizioneErrore(n < 0 ? errno : ENOSPC));
            return -1;
        }
        fatto += n;
    }
    return fatto;
}

QByteArray FileNuovo::Contenuto()
{
    QByteArray dati;
    if (m_fd < 0) return dati;
    char blocco[65536];
    for (off_t da = 0;;) {
        const ssize_t n = ::pread(m_fd, blocco, sizeof blocco, da);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        dati.append(blocco, n);
        da += n;
    }
    return dati;
}

bool FileNuovo::commit()
{
    if (m_fd < 0) {
        if (!m_guasto) Fallisce(QStringLiteral("file non aperto"));
        cancelWriting();
        return false;
    }
    auto fallisce = [this](const QString& perche) {
        Fallisce(perche);
        cancelWriting();
        return false;
    };
    if (m_guasto) {
        const QString perche = errorString();
        return fallisce(perche);
    }
    // What is put in place is the file made here, whatever wrote it.
    struct stat qui {};
    if (::lstat(Nome(m_provvisorio).constData(), &qui) != 0 || qui.st_dev != m_dev || qui.st_ino != m_ino)
        return fallisce(QStringLiteral("il file provvisorio %1 è stato sostituito da un altro")
                            .arg(QDir::toNativeSeparators(m_provvisorio)));
    int e = Iniettato(FaseScrittura::Sincronia, m_destinazione);
    if (e == 0 && ::fsync(m_fd) != 0) e = errno;
    if (e != 0) return fallisce(QStringLiteral("registrazione sul disco non riuscita: ") + DescrizioneErrore(e));
    e = Iniettato(FaseScrittura::Chiusura, m_destinazione);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
    if (e != 0) return fallisce(QStringLiteral("chiusura del file non riuscita: ") + DescrizioneErrore(e));
    // One step: the destination holds the old whole file up to here and
    // the new whole file from here on.
    e = Iniettato(FaseScrittura::Sostituzione, m_destinazione);
    if (e == 0 && ::rename(Nome(m_provvisorio).constData(), Nome(m_reale).constData()) != 0) e = errno;
    if (e != 0) return fallisce(QStringLiteral("sostituzione del file non riuscita: ") + DescrizioneErrore(e));
    SincronizzaCartella(m_reale);
    m_creato = false;
    Chiude();
    return true;
}

void FileNuovo::cancelWriting()
{
    // Only the file made here is removed, even once closed.
    struct stat qui {};
    if (m_creato && ::lstat(Nome(m_provvisorio).constData(), &qui) == 0 && qui.st_dev == m_dev && qui.st_ino == m_ino)
        ::unlink(Nome(m_provvisorio).constData());
    m_creato = false;
    Chiude();
}

}  // namespace obx
