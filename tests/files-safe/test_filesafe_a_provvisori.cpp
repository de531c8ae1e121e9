// Every writer of the program (an export, a report printed to a PDF file,
// a copy) makes its new file under one provisional name, the file's own
// name marked as the program's (".obx~parziale"), and removes nothing but
// what stands at that exact name:
//
// - the operator's files beside the written one, whatever they look like
//   ("voti.txt.parziale", "x.pdf.parziale", "arch.db.tmpcopia", the mark in
//   other letters, after other text), survive every write;
// - a write killed at any step leaves the earlier file whole and only its
//   provisional file beside it, which the next write of the same file
//   removes;
// - at the provisional name a leftover file or link goes, a folder or a
//   special file stays and the write fails saying why; the clean-up of
//   stopped print jobs leaves a job another instance is printing;
// - a copy whose source cannot be read says the system's reason, in
//   Italian.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/BancoScambio.h"
#include "files-safe/BancoScrittura.h"
#include "platform/FileNuovo.h"
#include "platform/Servizi.h"
#include "reports/Stampa.h"
#include "shell/frmCopia.h"
#include "support/ProcessoFiglio.h"

using namespace obx;
using namespace obx::test;

namespace {

// The operator's own files beside the written ones: the names the program
// used before for its provisional files, and names that differ from its
// mark in their letters, their separator or what follows.
const std::pair<const char*, const char*> kDellOperatore[] = {
    {"voti.txt.parziale", "le mie note sui voti\r\n"},
    {"voti.txt.tmpcopia", "una copia di prova\r\n"},
    {"voti.txt.OBX~PARZIALE", "1@2@\r\n"},
    {"voti.txt.obx~parziale.bak", "1@2@3@\r\n"},
    {"voti.txt.obx-parziale", ""},
    {"x.pdf.parziale", "%PDF-1.4 la bozza del gestore\n%%EOF\n"},
    {"rapporto.pdf.parziale", "%PDF-1.4 il rapporto di ieri\n"},
    {"rapporto.PDF.PARZIALE", ""},
    {"rapporto.pdf.OBX~PARZIALE", "%PDF-1.4\n"},
    {"rapporto.pdf.obx~parziale1", "%PDF-1.4\n"},
    {"rapporto.pdf.obx~Parziale", "%PDF-1.4\n"},
    {"arch.db.tmpcopia", "SQLite format 3 la mia copia"},
    {"arch.ini.tmpcopia", "[la mia configurazione]\r\n"},
    {"arch.db.parziale", "SQLite format 3"},
    {"arch.db.obx~parziale~", "SQLite format 3"},
};

class Provvisori : public BancoScrittura {
protected:
    void SetUp() override
    {
        BancoScrittura::SetUp();
        if (HasFatalFailure()) return;
        UnVoto();
        for (const auto& [nome, dati] : kDellOperatore) File(QString::fromLatin1(nome), dati);
        // A folder that bears the mark of a print's leftover.
        ASSERT_TRUE(QDir(archivio->Cartella()).mkdir(QStringLiteral("atti.pdf.obx~parziale")));
    }
    // A print of one line to the PDF file given.
    static void Stampa(const QString& pdf)
    {
        Stampante().setOutputFileName(pdf);
        ASSERT_TRUE(ImpostaStampante(0, QStringLiteral("Prova")));
        StampaXY(1, 1, QStringLiteral("una riga"));
        FineStampa();
        Stampante().setOutputFileName(QString());
    }
};

struct Scrittore {
    const char* nome;
    const char* file;  // in the archive's folder
    bool scriveDaSe;   // false: the printer writes the file itself, not through the writer
    std::function<void(const QString& file)> scrive;
};

// The export, a print to a PDF file and a copy of the archive, each
// written whole, then killed at each step after its provisional file was
// made: the operator's files stay through all of it, the kill leaves only
// the provisional file of the marked name, and the next write removes it.
TEST_F(Provvisori, EveryWriterRemovesOnlyItsOwnLeftover)
{
    // The archive, copied as it stands: nothing writes it meanwhile.
    const QString sorgente = cPathArchivio;
    const Scrittore scrittori[] = {
        {"esportazione", "voti.txt", true, [](const QString& f) { EsportaVoti(f, kFormatoIride, true); }},
        {"stampa su PDF", "rapporto.pdf", false, [this](const QString& f) { Stampa(f); }},
        {"copia", "arch.db", true,
         [sorgente](const QString& f) {
             QString errore;
             EXPECT_TRUE(CopiaFile(sorgente, f, false, &errore)) << errore.toStdString();
         }},
    };
    const auto prima = Contenuto(archivio->Cartella());
    for (const Scrittore& s : scrittori) {
        const QString nome = QString::fromLatin1(s.file);
        const QString file = Percorso(nome);
        SCOPED_TRACE(s.nome);
        auto scrive = [&] {
            NuovaUI();
            if (QByteArray(s.nome) == "esportazione") (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
            s.scrive(file);
            EXPECT_TRUE((*ui)->Restanti().empty());
            for (const auto& v : (*ui)->Storia()) EXPECT_NE(v.stile, vbCritical) << v.testo.toStdString();
        };

        // Written whole: the file is there, and nothing else changed.
        scrive();
        auto ora = Contenuto(archivio->Cartella());
        ASSERT_EQ(ora.count(nome), 1u);
        // What the file holds before each kill (a PDF bears the time of its
        // making, so each write holds other bytes).
        QByteArray scritto = ora[nome];
        EXPECT_NE(scritto, QByteArray("(mancante)"));
        ora.erase(nome);
        EXPECT_EQ(ora, prima) << "the operator's files as they were";

        for (const FaseScrittura fase : {FaseScrittura::Scrittura, FaseScrittura::Sincronia, FaseScrittura::Chiusura,
                                         FaseScrittura::Sostituzione}) {
            if (fase == FaseScrittura::Scrittura && !s.scriveDaSe) continue;
            SCOPED_TRACE("ucciso alla fase " + std::to_string(int(fase)));
            ASSERT_TRUE(UccisoA(fase, [&] { s.scrive(file); }));
            // The earlier file whole, its provisional file beside it.
            ora = Contenuto(archivio->Cartella());
            EXPECT_EQ(ora[nome], scritto);
            ora.erase(nome);
            ASSERT_EQ(ora.count(nome + kProvvisorio), 1u);
            ora.erase(nome + kProvvisorio);
            EXPECT_EQ(ora, prima) << "the kill left nothing else";

            // The next write of the same file removes the leftover, and only it.
            scrive();
            ora = Contenuto(archivio->Cartella());
            ASSERT_EQ(ora.count(nome), 1u);
            scritto = ora[nome];
            ora.erase(nome);
            EXPECT_EQ(ora, prima);
        }
        QFile::remove(file);
    }
}

// What stands at the export's provisional name: a leftover file, or a
// link (to the archive, or nowhere), goes and the export is written, the
// link's target untouched; a folder or a special file is none of the
// program's and stays, and the export fails saying why.
TEST_F(Provvisori, WhatStandsAtTheProvisionalNameGoesOnlyWhenTheProgramCouldHaveLeftIt)
{
    struct Caso {
        const char* caso;
        std::function<void(const QString& p)> prepara;
        const char* perche;  // nullptr: written; "%1": the provisional file
    };
    const QString arch = Percorso(QStringLiteral("prova.db"));
    const Caso casi[] = {
        {"un file lasciato da un'esportazione interrotta",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("1@5@");
         },
         nullptr},
        {"un collegamento all'archivio",
         [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("prova.db"), p)); }, nullptr},
        {"un collegamento a nulla", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("nulla.txt"), p)); },
         nullptr},
        {"una cartella", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); },
         "impossibile rimuovere il file provvisorio %1: al suo posto c'è una cartella"},
        {"una fifo", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0); },
         "al nome del file provvisorio %1 c'è un file speciale, che non viene rimosso"},
    };
    const QString file = Percorso(QStringLiteral("voti.txt"));
    const QString provvisorio = file + kProvvisorio;
    const auto pulita = Contenuto(archivio->Cartella());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        c.prepara(provvisorio);
        if (HasFatalFailure()) return;
        const QByteArray archivioPrima = Impronta(arch);
        const auto preparata = Contenuto(archivio->Cartella());
        NuovaUI();
        if (c.perche)
            (*ui)->AttendiMsg(QStringLiteral("Scrittura di ") + file + QStringLiteral(" fallita: ") +
                              QString::fromUtf8(c.perche).replace(QStringLiteral("%1"), provvisorio));
        else
            (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
        EsportaVoti(file, kFormatoIride, true);
        EXPECT_TRUE((*ui)->Restanti().empty());
        auto ora = Contenuto(archivio->Cartella());
        if (c.perche) {
            EXPECT_EQ(ora, preparata) << "what stands there stays, no file written";
        } else {
            EXPECT_EQ(Record(file).size(), 1u);
            ora.erase(QStringLiteral("voti.txt"));
            EXPECT_EQ(ora, pulita) << "the leftover gone, nothing else";
        }
        EXPECT_EQ(Impronta(arch), archivioPrima);
        EXPECT_FALSE(QFileInfo::exists(Percorso(QStringLiteral("nulla.txt"))));
        QFile::remove(file);
        if (QFileInfo(provvisorio).isDir()) QDir().rmdir(provvisorio);
        QFile::remove(provvisorio);
    }
}

