// The files the program holds take in the engine's companions of the open
// archive ("-journal", "-wal", "-shm"), and no spelling gets a writer past
// the check: a chain of symbolic links longer than the old limit of 32 is
// followed to the file it ends on, and a name whose links cannot be
// followed (a chain longer than the system follows, a loop) is refused, not
// taken for another file.  Every writer (export, report printed to a file,
// "Copia Archivi") refuses them and leaves the folder as it was.
//
// A report's PDF is made new under "<file>.obx~parziale" beside its file: what
// already stands at that name (a link to the archive, a stale file) is
// removed, never written through, and the provisional files of a print
// stopped by the end of the program go at the next print there.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <map>
#include <string>

#include "exchange/BancoScambio.h"
#include "reports/Stampa.h"
#include "shell/frmCopia.h"

using namespace obx;
using namespace obx::test;
using namespace obx::test::tenuti;

namespace {

class Tenuti : public BancoScambio {
protected:
    void SetUp() override
    {
        BancoScambio::SetUp();
        if (HasFatalFailure()) return;
        UnVoto();
        File(QStringLiteral("prova.old"), "copia di sicurezza\r\n");
        // A journal of the archive as the engine leaves one: a file written
        // at its name would be played back into the archive.
        File(QStringLiteral("prova.db-journal"), "");
        // Chains of links: 35 to the archive (past the old limit of 32,
        // within the system's), 45 to the archive and to the ".old" (more
        // than the system follows), and a loop.
        Catena(QStringLiteral("lunga.db"), 35, QStringLiteral("prova.db"), QStringLiteral("lunga"));
        Catena(QStringLiteral("troppo.db"), 45, QStringLiteral("prova.db"), QStringLiteral("troppo"));
        Catena(QStringLiteral("vecchia.db"), 45, QStringLiteral("prova.old"), QStringLiteral("vecchia"));
        ASSERT_TRUE(QFile::link(QStringLiteral("anello2.db"), Percorso(QStringLiteral("anello.db"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("anello.db"), Percorso(QStringLiteral("anello2.db"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("prova.db-wal"), Percorso(QStringLiteral("registro.db"))));
        prima = Stato();
    }

    // Every entry of the folder: a link with its target, a file with the
    // digest of what it holds.
    std::map<std::string, std::string> Stato() const
    {
        std::map<std::string, std::string> s;
        const QDir d(archivio->Cartella());
        for (const QFileInfo& fi :
             d.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            s[fi.fileName().toStdString()] = fi.isSymLink()
                                                 ? "-> " + QFile::encodeName(fi.symLinkTarget()).toStdString()
                                                 : Impronta(fi.absoluteFilePath()).toHex().toStdString();
        return s;
    }

    void NullaScritto(const std::string& caso)
    {
        SCOPED_TRACE(caso);
        // Everything as it was: the archive, its journal, the ".old"; no
        // new file, no provisional one.
        const auto ora = Stato();
        EXPECT_EQ(ora, prima);
        for (const auto& [nome, impronta] : ora)
            if (!prima.count(nome)) ADD_FAILURE() << "nuovo file " << nome;
        EXPECT_TRUE((*ui)->Restanti().empty());
        for (const auto& v : (*ui)->Storia())
            EXPECT_FALSE(v.testo.contains(QStringLiteral("Terminata"))) << v.testo.toStdString();
    }

    std::map<std::string, std::string> prima;
};

struct Nome {
    const char* nome;  // in the archive's folder
    const char* cosa;  // kIrrisolto: the links cannot be followed
};
const Nome kNomi[] = {
    {"prova.db-journal", kGiornale}, {"prova.db-wal", kWal},    {"prova.db-shm", kShm},     {"registro.db", kWal},
    {"lunga.db", kArchivio},         {"troppo.db", kIrrisolto}, {"vecchia.db", kIrrisolto}, {"anello.db", kIrrisolto},
};

TEST_F(Tenuti, AnExportNeverWritesOverAHeldFileNorThroughLinksItCannotFollow)
{
    bool sintesi = true;
    for (const Nome& n : kNomi) {
        const QString p = Percorso(QString::fromLatin1(n.nome));
        (*ui)->AttendiMsg(Avviso(p, n.cosa));
        EsportaVoti(p, kFormatoIride, sintesi);
        ASSERT_FALSE((*ui)->Storia().empty());
        EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
        NullaScritto(n.nome);
        sintesi = !sintesi;
    }
}

TEST_F(Tenuti, APrintToAFileNeverWritesOverAHeldFileNorThroughLinksItCannotFollow)
{
    for (const Nome& n : kNomi) {
        const QString p = Percorso(QString::fromLatin1(n.nome));
        Stampante().setOutputFileName(p);
        ASSERT_TRUE(ImpostaStampante(0, QStringLiteral("Prova")));
        (*ui)->AttendiMsg(Avviso(p, n.cosa));
        StampaXY(1, 1, QStringLiteral("una riga"));
        FineStampa();
        ASSERT_FALSE((*ui)->Storia().empty());
        EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
        NullaScritto(n.nome);
    }
    Stampante().setOutputFileName(QString());
}

TEST_F(Tenuti, TheArchiveCopyNeverWritesOverAHeldFileNorThroughLinksItCannotFollow)
{
    struct Caso {
        const char* nome;       // typed in "Nuovo Nome:"
        const char* bersaglio;  // the file the message names
        const char* cosa;
    };
    const Caso casi[] = {
        {"registro", "registro.db", kWal},   {"lunga", "", nullptr},
        {"troppo", "troppo.db", kIrrisolto}, {"vecchia", "vecchia.db", kIrrisolto},
        {"anello", "anello.db", kIrrisolto},
    };
    dbArchivio.Close();
    prima = Stato();
    for (const Caso& c : casi) {
        frmCopia copia;
        copia.ImpostaCartella(archivio->Cartella());
        copia.getNuovoNome->setText(QString::fromLatin1(c.nome));
        if (!*c.bersaglio)
            (*ui)->AttendiMsg(QStringLiteral("Copia Fallita (archivi aperti)"));
        else
            (*ui)->AttendiMsg(QStringLiteral("Copia Fallita\n") +
                              Avviso(copia.CartellaScelta() + QString::fromLatin1(c.bersaglio), c.cosa));
        EXPECT_FALSE(copia.cmdCopia_Click()) << c.nome;
        NullaScritto(c.nome);
    }
}

// What stands at the print's provisional name is removed, never written
// through: the PDF appears whole at its own name, the archive a link there
// pointed at is untouched, and nothing is left beside the file.
TEST_F(Tenuti, APrintMakesItsProvisionalFileNewBesideItsFile)
{
    struct Caso {
        const char* caso;
        const char* provvisorio;  // what stands at "rapporto.pdf.obx~parziale"
    };
    const Caso casi[] = {
        {"un collegamento all'archivio", "-> prova.db"},
        {"un collegamento alla copia .old", "-> prova.old"},
        {"un collegamento a un file che non c'è ancora", "-> nuovo.txt"},
        {"un file rimasto da una stampa interrotta", "%PDF-1.4 mezzo"},
    };
    const QString pdf = Percorso(QStringLiteral("rapporto.pdf"));
    const QString provvisorio = pdf + QStringLiteral(".obx~parziale");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const QByteArray cosa = c.provvisorio;
        if (cosa.startsWith("-> "))
            ASSERT_TRUE(QFile::link(QString::fromLatin1(cosa.mid(3)), provvisorio));
        else
            File(QStringLiteral("rapporto.pdf.obx~parziale"), cosa);
        auto attesi = Stato();
        attesi.erase("rapporto.pdf.obx~parziale");
        attesi.erase("rapporto.pdf");

        Stampante().setOutputFileName(pdf);
        ASSERT_TRUE(ImpostaStampante(0, QStringLiteral("Prova")));
        StampaXY(1, 1, QStringLiteral("una riga"));
        FineStampa();

        auto ora = Stato();
        ASSERT_TRUE(ora.count("rapporto.pdf"));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray scritto = f.readAll();
        EXPECT_TRUE(scritto.startsWith("%PDF-")) << scritto.left(16).toStdString();
        EXPECT_TRUE(scritto.trimmed().endsWith("%%EOF"));
        EXPECT_FALSE(QFileInfo(pdf).isSymLink());
        ora.erase("rapporto.pdf");
        EXPECT_EQ(ora, attesi) << "the archive, the .old and every other file as they were, no provisional file";
        EXPECT_FALSE(QFileInfo::exists(Percorso(QStringLiteral("nuovo.txt"))));
        QFile::remove(pdf);
    }
    EXPECT_TRUE((*ui)->Storia().empty());
    Stampante().setOutputFileName(QString());
}

// A print stopped by the end of the program leaves its provisional file;
// the next print in that folder removes it.
TEST_F(Tenuti, TheProvisionalFilesOfAPrintStoppedByTheEndOfTheProgramGoAtTheNextPrint)
{
    File(QStringLiteral("verbale_20260115-090000.pdf.obx~parziale"), "%PDF-1.4\n1 0 obj");
    File(QStringLiteral("statistica.pdf.obx~parziale"), "");
    Stampante().setOutputFileName(Percorso(QStringLiteral("elenco.pdf")));
    ASSERT_TRUE(ImpostaStampante(0, QStringLiteral("Prova")));
    StampaXY(1, 1, QStringLiteral("una riga"));
    FineStampa();
    Stampante().setOutputFileName(QString());
    EXPECT_TRUE(QFileInfo::exists(Percorso(QStringLiteral("elenco.pdf"))));
    EXPECT_EQ(QDir(archivio->Cartella()).entryList({QStringLiteral("*.obx~parziale")}, QDir::AllEntries | QDir::System),
              QStringList());
}

}  // namespace
