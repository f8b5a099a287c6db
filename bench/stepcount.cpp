// stepcount: the number of instructions a program runs, counted by stepping
// it one instruction at a time under ptrace. For code that callgrind cannot
// run (AVX-512) on a machine without hardware counters:
//
//   stepcount INPUT PROGRAM [ARG...]
//
// runs PROGRAM with INPUT on its standard input and its output thrown away,
// and prints the count. It is some ten thousand times slower than the
// program itself, so bench/run counts two list sizes and takes the
// difference, which leaves out the start-up and the end. A string
// instruction (`rep movsb`) counts once for each of its rounds.

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: stepcount INPUT PROGRAM [ARG...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(argv[1], O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(127);
        }
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    // Stopped at the start of the new program, before its first instruction.
    waitpid(pid, &status, 0);
    unsigned long long steps = 0;
    while (WIFSTOPPED(status)) {
        const int sig = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
        // ptrace takes the signal to pass on in its pointer argument.
        void* const passed =
            reinterpret_cast<void*>(static_cast<long>(sig)); // NOLINT(performance-no-int-to-ptr)
        if (ptrace(PTRACE_SINGLESTEP, pid, nullptr, passed) != 0) {
            break;
        }
        waitpid(pid, &status, 0);
        ++steps;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "stepcount: %s did not end with status 0\n", argv[2]);
        return 1;
    }
    std::printf("%llu\n", steps);
    return 0;
}
