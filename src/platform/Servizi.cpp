#include "platform/Servizi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileNuovo.h"

namespace obx {

namespace {
Orologio* g_orologio = nullptr;
Tastiera* g_tastiera = nullptr;
Suono* g_suono = nullptr;
}  // namespace

qint64 Orologio::Monotono()
{
    static QElapsedTimer t = [] {
        QElapsedTimer a;
        a.start();
        return a;
    }();
    return t.elapsed();
}

double OrologioSistema::Timer() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }
QDateTime OrologioSistema::Adesso() { return QDateTime::currentDateTime(); }

Orologio& Clock()
{
    static OrologioSistema s;
    return g_orologio ? *g_orologio : s;
}
void ImpostaOrologio(Orologio* o) { g_orologio = o; }

bool TastieraSistema::CtrlPremuto()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

Tastiera& Tasti()
{
    static TastieraSistema s;
    return g_tastiera ? *g_tastiera : s;
}
void ImpostaTastiera(Tastiera* t) { g_tastiera = t; }

void SuonoSistema::Riproduci(const QString& file)
{
    // A detached player: the call returns at once; no player, no sound.
    static const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (player.isEmpty()) return;
    QProcess::startDetached(player, {QStringLiteral("-q"), file});
}

void SuonoSistema::Beep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

Suono& Audio()
{
    static SuonoSistema s;
    return g_suono ? *g_suono : s;
}
void ImpostaSuono(Suono* s) { g_suono = s; }

bool CopiaFile(const QString& da, const QString& a, bool falliseEsiste, QString* errore)
{
    auto fallito = [&](const QString& m) {
        if (errore) *errore = m;
        return false;
    };
    // The source is read with the system's own calls, so that the reason
    // of a failure reaches the operator in the program's words (a source
    // that cannot be reached is not said missing).
    auto nonLetto = [&](const QString& perche) {
        return fallito(QStringLiteral("Copia di ") + da + QStringLiteral(" fallita: ") + perche);
    };
    // Never waits on a pipe, and never copies what is no file: a device
    // would fill the disk.
    const int sorgente = ::open(QFile::encodeName(da).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (sorgente < 0) {
        const int e = errno;
        if (e == ENOENT) return fallito(da + QStringLiteral(" non trovato"));
        return nonLetto(DescrizioneErrore(e));
    }
    struct Chiusura {
        int fd;
        ~Chiusura() { ::close(fd); }
    } chiusura{sorgente};
    if (QFileInfo::exists(a) && falliseEsiste) return fallito(a + QStringLiteral(" già esistente"));
    struct stat st {};
    if (::fstat(sorgente, &st) != 0) return nonLetto(DescrizioneErrore(errno));
    if (S_ISDIR(st.st_mode)) return nonLetto(DescrizioneErrore(EISDIR));
    if (!S_ISREG(st.st_mode)) return nonLetto(QStringLiteral("non è un file ordinario"));
    // Written aside and renamed over the destination in one step: an
    // earlier file stays whole until the new one is whole on the disk.
    // A link standing at the destination's name is replaced, as before.
    FileNuovo copia(a, false);
    if (!copia.open(QIODevice::WriteOnly))
        return fallito(QStringLiteral("Copia su ") + a + QStringLiteral(" fallita: ") + copia.errorString());
    QByteArray blocco(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(sorgente, blocco.data(), size_t(blocco.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            copia.cancelWriting();
            return nonLetto(DescrizioneErrore(e));
        }
        if (n == 0) break;
        if (copia.write(blocco.constData(), n) != n) break;
    }
    if (!copia.commit())
        return fallito(QStringLiteral("Copia su ") + a + QStringLiteral(" fallita: ") + copia.errorString());
    return true;
}

}  // namespace obx
