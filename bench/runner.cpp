// tarvel-bench-run RESULT COMMAND [ARGUMENT...]: runs a command to its end and writes its
// wall time in milliseconds, its peak resident memory in bytes and its exit status to the
// file RESULT. A small program of its own, so that the peak is the command's alone: a
// child of a large process counts the memory it shared with its parent before exec.

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 2;
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double ms =
        double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    std::FILE *result = std::fopen(argv[1], "w");
    if (!result)
        return 2;
    std::fprintf(result, "%.3f %lld %d\n", ms, static_cast<long long>(usage.ru_maxrss) * 1024,
                 WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return std::fclose(result) == 0 ? 0 : 2;
}
