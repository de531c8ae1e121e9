// A start of the whole program in a temporary folder: "prog/" stands for
// the program's folder (where the update file lives), "dati/" for the
// archives' folder; the start-up runs on a chosen archive with the dialogs
// scripted.  Also what the start-up tests read and make on the side.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/Database.h"
#include "platform/Dialoghi.h"
#include "shell/Avvio.h"
#include "shell/Configurazione.h"
#include "shell/Globali.h"
#include "shell/IstanzaUnica.h"
#include "shell/Manutenzione.h"
#include "shell/frmMain.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

namespace obx::test {

inline const QString kTitoloArchivio = QStringLiteral("Selezione Archivio di Riferimento");

class BancoAvvio : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQApp();
        ASSERT_TRUE(dir.isValid());
        prog = dir.path() + QStringLiteral("/prog/");
        dati = dir.path() + QStringLiteral("/dati/");
        QDir().mkpath(prog);
        QDir().mkpath(dati);
        cCartellaProgramma = prog;
        lockPath = dir.path() + QStringLiteral("/obx.lock");
        ImpostaConfigurazionePredefinita();
        AzzeraStatoSeduta();
        iModoVoto = 0;
        dbArchivio.Close();
    }
    void TearDown() override
    {
        dbArchivio.Close();
        lock.reset();
        iModoVoto = 0;
    }

    // Starts the program on `archivio`, chosen in the first dialog, with
    // ui answering; senzaConfigurazione: the missing configuration file is
    // told and accepted.  The main window, or nullptr.
    std::unique_ptr<frmMain> Avvia(ScriptedUI& ui, const QString& archivio, bool senzaConfigurazione = true)
    {
        ui->AttendiApri(kTitoloArchivio, archivio);
        if (senzaConfigurazione) ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
        return EseguiAvvio(lock, lockPath);
    }

    QTemporaryDir dir;
    QString prog, dati, lockPath;
    std::unique_ptr<IstanzaUnica> lock;
};

// Rows of a table, read straight from the file.
inline int Righe(const QString& archivio, const QString& tabella)
{
    Database db;
    db.Open(archivio);
    return int(db.RowCount(tabella));
}

// A new sound archive at `percorso`, made as the program makes it.
inline void ArchivioNuovo(const QString& percorso)
{
    const QString prima = cPathArchivio;
    cPathArchivio = percorso;
    {
        ScriptedUI ui;
        ASSERT_TRUE(GestisceArchivi(QStringLiteral("C"), true));
    }
    cPathArchivio = prima;
}

// A whole archive at `percorso` with `voti` vote rows.
inline void ArchivioConVoti(const QString& percorso, int voti)
{
    ArchivioNuovo(percorso);
    Database db;
    db.Open(percorso);
    db.BeginTrans();
    for (int i = 0; i < voti; ++i)
        db.Execute(QStringLiteral("INSERT INTO VOTI (cPaleseVT, iFavorevoliVT) VALUES ('P', ?)"), {i});
    db.CommitTrans();
}

}  // namespace obx::test
