// A child process a test forks to act as another program (another instance
// writing, a reader of the locks, a start killed midway).  Its work runs
// alone and ends the child however it ends: a return, a failed assertion,
// an exception (which would otherwise climb into the test framework of the
// copy and run the rest of the test program there).  And a child the test
// has not waited for when it leaves, by whatever road (a failed assertion
// that returns early, an exception), is killed and reaped, stopped or not:
// a test leaves no process of its own behind.
#pragma once

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace obx::test {

class ProcessoFiglio {
public:
    // Forks; the child runs lavoro and ends (status 0, or whatever lavoro
    // gives ::_exit itself; 125 when it throws).  Pid() < 0: no fork.
    explicit ProcessoFiglio(const std::function<void()>& lavoro)
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            try {
                lavoro();
            } catch (...) {
                ::_exit(125);
            }
            ::_exit(0);
        }
    }
    ~ProcessoFiglio()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ProcessoFiglio(const ProcessoFiglio&) = delete;
    ProcessoFiglio& operator=(const ProcessoFiglio&) = delete;

    pid_t Pid() const { return m_pid; }

    // waitpid on the child with the options given (WUNTRACED: it stopped);
    // true with its status when it answered.  Once it has ended it is no
    // more this object's to end.
    bool Attende(int& stato, int opzioni = 0)
    {
        if (m_pid <= 0) return false;
        pid_t r;
        while ((r = ::waitpid(m_pid, &stato, opzioni)) < 0 && errno == EINTR) {
        }
        if (r != m_pid) return false;
        if (WIFEXITED(stato) || WIFSIGNALED(stato)) m_pid = -1;
        return true;
    }

private:
    pid_t m_pid = -1;
};

}  // namespace obx::test