// The clean-up of stopped print jobs before a print leaves the provisional
// file of a job another instance is printing in the same folder: that job
// ends whole.
TEST_F(Provvisori, APrintLeavesTheJobAnotherInstanceIsPrintingThere)
{
    const QString altro = Percorso(QStringLiteral("altro.pdf"));
    FileNuovo inCorso(altro);
    ASSERT_TRUE(inCorso.open(QIODevice::WriteOnly));
    ASSERT_EQ(inCorso.Provvisorio(), altro + kProvvisorio);
    const QByteArray pdf = "%PDF-1.4 la stampa dell'altra istanza\n%%EOF\n";
    ASSERT_EQ(inCorso.write(pdf), pdf.size());

    Stampa(Percorso(QStringLiteral("rapporto.pdf")));
    EXPECT_TRUE(QFileInfo::exists(Percorso(QStringLiteral("rapporto.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(altro + kProvvisorio));
    EXPECT_TRUE(inCorso.commit()) << inCorso.errorString().toStdString();
    EXPECT_EQ(Leggi(altro), pdf);
    EXPECT_TRUE((*ui)->Storia().empty());
}

// A copy whose source the system does not let be read says why, in the
// program's words, and writes nothing; "Copia Archivi" hands the reason to
// the operator.
TEST_F(Provvisori, ACopyOfASourceThatCannotBeReadSaysWhyInItalian)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path() + u'/';
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("chiusa")));
    ASSERT_EQ(::chmod(QFile::encodeName(d + QStringLiteral("chiusa")).constData(), 0700), 0);
    {
        QFile f(d + QStringLiteral("chiusa/aula.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
        QFile g(d + QStringLiteral("riservato.db"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("SQLite format 3");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(d + QStringLiteral("riservato.db")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("cartella.db")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + QStringLiteral("fifo.db")).constData(), 0644), 0);
    const int presa = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(presa, 0);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const QByteArray nomePresa = QFile::encodeName(d + QStringLiteral("presa.db"));
    ASSERT_LT(size_t(nomePresa.size()), sizeof indirizzo.sun_path);
    std::memcpy(indirizzo.sun_path, nomePresa.constData(), size_t(nomePresa.size()));
    ASSERT_EQ(::bind(presa, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);

    struct Caso {
        const char* sorgente;
        bool altroUtente;  // read by a user other than the files' owner
        const char* perche;
    };
    const Caso casi[] = {
        {"riservato.db", true, "permesso negato"},
        {"chiusa/aula.db", true, "permesso negato"},
        {"cartella.db", false, "al suo posto c'è una cartella"},
        {"presa.db", false, "dispositivo non disponibile"},
        {"fifo.db", false, "non è un file ordinario"},
        // Memory not mapped at its first byte: the read itself fails.
        {"/proc/self/mem", false, "errore di lettura/scrittura del disco"},
    };
    const QString copia = Percorso(QStringLiteral("copia.db"));
    const auto prima = Contenuto(archivio->Cartella());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.sorgente);
        const QString sorgente =
            c.sorgente[0] == '/' ? QString::fromLatin1(c.sorgente) : d + QString::fromLatin1(c.sorgente);
        QString errore;
        if (c.altroUtente) {
            // In a child process, as a user that is neither the owner nor
            // the administrator, who reads whatever he likes.
            int tubo[2];
            ASSERT_EQ(::pipe(tubo), 0);
            ProcessoFiglio figlio([&] {
                ::close(tubo[0]);
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
                QString e;
                const bool ok = CopiaFile(sorgente, copia, false, &e);
                const QByteArray b = (ok ? QByteArray("copiato") : e.toUtf8());
                (void)!::write(tubo[1], b.constData(), size_t(b.size()));
            });
            ::close(tubo[1]);
            QByteArray letto;
            char buf[512];
            for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;) letto.append(buf, n);
            ::close(tubo[0]);
            int stato = 0;
            ASSERT_TRUE(figlio.Attende(stato));
            ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
            errore = QString::fromUtf8(letto);
        } else {
            EXPECT_FALSE(CopiaFile(sorgente, copia, false, &errore));
        }
        EXPECT_EQ(errore.toStdString(),
                  (QStringLiteral("Copia di ") + sorgente + QStringLiteral(" fallita: ") + QString::fromUtf8(c.perche))
                      .toStdString());
        EXPECT_EQ(Contenuto(archivio->Cartella()), prima) << "nothing written";
    }
    ::close(presa);

    // "Copia Archivi" of an archive whose configuration is a folder: the
    // database is copied, and the operator reads why the configuration is not.
    ASSERT_TRUE(QFile::remove(cFileConfig) || !QFileInfo::exists(cFileConfig));
    ASSERT_TRUE(QDir().mkdir(cFileConfig));
    dbArchivio.Close();
    (*ui)->AttendiMsg(QString::fromUtf8("Copia Incompleta\nL'archivio è stato copiato in ") + copia +
                      QString::fromUtf8(", ma la configurazione non è stata copiata.\nCopia di ") + cFileConfig +
                      QString::fromUtf8(" fallita: al suo posto c'è una cartella"));
    frmCopia f;
    f.ImpostaCartella(archivio->Cartella());
    f.getNuovoNome->setText(QStringLiteral("copia"));
    EXPECT_FALSE(f.cmdCopia_Click());
    EXPECT_EQ(Leggi(copia), Leggi(cPathArchivio));
    EXPECT_FALSE(QFileInfo::exists(Percorso(QStringLiteral("copia.ini"))));
    QDir().rmdir(cFileConfig);
}

}  // namespace
