// What the tests of the program's writers share: the mark of the
// provisional files, a fault injected in one step of a write, and the steps
// with the fault each gets and the reason the operator reads for it.
#pragma once

#include <QString>
#include <cerrno>
#include <utility>

#include "platform/FileNuovo.h"

namespace obx::test {

// The mark of every provisional file the program writes.
inline const QString kProvvisorio = QStringLiteral(".obx~parziale");

// A fault in one step, for the life of the object.
struct GuastoIn {
    explicit GuastoIn(GuastoScrittura g) { ImpostaGuastoScrittura(std::move(g)); }
    ~GuastoIn() { ImpostaGuastoScrittura({}); }
    GuastoIn(const GuastoIn&) = delete;
    GuastoIn& operator=(const GuastoIn&) = delete;
};

struct Fase {
    const char* nome;
    FaseScrittura fase;
    int errore;
    const char* perche;  // the reason the operator reads; "%1": the provisional file
};
inline const Fase kFasi[] = {
    {"creazione", FaseScrittura::Creazione, EACCES, "impossibile creare il file provvisorio %1: permesso negato"},
    {"scrittura", FaseScrittura::Scrittura, ENOSPC, "scrittura interrotta: spazio esaurito sul disco"},
    {"sincronizzazione", FaseScrittura::Sincronia, EIO,
     "registrazione sul disco non riuscita: errore di lettura/scrittura del disco"},
    {"chiusura", FaseScrittura::Chiusura, EDQUOT, "chiusura del file non riuscita: quota del disco esaurita"},
    {"sostituzione", FaseScrittura::Sostituzione, EROFS, "sostituzione del file non riuscita: disco di sola lettura"},
};

inline QString Perche(const Fase& f, const QString& provvisorio)
{
    return QString::fromUtf8(f.perche).replace(QStringLiteral("%1"), provvisorio);
}

}  // namespace obx::test
