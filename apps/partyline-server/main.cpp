// partyline-server: the online ranking and account service. See docs/operations.md.
#include "backend/ServerProcess.h"

int main(int argc, char** argv) {
    return backend::ServerProcess::run(argc, argv);
}
