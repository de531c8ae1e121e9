// A writer puts in place only the file it made.  While the export, the
// configuration or a report's PDF is being written, whatever stands at the
// provisional file's name is swapped for something else (another file
// renamed over it, a link to another of the operator's files): the write
// then fails and says why, the earlier file keeps its bytes, and what was
// swapped in is left where it stands, neither put in place nor removed nor
// written through.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <cstdio>
#include <functional>
#include <string>

#include "exchange/BancoScambio.h"
#include "files-safe/BancoScrittura.h"
#include "platform/FileNuovo.h"
#include "reports/Stampa.h"

using namespace obx;
using namespace obx::test;

namespace {

// What takes the provisional file's place.
struct Intruso {
    const char* nome;
    bool collegamento;  // a symbolic link to "bersaglio.txt", else a file of its own
};
const Intruso kIntrusi[] = {{"un altro file", false}, {"un collegamento a un altro file", true}};

const QByteArray kAltro = "scritto da un altro\r\n";
const QByteArray kBersaglio = "un file dell'operatore\r\n";

class Scambiato : public BancoScrittura {
protected:
    void SetUp() override
    {
        BancoScrittura::SetUp();
        if (HasFatalFailure()) return;
        UnVoto();
        GestisceConfig(false);
        ASSERT_TRUE(QFileInfo::exists(cFileConfig));
        ASSERT_TRUE(QDir(archivio->Cartella()).mkdir(QStringLiteral("fuori")));
        File(QStringLiteral("bersaglio.txt"), kBersaglio);
    }
    // The intruder is made aside, in "fuori", and then renamed over the
    // provisional file in one step, as another program would swap it.
    void PreparaIntruso(const Intruso& i)
    {
        const QString aside = Percorso(QStringLiteral("fuori/intruso"));
        QFile::remove(aside);
        if (i.collegamento) {
            ASSERT_TRUE(QFile::link(Percorso(QStringLiteral("bersaglio.txt")), aside));
            return;
        }
        QFile f(aside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(kAltro), kAltro.size());
    }

    // The one name that appeared in the folder since `prima`: the
    // provisional file of the write under way (its name is the writer's
    // business).  The intruder takes its place.  Returns its path, as the
    // writer names it, or an empty text when no single new name is there.
    QString Scambia(const QStringList& prima)
    {
        QStringList nuovi;
        for (const QString& n : Cartella())
            if (!prima.contains(n)) nuovi << n;
        if (nuovi.size() != 1) {
            ADD_FAILURE() << "nomi nuovi nella cartella: " << nuovi.join(u' ').toStdString();
            return QString();
        }
        const QString provvisorio = QDir(archivio->Cartella()).canonicalPath() + u'/' + nuovi.first();
        if (std::rename(QFile::encodeName(Percorso(QStringLiteral("fuori/intruso"))).constData(),
                        QFile::encodeName(provvisorio).constData()) != 0) {
            ADD_FAILURE() << "scambio non riuscito: " << provvisorio.toStdString();
            return QString();
        }
        return provvisorio;
    }

    // What stands at the provisional name afterwards is the intruder as it
    // was swapped in, and the file the link points to is untouched.
    void IntrusoIntatto(const Intruso& i, const QString& provvisorio)
    {
        const QFileInfo info(provvisorio);
        if (i.collegamento) {
            EXPECT_TRUE(info.isSymLink()) << provvisorio.toStdString();
            EXPECT_EQ(info.symLinkTarget(), QFileInfo(Percorso(QStringLiteral("bersaglio.txt"))).canonicalFilePath());
        } else {
            EXPECT_FALSE(info.isSymLink());
            EXPECT_EQ(Leggi(provvisorio), kAltro);
        }
        EXPECT_EQ(Leggi(Percorso(QStringLiteral("bersaglio.txt"))), kBersaglio);
        QFile::remove(provvisorio);
    }
};

QString Perche(const QString& provvisorio)
{
    return QStringLiteral("il file provvisorio ") + QDir::toNativeSeparators(provvisorio) +
           QString::fromUtf8(" è stato sostituito da un altro");
}

// The writers that write the provisional file themselves: the intruder
// comes while they write it.
struct Scrittore {
    const char* nome;
    std::function<QString(Scambiato&)> destinazione;
    std::function<void()> scrive;
    // The failure the operator reads, from the destination and the reason.
    std::function<QString(const QString&, const QString&)> messaggio;
};

}  // namespace

