// A file written again is a new file renamed over the old one: it keeps
// the permissions of the file it replaces, so that a configuration or an
// export the operator made private stays private.  And the links on the
// way to a destination are followed as far as the system follows them (40
// in a chain): one more is refused as a longer chain or a loop is.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "exchange/BancoScambio.h"
#include "files-safe/BancoScrittura.h"
#include "platform/FileNuovo.h"
#include "reports/Scambio.h"
#include "shell/Configurazione.h"

using namespace obx;
using namespace obx::test;

namespace {

struct stat Stato(const QString& percorso)
{
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0) st.st_mode = mode_t(-1);
    return st;
}

class Permessi : public BancoScrittura {
protected:
    void SetUp() override
    {
        BancoScrittura::SetUp();
        if (HasFatalFailure()) return;
        UnVoto();
    }
};

TEST_F(Permessi, ARewrittenFileKeepsTheModeOfTheFileItReplaces)
{
    GestisceConfig(false);
    ASSERT_TRUE(QFileInfo::exists(cFileConfig));
    const QString voti = File(QStringLiteral("voti.txt"), "esportazione di ieri\r\n");
    // Reached through a link too: the file at its end keeps its mode.
    ASSERT_TRUE(QFile::link(QStringLiteral("voti.txt"), Percorso(QStringLiteral("alias.txt"))));

    struct Scrittore {
        const char* nome;
        QString file;     // whose mode is looked at
        QString scritto;  // the name the writer is given
        std::function<void(const QString&)> scrive;
    };
    const Scrittore scrittori[] = {
        {"configurazione", cFileConfig, cFileConfig,
         [](const QString&) {
             cConsiglio = QStringLiteral("Consiglio riservato");
             GestisceConfig(false);
         }},
        {"esportazione", voti, voti,
         [this](const QString& f) {
             (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
             EsportaVoti(f, kFormatoIride, true);
         }},
        {"esportazione per un collegamento", voti, Percorso(QStringLiteral("alias.txt")),
         [this](const QString& f) {
             (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
             EsportaVoti(f, kFormatoIride, false);
         }},
    };
    // Modes the default one for a new file (0666 less the mask) is not.
    for (const mode_t modo : {mode_t(0600), mode_t(0640), mode_t(0604)}) {
        for (const Scrittore& s : scrittori) {
            SCOPED_TRACE(std::string(s.nome) + ", modo " + QString::number(modo, 8).toStdString());
            ASSERT_EQ(::chmod(QFile::encodeName(s.file).constData(), modo), 0);
            const ino_t prima = Stato(s.file).st_ino;
            NuovaUI();
            s.scrive(s.scritto);
            EXPECT_TRUE((*ui)->Restanti().empty());
            // A new file stands at the name: it was written again.
            EXPECT_NE(Stato(s.file).st_ino, prima);
            EXPECT_EQ(Stato(s.file).st_mode & 07777, modo);
        }
    }
    EXPECT_TRUE(QFileInfo(Percorso(QStringLiteral("alias.txt"))).isSymLink());
}

TEST_F(Permessi, AChainOfFortyLinksIsWrittenThroughAndOneMoreIsRefused)
{
    const QByteArray vecchio = "esportazione di ieri\r\n";
    File(QStringLiteral("voti.txt"), vecchio);
    Catena(QStringLiteral("quaranta.txt"), 40, QStringLiteral("voti.txt"));
    Catena(QStringLiteral("quarantuno.txt"), 41, QStringLiteral("voti.txt"));
    const QString quaranta = Percorso(QStringLiteral("quaranta.txt"));
    const QString quarantuno = Percorso(QStringLiteral("quarantuno.txt"));

    QString reale;
    ASSERT_TRUE(PercorsoDiScrittura(quaranta, reale));
    EXPECT_EQ(reale, QFileInfo(Percorso(QStringLiteral("voti.txt"))).canonicalFilePath());
    EXPECT_FALSE(PercorsoDiScrittura(quarantuno, reale));

    // The writer itself: through 40 links the file at the end is replaced,
    // through 41 nothing is made and the reason is the one of a longer chain.
    {
        FileNuovo f(quaranta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
        ASSERT_EQ(f.write("nuovo\r\n"), 7);
        ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
    }
    EXPECT_EQ(Leggi(Percorso(QStringLiteral("voti.txt"))), QByteArray("nuovo\r\n"));
    EXPECT_TRUE(QFileInfo(quaranta).isSymLink());
    File(QStringLiteral("voti.txt"), vecchio);
    const auto prima = Contenuto(archivio->Cartella());
    {
        FileNuovo f(quarantuno);
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.errorString(), QStringLiteral("il nome passa per collegamenti simbolici che non si risolvono"));
        EXPECT_FALSE(f.commit());
    }
    EXPECT_EQ(Contenuto(archivio->Cartella()), prima);

    // An export: the same, and the operator reads what a longer chain gets.
    NuovaUI();
    (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
    EsportaVoti(quaranta, kFormatoIride, true);
    EXPECT_TRUE((*ui)->Restanti().empty());
    EXPECT_NE(Leggi(Percorso(QStringLiteral("voti.txt"))), vecchio);
    File(QStringLiteral("voti.txt"), vecchio);

    NuovaUI();
    (*ui)->AttendiMsg(tenuti::Avviso(quarantuno, tenuti::kIrrisolto));
    EsportaVoti(quarantuno, kFormatoIride, true);
    EXPECT_TRUE((*ui)->Restanti().empty());
    ASSERT_EQ((*ui)->Storia().size(), 1u);
    EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
    EXPECT_EQ(Contenuto(archivio->Cartella()), prima);
}

}  // namespace
