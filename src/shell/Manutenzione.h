// Upkeep of the archive file against the schema: creation of a new archive,
// repair and compaction keeping a ".old" copy, restructuring (adds what the
// schema has and the file lacks; removes nothing).
#pragma once

#include <QString>

namespace obx {

// cModo "C" creates cPathArchivio, "I" repairs and compacts it (the
// previous file is kept as ".old"), "R" restructures it.  With
// xSilenzioso the success message is not shown; failures always are.
// After "C" and "I" the archive is closed, after "R" it is open in
// dbArchivio.  Returns false when the run reported a failure.  When "I"
// finds the file damaged (it fails the engine's check, is no archive at
// all, is empty, or lacks one of the five tables or the key field of one)
// it leaves it and its ".old" untouched and puts the findings in *cGuasto.
// A file with the five tables and their keys that lacks other fields is an
// older archive, for "R" to complete.
bool GestisceArchivi(const QString& cModo, bool xSilenzioso, QString* cGuasto = nullptr);

// Before the engine first opens the archive cPathArchivio: a journal
// ("-journal") or a WAL ("-wal") beside it would be applied to it by that
// opening (a journal whose header is cleared, as the program leaves it when
// ended while it holds the archive, is not).  The archive and the files
// beside it are first copied, as they
// are, into a new folder beside it; a WAL beside an archive that keeps none
// is taken away unapplied; what is left is applied by an opening, and the
// operator is told what was found, where the copies are and whether the
// archive changed.  A journal or WAL that is not a file (a folder) keeps
// the engine from opening the archive: the operator is told, nothing is
// written.  False when the start must end (told).  *cNota: empty unless
// the archive was changed, else the sentence that says so.
bool CompagniArchivio(QString* cNota = nullptr);

// The copy kept by the repair: the archive path with its last four
// characters replaced by ".old" (consiglio.db -> consiglio.old).
QString PercorsoCopiaOld(const QString& percorsoArchivio);

}  // namespace obx