TEST_F(Scambiato, AnExportOrTheConfigurationWhoseProvisionalFileIsSwappedIsNotPutInPlace)
{
    const QString esportazione = Percorso(QStringLiteral("voti.txt"));
    File(QStringLiteral("voti.txt"), "esportazione di ieri\r\n");
    const Scrittore scrittori[] = {
        {"esportazione", [&](Scambiato&) { return esportazione; },
         [&] { EsportaVoti(esportazione, kFormatoIride, true); },
         [](const QString& d, const QString& perche) {
             return QStringLiteral("Scrittura di ") + d + QStringLiteral(" fallita: ") + perche;
         }},
        {"configurazione", [](Scambiato&) { return cFileConfig; },
         [] {
             cConsiglio = QStringLiteral("Un altro nome");
             GestisceConfig(false);
         },
         [](const QString& d, const QString& perche) {
             return QStringLiteral("Scrittura di ") + d +
                    QStringLiteral(" Fallita: le impostazioni non sono state salvate (") + perche + u')';
         }},
    };
    for (const Scrittore& s : scrittori) {
        for (const Intruso& i : kIntrusi) {
            SCOPED_TRACE(std::string(s.nome) + ", " + i.nome);
            const QString d = s.destinazione(*this);
            const QByteArray vecchio = Leggi(d);
            PreparaIntruso(i);
            ASSERT_FALSE(HasFatalFailure());
            NuovaUI();
            const QStringList prima = Cartella();
            QString provvisorio;
            ImpostaGuastoScrittura([&](FaseScrittura fase, const QString&) {
                // Swapped once, in the middle of the write.
                if (fase == FaseScrittura::Scrittura && provvisorio.isEmpty()) {
                    provvisorio = Scambia(prima);
                    (*ui)->AttendiMsg(s.messaggio(d, Perche(provvisorio)));
                }
                return 0;
            });
            s.scrive();
            ImpostaGuastoScrittura({});
            ASSERT_FALSE(provvisorio.isEmpty());
            EXPECT_EQ((*ui)->Storia().size(), 1u);
            if (!(*ui)->Storia().empty()) EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
            EXPECT_EQ(Leggi(d), vecchio);
            IntrusoIntatto(i, provvisorio);
            EXPECT_EQ(Cartella(), prima);
        }
    }
}

TEST_F(Scambiato, AReportWhoseProvisionalFileIsSwappedWhileThePrinterWritesItIsNotPutInPlace)
{
    const QString pdf = Percorso(QStringLiteral("rapporto.pdf"));
    const QByteArray vecchio = "%PDF-1.4 la stampa di ieri\n%%EOF\n";
    for (const Intruso& i : kIntrusi) {
        SCOPED_TRACE(i.nome);
        File(QStringLiteral("rapporto.pdf"), vecchio);
        PreparaIntruso(i);
        ASSERT_FALSE(HasFatalFailure());
        NuovaUI();
        const QStringList prima = Cartella();
        Stampante().setOutputFileName(pdf);
        ASSERT_TRUE(ImpostaStampante(0, QStringLiteral("Prova")));
        // The job has begun with its first row: the printer is writing the
        // provisional file.
        StampaXY(1, 1, QStringLiteral("una riga"));
        const QString provvisorio = Scambia(prima);
        ASSERT_FALSE(provvisorio.isEmpty());
        StampaXY(2, 1, QStringLiteral("un'altra riga"));
        (*ui)->AttendiMsg(QStringLiteral("Impossibile scrivere il file ") + pdf + QStringLiteral(": ") +
                          Perche(provvisorio));
        FineStampa();
        EXPECT_EQ((*ui)->Storia().size(), 1u);
        if (!(*ui)->Storia().empty()) EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
        EXPECT_EQ(Leggi(pdf), vecchio);
        IntrusoIntatto(i, provvisorio);
        EXPECT_EQ(Cartella(), prima);
    }
}
