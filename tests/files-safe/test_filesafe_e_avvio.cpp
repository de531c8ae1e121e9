// The start-up meets what lies at the archive's name: only a whole archive
// of the program is upkept and opened; anything else stops the start with
// nothing written, the last good ".old" first of all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

#include "platform/Database.h"
#include "shell/Avvio.h"
#include "shell/Configurazione.h"
#include "shell/Globali.h"
#include "shell/IstanzaUnica.h"
#include "shell/Manutenzione.h"
#include "shell/Schema.h"
#include "shell/frmMain.h"
#include "support/ArchivioProva.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

using namespace obx;
using obx::test::Impronta;

namespace {

const QString kTitoloArchivio = QStringLiteral("Selezione Archivio di Riferimento");

// A folder for the program and one for the data; the start-up is run on a
// chosen archive with the dialogs scripted.
class AvvioFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureQApp();
        ASSERT_TRUE(dir.isValid());
        prog = dir.path() + QStringLiteral("/prog/");
        dati = dir.path() + QStringLiteral("/dati/");
        QDir().mkpath(prog);
        QDir().mkpath(dati);
        cCartellaProgramma = prog;
        lockPath = dir.path() + QStringLiteral("/obx.lock");
        ImpostaConfigurazionePredefinita();
        AzzeraStatoSeduta();
        dbArchivio.Close();
    }
    void TearDown() override
    {
        dbArchivio.Close();
        lock.reset();
    }

    std::unique_ptr<frmMain> Avvia(test::ScriptedUI& ui, const QString& archivio)
    {
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        return EseguiAvvio(lock, lockPath);
    }

    QTemporaryDir dir;
    QString prog, dati, lockPath;
    std::unique_ptr<IstanzaUnica> lock;
};

// A whole archive at `percorso` with `voti` vote rows.
void ArchivioConVoti(const QString& percorso, int voti)
{
    const QString prima = cPathArchivio;
    cPathArchivio = percorso;
    {
        test::ScriptedUI ui;
        ASSERT_TRUE(GestisceArchivi(QStringLiteral("C"), true));
    }
    cPathArchivio = prima;
    Database db;
    db.Open(percorso);
    db.BeginTrans();
    for (int i = 0; i < voti; ++i)
        db.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, iFavorevoliVT) VALUES ('P', ?)"), {i});
    db.CommitTrans();
}

int Righe(const QString& archivio, const QString& tabella)
{
    Database db;
    db.Open(archivio);
    return int(db.RowCount(tabella));
}

// A file with the tables given, each from the schema without the fields
// named in `senza`, and the extra definitions in `altro`.
void FileConTabelle(const QString& percorso, const std::vector<int>& tabelle, const QStringList& senza = {},
                    const QStringList& altro = {})
{
    Database db;
    db.Create(percorso);
    for (int i : tabelle) {
        const tTabella t = DefinisceTabella(i);
        std::vector<DefCampo> campi;
        for (int j = 0; j < t.NumCampi(); ++j)
            if (!senza.contains(t.cNomeCampo[j])) campi.push_back(t.Campo(j));
        db.CreateTable(t.cNomeTabella, campi);
    }
    for (const QString& a : altro) db.Execute(a);
}

}  // namespace

TEST_F(AvvioFile, AFileThatIsNotAWholeArchiveStopsTheStartWithNothingWritten)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> prepara;
        const char* trovato;  // in the message that ends the program
    };
    const std::vector<Caso> casi = {
        {"una sola tabella VOTI (x)",
         [](const QString& p) { FileConTabelle(p, {}, {}, {QStringLiteral("CREATE TABLE VOTI (x TEXT(10))")}); },
         "manca la tabella ANAGRAFE"},
        {"le cinque tabelle ma VOTI (x)",
         [](const QString& p) {
             FileConTabelle(p, {1, 2, 3, 5}, {}, {QStringLiteral("CREATE TABLE VOTI (x TEXT(10))")});
         },
         "la tabella VOTI non ha il campo lCodiceVT"},
        {"la sola ANAGRAFE intera", [](const QString& p) { FileConTabelle(p, {1}); }, "manca la tabella DELIBERE"},
        {"quattro tabelle, senza LEGGI",
         [](const QString& p) {
             FileConTabelle(p, {1, 2, 3, 4});
         },
         "manca la tabella LEGGI"},
        {"EVENTI senza la sua chiave",
         [](const QString& p) {
             FileConTabelle(p, {1, 2, 3, 4, 5}, {"lCodiceEV"});
         },
         "la tabella EVENTI non ha il campo lCodiceEV"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString archivio = dati + QStringLiteral("aula.db");
        const QString old = dati + QStringLiteral("aula.old");
        QFile::remove(archivio);
        QFile::remove(old);
        ArchivioConVoti(old, 332);
        c.prepara(archivio);
        const QByteArray file = Impronta(archivio), copia = Impronta(old);

        test::ScriptedUI ui;
        ui->AttendiApri(kTitoloArchivio, archivio);
        ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        ui->AttendiMsg(QStringLiteral(" Errore  3343"), vbOK, true);
        ui->AttendiMsg(QStringLiteral("Riorganizzazione Fallita"));
        ui->AttendiMsg(QStringLiteral("Archivio danneggiato: ") + archivio, vbOK, true);
        EXPECT_FALSE(EseguiAvvio(lock, lockPath));
        lock.reset();
        const QString testo = ui->Storia().empty() ? QString() : ui->Storia().back().testo;
        EXPECT_TRUE(testo.contains(QString::fromUtf8(c.trovato))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("L'ultimo archivio integro è la copia ") + old))
            << testo.toStdString();
        EXPECT_FALSE(dbArchivio.IsOpen());
        EXPECT_EQ(Impronta(archivio), file);
        EXPECT_EQ(Impronta(old), copia);
        EXPECT_EQ(Righe(old, QStringLiteral("VOTI")), 332);
        EXPECT_FALSE(QFileInfo::exists(archivio + QStringLiteral(".compatta")));
    }
}

// An archive of an older program lacks fields that the restructuring adds
// (the vice-secretary of a vote, the sixth level of an act) and the
// indexes: it is still taken, kept as ".old" and brought to the schema.
TEST_F(AvvioFile, AnOlderArchiveLackingFieldsIsStillTakenAndRestructured)
{
    const QString archivio = dati + QStringLiteral("vecchio.db");
    FileConTabelle(archivio, {1, 2, 3, 4, 5}, {"cSegretario2VT", "cIDSubSubSubLG", "cIrideIdAN"},
                   {QStringLiteral("INSERT INTO VOTI (cPaleseVT, iFavorevoliVT) VALUES ('P', 12)")});
    test::ScriptedUI ui;
    auto w = Avvia(ui, archivio);
    ASSERT_TRUE(w);
    EXPECT_TRUE(dbArchivio.FieldExists(QStringLiteral("VOTI"), QStringLiteral("cSegretario2VT")));
    EXPECT_TRUE(dbArchivio.FieldExists(QStringLiteral("LEGGI"), QStringLiteral("cIDSubSubSubLG")));
    EXPECT_TRUE(dbArchivio.FieldExists(QStringLiteral("ANAGRAFE"), QStringLiteral("cIrideIdAN")));
    EXPECT_TRUE(dbArchivio.IndexExists(QStringLiteral("ANAGRAFE"), QStringLiteral("TAG_B")));
    EXPECT_EQ(dbArchivio.RowCount(QStringLiteral("VOTI")), 1);
    w.reset();
    dbArchivio.Close();
    EXPECT_EQ(Righe(dati + QStringLiteral("vecchio.old"), QStringLiteral("VOTI")), 1);
}
