// Refuses a second running copy of the program for the same user.  The lock
// is a file that the running copy keeps open and locked (flock) for its
// whole life, with the owner's process id written in it.  The system drops
// that lock when its holder ends, however it ends: a file nobody holds
// locked is stale and taken over, whether its owner can be read (a copy
// that crashed) or not (a start killed between making the file and writing
// its owner leaves it empty), unless the owner it names still runs.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace obx {

class IstanzaUnica {
public:
    // nomeFile: the lock's path; empty for the per-user default.
    explicit IstanzaUnica(const QString& nomeFile = QString());
    ~IstanzaUnica();
    IstanzaUnica(const IstanzaUnica&) = delete;
    IstanzaUnica& operator=(const IstanzaUnica&) = delete;
    // True when this is the only running copy (the lock is now ours).
    bool Acquisita() const { return m_fd >= 0; }
    static QString PercorsoPredefinito();

    // For the faults the tests inject: called once the lock file is made
    // and locked, before its owner is written (empty: nothing is called).
    static void ImpostaGuasto(std::function<void()> guasto);

private:
    QByteArray m_nome;
    int m_fd = -1;
};

}  // namespace obx
