// What the exchange-file tests share: a fixture archive with the small
// council of the support fixture, scripted dialogs, files written in a
// temporary folder as raw bytes, the agenda read back, and exported files
// split into records and fields.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/Database.h"
#include "platform/Testo.h"
#include "reports/Scambio.h"
#include "shell/Configurazione.h"
#include "shell/Globali.h"
#include "support/ArchivioProva.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

namespace obx::test {

// One row of "DELIBERE" as the import leaves it (texts right-trimmed).
struct RigaDelibera {
    int numero = 0;
    QString titolino, protocollo, tipo, titolo;
    int quorum = 0;
    QString riga1, riga2, riga3;
    QVariant posizione;
    bool regolamentoNullo = false, articoloNullo = false, gruppoNullo = false;
};

inline std::vector<RigaDelibera> Delibere()
{
    std::vector<RigaDelibera> v;
    Recordset rs = dbArchivio.OpenTable(cTabelle[2], QStringLiteral("TAG_A"));
    for (; !rs.Eof(); rs.MoveNext()) {
        auto t = [&rs](const char* c) { return RTrimSpazi(rs.Field(QString::fromLatin1(c)).toString()); };
        RigaDelibera r;
        r.numero = rs.Field(QStringLiteral("iDeliberaDE")).toInt();
        r.titolino = t("cTitolinoDE");
        r.protocollo = t("cProtocolloDE");
        r.tipo = t("cTipoArgDE");
        r.titolo = t("cTitoloDE");
        r.quorum = rs.Field(QStringLiteral("iQuorumDE")).toInt();
        r.riga1 = t("cTitolino1DE");
        r.riga2 = t("cTitolino2DE");
        r.riga3 = t("cTitolino3DE");
        r.posizione = rs.Field(QStringLiteral("iPosOdGDE"));
        r.regolamentoNullo = !rs.Field(QStringLiteral("iNumOdGRegolamDE")).isValid();
        r.articoloNullo = !rs.Field(QStringLiteral("cArticoloDE")).isValid();
        r.gruppoNullo = !rs.Field(QStringLiteral("cGruppoDE")).isValid();
        v.push_back(r);
    }
    return v;
}

// The titles of the agenda in key order: enough to see that it did not change.
inline QStringList Titoli()
{
    QStringList l;
    for (const RigaDelibera& r : Delibere()) l << QString::number(r.numero) + u' ' + r.titolo;
    return l;
}

// The records of an exported file: every line must end with CR LF and
// every field with "@"; the fields come back without their "@".
inline std::vector<QStringList> Record(const QString& percorso)
{
    std::vector<QStringList> v;
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "file non scritto: " << percorso.toStdString();
        return v;
    }
    const QByteArray dati = f.readAll();
    if (dati.isEmpty()) return v;
    EXPECT_TRUE(dati.endsWith("\r\n"));
    for (const QByteArray& riga : dati.split('\n')) {
        if (riga.isEmpty()) continue;
        EXPECT_TRUE(riga.endsWith('\r')) << "riga senza CR: " << riga.toStdString();
        QString testo = FromCp1252(riga.chopped(1));
        EXPECT_TRUE(testo.endsWith(u'@')) << testo.toStdString();
        testo.chop(1);
        v.push_back(testo.split(u'@'));
    }
    return v;
}

// What the guard of the files the program holds calls each of them, and
// the message with which a writer refuses one.
namespace tenuti {
inline const char* const kArchivio = "l'archivio aperto";
inline const char* const kGiornale = "il giornale delle transazioni (-journal) dell'archivio aperto";
inline const char* const kWal = "il registro delle scritture (-wal) dell'archivio aperto";
inline const char* const kShm = "l'indice condiviso (-shm) dell'archivio aperto";
inline const char* const kConfigurazione = "il file di configurazione dell'archivio aperto";
inline const char* const kOld = "la copia di sicurezza (.old) dell'archivio aperto";
inline const char* const kLog = "il LogFile del tabellone";
inline const char* const kIrrisolto = nullptr;  // the links cannot be followed

inline QString Avviso(const QString& percorso, const char* cosa)
{
    if (!cosa)
        return QStringLiteral("Il nome ") + percorso +
               QString::fromUtf8(" passa per collegamenti simbolici che non si risolvono (troppi o circolari) e non "
                                 "può essere scritto.\nScegliere un altro nome.");
    return QStringLiteral("Il file ") + percorso + QString::fromUtf8(" è ") + QString::fromUtf8(cosa) +
           QString::fromUtf8(" e non può essere sovrascritto.\nScegliere un altro nome.");
}
}  // namespace tenuti

class BancoScambio : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQApp();
        ImpostaConfigurazionePredefinita();
        AzzeraStatoSeduta();
        iModoVoto = 0;
        bConsoleAperta = false;
        archivio = std::make_unique<ArchivioProva>(1);
        ASSERT_TRUE(archivio->Valido());
        archivio->Consiglieri();
        archivio->Argomenti();
        ui = std::make_unique<ScriptedUI>();
    }
    void TearDown() override
    {
        ui.reset();
        archivio.reset();
        iModoVoto = 0;
        bConsoleAperta = false;
    }

    QString Percorso(const QString& nome) const { return archivio->Cartella() + nome; }

    // One open vote on item 1 (8 present, 5 yes, 2 no, 1 abstention), so
    // that an export has something to write.
    static void UnVoto()
    {
        dbArchivio.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, iDeliberaVT, iPresentiVT, iFavorevoliVT, "
                                          "iContrariVT, iAstenutiVT) VALUES ('P', 1, 8, 5, 2, 1);"));
    }

    // Writes the bytes as they stand into a file of the archive's folder.
    QString File(const QString& nome, const QByteArray& dati) const
    {
        QFile f(Percorso(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
        return f.fileName();
    }

    // A chain of n symbolic links in the archive's folder: nome -> anelli1
    // -> ... -> anelli<n-1> -> bersaglio (anelli: nome when not given).
    void Catena(const QString& nome, int n, const QString& bersaglio, const QString& anelli = {}) const
    {
        const QString prefisso = anelli.isEmpty() ? nome : anelli;
        QString dopo = bersaglio;
        for (int i = n - 1; i >= 1; --i) {
            const QString anello = prefisso + QString::number(i);
            ASSERT_TRUE(QFile::link(dopo, Percorso(anello)));
            dopo = anello;
        }
        ASSERT_TRUE(QFile::link(dopo, Percorso(nome)));
    }

    // An agenda file of the lines given, Windows-1252 with CR LF.
    QString Agenda(const QStringList& righe, const QString& nome = QStringLiteral("odg.txt")) const
    {
        QByteArray dati;
        for (const QString& r : righe) dati += ToCp1252(r) + "\r\n";
        return File(nome, dati);
    }

    std::unique_ptr<ArchivioProva> archivio;
    std::unique_ptr<ScriptedUI> ui;
};

}  // namespace obx::test
