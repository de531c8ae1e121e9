// The update file run at every start: once it has run clean, the archive's
// configuration holds the program version's identifier, on a new
// installation too, and a second start finds it there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Database.h"
#include "platform/Testo.h"
#include "shell/Avvio.h"
#include "shell/Configurazione.h"
#include "shell/FileComandi.h"
#include "shell/Globali.h"
#include "shell/IstanzaUnica.h"
#include "shell/frmMain.h"
#include "support/BancoAvvio.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

using namespace obx;

namespace {

class PinnedHAvvio : public test::BancoAvvio {
protected:
    // One start on the archive, to the main window, then the end; the
    // first start of an archive is told that its configuration is missing.
    void Avvio(const QString& archivio, bool primo)
    {
        ImpostaConfigurazionePredefinita();
        test::FakeServices servizi;
        test::ScriptedUI ui;
        auto w = Avvia(ui, archivio, primo);
        ASSERT_TRUE(w);
        w.reset();
        dbArchivio.Close();
        lock.reset();
    }
    QString Ini(const QString& nome) const
    {
        QFile f(dati + nome + QStringLiteral(".ini"));
        return f.open(QIODevice::ReadOnly) ? FromCp1252(f.readAll()) : QString();
    }
};

}  // namespace

TEST_F(PinnedHAvvio, ACleanRunOfTheUpdateFileLeavesTheVersionsIdentifier)
{
    const QString versione = IdentificativoVersione();
    // An update named before this version, applied on the way.
    const QString vecchio = QStringLiteral("0.9.0");
    ASSERT_LT(vecchio.compare(versione), 0);
    struct Caso {
        const char* nome;
        QByteArray file;
        int righe;  // rows the updates leave in DELIBERE
    };
    const Caso casi[] = {
        {"nessuno", "' nessun aggiornamento da applicare\n", 0},
        {"gruppo_vuoto", "R:" + vecchio.toLatin1() + "\n", 0},
        {"gruppo", "R:" + vecchio.toLatin1() + "\nQ:INSERT INTO DELIBERE (iDeliberaDE) VALUES (3)\n", 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        {
            QFile f(prog + QStringLiteral("ListaPro.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        const QString nome = QString::fromLatin1(c.nome);
        const QString archivio = dati + nome + QStringLiteral(".db");
        // A new installation: a new archive, no configuration yet.
        Avvio(archivio, true);
        EXPECT_EQ(cLastIDAgg, versione);
        EXPECT_TRUE(Ini(nome).contains(QStringLiteral("cLastIDAgg=") + versione + QStringLiteral("\r\n")))
            << Ini(nome).toStdString();
        // The next start reads it back and applies nothing again.
        Avvio(archivio, false);
        EXPECT_EQ(cLastIDAgg, versione);
        Database db;
        db.Open(archivio);
        EXPECT_EQ(db.RowCount(QStringLiteral("DELIBERE")), c.righe);
        db.Close();
    }
}
