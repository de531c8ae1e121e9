// What the program does to keep its files safe touches only the files it
// made itself, and a failure is told as a failure, with its reason.
//
// - A write of the configuration killed at any step leaves, beside the
//   file, only its own provisional file, which the next start removes; the
//   operator's copies of the file stay, whatever their name and content;
//   a write still running in another instance is left to end.
// - A file name as long as the system takes is written: the provisional
//   file is shortened to fit, and stays the destination's own.
// - The check that the archive's folder can be written removes what a
//   start killed inside it left, and nothing else.
// - "Copia Archivi" says that the configuration was not copied, and why,
//   and a failed copy says the system's reason; a copy that fails at
//   start-up names what was found beside the archive.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/BancoScambio.h"
#include "files-safe/BancoScrittura.h"
#include "platform/FileNuovo.h"
#include "shell/frmCopia.h"
#include "support/BancoAvvio.h"
#include "support/ProcessoFiglio.h"

using namespace obx;
using namespace obx::test;

namespace {

// Runs lavoro in another process, as another instance of the program
// would, and waits for its end.
void InAltroProcesso(const std::function<void()>& lavoro)
{
    ProcessoFiglio figlio(lavoro);
    int stato = 0;
    ASSERT_GT(figlio.Pid(), 0);
    ASSERT_TRUE(figlio.Attende(stato));
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
}

// A name of exactly `byte` bytes in UTF-8, of the letter given repeated,
// ending with estensione.
QString NomeLungo(const QString& lettera, int byte, const QString& estensione)
{
    QString nome;
    while ((nome + lettera + estensione).toUtf8().size() <= byte) nome += lettera;
    while ((nome + estensione).toUtf8().size() < byte) nome += u'a';
    return nome + estensione;
}

class Residui : public BancoScrittura {
protected:
    void SetUp() override
    {
        BancoScrittura::SetUp();
        if (HasFatalFailure()) return;
        UnVoto();
    }
};

// A write of the configuration killed at each step: the file holds the
// earlier settings whole, and the next start removes the provisional file
// the write left and nothing else: not the operator's copies of the file,
// of any name and content, nor what the earlier versions of the program
// named their provisional files (an operator's file may bear those names).
// A name as long as the system takes goes the same way.
TEST_F(Residui, AConfigurationWriteKilledAtAnyStepCostsTheOperatorNoFile)
{
    const QByteArray configurazione = "'---- iTipoAssemblea\r\niTipoAssemblea=1\r\n'---- Consiglio\r\ncConsiglio=";
    const std::pair<const char*, QByteArray> dellOperatore[] = {
        {"prova.ini.backup", configurazione + "Copia di sicurezza\r\n"},
        {"prova.ini.BACKUP", configurazione + "Altra copia\r\n"},
        {"prova.ini.copia1", configurazione.left(20)},
        {"prova.ini.vecchi", ""},
        {"prova.ini.202612", configurazione + "Dicembre\r\n"},
        {"prova.ini.parziale", configurazione.left(30)},
        {"prova.ini.obx~parziale.bak", configurazione},
        {"Prova.ini.obx~parziale", configurazione},
    };
    for (const auto& [nome, dati] : dellOperatore) File(QString::fromLatin1(nome), dati);
    ASSERT_TRUE(QFile::link(QStringLiteral("prova.db"), Percorso(QStringLiteral("prova.ini.a1B2c3"))));

    const QString corto = cFileConfig;
    const QString lungo = Percorso(NomeLungo(QStringLiteral("è"), 255, QStringLiteral(".ini")));
    for (const QString& file : {corto, lungo}) {
        cFileConfig = file;
        cConsiglio = QStringLiteral("Consiglio di prima");
        GestisceConfig(false);
        const QByteArray prima = Leggi(cFileConfig);
        ASSERT_TRUE(prima.contains("cConsiglio=Consiglio di prima\r\n"));
        const auto cartella = Contenuto(archivio->Cartella());
        for (const Fase& fase : kFasi) {
            SCOPED_TRACE(std::to_string(QFile::encodeName(QFileInfo(file).fileName()).size()) + " byte, ucciso alla " +
                         fase.nome);
            cConsiglio = QStringLiteral("Consiglio nuovo");
            ASSERT_TRUE(UccisoA(fase.fase, [] { GestisceConfig(false); }));
            // What the kill left: the earlier file whole, the provisional
            // one beside it once it was made.
            EXPECT_EQ(Leggi(cFileConfig), prima);
            auto lasciato = Contenuto(archivio->Cartella());
            std::vector<QString> nuovi;
            for (const auto& [nome, dati] : lasciato)
                if (!cartella.count(nome)) nuovi.push_back(nome);
            ASSERT_EQ(nuovi.size(), fase.fase == FaseScrittura::Creazione ? 0u : 1u);
            if (!nuovi.empty()) {
                const QString n = nuovi.front();
                EXPECT_LE(QFile::encodeName(n).size(), 255);
                EXPECT_TRUE(n.endsWith(QStringLiteral(".ini") + kProvvisorio)) << n.toStdString();
                if (file == corto) EXPECT_EQ(n, QFileInfo(file).fileName() + kProvvisorio);
            }

            // The next start reads the earlier settings and leaves the
            // folder as it was before the write.
            cConsiglio.clear();
            GestisceConfig(true);
            EXPECT_EQ(cConsiglio, QStringLiteral("Consiglio di prima"));
            EXPECT_EQ(Contenuto(archivio->Cartella()), cartella);
        }
        EXPECT_TRUE((*ui)->Storia().empty());
    }
}

// Another instance starting on the same archive while this one writes the
// configuration (two users of one machine, two machines on one shared
// folder) leaves the write in hand to end; a second writer of the same file
// at that moment fails, saying why, instead of taking its file away.
TEST_F(Residui, AConfigurationWriteInHandIsLeftToEndByAnotherInstance)
{
    GestisceConfig(false);
    const QString provvisorio = cFileConfig + kProvvisorio;
    cConsiglio = QStringLiteral("Consiglio nuovo");
    bool visto = false;
    {
        GuastoIn g([&](FaseScrittura fase, const QString&) {
            if (fase != FaseScrittura::Sostituzione) return 0;
            visto = true;
            EXPECT_TRUE(QFileInfo::exists(provvisorio));
            // Another instance starts and reads the configuration.
            InAltroProcesso([] { GestisceConfig(true); });
            EXPECT_TRUE(QFileInfo::exists(provvisorio));
            // Another writer of the same file.
            FileNuovo altro(cFileConfig);
            EXPECT_FALSE(altro.open(QIODevice::WriteOnly));
            EXPECT_EQ(altro.errorString(), QStringLiteral("il file provvisorio ") + provvisorio +
                                               QString::fromUtf8(" è in uso da un'altra scrittura in corso"));
            return 0;
        });
        GestisceConfig(false);
    }
    EXPECT_TRUE(visto);
    EXPECT_TRUE((*ui)->Storia().empty()) << "the write ended and said nothing";
    EXPECT_TRUE(Leggi(cFileConfig).contains("cConsiglio=Consiglio nuovo\r\n"));
    EXPECT_FALSE(QFileInfo::exists(provvisorio));
}

// A configuration that cannot be written on a full disk says so, and why.
TEST_F(Residui, AConfigurationWriteOntoAFullDiskSaysWhy)
{
    if (!Monta(64)) GTEST_SKIP() << "tmpfs non montabile qui";
    cFileConfig = disco->path() + QStringLiteral("/aula.ini");
    GestisceConfig(false);
    const QByteArray prima = Leggi(cFileConfig);
    Riempie(0);
    if (HasFatalFailure()) return;
    cConsiglio = QStringLiteral("Consiglio nuovo");
    (*ui)->AttendiMsg(QStringLiteral("Scrittura di ") + cFileConfig +
                      QStringLiteral(" Fallita: le impostazioni non sono state salvate (scrittura interrotta: spazio "
                                     "esaurito sul disco)"));
    GestisceConfig(false);
    EXPECT_EQ(Leggi(cFileConfig), prima);
    EXPECT_EQ(QDir(disco->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("aula.ini"), QStringLiteral("riempitivo")}));
}

