// Command files: "R:" lines name an update, "Q:" lines carry the
// statements of that update, run on dbArchivio.  At start-up "ListaPro.txt"
// runs the updates newer than the archive's last one; from the menu a
// chosen file runs whole.  The last update is kept in cLastIDAgg and, in
// the transaction of the update itself, in the archive (the view
// "obx_ultimo_aggiornamento"): the greater of the two counts, so that an
// update whose configuration was not saved is not applied again.  A file
// is read in the encoding it was written in (DecodificaTesto): a
// byte-order mark names it and is no part of the first line; one that no
// encoding reads right runs nothing and is reported, at start-up too.
#pragma once

#include <QString>

namespace obx {

// xAutomatico true: the start-up run (silent, a missing file is no error,
// cLastIDAgg advanced in the archive and the configuration written); false:
// the manual run with its messages, which records nothing.
void EsegueFileComandi(const QString& cFile, bool xAutomatico);

// The program's version as an update identifier: major.minor.revision,
// each formatted "####" (so 0 gives nothing between the points).
QString IdentificativoVersione();

}  // namespace obx
