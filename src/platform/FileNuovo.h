// Files written whole or not at all.  A file the program writes for the
// operator (an export, a report's PDF, a copy, the configuration) is made
// new beside its destination under a provisional name, written, synced to
// the disk and closed, and only then renamed over the destination in one
// step: at every moment the destination holds the earlier whole file or the
// new whole one.  A failure of any step (write, sync, close, rename) leaves
// the earlier file as it was, removes the provisional one and says why.
//
// The provisional name is decided here alone, for every writer: the
// destination's name and ".obx~parziale", a mark no operator gives a file
// of his own.  What a write stopped by the end of the program left is told
// by that name, and only a file or a link at that exact name is ever
// removed: a look-alike the operator keeps beside the file ("voti.txt.
// parziale", "copia.db.tmpcopia", "x.pdf.OBX~PARZIALE") is never touched,
// nor are the names earlier versions of the program used, which nothing
// tells from the operator's own.
//
// The destination is reached through its symbolic links, as a plain
// opening would be; the links are followed here, by the same rule that
// checks the files the program holds, so that what is checked is what is
// written.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

namespace obx {

// Where writing at percorso lands: its symbolic links followed to the end
// (a dangling one too: writing through it creates its target), its folder
// canonical.  False when the links cannot be resolved (too many of them, a
// loop, a link that cannot be read): such a name is never written.
bool PercorsoDiScrittura(const QString& percorso, QString& reale);

// The steps of a write, for the faults the tests inject.
enum class FaseScrittura { Creazione, Scrittura, Sincronia, Chiusura, Sostituzione };
// A fault: the error number the step fails with (0: the step runs).
using GuastoScrittura = std::function<int(FaseScrittura fase, const QString& destinazione)>;
void ImpostaGuastoScrittura(GuastoScrittura guasto);  // empty: no fault

// The new content of one file.  Open with WriteOnly (or ReadWrite, to read
// back what another writer put in the provisional file); commit() puts it
// in place and is true only when it is whole on the disk; a FileNuovo
// destroyed or cancelled before commit() leaves nothing behind.
class FileNuovo : public QIODevice {
public:
    // With seguiCollegamenti false a link standing at the destination's
    // name is itself replaced, not the file it points to.
    explicit FileNuovo(const QString& destinazione, bool seguiCollegamenti = true);
    ~FileNuovo() override;

    // Removes the provisional file an earlier write of the same file left
    // (a file or a link at that name: a link is removed, never followed)
    // and creates it new.  One that another writer still has in hand (a
    // second instance writing the same file) is left to it, and so is
    // anything else at that name (a folder...): this write fails, saying
    // why.
    bool open(OpenMode modo) override;
    // Sync, close, rename over the destination; false with errorString()
    // telling why, the earlier file untouched.
    bool commit();
    void cancelWriting();

    QString Destinazione() const { return m_reale; }
    QString Provvisorio() const { return m_provvisorio; }
    // The content of the provisional file as it stands on the disk.
    QByteArray Contenuto();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* dati, qint64 massimo) override;
    qint64 writeData(const char* dati, qint64 lunghezza) override;

private:
    bool Fallisce(const QString& perche);
    void Chiude();

    QString m_destinazione, m_reale, m_provvisorio;
    bool m_segui = true;
    int m_fd = -1;
    int m_blocco = -1;  // holds the provisional file's lock
    bool m_guasto = false;
    bool m_creato = false;  // the provisional file made here stands at its name
    unsigned long long m_dev = 0, m_ino = 0;
};

// The longest name, in bytes, that the folder cartella takes.
qsizetype LimiteNome(const QString& cartella);

// nome made short enough that a name of it and coda bytes more fits in
// cartella: itself when it does, else its beginning (cut between whole
// letters), "~" and a digest in eight hexadecimal digits of intero (nome
// when null), so that one name always gets the same short form.
QString Accorciato(const QString& cartella, const QString& nome, qsizetype coda, const QString& intero = QString());

// The provisional file of a write at reale (a path as PercorsoDiScrittura
// gives it): reale + ".obx~parziale", or, when that name is longer than
// the folder takes, the name's beginning, "~" and a digest of the whole
// name in eight hexadecimal digits, its extension and ".obx~parziale":
// always the same for one destination, so a later write finds what an
// earlier one left.  riserva: bytes that a writer adds to the name for
// files of its own beside it (the database engine keeps its journal at
// the name and "-journal"); the name is shortened so that those fit too,
// and is the same as without it whenever they fit anyway.
QString PercorsoProvvisorio(const QString& reale, int riserva = 0);

// Removes the provisional file a writer killed in the middle left beside
// destinazione (a file or a link at that name; a link is removed, never
// followed), unless a write still running holds it.  False when something
// stays there; *perche, when given, then says why.  riserva: as for
// PercorsoProvvisorio.
bool RimuoveProvvisorio(const QString& destinazione, int riserva = 0, QString* perche = nullptr);

// Removes from cartella the provisional files that writes of files whose
// names end with estensione (".pdf", in any letter case) left when they
// were stopped: those files and links only whose names end exactly with
// the extension and ".obx~parziale", and none a write still running holds.
void RimuoveProvvisoriNellaCartella(const QString& cartella, const QString& estensione);

// Syncs the folder that holds percorso (a file's path, or a folder's with
// its trailing separator), so that a file made or renamed in it stays
// there after a crash.
void SincronizzaCartella(const QString& percorso);

// The system's description of an error number.
QString DescrizioneErrore(int numero);

}  // namespace obx
