// A writer says it succeeded only for a file that is whole and on the disk.
// A report's PDF cut short by a full disk (a small tmpfs, when one can be
// mounted here) or by a limit on the size of files never takes the place of
// the earlier file, and the operator reads that the file could not be
// written, and why.  An export onto a full disk is refused the same way.
//
// The provisional file of the configuration that a write stopped by the
// end of the program left beside it ("prova.ini.obx~parziale") goes at the
// next reading of the configuration, at start-up; every other file stays,
// the operator's copies of the file whatever their name and content, and
// the names the program used before too ("prova.ini.parziale", the
// "prova.ini.a1B2c3" of the save file before it): an operator's file may
// bear them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "exchange/BancoScambio.h"
#include "files-safe/BancoScrittura.h"
#include "reports/Stampa.h"

using namespace obx;
using namespace obx::test;

namespace {

class Disco : public BancoScrittura {
protected:
    // A report of some pages to the file.
    static void Stampa(const QString& file)
    {
        Stampante().setOutputFileName(file);
        ASSERT_TRUE(ImpostaStampante(0, QStringLiteral("Prova")));
        for (int pagina = 0; pagina < 3; ++pagina) {
            if (pagina > 0) NuovaPagina();
            for (int r = 1; r < 40; ++r) StampaXY(r, 1, QStringLiteral("riga %1 della pagina %2").arg(r).arg(pagina));
        }
        FineStampa();
    }
};

TEST_F(Disco, APdfCutShortNeverReplacesTheEarlierFileAndSaysWhy)
{
    // On a small tmpfs when one can be mounted, else in a folder of the
    // test's own with the size limit only.
    const bool tmpfs = Monta(1024);
    if (!tmpfs) disco = std::make_unique<QTemporaryDir>();
    // The size of the whole report, written with room to spare.
    const QString prova = SulDisco(QStringLiteral("prova.pdf"));
    Stampa(prova);
    const qint64 intero = QFileInfo(prova).size();
    ASSERT_GT(intero, 8192);
    ASSERT_TRUE(Leggi(prova).trimmed().endsWith("%%EOF"));
    QFile::remove(prova);

    struct Caso {
        const char* caso;
        bool discoPieno;  // else a limit on the size of files
        const char* perche;
    };
    const Caso casi[] = {
        {"disco pieno", true, "spazio esaurito sul disco, il file scritto è incompleto"},
        {"limite di dimensione", false, "il file scritto è incompleto"},
    };
    const QByteArray vecchio = "%PDF-1.4 la stampa di ieri\n%%EOF\n";
    const QString pdf = SulDisco(QStringLiteral("rapporto.pdf"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        if (c.discoPieno && !tmpfs) continue;
        {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(vecchio), vecchio.size());
        }
        const QStringList prima = QDir(disco->path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
        (*ui)->AttendiMsg(QStringLiteral("Impossibile scrivere il file ") + pdf + QStringLiteral(": ") +
                          QString::fromUtf8(c.perche));
        if (c.discoPieno) {
            Riempie(intero / 2);
            if (HasFatalFailure()) return;
            Stampa(pdf);
            QFile::remove(SulDisco(QStringLiteral("riempitivo")));
        } else {
            // Writes past half the report fail, as on a full disk.
            rlimit solito{}, ridotto{};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &solito), 0);
            ridotto = solito;
            ridotto.rlim_cur = rlim_t(intero / 2);
            const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &ridotto), 0);
            Stampa(pdf);
            ::setrlimit(RLIMIT_FSIZE, &solito);
            std::signal(SIGXFSZ, segnale);
        }
        EXPECT_EQ(Leggi(pdf), vecchio) << "the earlier file stays as it was";
        EXPECT_EQ(QDir(disco->path()).entryList(QDir::Files | QDir::System | QDir::Hidden), prima)
            << "no provisional file left";
        ASSERT_FALSE((*ui)->Storia().empty());
        EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
        EXPECT_TRUE((*ui)->Restanti().empty());
    }
    if (!tmpfs) GTEST_SKIP() << "tmpfs non montabile qui: provato solo il limite di dimensione";
}

TEST_F(Disco, AnExportOntoAFullDiskLeavesTheEarlierFileAndSaysWhy)
{
    if (!Monta(256)) GTEST_SKIP() << "tmpfs non montabile qui";
    dbArchivio.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, iDeliberaVT, iPresentiVT, iFavorevoliVT, "
                                      "iContrariVT, iAstenutiVT) VALUES ('P', 1, 8, 5, 2, 1);"));
    const QString f = SulDisco(QStringLiteral("voti.txt"));
    const QByteArray vecchio = "P/1@8@5@2@1@\r\n";
    {
        QFile v(f);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write(vecchio);
    }
    Riempie(0);
    if (HasFatalFailure()) return;
    (*ui)->AttendiMsg(QStringLiteral("Scrittura di ") + f + QStringLiteral(" fallita: "), vbOK, true);
    EsportaVoti(f, kFormatoIride, true);
    ASSERT_FALSE((*ui)->Storia().empty());
    EXPECT_TRUE((*ui)->Storia().back().testo.contains(QStringLiteral("spazio esaurito sul disco")))
        << (*ui)->Storia().back().testo.toStdString();
    EXPECT_EQ(Leggi(f), vecchio);
    EXPECT_EQ(QDir(disco->path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              (QStringList{QStringLiteral("riempitivo"), QStringLiteral("voti.txt")}));
}

TEST_F(Disco, TheLeftoversOfAConfigurationWriteGoAtTheNextStart)
{
    GestisceConfig(false);
    const QByteArray configurazione = Impronta(cFileConfig);
    const QByteArray archivioPrima = Impronta(cPathArchivio);
    struct Residuo {
        const char* nome;
        const char* contenuto;  // nullptr: a link to the archive
        bool via;
    };
    const Residuo residui[] = {
        {"prova.ini.obx~parziale", "'---- Nome del Consiglio\r\ncConsig", true},
        {"prova.ini.parziale", "'---- Nome del Consiglio\r\ncConsig", false},
        {"prova.ini.Ab3xYz", "'---- Nome del Consiglio\r\ncConsiglio=Com", false},
        {"prova.ini.q1W2e3", "", false},
        {"prova.ini.backup", "copia fatta a mano\r\n", false},
        {"prova.ini.vecchia", "'---- Nome del Consiglio\r\n", false},
        {"prova.ini.L1nk00", nullptr, false},
    };
    for (const Residuo& r : residui) {
        if (r.contenuto)
            File(QString::fromLatin1(r.nome), r.contenuto);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("prova.db"), Percorso(QString::fromLatin1(r.nome))));
    }
    GestisceConfig(true);
    for (const Residuo& r : residui)
        EXPECT_EQ(QFileInfo::exists(Percorso(QString::fromLatin1(r.nome))) ||
                      QFileInfo(Percorso(QString::fromLatin1(r.nome))).isSymLink(),
                  !r.via)
            << r.nome;
    EXPECT_EQ(Impronta(cFileConfig), configurazione);
    EXPECT_EQ(Impronta(cPathArchivio), archivioPrima);
    EXPECT_TRUE((*ui)->Storia().empty());
}

}  // namespace
