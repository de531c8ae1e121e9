// Every step of a write can fail: the creation of the new file, a write,
// the sync to the disk, the closing, the rename over the earlier file.  A
// fault injected in each step of the program's own writer shows that the
// export, a report's PDF, "Copia Archivi" and the configuration never say
// they succeeded then: the earlier file stays byte-identical, no provisional
// file is left, and the operator reads that the write failed and why.
//
// Replacing a file is one step: at every moment up to the rename the
// destination holds the earlier whole file (a program killed there leaves
// the operator's earlier copy, never no copy at all).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>

#include "exchange/BancoScambio.h"
#include "files-safe/BancoScrittura.h"
#include "platform/FileNuovo.h"
#include "reports/Stampa.h"
#include "shell/frmCopia.h"

using namespace obx;
using namespace obx::test;

namespace {

class Guasti : public BancoScrittura {
protected:
    void SetUp() override
    {
        BancoScrittura::SetUp();
        if (HasFatalFailure()) return;
        UnVoto();
    }
};

TEST_F(Guasti, AnExportThatCannotBeWrittenWholeSaysSoAndLeavesTheEarlierFile)
{
    const QString f = Percorso(QStringLiteral("voti.txt"));
    const QByteArray vecchio = "esportazione di ieri\r\n";
    for (const bool esistente : {true, false}) {
        for (const Fase& fase : kFasi) {
            SCOPED_TRACE(std::string(fase.nome) + (esistente ? ", file di prima" : ", nessun file"));
            QFile::remove(f);
            if (esistente) File(QStringLiteral("voti.txt"), vecchio);
            const QStringList prima = Cartella();
            NuovaUI();
            (*ui)->AttendiMsg(QStringLiteral("Scrittura di ") + f + QStringLiteral(" fallita: ") +
                              Perche(fase, f + kProvvisorio));
            {
                GuastoIn g([&](FaseScrittura quale, const QString&) { return quale == fase.fase ? fase.errore : 0; });
                EsportaVoti(f, kFormatoIride, true);
            }
            ASSERT_EQ((*ui)->Storia().size(), 1u);
            EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
            EXPECT_EQ(Leggi(f), esistente ? vecchio : QByteArray("(mancante)"));
            EXPECT_EQ(Cartella(), prima);
        }
    }
    // Without a fault the same export is written and said so.
    NuovaUI();
    (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
    EsportaVoti(f, kFormatoIride, true);
    EXPECT_NE(Leggi(f), vecchio);
}

TEST_F(Guasti, APdfThatCannotBeWrittenWholeSaysSoAndLeavesTheEarlierFile)
{
    const QString pdf = Percorso(QStringLiteral("rapporto.pdf"));
    const QByteArray vecchio = "%PDF-1.4 la stampa di ieri\n%%EOF\n";
    for (const Fase& fase : kFasi) {
        if (fase.fase == FaseScrittura::Scrittura) continue;  // the printer writes the pages itself
        SCOPED_TRACE(fase.nome);
        File(QStringLiteral("rapporto.pdf"), vecchio);
        const QStringList prima = Cartella();
        NuovaUI();
        (*ui)->AttendiMsg(QStringLiteral("Impossibile scrivere il file ") + pdf + QStringLiteral(": ") +
                          Perche(fase, pdf + kProvvisorio));
        {
            GuastoIn g([&](FaseScrittura quale, const QString&) { return quale == fase.fase ? fase.errore : 0; });
            Stampante().setOutputFileName(pdf);
            ASSERT_TRUE(ImpostaStampante(0, QStringLiteral("Prova")));
            StampaXY(1, 1, QStringLiteral("una riga"));
            FineStampa();
        }
        ASSERT_EQ((*ui)->Storia().size(), 1u);
        EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
        EXPECT_EQ(Leggi(pdf), vecchio);
        EXPECT_EQ(Cartella(), prima);
    }
}

// "Copia Archivi" over an earlier copy: up to the rename the earlier copy
// is there whole at every step; a fault in any step leaves it as it was.
TEST_F(Guasti, TheArchiveCopyReplacesAnEarlierCopyInOneStep)
{
    if (!QFileInfo::exists(cFileConfig)) File(QStringLiteral("prova.ini"), "[Archivio]\r\nTipo=1\r\n");
    ASSERT_TRUE(QDir(archivio->Cartella()).mkdir(QStringLiteral("copie")));
    dbArchivio.Close();
    const QByteArray sorgente = Leggi(cPathArchivio);
    const QString copia = Percorso(QStringLiteral("copie/copia.db"));
    const QByteArray vecchia = "la copia di ieri, tutta intera\r\n";
    auto cartellaCopie = [this] {
        return QDir(Percorso(QStringLiteral("copie")))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    auto copiaConGuasto = [&](const Fase* guasto, QStringList& visto) {
        GuastoIn g([&](FaseScrittura quale, const QString& destinazione) {
            // What stands at the copy's name while each step runs.
            if (QFileInfo(destinazione).fileName() == QStringLiteral("copia.db"))
                visto << QString::fromLatin1(Leggi(copia) == vecchia ? "vecchia" : "altro");
            return guasto && quale == guasto->fase ? guasto->errore : 0;
        });
        frmCopia c;
        c.ImpostaCartella(Percorso(QStringLiteral("copie")));
        c.getNuovoNome->setText(QStringLiteral("copia"));
        return c.cmdCopia_Click();
    };

    for (const Fase& fase : kFasi) {
        SCOPED_TRACE(fase.nome);
        File(QStringLiteral("copie/copia.db"), vecchia);
        QFile::remove(Percorso(QStringLiteral("copie/copia.ini")));
        const QStringList prima = cartellaCopie();
        NuovaUI();
        (*ui)->AttendiMsg(QStringLiteral("Il file ") + QDir::toNativeSeparators(copia) +
                          QString::fromUtf8(" esiste già.\nConfermi la sostituzione ?"));
        // The system's reason, not "archivi aperti": the archive is closed.
        (*ui)->AttendiMsg(QStringLiteral("Copia Fallita\nCopia su ") + copia + QStringLiteral(" fallita: ") +
                          Perche(fase, copia + kProvvisorio));
        QStringList visto;
        EXPECT_FALSE(copiaConGuasto(&fase, visto));
        ASSERT_FALSE((*ui)->Storia().empty());
        EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
        EXPECT_EQ(Leggi(copia), vecchia);
        EXPECT_EQ(cartellaCopie(), prima) << "no provisional file left";
        for (const QString& v : visto) EXPECT_EQ(v, QStringLiteral("vecchia"));
    }

    // Without a fault: the earlier copy whole at every step up to the
    // rename, the new one after it.
    File(QStringLiteral("copie/copia.db"), vecchia);
    NuovaUI();
    (*ui)->AttendiMsg(QStringLiteral("Il file ") + QDir::toNativeSeparators(copia) +
                      QString::fromUtf8(" esiste già.\nConfermi la sostituzione ?"));
    (*ui)->AttendiMsg(QStringLiteral("Copia Terminata\n") + QDir::toNativeSeparators(copia));
    QStringList visto;
    EXPECT_TRUE(copiaConGuasto(nullptr, visto));
    EXPECT_EQ(visto, (QStringList{QStringLiteral("vecchia"), QStringLiteral("vecchia"), QStringLiteral("vecchia"),
                                  QStringLiteral("vecchia"), QStringLiteral("vecchia")}));
    EXPECT_EQ(Leggi(copia), sorgente);
    EXPECT_EQ(cartellaCopie(), (QStringList{QStringLiteral("copia.db"), QStringLiteral("copia.ini")}));
}

TEST_F(Guasti, TheConfigurationThatCannotBeWrittenWholeLeavesTheEarlierFile)
{
    GestisceConfig(false);
    const QByteArray prima = Leggi(cFileConfig);
    for (const Fase& fase : kFasi) {
        SCOPED_TRACE(fase.nome);
        const QStringList cartella = Cartella();
        NuovaUI();
        (*ui)->AttendiMsg(QStringLiteral("Scrittura di ") + cFileConfig +
                          QStringLiteral(" Fallita: le impostazioni non sono state salvate (") +
                          Perche(fase, cFileConfig + kProvvisorio) + u')');
        cConsiglio = QStringLiteral("Un altro nome");
        {
            GuastoIn g([&](FaseScrittura quale, const QString&) { return quale == fase.fase ? fase.errore : 0; });
            GestisceConfig(false);
        }
        EXPECT_EQ((*ui)->Storia().size(), 1u);
        EXPECT_EQ(Leggi(cFileConfig), prima);
        EXPECT_EQ(Cartella(), cartella);
    }
}

}  // namespace
