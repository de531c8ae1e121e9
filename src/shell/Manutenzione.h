// Upkeep of the archive file against the schema: creation of a new archive,
// repair and compaction keeping a ".old" copy, restructuring (adds what the
// schema has and the file lacks; removes nothing).
#pragma once

#include <QString>
#include <functional>

namespace obx {

// cModo "C" creates cPathArchivio, "I" repairs and compacts it (the
// previous file is kept as ".old"; the compacted file is made under the
// provisional name every writer of the program gives its new file, and
// what a compaction stopped by the end of the program left there goes
// first, unless another start still has it in hand), "R" restructures it.
// With xSilenzioso the success message is not shown; failures always are.
// After "C" and "I" the archive is closed, after "R" it is open in
// dbArchivio.  Returns false when the run reported a failure.  When "I"
// finds the file damaged (it fails the engine's check, a check broken off
// while its rows are read included, is no archive at all, is empty, holds
// none of the five tables or one of them without its key field) it leaves
// it and its ".old" untouched and puts the findings in *cGuasto; a check
// that fails before its first row is a failure reported, and nothing is
// replaced either.  An archive reached through
// a symbolic link is compacted and replaced where the link leads, its
// ".old" beside it; the link stays.  An archive that lacks tables or
// fields is completed by "R"; while its ".old" holds a table it lacks, "I"
// leaves both as they are, so that the ".old" keeps that table's rows.
// A compaction, or the copy of the ".old", that fails removes what it
// made (the engine's journal of the provisional file too) and, on a disk
// without the room, says so and how much room the upkeep needs.
bool GestisceArchivi(const QString& cModo, bool xSilenzioso, QString* cGuasto = nullptr);

// For the faults the tests inject into "I": called with the provisional
// file once the engine has written the compacted archive there, before
// that file is checked (empty: nothing is called).
using GuastoCompattazione = std::function<void(const QString& provvisorio)>;
void ImpostaGuastoCompattazione(GuastoCompattazione guasto);

// Before the engine first opens the archive cPathArchivio: a journal
// ("-journal") or a WAL ("-wal") beside it would be applied to it by that
// opening (a journal whose header is cleared, as the program leaves it when
// ended while it holds the archive, is not).  The archive and the files
// beside it are first copied, as they are, into a new folder beside it,
// "<name>.trovati-<date-time>" (a long name shortened to fit): once for the
// same files (a folder that already holds them is named instead), with
// room left on the disk for the start's own work, and the oldest folders
// of copies beyond the last three removed, one whose copy was cut short
// included.  A WAL beside an archive that keeps none is taken away
// unapplied (moved aside whole when it could not be copied); what is left
// is applied by an opening, and the operator is told what was found, where
// the copies are, or why none could be made, and whether the archive
// changed.  A copy that cannot be made does not stop the start.  A journal
// or WAL that is not a file (a folder) keeps the engine from opening the
// archive: the operator is told, nothing is written.  False when the start
// must end (told).  *cNota: empty unless the archive was changed, else the
// sentence that says so.  Asked only when no other program holds the
// archive: the journal of one at work is no sign of an interruption.
bool CompagniArchivio(QString* cNota = nullptr);

// Where the archive at `percorso` really is: its symbolic links followed,
// as every file the program writes is reached.  Empty when they cannot be
// resolved.
QString ArchivioReale(const QString& percorso);

// The copy kept by the repair: the archive path with its last four
// characters replaced by ".old" (consiglio.db -> consiglio.old).
QString PercorsoCopiaOld(const QString& percorsoArchivio);

}  // namespace obx
