#include "shell/FileProtetti.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FileNuovo.h"
#include "shell/Globali.h"
#include "shell/Manutenzione.h"

namespace obx {

QString PercorsoReale(const QString& percorso)
{
    QString reale;
    if (PercorsoDiScrittura(percorso, reale)) return reale;
    return QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
}

namespace {

bool Identita(const QString& percorso, struct stat& st)
{
    const QByteArray nome = QFile::encodeName(percorso);
    return !nome.isEmpty() && ::stat(nome.constData(), &st) == 0;
}

const char* const kIrrisolto = "un nome i cui collegamenti simbolici non si risolvono";

}  // namespace

bool StessoFile(const QString& a, const QString& b)
{
    QString ra, rb;
    if (!PercorsoDiScrittura(a, ra) || !PercorsoDiScrittura(b, rb)) return false;
    struct stat sa = {}, sb = {};
    const bool ea = Identita(ra, sa);
    const bool eb = Identita(rb, sb);
    if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // One exists and the other does not: two files.  Neither yet: the same
    // place once written, in any letter case (the archive's folder may be
    // on a disk that does not tell them apart).
    if (ea != eb) return false;
    return ra.compare(rb, Qt::CaseInsensitive) == 0;
}

QString FileProtetto(const QString& percorso)
{
    if (percorso.isEmpty() || cPathArchivio.isEmpty()) return QString();
    // A name the links of which cannot be followed to the end may land on
    // any file: it is never taken for another one.
    QString reale;
    if (!PercorsoDiScrittura(percorso, reale)) return QString::fromUtf8(kIrrisolto);
    const struct {
        QString file;
        const char* descrizione;
    } tenuti[] = {
        {cPathArchivio, "l'archivio aperto"},
        // The engine's companions of the archive: a file written at their
        // names is taken for the archive's own journal at the next change.
        {cPathArchivio + QStringLiteral("-journal"), "il giornale delle transazioni (-journal) dell'archivio aperto"},
        {cPathArchivio + QStringLiteral("-wal"), "il registro delle scritture (-wal) dell'archivio aperto"},
        {cPathArchivio + QStringLiteral("-shm"), "l'indice condiviso (-shm) dell'archivio aperto"},
        {cFileConfig, "il file di configurazione dell'archivio aperto"},
        {PercorsoCopiaOld(cPathArchivio), "la copia di sicurezza (.old) dell'archivio aperto"},
        {cFileLog, "il LogFile del tabellone"},
    };
    for (const auto& t : tenuti)
        if (StessoFile(percorso, t.file)) return QString::fromUtf8(t.descrizione);
    return QString();
}

QString AvvisoFileProtetto(const QString& percorso)
{
    const QString cosa = FileProtetto(percorso);
    if (cosa.isEmpty()) return cosa;
    if (cosa == QString::fromUtf8(kIrrisolto))
        return QStringLiteral("Il nome %1 passa per collegamenti simbolici che non si risolvono (troppi o circolari) "
                              "e non può essere scritto.\nScegliere un altro nome.")
            .arg(QDir::toNativeSeparators(percorso));
    return QStringLiteral("Il file %1 è %2 e non può essere sovrascritto.\nScegliere un altro nome.")
        .arg(QDir::toNativeSeparators(percorso), cosa);
}

}  // namespace obx
