// What the tests of the program's writers share: the mark of the
// provisional files, a fault injected in one step of a write, the steps
// with the fault each gets and the reason the operator reads for it, a
// write killed at one step, what a file or a folder holds, and the
// fixture of their tests: the archive of the exchange tests, a small disk
// to fill, every fault and the printer's file cleared at the end.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "exchange/BancoScambio.h"
#include "platform/FileNuovo.h"
#include "reports/Stampa.h"
#include "support/ProcessoFiglio.h"

namespace obx::test {

// The mark of every provisional file the program writes.
inline const QString kProvvisorio = QStringLiteral(".obx~parziale");

// A fault in one step, for the life of the object.
struct GuastoIn {
    explicit GuastoIn(GuastoScrittura g) { ImpostaGuastoScrittura(std::move(g)); }
    ~GuastoIn() { ImpostaGuastoScrittura({}); }
    GuastoIn(const GuastoIn&) = delete;
    GuastoIn& operator=(const GuastoIn&) = delete;
};

struct Fase {
    const char* nome;
    FaseScrittura fase;
    int errore;
    const char* perche;  // the reason the operator reads; "%1": the provisional file
};
inline const Fase kFasi[] = {
    {"creazione", FaseScrittura::Creazione, EACCES, "impossibile creare il file provvisorio %1: permesso negato"},
    {"scrittura", FaseScrittura::Scrittura, ENOSPC, "scrittura interrotta: spazio esaurito sul disco"},
    {"sincronizzazione", FaseScrittura::Sincronia, EIO,
     "registrazione sul disco non riuscita: errore di lettura/scrittura del disco"},
    {"chiusura", FaseScrittura::Chiusura, EDQUOT, "chiusura del file non riuscita: quota del disco esaurita"},
    {"sostituzione", FaseScrittura::Sostituzione, EROFS, "sostituzione del file non riuscita: disco di sola lettura"},
};

inline QString Perche(const Fase& f, const QString& provvisorio)
{
    return QString::fromUtf8(f.perche).replace(QStringLiteral("%1"), provvisorio);
}

// Runs lavoro in a child process killed the moment its writer reaches the
// step fase: what is left on the disk is what a kill there leaves.  True
// when the child was killed there.
inline bool UccisoA(FaseScrittura fase, const std::function<void()>& lavoro)
{
    ProcessoFiglio figlio([&] {
        ImpostaGuastoScrittura([fase](FaseScrittura f, const QString&) {
            if (f == fase) ::raise(SIGKILL);
            return 0;
        });
        lavoro();
    });
    int stato = 0;
    if (!figlio.Attende(stato)) return false;
    return WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL;
}

// What a file holds; "(mancante)" when it cannot be read.
inline QByteArray Leggi(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(mancante)");
}

// Everything in a folder, hidden files and links included, with what each
// holds ("-> target" for a link, "(cartella)" for a folder, "(speciale)"
// for a fifo, a socket or a device, which are not read).
inline std::map<QString, QByteArray> Contenuto(const QString& cartella)
{
    std::map<QString, QByteArray> m;
    for (const QFileInfo& fi :
         QDir(cartella).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (fi.isSymLink())
            m[fi.fileName()] = "-> " + QFile::encodeName(fi.symLinkTarget());
        else if (fi.isDir())
            m[fi.fileName()] = "(cartella)";
        else if (!fi.isFile())
            m[fi.fileName()] = "(speciale)";
        else
            m[fi.fileName()] = Leggi(fi.absoluteFilePath());
    }
    return m;
}

class BancoScrittura : public BancoScambio {
protected:
    void TearDown() override
    {
        ImpostaGuastoScrittura({});
        Stampante().setOutputFileName(QString());
        if (montato) ::umount2(QFile::encodeName(disco->path()).constData(), MNT_DETACH);
        BancoScambio::TearDown();
    }

    // The names in the archive's folder, hidden files and links included.
    QStringList Cartella() const
    {
        return QDir(archivio->Cartella())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Fresh dialogs: what one step left unanswered is told once, not
    // carried into the next.
    void NuovaUI()
    {
        ui.reset();
        ui = std::make_unique<ScriptedUI>();
    }

    // A tmpfs of the size given, mounted for the test; false when this
    // machine does not let the test mount one.
    bool Monta(int kb)
    {
        disco = std::make_unique<QTemporaryDir>();
        const QByteArray opzioni = "size=" + QByteArray::number(kb) + "k";
        montato = disco->isValid() &&
                  ::mount("tmpfs", QFile::encodeName(disco->path()).constData(), "tmpfs", 0, opzioni.constData()) == 0;
        return montato;
    }
    QString SulDisco(const QString& nome) const { return disco->path() + u'/' + nome; }

    // Fills the disk but for about libero bytes.
    void Riempie(qint64 libero)
    {
        QFile f(SulDisco(QStringLiteral("riempitivo")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray blocco(4096, 'x');
        while (f.write(blocco) == blocco.size()) {
        }
        f.close();
        ASSERT_TRUE(f.resize(std::max<qint64>(0, f.size() - libero)));
    }

    std::unique_ptr<QTemporaryDir> disco;
    bool montato = false;
};

}  // namespace obx::test
