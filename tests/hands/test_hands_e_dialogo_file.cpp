// The archive's file dialog takes a folder, then a name: a folder typed in
// the name field and confirmed is entered and the field emptied, so that
// the name typed next lands in that folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/Dialoghi.h"
#include "support/DialogoFileProva.h"
#include "support/QtApp.h"

using namespace obx;
using test::Digita;
using test::Invio;
using test::Mostra;
using test::Normale;

// Each case types a folder into the name field and presses Enter: the dialog must stay open, enter
// that folder and empty the field, and then a file name typed there is accepted inside it.
TEST(DialogoFileArchivio, AFolderTypedAndConfirmedIsEnteredThenTheNameTypedNextIsInIt)
{
    test::EnsureQApp();
    QTemporaryDir d;
    // The dialog opens on the temporary directory, so "aula" is one level below where it starts.
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("aula")));
    const QString aula = d.path() + QStringLiteral("/aula");
    struct Caso {
        const char* nome;
        ModoFile modo;
        QString cartella;  // as typed
    };
    // The cases are a full path, the same path with a trailing slash, a bare name that the dialog
    // resolves from its starting folder, and a full path in save mode.
    const std::vector<Caso> casi = {
        {"percorso intero, archivio", ModoFile::ApriOCrea, aula},
        {"con la barra finale, archivio", ModoFile::ApriOCrea, aula + u'/'},
        {"nome della cartella, archivio", ModoFile::ApriOCrea, QStringLiteral("aula")},
        {"percorso intero, esportazione", ModoFile::Salva, aula},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto dlg = DialogoFile(QStringLiteral("Selezione Archivio di Riferimento"), d.path(),
                                     QStringLiteral("Archivio (*.db)"), c.modo);
        // Mostra returns the dialog's name field, or null when there is none.
        auto* nome = Mostra(dlg.get());
        ASSERT_TRUE(nome);
        Digita(nome, c.cartella);
        Invio(nome);
        // Enter on a folder does not accept the dialog.
        EXPECT_TRUE(dlg->isVisible());
        // Both sides go through Normale before they are compared.
        EXPECT_EQ(Normale(dlg->directory().absolutePath()), Normale(aula));
        EXPECT_EQ(nome->text().toStdString(), "");
        // Only the first case is photographed, and only when OBX_SCREENSHOT_DIR is set.
        if (const QString foto = qEnvironmentVariable("OBX_SCREENSHOT_DIR"); !foto.isEmpty() && &c == &casi.front())
            EXPECT_TRUE(dlg->grab().save(foto + QStringLiteral("/dialogo_file_cartella_entrata.png")));

        Digita(nome, QStringLiteral("aula.db"));
        Invio(nome);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
        ASSERT_EQ(dlg->selectedFiles().size(), 1);
        // The file name typed after entering the folder resolves inside it, not in the starting
        // directory.
        EXPECT_EQ(Normale(dlg->selectedFiles().first()), Normale(aula + QStringLiteral("/aula.db")));
    }
}

// A name that is a file is still taken at once.
TEST(DialogoFileArchivio, AFileNameIsTakenAsBefore)
{
    test::EnsureQApp();
    QTemporaryDir d;
    // An empty aula.db is created so the typed name is an existing file; the temporary QFile
    // closes it when destroyed.
    QFile(d.path() + QStringLiteral("/aula.db")).open(QIODevice::WriteOnly);
    const auto dlg = DialogoFile(QStringLiteral("Selezione Archivio di Riferimento"), d.path(),
                                 QStringLiteral("Archivio (*.db)"), ModoFile::ApriOCrea);
    auto* nome = Mostra(dlg.get());
    ASSERT_TRUE(nome);
    Digita(nome, QStringLiteral("aula.db"));
    Invio(nome);
    // The first Enter accepts, with no folder step.
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
    ASSERT_EQ(dlg->selectedFiles().size(), 1);
    EXPECT_EQ(Normale(dlg->selectedFiles().first()), Normale(d.path() + QStringLiteral("/aula.db")));
}
