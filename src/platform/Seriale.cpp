/*
 * Drives a serial line through a POSIX terminal device for the Seriale control. Settings are
 * checked and stored while the port is closed, then applied with termios on each opening, and at
 * once when one changes on an open line. Received bytes are pulled without blocking into an
 * in-memory buffer by Preleva whenever a count or a read asks, with parity-error marks decoded on
 * the way; writes go out in a loop bounded by a time derived from the speed. Every live control is
 * kept in a shared list, so LineaDelProgramma can tell whether any control has a device open or
 * held. CedeLinea passes an open descriptor to another control, which holds it until its
 * SetPortOpen(true) on the same line resumes it without reopening or flushing; an opening on any
 * other line, or a close, lets the held line go.
 */
#include "platform/Seriale.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/Percorsi.h"
#include "platform/Testo.h"

namespace obx {

namespace {

// Speeds the line discipline knows.
speed_t Velocita(int baud)
{
    // Maps a baud rate to its termios speed constant. Any other rate gives B0, which SetSettings
    // takes as unsupported, so 14400 is refused.
    switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
    }
}

// The text of a system error number, decoded from the local 8-bit encoding, for the messages.
QString Sistema(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

}  // namespace

// Each line of Porte.txt in cCartella is read as Cp1252 and compared as "key=value". Keys are
// trimmed and compared without regard to case, and the first match wins, its value trimmed. An
// empty folder, a missing file or no match give an empty string. E.g. key " 3" matches "3 =
// /dev/ttyUSB0" and yields "/dev/ttyUSB0".
QString VocePorte(const QString& chiave)
{
    if (cCartella.isEmpty()) return {};
    QFile f(cCartella + QStringLiteral("Porte.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString cercata = chiave.trimmed().toUpper() + u'=';
    while (!f.atEnd()) {
        const QString riga = FromCp1252(f.readLine()).trimmed();
        if (riga.toUpper().startsWith(cercata)) return riga.mid(cercata.size()).trimmed();
    }
    return {};
}

// Paths equal as written match. Otherwise both must resolve through links to the same existing
// file: canonicalFilePath is empty for a missing path, so two different names of missing devices
// never match.
bool StessaLinea(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    if (a == b) return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

namespace {

// Every control of the program, to tell the lines it uses.
std::vector<const Seriale*>& Istanze()
{
    // A function-local static built on first use; the constructor and destructor of Seriale add
    // and remove each control.
    static std::vector<const Seriale*> v;
    return v;
}

// Gives the device up: exclusive mode and lock off, then closed.
void Rilascia(int fd)
{
    // Clears exclusive mode and drops the advisory lock before closing, undoing what SetPortOpen
    // set on opening.
    ioctl(fd, TIOCNXCL);
    flock(fd, LOCK_UN);
    ::close(fd);
}

}  // namespace

// Uses the Porte.txt entry for the number if there is one, else the ttyS device one below it: COM1
// gives /dev/ttyS0, COM4 gives /dev/ttyS3.
QString DispositivoCom(int n)
{
    const QString v = VocePorte(QString::number(n));
    if (!v.isEmpty()) return v;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

Seriale::Seriale() { Istanze().push_back(this); }

// Closes an open line, draining it as a close does, and lets a held line go. It then removes this
// control from the registry so that LineaDelProgramma no longer sees it.
Seriale::~Seriale()
{
    if (m_fd >= 0) SetPortOpen(false);
    LasciaTenuta();
    auto& v = Istanze();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// True when any live control has the device open or holds it after a hand-over. StessaLinea does
// the comparing, so a link and its target count as one line.
bool Seriale::LineaDelProgramma(const QString& dispositivo)
{
    for (const Seriale* s : Istanze()) {
        if (s->m_fd >= 0 && StessaLinea(s->m_aperto, dispositivo)) return true;
        if (s->m_fdTenuto >= 0 && StessaLinea(s->m_tenuto, dispositivo)) return true;
    }
    return false;
}

void Seriale::LasciaTenuta()
{
    if (m_fdTenuto < 0) return;
    // Nobody of ours reads it any more: what waits on it is the device's
    // business again.
    Rilascia(m_fdTenuto);
    m_fdTenuto = -1;
    m_tenuto.clear();
    m_inTenuto.clear();
}

int Seriale::AttendeUscita()
{
    // A broken line is not asked for its queue. The wait lasts twice the line time of the queued
    // bytes plus 200 ms, capped at 3 s, checking every 2 ms. E.g. 100 bytes at 9600 baud 8N1:
    // 100*10*2000/9600 = 208, so 408 ms. Returns what is still queued.
    int coda = m_guasto ? 0 : OutBufferCount();
    if (coda > 0) {
        const qint64 limite = 200 + qint64(coda) * BitPerCarattere() * 2000 / std::max(m_baud, 1);
        QElapsedTimer t;
        t.start();
        while (coda > 0 && t.elapsed() < std::min<qint64>(limite, 3000)) {
            usleep(2000);
            coda = OutBufferCount();
        }
    }
    return coda;
}

// Hands this control's line, open or held, to a, which must be another control and closed; a's own
// held line is let go first. An open but broken line is closed instead and false returned, and
// with nothing open or held the result is also false.
bool Seriale::CedeLinea(Seriale& a)
{
    if (&a == this || a.PortOpen()) return false;
    if (m_fd < 0 && m_fdTenuto < 0) return false;
    if (m_fd >= 0 && m_guasto) {
        SetPortOpen(false);
        return false;
    }
    a.LasciaTenuta();
    if (m_fd >= 0) {
        // Let the frame written go out; only a queue that did not drain is
        // dropped, and never the input.
        if (AttendeUscita() > 0) tcflush(m_fd, TCOFLUSH);
        Consegna(a, m_fd, m_aperto, m_in);
        m_guasto = false;
        m_ripresa = false;
    } else {
        Consegna(a, m_fdTenuto, m_tenuto, m_inTenuto);
    }
    return true;
}

void Seriale::Consegna(Seriale& a, int& fd, QString& dispositivo, QByteArray& in)
{
    // std::exchange moves the descriptor, the name and the pending input to a's held slots. The
    // giver is left at -1 and empty, so only one control owns the descriptor.
    a.m_fdTenuto = std::exchange(fd, -1);
    a.m_tenuto = std::exchange(dispositivo, QString());
    a.m_inTenuto = std::exchange(in, QByteArray());
}

bool Seriale::Fallisce(int numero, const QString& descrizione)
{
    // Records the error and returns false, so each setter can end with return Fallisce(...).
    m_errore = {numero, descrizione};
    return false;
}

QString Seriale::NomePorta() const
{
    // With no device path set, the name is built from the port number: port 3 gives "COM3".
    return m_dispositivo.isEmpty() ? QStringLiteral("COM%1").arg(m_porta) : m_dispositivo;
}

bool Seriale::SetCommPort(int n)
{
    // Port and path are chosen only while closed. A number outside 1..99 is refused and the old
    // one stays.
    if (PortOpen()) return Fallisce(comErrPortaAperta, QStringLiteral("Operazione non consentita con la porta aperta"));
    if (n < 1 || n > 99)
        return Fallisce(comErrPortaNonValida, QStringLiteral("Numero di porta non valido (%1)").arg(n));
    m_porta = n;
    return true;
}

bool Seriale::SetDispositivo(const QString& percorso)
{
    if (PortOpen()) return Fallisce(comErrPortaAperta, QStringLiteral("Operazione non consentita con la porta aperta"));
    m_dispositivo = percorso;
    return true;
}

QString Seriale::Dispositivo() const
{
    // While open this is the path actually opened, which can differ from what DispositivoCom gives
    // now if Porte.txt has changed since.
    if (PortOpen()) return m_aperto;
    return m_dispositivo.isEmpty() ? DispositivoCom(m_porta) : m_dispositivo;
}

// Parses "baud,parity,data,stop", e.g. "9600,E,7,1", trimming each part. The speed must be one
// Velocita knows and the parity one letter of n, o, e, m, s in any case. Data bits run 5 to 8, and
// stop bits are 1, 1.5 or 2, with 1.5 stored as 2. A bad text changes nothing.
bool Seriale::SetSettings(const QString& s)
{
    const QStringList p = s.split(u',');
    auto nonValido = [&] {
        return Fallisce(comErrImpostazioni, QStringLiteral("Impostazioni non valide: \"%1\"").arg(s));
    };
    if (p.size() != 4) return nonValido();
    bool ok = false;
    const int baud = p[0].trimmed().toInt(&ok);
    if (!ok || Velocita(baud) == B0)
        return Fallisce(comErrImpostazioni, QStringLiteral("Velocità non supportata: \"%1\"").arg(s));
    const QString par = p[1].trimmed().toLower();
    // The size check is needed because contains would also accept an empty part or a run such as
    // "no".
    if (par.size() != 1 || !QStringLiteral("noems").contains(par)) return nonValido();
    const int dati = p[2].trimmed().toInt(&ok);
    if (!ok || dati < 5 || dati > 8) return nonValido();
    const QString st = p[3].trimmed();
    int stop = 0;
    if (st == u"1")
        stop = 1;
    else if (st == u"1.5" || st == u"2")
        stop = 2;
    else
        return nonValido();

    // The old values are kept so that, if the open device refuses the new ones, they are restored
    // and applied again. The false return then carries the error left by the last Applica.
    const int vBaud = m_baud, vDati = m_dati, vStop = m_stop;
    const char vPar = m_parita;
    const QString vSet = m_settings;
    m_baud = baud;
    m_parita = char(par.at(0).unicode());
    m_dati = dati;
    m_stop = stop;
    m_settings = s;
    if (PortOpen() && !Applica()) {
        m_baud = vBaud;
        m_parita = vPar;
        m_dati = vDati;
        m_stop = vStop;
        m_settings = vSet;
        Applica();
        return false;
    }
    return true;
}

bool Seriale::SetInBufferSize(int n)
{
    if (PortOpen()) return Fallisce(comErrPortaAperta, QStringLiteral("Operazione non consentita con la porta aperta"));
    // Sizes change only while closed; m_inSize bounds how much Preleva keeps buffered.
    if (n < 1) return Fallisce(comErrImpostazioni, QStringLiteral("Dimensione del buffer non valida"));
    m_inSize = n;
    return true;
}

bool Seriale::SetOutBufferSize(int n)
{
    if (PortOpen()) return Fallisce(comErrPortaAperta, QStringLiteral("Operazione non consentita con la porta aperta"));
    if (n < 1) return Fallisce(comErrImpostazioni, QStringLiteral("Dimensione del buffer non valida"));
    m_outSize = n;
    return true;
}

bool Seriale::SetDTREnable(bool on)
{
    m_dtr = on;
    // On an open line the modem line changes at once; while closed the value waits for the next
    // opening.
    if (PortOpen()) ImpostaLinee();
    return true;
}

bool Seriale::SetRTSEnable(bool on)
{
    m_rts = on;
    if (PortOpen()) ImpostaLinee();
    return true;
}

bool Seriale::SetHandshaking(int h)
{
    // The mode must lie in comNone..comRTSXOnXOff. An open line that refuses the new mode gets the
    // previous one back.
    if (h < comNone || h > comRTSXOnXOff)
        return Fallisce(comErrImpostazioni, QStringLiteral("Controllo di flusso non valido (%1)").arg(h));
    const int prima = m_handshake;
    m_handshake = h;
    if (PortOpen() && !Applica()) {
        m_handshake = prima;
        Applica();
        return false;
    }
    return true;
}

bool Seriale::SetInputMode(int m)
{
    if (m != comInputModeText && m != comInputModeBinary)
        return Fallisce(comErrImpostazioni, QStringLiteral("Modo di ingresso non valido (%1)").arg(m));
    m_inputMode = m;
    return true;
}

bool Seriale::SetParityReplace(const QString& c)
{
    // At most one character is allowed. Empty turns parity-error marking off, and since that
    // changes the input flags, an open line is reconfigured at once.
    if (c.size() > 1) return Fallisce(comErrImpostazioni, QStringLiteral("Carattere di sostituzione non valido"));
    m_parityReplace = c;
    if (PortOpen()) return Applica();
    return true;
}

bool Seriale::SetRThreshold(int n)
{
    if (n < 0) return Fallisce(comErrImpostazioni, QStringLiteral("Soglia non valida"));
    // Thresholds and the read length are only stored here. A read length of 0 makes InputBytes
    // take everything buffered.
    m_rThreshold = n;
    return true;
}

bool Seriale::SetSThreshold(int n)
{
    if (n < 0) return Fallisce(comErrImpostazioni, QStringLiteral("Soglia non valida"));
    m_sThreshold = n;
    return true;
}

bool Seriale::SetInputLen(int n)
{
    if (n < 0) return Fallisce(comErrImpostazioni, QStringLiteral("Lunghezza di lettura non valida"));
    m_inputLen = n;
    return true;
}

// Counts the start bit, the data bits, one parity bit unless parity is none, and the stop bits.
// 8N1 gives 10 and 7E2 gives 12; a 1.5 stop setting counts as 2.
int Seriale::BitPerCarattere() const { return 1 + m_dati + (m_parita == 'n' ? 0 : 1) + m_stop; }

bool Seriale::Applica()
{
    // The stored values are written over the device's current settings in raw mode.
    termios t{};
    if (tcgetattr(m_fd, &t) != 0)
        return Fallisce(comErrConfigurazione,
                        QStringLiteral("Impostazioni non applicabili a %1: %2").arg(m_aperto, Sistema(errno)));
    cfmakeraw(&t);
    // CLOCAL ignores modem-status lines such as carrier; CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    // Every bit the switches below may set is cleared first, so no part of an earlier setting
    // lingers.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    switch (m_dati) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    switch (m_parita) {
    case 'e': t.c_cflag |= PARENB; break;
    case 'o': t.c_cflag |= PARENB | PARODD; break;
    // CMSPAR makes parity sticky: with PARODD it is always mark (1), without it always space (0).
    case 'm': t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 's': t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (m_stop == 2) t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(INPCK | PARMRK | IGNPAR | IXON | IXOFF | IXANY);
    // Parity errors are marked only when there is a replacement for them;
    // otherwise the character is passed on as it came.
    if (m_parita != 'n' && !m_parityReplace.isEmpty()) t.c_iflag |= INPCK | PARMRK;
    if (m_handshake == comXOnXoff || m_handshake == comRTSXOnXOff) t.c_iflag |= IXON | IXOFF;
    if (m_handshake == comRTS || m_handshake == comRTSXOnXOff) t.c_cflag |= CRTSCTS;
    // With VMIN and VTIME at zero a read returns at once with whatever is there, as the polling in
    // Preleva expects.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t v = Velocita(m_baud);
    cfsetispeed(&t, v);
    cfsetospeed(&t, v);
    if (tcsetattr(m_fd, TCSANOW, &t) != 0)
        return Fallisce(
            comErrConfigurazione,
            QStringLiteral("Impostazioni \"%1\" non applicabili a %2: %3").arg(m_settings, m_aperto, Sistema(errno)));
    // The decoding state for marked input restarts under the new settings.
    m_marcatura = 0;
    return true;
}

void Seriale::ImpostaLinee()
{
    // Devices without modem lines (a pseudo-terminal, some adapters)
    // refuse these requests: that is no failure of the port.
    int bit = TIOCM_DTR;
    ioctl(m_fd, m_dtr ? TIOCMBIS : TIOCMBIC, &bit);
    // With RTS/CTS flow control the driver drives RTS, so m_rts is applied only without it.
    if (m_handshake != comRTS && m_handshake != comRTSXOnXOff) {
        bit = TIOCM_RTS;
        ioctl(m_fd, m_rts ? TIOCMBIS : TIOCMBIC, &bit);
    }
}

bool Seriale::SetPortOpen(bool aperta)
{
    if (aperta) {
        // The same device as a held line resumes that line; any other device lets the held line go
        // and is opened anew.
        if (PortOpen()) return Fallisce(comErrPortaAperta, QStringLiteral("La porta %1 è già aperta").arg(NomePorta()));
        const QString disp = Dispositivo();
        if (m_fdTenuto >= 0) {
            if (StessaLinea(m_tenuto, disp)) return RiprendeLinea();
            LasciaTenuta();
        }
        const QByteArray nome = QFile::encodeName(disp);
        // Only a device is opened: a file named in "Porte.txt" (the open
        // archive, say) is refused by its name alone, since closing any
        // descriptor of a file the program holds drops the program's locks
        // on it.
        struct stat st {};
        // A path that cannot be stat'ed goes on to open, which reports it through errno below.
        if (::stat(nome.constData(), &st) == 0 && !S_ISCHR(st.st_mode))
            return Fallisce(comErrPortaNonValida, QStringLiteral("%1 non è una porta seriale").arg(disp));
        // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK keeps the
        // open and every later read and write from waiting; Preleva and Output rely on EAGAIN from
        // it.
        const int fd = ::open(nome.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int e = errno;
            // errno is mapped to the control's error numbers: missing, no access, busy, not
            // connected, and any other reason with the system text.
            switch (e) {
            case ENOENT:
            case ENOTDIR: return Fallisce(comErrInesistente, QStringLiteral("Il dispositivo %1 non esiste").arg(disp));
            case EACCES:
            case EPERM: return Fallisce(comErrAccesso, QStringLiteral("Accesso negato al dispositivo %1").arg(disp));
            case EBUSY:
                return Fallisce(comErrPortaOccupata, QStringLiteral("Il dispositivo %1 è già in uso").arg(disp));
            case ENXIO:
            case ENODEV:
            case EIO: return Fallisce(comErrScollegato, QStringLiteral("Il dispositivo %1 non è collegato").arg(disp));
            default:
                return Fallisce(comErrPortaNonValida,
                                QStringLiteral("Impossibile aprire %1: %2").arg(disp, Sistema(e)));
            }
        }
        if (!isatty(fd)) {
            ::close(fd);
            return Fallisce(comErrPortaNonValida, QStringLiteral("%1 non è una porta seriale").arg(disp));
        }
        // One program at a time: the advisory lock is honoured by our own
        // copies, the exclusive mode by everybody else.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return Fallisce(comErrPortaOccupata, QStringLiteral("Il dispositivo %1 è già in uso").arg(disp));
        }
        // Exclusive mode makes further opens of the terminal by other processes fail with EBUSY,
        // unless they are privileged.
        ioctl(fd, TIOCEXCL);
        m_fd = fd;
        m_aperto = disp;
        // If the configuration is refused, the device is closed again and Applica's error is kept
        // for the caller.
        if (!Applica()) {
            const ErroreSeriale e = m_errore;
            ::close(m_fd);
            m_fd = -1;
            m_aperto.clear();
            m_errore = e;
            return false;
        }
        ImpostaLinee();
        // Stale input goes; output is not flushed: nothing of ours is
        // queued on a device just opened, and on a pseudo-terminal (and
        // some virtual lines) an output flush takes back what an earlier
        // opening sent and the far end has not read yet.
        tcflush(m_fd, TCIFLUSH);
        m_in.clear();
        // The new line starts with no failure, no pending event and no resume. m_aperture counts
        // every successful opening, resumes included.
        m_guasto = false;
        m_guastoSegnalato = false;
        m_evento = comEvNessuno;
        m_ripresa = false;
        ++m_aperture;
        return true;
    }

    // A line held and never opened is let go.
    LasciaTenuta();
    // Closing a closed port succeeds and does nothing more.
    if (!PortOpen()) return true;
    // Let what was written go out, for a bounded time (a line held by flow
    // control would otherwise keep the close waiting), then drop the rest.
    // Only a queue that did not drain is discarded: on some devices the
    // flush also takes back bytes already handed on to the far end.
    const int coda = AttendeUscita();
    // A broken line loses its output along with its input, whatever the queue count.
    tcflush(m_fd, (coda > 0 || m_guasto) ? TCIOFLUSH : TCIFLUSH);
    Rilascia(m_fd);
    m_fd = -1;
    m_aperto.clear();
    m_in.clear();
    m_guasto = false;
    m_ripresa = false;
    return true;
}

// Takes over the held descriptor, its name and the input already buffered, then reconfigures. If
// the settings are refused, the line is released and closed and false is returned.
bool Seriale::RiprendeLinea()
{
    // The device stays open, its lock and exclusive mode with it; only the
    // settings of this control are applied.  Nothing is flushed: what came
    // on the line meanwhile belongs to whoever reads it next.
    m_fd = m_fdTenuto;
    m_aperto = m_tenuto;
    m_in = m_inTenuto;
    m_fdTenuto = -1;
    m_tenuto.clear();
    m_inTenuto.clear();
    m_guasto = false;
    m_guastoSegnalato = false;
    m_evento = comEvNessuno;
    if (!Applica()) {
        const ErroreSeriale e = m_errore;
        Rilascia(m_fd);
        m_fd = -1;
        m_aperto.clear();
        m_in.clear();
        m_errore = e;
        return false;
    }
    ImpostaLinee();
    // m_ripresa marks an opening that reused a handed-over line rather than a fresh one.
    m_ripresa = true;
    ++m_aperture;
    return true;
}

// Without marking, the bytes are appended as they come. With marking, m_marcatura keeps the place
// inside a mark across calls: 0 plain, 1 after FF, 2 after FF 00. E.g. 41 FF 00 58 42 appends 41,
// the replacement in Cp1252, then 42, and sets the parity event.
void Seriale::Decodifica(const char* p, int n)
{
    const bool marcato = (m_parita != 'n' && !m_parityReplace.isEmpty());
    if (!marcato) {
        m_in.append(p, n);
        return;
    }
    // Marked input: FF FF is a literal FF, FF 00 c a character c received
    // with a parity or framing error.
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        switch (m_marcatura) {
        case 0:
            if (c == 0xFF)
                m_marcatura = 1;
            else
                m_in.append(char(c));
            break;
        case 1:
            if (c == 0xFF) {
                m_in.append(char(0xFF));
                m_marcatura = 0;
            } else if (c == 0)
                m_marcatura = 2;
            else {
                // Any byte after FF other than FF or 00 is appended alone.
                m_in.append(char(c));
                m_marcatura = 0;
            }
            break;
        default:
            m_in.append(ToCp1252(m_parityReplace));
            m_evento = comEventRxParity;
            m_marcatura = 0;
            break;
        }
    }
}

void Seriale::Preleva()
{
    if (m_fd < 0 || m_guasto) return;
    for (;;) {
        // The room left in the buffer bounds each read, at most 4096 bytes at a time. Reading goes
        // on until poll finds nothing waiting.
        const int spazio = m_inSize - int(m_in.size());
        if (spazio <= 0) {
            // Our buffer is full: the rest stays in the device.
            pollfd pf{m_fd, POLLIN, 0};
            // The buffer is full: nothing is read, and bytes still waiting in the device raise the
            // overrun event.
            if (poll(&pf, 1, 0) > 0 && (pf.revents & POLLIN)) m_evento = comEventRxOver;
            return;
        }
        pollfd pf{m_fd, POLLIN, 0};
        const int r = poll(&pf, 1, 0);
        if (r <= 0) return;
        if (pf.revents & POLLIN) {
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, std::min<int>(spazio, int(sizeof buf)));
            if (n > 0) {
                Decodifica(buf, int(n));
                continue;
            }
            // No data yet, or an interrupted read, ends this pass; so does a zero-byte read
            // without hang-up or error.
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
            if (n == 0 && !(pf.revents & (POLLHUP | POLLERR))) return;
        } else if (!(pf.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            return;
        }
        // Hang-up or error with nothing to read: the device is gone.
        m_guasto = true;
        // Also reached on a zero-byte read with hang-up or error, and on any read failure other
        // than EAGAIN or EINTR. Once the line is broken, Preleva and Output stop touching the
        // device.
        m_evento = comEventDevice;
        Fallisce(comErrScollegato, QStringLiteral("Il dispositivo %1 non risponde più (scollegato?)").arg(m_aperto));
        return;
    }
}

int Seriale::InBufferCount()
{
    if (m_fd < 0) return 0;
    Preleva();
    // A broken line reports -1 once, and only after the buffered bytes have been taken; later
    // counts give 0.
    if (m_guasto && !m_guastoSegnalato && m_in.isEmpty()) {
        m_guastoSegnalato = true;
        return -1;
    }
    return int(m_in.size());
}

void Seriale::SvuotaIngresso()
{
    // Device input is discarded as well, unless the line is broken.
    if (m_fd >= 0 && !m_guasto) tcflush(m_fd, TCIFLUSH);
    m_in.clear();
}

int Seriale::OutBufferCount() const
{
    if (m_fd < 0) return 0;
    int n = 0;
    // Gives the bytes still in the driver's output queue; a device that cannot say counts as
    // empty.
    if (ioctl(m_fd, TIOCOUTQ, &n) != 0) return 0;
    return n;
}

QByteArray Seriale::InputBytes()
{
    if (m_fd < 0) {
        Fallisce(comErrNonAperta, QStringLiteral("La porta %1 non è aperta").arg(NomePorta()));
        return {};
    }
    Preleva();
    // An InputLen of 0 takes everything, otherwise at most that many: InputLen 10 with 25 bytes
    // buffered returns 10 and leaves 15.
    const int n = (m_inputLen <= 0) ? int(m_in.size()) : std::min<int>(m_inputLen, int(m_in.size()));
    QByteArray r = m_in.left(n);
    m_in.remove(0, n);
    return r;
}

QString Seriale::Input()
{
    const QByteArray b = InputBytes();
    // Binary mode maps each byte to the character with the same code; text mode decodes Cp1252.
    if (m_inputMode == comInputModeBinary) return QString::fromLatin1(b);
    return FromCp1252(b);
}

bool Seriale::Output(const QString& dati)
{
    if (m_inputMode == comInputModeBinary) {
        QByteArray b;
        b.reserve(dati.size());
        // Only the low byte of each character is kept, so U+0141 goes out as 0x41.
        for (QChar c : dati) b.append(char(c.unicode() & 0xFF));
        return Output(b);
    }
    return Output(ToCp1252(dati));
}

bool Seriale::Output(const QByteArray& dati)
{
    if (m_fd < 0) return Fallisce(comErrNonAperta, QStringLiteral("La porta %1 non è aperta").arg(NomePorta()));
    if (m_guasto)
        return Fallisce(comErrScollegato,
                        QStringLiteral("Il dispositivo %1 non risponde più (scollegato?)").arg(m_aperto));
    // The time allowed is m_tempoScrittura when set, else one second plus the line time of the
    // data. E.g. 960 bytes at 9600 baud 8N1: 960*10*1000/9600 = 1000, so 2000 ms.
    const qint64 limite = m_tempoScrittura > 0
                              ? m_tempoScrittura
                              : 1000 + qint64(dati.size()) * BitPerCarattere() * 1000 / std::max(m_baud, 1);
    QElapsedTimer t;
    t.start();
    qsizetype fatto = 0;
    while (fatto < dati.size()) {
        // Partial writes continue from where they stopped; EAGAIN or EINTR fall through to the
        // wait below.
        const ssize_t n = ::write(m_fd, dati.constData() + fatto, size_t(dati.size() - fatto));
        if (n > 0) {
            fatto += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            const int e = errno;
            // These errors mean the device is gone, so the line is marked broken as a hang-up in
            // Preleva would mark it; other errors leave it usable.
            if (e == EIO || e == ENXIO || e == ENODEV) {
                m_guasto = true;
                m_evento = comEventDevice;
                return Fallisce(comErrScollegato,
                                QStringLiteral("Il dispositivo %1 non risponde più (scollegato?)").arg(m_aperto));
            }
            return Fallisce(comErrScrittura, QStringLiteral("Scrittura su %1 fallita: %2").arg(m_aperto, Sistema(e)));
        }
        const qint64 resta = limite - t.elapsed();
        if (resta <= 0) {
            // The line does not take the data (flow control held, nobody
            // reading): what is queued is dropped, so that nothing goes out
            // late and the close does not wait for it.
            tcflush(m_fd, TCOFLUSH);
            m_evento = comEventTxTimeout;
            return Fallisce(comErrScrittura,
                            QStringLiteral("La linea di %1 non accetta dati (tempo scaduto)").arg(m_aperto));
        }
        pollfd pf{m_fd, POLLOUT, 0};
        // Waits for room in slices of at most 50 ms, then tries again. The time limit is checked
        // after each write that takes nothing.
        poll(&pf, 1, int(std::min<qint64>(resta, 50)));
    }
    return true;
}

bool Seriale::AttendeDati(int ms)
{
    // On a closed or broken line the wait still lasts ms, so a caller polling in a loop does not
    // spin.
    if (m_fd < 0 || m_guasto) {
        if (ms > 0) usleep(useconds_t(ms) * 1000);
        return false;
    }
    // Bytes already buffered answer at once, without touching the device.
    if (!m_in.isEmpty()) return true;
    pollfd pf{m_fd, POLLIN, 0};
    // A negative ms waits without limit, as poll does.
    const int r = poll(&pf, 1, ms);
    if (r > 0 && (pf.revents & (POLLHUP | POLLERR)) && !(pf.revents & POLLIN)) {
        // Let the next count notice the failure; do not spin meanwhile.
        if (ms > 0) usleep(useconds_t(ms) * 1000);
    }
    // True only when the device has something to read; a hang-up alone gives false.
    return r > 0 && (pf.revents & POLLIN);
}

}  // namespace obx