// Names of 247 to 255 bytes, which the system takes, are written: the
// provisional file is shortened to fit, in whole letters, and is the same
// for one name every time, so a write killed in the middle leaves a file
// the next write of that name removes.
TEST_F(Residui, ANameAsLongAsTheSystemTakesIsWritten)
{
    struct Caso {
        const char* lettera;
        int byte;
        const char* estensione;
    };
    const Caso casi[] = {
        {"v", 242, ".txt"}, {"v", 243, ".txt"}, {"v", 246, ".txt"}, {"v", 247, ".txt"}, {"v", 250, ".txt"},
        {"v", 255, ".txt"}, {"è", 254, ".txt"}, {"€", 255, ".txt"}, {"𝄞", 255, ".txt"}, {"𝄞", 255, ".testo"},
    };
    const auto prima = Contenuto(archivio->Cartella());
    for (const Caso& c : casi) {
        const QString estensione = QString::fromLatin1(c.estensione);
        const QString nome = NomeLungo(QString::fromUtf8(c.lettera), c.byte, estensione);
        SCOPED_TRACE(std::string(c.lettera) + " " + std::to_string(c.byte) + c.estensione);
        ASSERT_EQ(QFile::encodeName(nome).size(), c.byte);
        const QString f = Percorso(nome);
        NuovaUI();
        (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
        EsportaVoti(f, kFormatoIride, true);
        EXPECT_EQ(Record(f).size(), 1u);
        auto ora = Contenuto(archivio->Cartella());
        EXPECT_EQ(ora.erase(nome), 1u);
        EXPECT_EQ(ora, prima) << "no provisional file left";

        // Killed before its rename: the provisional file is the name's
        // beginning, its digest, its extension and the suffix.
        QFile::remove(f);
        ASSERT_TRUE(UccisoA(FaseScrittura::Sostituzione, [&] { EsportaVoti(f, kFormatoIride, true); }));
        ora = Contenuto(archivio->Cartella());
        ASSERT_EQ(ora.size(), prima.size() + 1);
        QString lasciato;
        for (const auto& [n, dati] : ora)
            if (!prima.count(n)) lasciato = n;
        EXPECT_LE(QFile::encodeName(lasciato).size(), 255);
        if (c.byte + kProvvisorio.size() > 255) {
            const QRegularExpression forma(QStringLiteral("^(.*)~[0-9a-f]{8}") +
                                           QRegularExpression::escape(estensione + kProvvisorio) + u'$');
            const auto m = forma.match(lasciato);
            ASSERT_TRUE(m.hasMatch()) << lasciato.toStdString();
            EXPECT_TRUE(nome.startsWith(m.captured(1))) << lasciato.toStdString();
            // All of the room but the digest, the extension, the suffix and
            // at most a letter's last bytes.
            EXPECT_GE(QFile::encodeName(m.captured(1)).size(), 255 - 9 - estensione.size() - kProvvisorio.size() - 3);
        } else {
            EXPECT_EQ(lasciato, nome + kProvvisorio);
        }
        EXPECT_EQ(lasciato, QFileInfo(PercorsoProvvisorio(f)).fileName());
        NuovaUI();
        (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
        EsportaVoti(f, kFormatoIride, true);
        ora = Contenuto(archivio->Cartella());
        EXPECT_EQ(ora.erase(nome), 1u);
        EXPECT_EQ(ora, prima) << "the leftover removed by the next write";
        QFile::remove(f);
    }
    // Two long names that differ only past what the provisional file keeps
    // of them have provisional files of their own.
    const QString a = Percorso(NomeLungo(QStringLiteral("v"), 250, QStringLiteral("1.txt")));
    const QString b = Percorso(NomeLungo(QStringLiteral("v"), 250, QStringLiteral("2.txt")));
    EXPECT_NE(PercorsoProvvisorio(a), PercorsoProvvisorio(b));
}

// "Copia Archivi" whose configuration cannot be copied: the database copy
// is there, the configuration's earlier copy is as it was, and the operator
// reads that the configuration was not copied, and why.
TEST_F(Residui, ACopyWhoseConfigurationFailsSaysSoAndWhy)
{
    if (!QFileInfo::exists(cFileConfig)) GestisceConfig(false);
    ASSERT_TRUE(QDir(archivio->Cartella()).mkdir(QStringLiteral("copie")));
    dbArchivio.Close();
    const QByteArray sorgente = Leggi(cPathArchivio);
    const QString db = Percorso(QStringLiteral("copie/copia.db"));
    const QString ini = Percorso(QStringLiteral("copie/copia.ini"));
    const QByteArray vecchioIni = "[la configurazione della copia di ieri]\r\n";
    for (const bool esistente : {true, false}) {
        for (const Fase& fase : kFasi) {
            SCOPED_TRACE(std::string(fase.nome) + (esistente ? ", copia di prima" : ", nessuna copia"));
            QFile::remove(db);
            QFile::remove(ini);
            if (esistente) File(QStringLiteral("copie/copia.ini"), vecchioIni);
            NuovaUI();
            if (esistente)
                (*ui)->AttendiMsg(QStringLiteral("Il file ") + ini +
                                  QString::fromUtf8(" esiste già.\nConfermi la sostituzione ?"));
            (*ui)->AttendiMsg(QString::fromUtf8("Copia Incompleta\nL'archivio è stato copiato in ") + db +
                              QString::fromUtf8(", ma la configurazione non è stata copiata.\nCopia su ") + ini +
                              QStringLiteral(" fallita: ") + Perche(fase, ini + kProvvisorio));
            {
                GuastoIn g([&](FaseScrittura quale, const QString& destinazione) {
                    return quale == fase.fase && QFileInfo(destinazione).fileName() == QStringLiteral("copia.ini")
                               ? fase.errore
                               : 0;
                });
                frmCopia c;
                c.ImpostaCartella(Percorso(QStringLiteral("copie")));
                c.getNuovoNome->setText(QStringLiteral("copia"));
                EXPECT_FALSE(c.cmdCopia_Click());
            }
            ASSERT_FALSE((*ui)->Storia().empty());
            EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
            EXPECT_EQ(Leggi(db), sorgente);
            EXPECT_EQ(Leggi(ini), esistente ? vecchioIni : QByteArray("(mancante)"));
            EXPECT_EQ(QDir(Percorso(QStringLiteral("copie"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      (esistente ? QStringList{QStringLiteral("copia.db"), QStringLiteral("copia.ini")}
                                 : QStringList{QStringLiteral("copia.db")}));
        }
    }
    // An archive without a configuration is copied whole without one.
    QFile::remove(db);
    QFile::remove(ini);
    QFile::remove(cFileConfig);
    NuovaUI();
    (*ui)->AttendiMsg(QStringLiteral("Copia Terminata\n") + db);
    frmCopia c;
    c.ImpostaCartella(Percorso(QStringLiteral("copie")));
    c.getNuovoNome->setText(QStringLiteral("copia"));
    EXPECT_TRUE(c.cmdCopia_Click());
    EXPECT_EQ(Leggi(db), sorgente);
    EXPECT_FALSE(QFileInfo::exists(ini));
}

// "Copia Archivi" onto a full disk: with no room for the database the copy
// fails, saying the disk is full; with room for the database alone the
// configuration is said not copied, for the same reason.
TEST_F(Residui, ACopyOntoAFullDiskSaysTheDiskIsFull)
{
    if (!QFileInfo::exists(cFileConfig)) GestisceConfig(false);
    dbArchivio.Close();
    const QByteArray sorgente = Leggi(cPathArchivio);
    ASSERT_EQ(sorgente.size() % 4096, 0);
    struct Caso {
        const char* caso;
        qint64 libero;
        bool dbCopiato;
    };
    const Caso casi[] = {
        {"niente spazio", 0, false},
        {"spazio per il solo archivio", sorgente.size(), true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.caso);
        if (!Monta(1024)) GTEST_SKIP() << "tmpfs non montabile qui";
        const QString db = disco->path() + QStringLiteral("/copia.db");
        const QString ini = disco->path() + QStringLiteral("/copia.ini");
        Riempie(k.libero);
        if (HasFatalFailure()) return;
        NuovaUI();
        const QString perche = QStringLiteral(" fallita: scrittura interrotta: spazio esaurito sul disco");
        if (k.dbCopiato)
            (*ui)->AttendiMsg(QString::fromUtf8("Copia Incompleta\nL'archivio è stato copiato in ") + db +
                              QString::fromUtf8(", ma la configurazione non è stata copiata.\nCopia su ") + ini +
                              perche);
        else
            (*ui)->AttendiMsg(QStringLiteral("Copia Fallita\nCopia su ") + db + perche);
        frmCopia c;
        c.ImpostaCartella(disco->path());
        c.getNuovoNome->setText(QStringLiteral("copia"));
        EXPECT_FALSE(c.cmdCopia_Click());
        EXPECT_EQ(Leggi(db), k.dbCopiato ? sorgente : QByteArray("(mancante)"));
        EXPECT_FALSE(QFileInfo::exists(ini));
        EXPECT_EQ(QDir(disco->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), k.dbCopiato ? 2 : 1);
        ::umount2(QFile::encodeName(disco->path()).constData(), MNT_DETACH);
        montato = false;
    }
}

// ---------------------------------------------------------------------------
// At start-up

using AvvioResidui = test::BancoAvvio;

// The check that the archive's folder can be written, killed between the
// making and the removal of its file, left an empty hidden file of its own
// name; the next start removes such files and only them.
TEST_F(AvvioResidui, TheWritabilityCheckRemovesOnlyWhatAnEarlierCheckLeft)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    test::ArchivioNuovo(archivio);
    struct Residuo {
        const char* nome;
        const char* contenuto;  // nullptr: a link to the archive; "/": a folder
        bool via;
    };
    const Residuo residui[] = {
        {".obx-scrittura-Ab12Cd", "", true},
        {".obx-scrittura-000000", "", true},
        {".obx-scrittura-zzzzzz", "del gestore", false},
        {".obx-scrittura-mio.tx", "", false},
        {".obx-scrittura-Ab12C", "", false},
        {".obx-scrittura-Ab12Cd7", "", false},
        {"obx-scrittura-Ab12Cd", "", false},
        {".OBX-SCRITTURA-Ab12Cd", "", false},
        {".obx-scrittura-L1nk00", nullptr, false},
        {".obx-scrittura-Cart00", "/", false},
    };
    for (const Residuo& r : residui) {
        const QString p = dati + QString::fromLatin1(r.nome);
        if (!r.contenuto) {
            ASSERT_TRUE(QFile::link(QStringLiteral("aula.db"), p));
        } else if (QByteArray(r.contenuto) == "/") {
            ASSERT_TRUE(QDir().mkdir(p));
        } else {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(r.contenuto);
        }
    }
    test::ScriptedUI ui;
    auto w = Avvia(ui, archivio);
    ASSERT_TRUE(w);
    for (const Residuo& r : residui) {
        const QFileInfo fi(dati + QString::fromLatin1(r.nome));
        EXPECT_EQ(fi.exists() || fi.isSymLink(), !r.via) << r.nome;
    }
    // The check itself leaves none of its own.
    for (const QString& n : QDir(dati).entryList(QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (!n.startsWith(QStringLiteral(".obx-scrittura-"))) continue;
        EXPECT_TRUE(std::any_of(std::begin(residui), std::end(residui), [&](const Residuo& r) {
            return !r.via && n == QString::fromLatin1(r.nome);
        })) << n.toStdString();
    }
    w.reset();
}

// A copy of what lies beside the archive that fails at start-up names what
// was found there, whichever file's copy failed, and why.
TEST_F(AvvioResidui, AStartUpCopyThatFailsNamesWhatWasFoundBesideTheArchive)
{
    const QString archivio = dati + QStringLiteral("aula.db");
    const QString giornale = archivio + QStringLiteral("-journal");
    for (const char* quale : {"aula.db", "aula.db-journal"}) {
        SCOPED_TRACE(quale);
        for (const QString& d : QDir(dati).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(dati + d).removeRecursively();
        for (const QString& f : QDir(dati).entryList(QDir::Files | QDir::Hidden)) QFile::remove(dati + f);
        test::ArchivioNuovo(archivio);
        {
            QFile f(giornale);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(504, '\0'));
        }
        GuastoIn g([&](FaseScrittura fase, const QString& destinazione) {
            return fase == FaseScrittura::Creazione && destinazione.contains(QStringLiteral(".trovati-")) &&
                           QFileInfo(destinazione).fileName() == QString::fromLatin1(quale)
                       ? EACCES
                       : 0;
        });
        test::ScriptedUI ui;
        ui->AttendiApri(test::kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        // The copy that cannot be made is told, naming what was found and
        // the file that failed, and the start goes on.
        ui->AttendiMsg(QStringLiteral("Accanto all'archivio ") + archivio + QStringLiteral(" c'era ") + giornale +
                           QStringLiteral(": "),
                       vbOK, true);
        auto principale = EseguiAvvio(lock, lockPath);
        EXPECT_NE(principale, nullptr);
        bool detto = false;
        for (const auto& m : ui->Storia()) {
            if (!m.testo.contains(QStringLiteral("non sono stati copiati"))) continue;
            detto = true;
            EXPECT_TRUE(m.testo.contains(QStringLiteral("copiare ") + dati + QString::fromLatin1(quale) + u' '))
                << m.testo.toStdString();
            EXPECT_TRUE(m.testo.contains(QStringLiteral("permesso negato"))) << m.testo.toStdString();
        }
        EXPECT_TRUE(detto);
        principale.reset();
        dbArchivio.Close();
        lock.reset();
    }
}

}  // namespace
