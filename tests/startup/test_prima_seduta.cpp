// The first sitting's first step: a new archive in a folder of the
// operator's own.  A name in a folder that does not exist is refused in the
// archive dialog with one sentence that says what to do, the dialog left
// open; once the folder is made, the same name is taken.  The start-up
// asks again for such a name whatever dialog gave it, and writes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/Dialoghi.h"
#include "platform/FileNuovo.h"
#include "support/BancoAvvio.h"
#include "support/DialogoFileProva.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

using namespace obx;
using test::Invio;
using test::kTitoloArchivio;
using test::Mostra;
using test::Normale;
using test::Riscrive;

namespace {

const QString kMessaggio = QStringLiteral("non esiste: sceglierne una che esiste, oppure crearla");

class PrimaSeduta : public test::BancoAvvio {};

}  // namespace

TEST(DialogoArchivioCartellaMancante, ANameInAMissingFolderIsRefusedInTheDialogUntilTheFolderIsMade)
{
    test::EnsureQApp();
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString aula = d.path() + QStringLiteral("/aula");
    const auto dlg = DialogoFile(kTitoloArchivio, d.path(), QStringLiteral("Archivio (*.db)"), ModoFile::ApriOCrea);
    auto* nome = Mostra(dlg.get());
    ASSERT_TRUE(nome);

    // As the first sitting's step reads: a name in the folder "aula",
    // which is not there yet; the folder given whole, and as a new name in
    // a missing folder two levels down.
    for (const QString& digitato :
         {QStringLiteral("aula/aula.db"), aula + QStringLiteral("/aula.db"), QStringLiteral("aula/sotto/aula.db")}) {
        SCOPED_TRACE(digitato.toStdString());
        test::ScriptedUI ui;
        ui->AttendiMsg(kMessaggio, vbOK, true);
        Riscrive(nome, digitato);
        Invio(nome);
        ASSERT_EQ(ui->Storia().size(), 1u);
        // One sentence that names the folder and says how to get it.
        const QString testo = ui->Storia().front().testo;
        EXPECT_TRUE(testo.contains(QStringLiteral("mkdir -p"))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(d.path())) << testo.toStdString();
        EXPECT_FALSE(testo.contains(u'\n')) << testo.toStdString();
        EXPECT_EQ(ui->Storia().front().stile & 0x70, int(vbExclamation));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_NE(dlg->result(), int(QDialog::Accepted));
        EXPECT_FALSE(QFileInfo::exists(aula));
    }

    // The operator makes the folder and confirms the same name again.
    ASSERT_TRUE(QDir().mkpath(aula));
    Riscrive(nome, QStringLiteral("aula/aula.db"));
    {
        test::ScriptedUI ui;  // no box now
        Invio(nome);
    }
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
    ASSERT_EQ(dlg->selectedFiles().size(), 1);
    EXPECT_EQ(Normale(dlg->selectedFiles().first()), Normale(aula + QStringLiteral("/aula.db")));
}

// A file where a folder should be is told as such.
TEST(DialogoArchivioCartellaMancante, AFileWhereTheFolderShouldBeIsTold)
{
    test::EnsureQApp();
    QTemporaryDir d;
    QFile f(d.path() + QStringLiteral("/aula"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(AvvisoCartellaMancante(d.path() + QStringLiteral("/aula/aula.db")),
              d.path() + QStringLiteral("/aula non è una cartella: scegliere una cartella che esiste."));
    EXPECT_EQ(AvvisoCartellaMancante(d.path() + QStringLiteral("/aula.db")), QString());
}

// Whatever dialog gave it, a name in a missing folder is told at the start
// and asked again; nothing is written, no folder made, and the first
// sitting goes on once a folder that exists is chosen.
TEST_F(PrimaSeduta, TheStartAsksAgainForANameInAMissingFolderAndWritesNothing)
{
    test::FakeServices servizi;
    test::ScriptedUI ui;
    const QString mancante = dir.path() + QStringLiteral("/aula/aula.db");
    ui->AttendiApri(kTitoloArchivio, mancante);
    ui->AttendiMsg(kMessaggio, vbOK, true);
    ui->AttendiApri(kTitoloArchivio, dati + QStringLiteral("aula.db"));
    ui->AttendiMsg(dati + QStringLiteral("aula.ini non trovato"), vbOK);
    auto w = EseguiAvvio(lock, lockPath);
    ASSERT_TRUE(w);
    EXPECT_EQ(cPathArchivio, dati + QStringLiteral("aula.db"));
    EXPECT_TRUE(dbArchivio.IsOpen());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/aula")));
    EXPECT_EQ(ui->Storia().at(1).stile & 0x70, int(vbExclamation));
}

// The engine keeps its journal at the archive's name and "-journal": a name
// that leaves no room for it is refused at the start and asked again, and
// the longest that does is taken and written.
TEST_F(PrimaSeduta, AnArchiveNameWithNoRoomForItsJournalIsAskedAgain)
{
    test::FakeServices servizi;
    test::ScriptedUI ui;
    const qsizetype limite = LimiteNome(dati);
    const QString lungo = dati + QString(limite - 10, u'a') + QStringLiteral(".db");  // "-journal" one byte over
    const QString giusto = dati + QString(limite - 11, u'b') + QStringLiteral(".db");
    ui->AttendiApri(kTitoloArchivio, lungo);
    ui->AttendiMsg(QStringLiteral("Nome di archivio troppo lungo: ") + QFileInfo(lungo).fileName() +
                       QStringLiteral("\nIl nome può avere al più %1 byte").arg(limite - 8),
                   vbOK, true);
    ui->AttendiApri(kTitoloArchivio, giusto);
    ui->AttendiMsg(QStringLiteral("non trovato"), vbOK, true);
    auto w = EseguiAvvio(lock, lockPath);
    ASSERT_TRUE(w);
    EXPECT_EQ(cPathArchivio, giusto);
    EXPECT_FALSE(QFileInfo::exists(lungo));
    ASSERT_TRUE(dbArchivio.IsOpen());
    // Written for real: a row in, through the journal beside it.
    EXPECT_NO_THROW(dbArchivio.Execute(QStringLiteral("DELETE FROM EVENTI")));
}
