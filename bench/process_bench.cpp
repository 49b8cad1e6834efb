// Whole-process figures of `kestra`: start-up, frames and clean exit, timed over several runs,
// with the peak resident memory of the child.
//   process_bench KESTRA [RUNS] -- ARGS...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: process_bench KESTRA [RUNS] [-- ARGS...]\n");
        return 2;
    }
    std::string exe = argv[1];
    int runs = 20;
    int i = 2;
    if (i < argc && std::string(argv[i]) != "--") runs = std::atoi(argv[i++]);
    if (i < argc && std::string(argv[i]) == "--") ++i;
    std::vector<char*> args{argv[1]};
    for (; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);

    std::vector<double> ms;
    long peakKb = 0;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            // The child's output is not part of the figure.
            std::freopen("/dev/null", "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            execv(exe.c_str(), args.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "run %d failed (status %d)\n", r, status);
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    std::sort(ms.begin(), ms.end());
    // The spread is the middle half of the runs (first to third quartile).
    std::printf("runs %d  wall median %.2f ms  min %.2f ms  max %.2f ms  iqr %.2f ms  peak RSS %.1f MB\n",
                runs, ms[ms.size() / 2], ms.front(), ms.back(), ms[ms.size() * 3 / 4] - ms[ms.size() / 4],
                peakKb / 1024.0);
    return 0;
}
