// The browser build's entry: the game's main() (compiled as kestra_main) and, when it returns
// without entering the frame loop (a usage error, a problem with the content), the data folder
// copied out and the status handed to the page. A run in the frame loop does that at its end.
#include "platform/backends/web/WebStorage.h"

int kestra_main(int argc, char** argv);

int main(int argc, char** argv) {
    int status = kestra_main(argc, argv);
    kestra::WebStorage::FinishRun(status);
    return status;
}
