// What a row of "VOTI" records.  Every vote that ends is stored, the test
// votes ("Prova") and the annulled ones among them; those two are no
// outcome of the item, so their note begins with a mark of its own
// ("Prova Votazione", "Votazione Nulla"; the superseded vote keeps its
// "Votazione Annullata" as the whole note).  The rest of the note and every
// other field are stored as for any vote, and a row stored before the mark
// existed reads as it always did.  Every reader that takes a row for the
// item's vote (the recall at the console, the marking of superseded votes,
// the statistics, the exports, the minutes' outcome) asks here first.
#pragma once

#include <QString>

namespace obx {

enum class GenereVoto { Valido, Prova, Nullo };

inline const QString kNotaProva = QStringLiteral("Prova Votazione");
inline const QString kNotaNulla = QStringLiteral("Votazione Nulla");

// The note as stored for a vote that ended as esito: nota is the whole
// note, its first `parte` characters free text (the rest, the requesters,
// is kept where it stands).  A valid vote whose own text would begin with
// a mark gets a blank before it, so that it is never read as one.
QString NotaSecondoEsito(const QString& nota, int parte, GenereVoto esito);

// What the stored note says.
GenereVoto GenereDaNota(const QString& nota);
inline bool VotoSenzaEsito(const QString& nota) { return GenereDaNota(nota) != GenereVoto::Valido; }

// An SQL condition on "VOTI" true for the rows that are neither a test nor
// an annulled vote.
QString CondizioneVotoConEsito();

}  // namespace obx
